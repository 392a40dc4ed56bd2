#!/bin/sh
# Runs under xvfb-run: starts the designer ($1) on a project ($2), adds a form
# with its shortcut, saves with Ctrl+S and leaves with Exit (Ctrl+Alt+E),
# which must end the program.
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
xdotool key ctrl+alt+e
for _ in 1 2 3 4 5 6 7 8 9 10; do
  kill -0 "$designer" 2>/dev/null || exit 0
  sleep 1
done
echo "the designer did not end after Exit" >&2
kill "$designer"
exit 1
