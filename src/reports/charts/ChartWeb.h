// The chart family's web control: a chart drawn as a PNG image of the
// control's size each time its page renders, its points loaded from the
// page's datasets and following them as the desktop chart does.
#pragma once

namespace dovetrel::web {
class WebKindTable;
void registerChartWeb(WebKindTable& table);
} // namespace dovetrel::web
