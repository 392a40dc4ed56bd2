// The web controls of the input family: button, edit, check box, radio
// button, list box, combo box and memo.
#pragma once

namespace dovetrel::web {
class WebKindTable;
void registerInputWeb(WebKindTable& table);
} // namespace dovetrel::web
