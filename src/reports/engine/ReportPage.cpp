/*
 * Turns a report block's stored page values into geometry and fonts in report pixels (96 to the
 * inch). ReportPageSetupOf picks the paper from the built-in table or the stored width and length,
 * then orients it, applies margins and clamps columns. The clamping keeps the printable area and
 * the column width from shrinking to nothing. printable, columnWidth and pageSize all derive from
 * that setup, and ReportFont sizes fonts in the same pixels.
 */
#include "reports/engine/ReportPage.h"

#include "objects/QtMapping.h"

#include <algorithm>
#include <cmath>

namespace dovetrel {

namespace {

constexpr double kMmPerInch = 25.4;

// 96 pixels per 25.4 mm, so 210 mm gives 210 × 96 / 25.4 ≈ 793.7 pixels.
double mmToPixels(double mm) {
    return mm * kReportDpi / kMmPerInch;
}

// Portrait sizes in millimetres of the operating system's paper codes that
// the designer offers.
struct PaperEntry {
    uint8_t code;
    double width;
    double length;
};
// Searched linearly by code; a code not listed here falls back to the stored width and length.
// Sizes are portrait, and orientation is applied afterwards.
constexpr PaperEntry kPapers[] = {
    {1, 215.9, 279.4},   {2, 215.9, 279.4},   {3, 279.4, 431.8},  {4, 431.8, 279.4},  {5, 215.9, 355.6},
    {6, 139.7, 215.9},   {7, 184.15, 266.7},  {8, 297, 420},      {9, 210, 297},      {10, 210, 297},
    {11, 148, 210},      {12, 250, 354},      {13, 182, 257},     {14, 215.9, 330.2}, {15, 215, 275},
    {16, 254, 355.6},    {17, 279.4, 431.8},  {18, 215.9, 279.4}, {19, 98.4, 225.4},  {20, 104.8, 241.3},
    {21, 114.3, 263.5},  {22, 120.65, 279.4}, {23, 127, 292.1},   {24, 431.8, 558.8}, {25, 558.8, 863.6},
    {26, 863.6, 1117.6},
};

} // namespace

QRectF ReportPageSetup::printable() const {
    // paper is already oriented, so the printable area has the page's orientation.
    return QRectF(QPointF(0, 0), paper).marginsRemoved(margins);
}

double ReportPageSetup::columnWidth() const {
    // Example: printable width 700, 3 columns, space 20 gives (700 − 40) / 3 = 220; the result is
    // never below one pixel.
    const int n = std::max(1, columns);
    return std::max(1.0, (printable().width() - (n - 1) * columnSpace) / n);
}

QPageSize ReportPageSetup::pageSize() const {
    // paper holds the oriented size, so a landscape page is transposed back to portrait; at 72
    // points per inch, 96 pixels become 72 points.
    const QSizeF portrait = landscape ? paper.transposed() : paper;
    return QPageSize(portrait * 72.0 / kReportDpi, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

double ReportUnitsToPixels(double value, uint8_t units) {
    switch (units) {
    case ReportUnits::MM:
        return mmToPixels(value);
    case ReportUnits::Inches:
        return value * kReportDpi;
    case ReportUnits::Pixels:
        return value;
    case ReportUnits::Characters:
        return value * kReportDpi / 10;
    default:
        // Tenths of a millimetre: 100 becomes 10 mm, about 37.8 pixels.
        return mmToPixels(value / 10);
    }
}

ReportPageSetup ReportPageSetupOf(const ReportBlock& report) {
    ReportPageSetup setup;
    const uint8_t units = report.Units;
    auto px = [units](const TExtended& v) {
        const double d = v.toDouble();
        // NaN, infinite and negative results become 0, so a damaged value gives no margin rather
        // than a negative one.
        return std::isfinite(d) ? std::max(0.0, ReportUnitsToPixels(d, units)) : 0.0;
    };
    QSizeF paper(mmToPixels(210), mmToPixels(297));
    const uint8_t code =
        report.PaperSize == ReportPaperSize::Default ? uint8_t(ReportPaperSize::A4) : report.PaperSize;
    const auto found = std::find_if(std::begin(kPapers), std::end(kPapers),
                                    [code](const PaperEntry& e) { return e.code == code; });
    if (found != std::end(kPapers))
        paper = QSizeF(mmToPixels(found->width), mmToPixels(found->length));
    else if (px(report.Width) >= 1 && px(report.Length) >= 1)
        paper = QSizeF(px(report.Width), px(report.Length));
    // A page larger than ten metres is a damaged value, not a paper.
    paper = paper.boundedTo(QSizeF(mmToPixels(10000), mmToPixels(10000)));
    setup.landscape = report.Orientation == ReportOrientation::poLandscape;
    setup.paper = setup.landscape ? paper.transposed() : paper;
    setup.margins = QMarginsF(px(report.LeftMargin), px(report.TopMargin), px(report.RightMargin),
                              px(report.BottomMargin));
    // Margins that leave no room keep a sliver of a page to print on.
    if (setup.printable().width() < 10 || setup.printable().height() < 10) setup.margins = {};
    setup.columns = std::clamp<int32_t>(report.Columns, 1, 100);
    // Capped at printable width / columns, so with n columns the spaces take at most (n − 1)/n of
    // the width and columnWidth stays positive.
    setup.columnSpace = std::min(px(report.ColumnSpace), setup.printable().width() / setup.columns);
    return setup;
}

QFont ReportFont(const TFontData& font) {
    QFont f = toQFont(font);
    // Positive sizes are points, negative ones a character height in pixels.
    const int size = font.Size < 0 ? -font.Size : qRound(std::max(1, font.Size) * kReportDpi / 72.0);
    f.setPixelSize(std::clamp(size, 1, 2000));
    return f;
}

} // namespace dovetrel
