// Paints report pages onto any paint device: a preview image, a printer
// page, a PDF or SVG page.
#pragma once

#include "reports/engine/ReportPage.h"

class QPainter;
class QPaintDevice;

namespace dovetrel {

// Paints the page with the painter's current transform mapping report
// pixels onto the device.
void PaintReportPage(QPainter& painter, const ReportPage& page);

// The scale from report pixels to the device's pixels.
double ReportScale(const QPaintDevice& device);

} // namespace dovetrel
