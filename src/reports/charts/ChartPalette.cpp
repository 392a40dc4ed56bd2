/*
 * Adds one entry for the database chart object type, under one colour, to the palette table.
 */
#include "reports/charts/ChartPalette.h"

#include "designer/PaletteTable.h"

namespace dovetrel {

void registerChartPalette(PaletteTable& table) {
    table.add(QColor(0xcc4125), {
                                    {otDBChart, 43, "Add DBChart (Database Data)", false, "Ch"},
                                });
}

} // namespace dovetrel
