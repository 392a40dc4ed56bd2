// Which commands each dispatcher runs. The desktop runs every command; a web
// page runs a subset. The web dispatcher and the designer's action editor
// read the same list, so the editor never offers a web project a command
// that its pages would skip.
#pragma once

namespace dovetrel {

// False for commands a web page does nothing with (files, shell, dialogs,
// sounds, reports) and for values outside the command set.
bool WebPageRunsCommand(int command);

} // namespace dovetrel
