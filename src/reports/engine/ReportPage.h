// The pages a report produces, as plain data: every printed band and item
// with its place on the page, in report pixels (96 to the inch). The
// painter, the preview, the printer and the export writers all read these
// pages, so a report is laid out once whatever it is sent to.
#pragma once

#include "reports/objects/ReportBlock.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QRectF>
#include <QVariant>
#include <vector>

namespace dovetrel {

inline constexpr double kReportDpi = 96.0;

// The page of a report block: paper, margins and detail columns.
struct ReportPageSetup {
    QSizeF paper;      // report pixels, oriented
    QMarginsF margins; // report pixels
    int columns = 1;
    double columnSpace = 0;
    bool landscape = false;

    QRectF printable() const;
    double columnWidth() const;
    // The paper for a printer or a PDF writer; portrait size with the orientation apart.
    QPageSize pageSize() const;
};

// A page value stored in the report's units as report pixels; characters
// count as a tenth of an inch, native units as a tenth of a millimetre.
double ReportUnitsToPixels(double value, uint8_t units);
// Paper code 0 (the printer's default) is A4; the custom size and codes
// without a size of their own use the stored width and length.
ReportPageSetup ReportPageSetupOf(const ReportBlock& report);

enum class PageItemKind { Fill, Text, RichText, Image, Shape };

struct PageItem {
    PageItemKind kind = PageItemKind::Text;
    QRectF rect;
    int band = -1;     // index into the page's bands
    QColor background; // invalid: transparent
    ReportFrame frame;

    // Text: plain text in the item's font and colour; RichText: an HTML document.
    QString text;
    QVariant value; // what the text shows, for exports that keep numbers as numbers
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;

    // Image: drawn at its size in the item's top left corner, or centred, or stretched.
    QImage image;
    bool center = false;
    bool stretch = false;

    // Shape: ReportShapeType with its pen and brush.
    uint8_t shape = 0;
    QColor penColor;
    int penWidth = 1;
    uint8_t penStyle = 0;
    QColor brushColor;
    uint8_t brushStyle = 0;
};

struct PageBand {
    uint8_t type = 0; // ReportBandType
    QRectF rect;
    // Detail and sub-detail bands: the record number within their dataset (from 1).
    qint64 record = 0;
};

struct ReportPage {
    int number = 0; // from 1
    QSizeF size;
    std::vector<PageBand> bands;
    std::vector<PageItem> items;
};

// A stored font with its size in report pixels, so that the same font
// prints alike on every device the page is scaled onto.
QFont ReportFont(const TFontData& font);

} // namespace dovetrel
