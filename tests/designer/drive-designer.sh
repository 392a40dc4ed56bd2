#!/bin/sh
# Runs under xvfb-run: starts the designer ($1) on a project ($2), adds a form
# with its shortcut, saves with Ctrl+S and ends the designer.
set -eu
"$1" "$2" &
designer=$!
window=$(xdotool search --sync --onlyvisible --name '^Dovetrel' | head -n 1)
xdotool windowfocus --sync "$window"
# The tree and the surface are built once the window has been shown.
sleep 1
xdotool key ctrl+alt+p
sleep 1
xdotool key ctrl+s
sleep 1
kill "$designer"
wait "$designer" || true
