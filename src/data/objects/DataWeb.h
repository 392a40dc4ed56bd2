// The web controls of the data family: the query and table holders, which a
// page keeps without showing them.
#pragma once

namespace dovetrel::web {
class WebKindTable;
void registerDataWeb(WebKindTable& table);
} // namespace dovetrel::web
