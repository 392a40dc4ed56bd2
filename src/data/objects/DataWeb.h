// The web controls of the data family: the query and table holders, which a
// page keeps without showing them, the navigator, the grid with its paging
// commands and link columns, and the data-bound controls, each of which puts
// its dataset into edit state when the user changes it.
#pragma once

namespace dovetrel {
class CommandTable;
}

namespace dovetrel::web {
class WebKindTable;
void registerDataWeb(WebKindTable& table);
// The grid paging commands of web pages, which move the grid's dataset by
// its row limit, or tell why they cannot.
void registerGridPaging(CommandTable& table);
} // namespace dovetrel::web
