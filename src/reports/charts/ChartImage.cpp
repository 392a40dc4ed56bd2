/*
 * Renders a DBChartBlock and its series' points into an image. DrawChartImage fills the background
 * with a solid colour or a gradient and draws the border. It then shrinks the drawing area step by
 * step: the title takes room at the top, the foot at the bottom, the legend at the left or right
 * and the axis labels along two edges, each helper cutting down the QRect it gets by reference.
 * The first active series decides the plot: either a pie of its points alone, or one shared value
 * axis on which the bar, horizontal bar, line, area and point series are drawn together. Colours
 * come from the point or the series, falling back to ChartPaletteColor by index.
 */
#include "reports/charts/ChartImage.h"

#include "model/Color.h"
#include "objects/QtMapping.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace dovetrel {

namespace {

QColor colorOr(TColor color, const QColor& automatic) {
    // clTeeColor and clNone both mean no colour of its own, so the caller's automatic colour is
    // used.
    return color == clTeeColor || color == clNone ? automatic : toQColor(color);
}

void fillBackground(QPainter& p, const DBChartBlock& b, const QRect& r) {
    if (!b.GradientVisible) {
        p.fillRect(r, toQColor(b.Color));
        return;
    }
    const QColor start = toQColor(b.GradientStartColor);
    const QColor end = toQColor(b.GradientEndColor);
    if (b.GradientDirection == ChartGradientDirection::gdFromCenter) {
        // The radius is half the larger side, so the end colour reaches the midpoints of the two
        // shorter sides and is padded beyond them.
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2.0);
        g.setColorAt(0, start);
        g.setColorAt(1, end);
        p.fillRect(r, g);
        return;
    }
    // The default runs top to bottom; the switch only moves the two end points, and any other
    // direction keeps top to bottom.
    QPointF from = r.topLeft();
    QPointF to = r.bottomLeft();
    switch (b.GradientDirection) {
    case ChartGradientDirection::gdBottomTop:
        std::swap(from, to);
        break;
    case ChartGradientDirection::gdLeftRight:
        to = r.topRight();
        break;
    case ChartGradientDirection::gdRightLeft:
        from = r.topRight();
        to = r.topLeft();
        break;
    case ChartGradientDirection::gdFromTopLeft:
        to = r.bottomRight();
        break;
    case ChartGradientDirection::gdFromBottomLeft:
        from = r.bottomLeft();
        to = r.topRight();
        break;
    default:
        break;
    }
    QLinearGradient g(from, to);
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    p.fillRect(r, g);
}

// Draws a title's lines at the top (or bottom) of `area` and takes their room from it.
void drawTitle(QPainter& p, const ChartTitleBlock& title, QRect& area, bool top) {
    if (!title.Visible || title.Text.isEmpty()) return;
    p.setFont(toQFont(title.Font));
    p.setPen(toQColor(title.Font.Color));
    const QFontMetrics metrics(p.font());
    // One font line per text line plus 4 pixels: 3 lines at 16 pixels give 52.
    const int height = metrics.height() * int(title.Text.size()) + 4;
    const QRect box = top ? QRect(area.left(), area.top() + 2, area.width(), height)
                          : QRect(area.left(), area.bottom() - height - 1, area.width(), height);
    // Alignment 0 is left, 1 is right, and any other value centres.
    const int align = title.Alignment == 0   ? Qt::AlignLeft
                      : title.Alignment == 1 ? Qt::AlignRight
                                             : Qt::AlignHCenter;
    p.drawText(box, align | Qt::AlignVCenter, title.Text.join(u'\n'));
    // Leaves a 2-pixel gap between the title box and what remains of the area.
    if (top)
        area.setTop(box.bottom() + 2);
    else
        area.setBottom(box.top() - 2);
}

// One legend line: its text and swatch colour.
struct Entry {
    QString text;
    QColor color;
};

void drawLegend(QPainter& p, const ChartLegendBlock& legend, const std::vector<Entry>& entries, QRect& area) {
    if (!legend.Visible || entries.empty()) return;
    p.setFont(toQFont(legend.Font));
    const QFontMetrics metrics(p.font());
    int textWidth = 0;
    for (const Entry& e : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(e.text));
    // The swatch width is kept within 4 to 40 pixels; the box is at most half the area wide and at
    // most as high as the area.
    const int swatch = std::clamp(legend.ColorWidth, 4, 40);
    const int width = std::min(area.width() / 2, textWidth + swatch + 16);
    const int height = std::min(area.height(), int(entries.size()) * (metrics.height() + 2) + 8);
    const bool left = legend.Alignment == ChartLegendAlignment::laLeft;
    const QRect box(left ? area.left() + 4 : area.right() - width - 4, area.top() + 4, width, height);
    p.fillRect(box, toQColor(legend.Color));
    p.setPen(toQColor(legend.Frame.Color));
    if (legend.Frame.Visible) p.drawRect(box.adjusted(0, 0, -1, -1));
    int y = box.top() + 4;
    for (const Entry& e : entries) {
        // Entries that would not fit in the box's height are left out, not drawn past it.
        if (y + metrics.height() > box.bottom()) break;
        p.fillRect(QRect(box.left() + 4, y + 2, swatch, metrics.height() - 4), e.color);
        p.setPen(toQColor(legend.Font.Color));
        p.drawText(QRect(box.left() + swatch + 8, y, width - swatch - 10, metrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, e.text);
        y += metrics.height() + 2;
    }
    // The plot loses the box plus a 6-pixel gap on the legend's side; the box sits at the top of
    // that side.
    if (left)
        area.setLeft(box.right() + 6);
    else
        area.setRight(box.left() - 6);
}

QString label(double value) {
    // Up to 6 significant digits, so 1234567 shows as 1.23457e+06.
    return QString::number(value, 'g', 6);
}

// Each slice has its own palette colour unless its point names one.
void drawPie(QPainter& p, const ChartPoints& points, const QRect& area) {
    // Slices are sized by absolute Y, so a negative value takes room as if it were positive.
    // All-zero values, or an area whose smaller side is 8 pixels or less, draw nothing.
    double total = 0;
    for (const ChartPoint& point : points)
        total += std::abs(point.Y);
    const int side = std::min(area.width(), area.height()) - 8;
    if (total <= 0 || side <= 0) return;
    const QRect circle(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // Qt pie angles are in sixteenths of a degree, counted counter-clockwise from 3 o'clock, so
    // slices start at 12 o'clock and negative spans run clockwise. Y values 1 and 3 give spans of
    // -1440 and -4320.
    double angle = 90 * 16;
    p.setPen(Qt::black);
    for (size_t i = 0; i < points.size(); ++i) {
        const double span = -std::abs(points[i].Y) / total * 360 * 16;
        p.setBrush(colorOr(points[i].Color, ChartPaletteColor(i)));
        p.drawPie(circle, int(std::lround(angle)), int(std::lround(span)));
        angle += span;
    }
}

} // namespace

QColor ChartPaletteColor(size_t index) {
    static const QRgb colors[] = {0xE03C31, 0x2E9E44, 0xF2C12E, 0x2F6FD6, 0xC2399B, 0x1A9C9C, 0x243F8F,
                                  0x8C2A1F, 0x7AC943, 0x8A8A2A, 0x6B3FA0, 0xA6A6A6, 0x4FC3E8, 0x303030};
    // The index wraps around the 14 entries, so index 14 gives the same colour as index 0.
    return QColor::fromRgb(colors[index % std::size(colors)]);
}

QImage DrawChartImage(const DBChartBlock& b, const std::vector<ChartPoints>& points, QSize size) {
    // A size without area gives a null QImage.
    if (size.width() <= 0 || size.height() <= 0) return {};
    // Fonts need the GUI application; a process without one draws no texts.
    const bool texts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRect area(QPoint(0, 0), size);
    fillBackground(p, b, area);
    if (b.BorderStyle == ChartBorderStyle::bsSingle) {
        p.setPen(Qt::gray);
        p.drawRect(area.adjusted(0, 0, -1, -1));
    }
    // Inner margin of 4 pixels left and right and 2 pixels top and bottom.
    area.adjust(4, 2, -4, -2);
    if (texts) {
        drawTitle(p, b.Title, area, true);
        drawTitle(p, b.Foot, area, false);
    }

    // The series that draw, each with its colour.
    struct Drawn {
        const ChartSeriesEntry* series;
        const ChartPoints* points;
        QColor color;
    };
    std::vector<Drawn> drawn;
    // A shared empty list stands in for an active series that has no points, so the points pointer
    // can be dereferenced below.
    static const ChartPoints none;
    for (size_t i = 0; i < b.Series.size(); ++i) {
        if (!b.Series[i].Common.Active) continue;
        // The palette index is the series' position among all series, inactive ones included, so
        // hiding one series keeps the colours of the others.
        drawn.push_back({&b.Series[i], i < points.size() ? &points[i] : &none,
                         colorOr(b.Series[i].Common.SeriesColor, ChartPaletteColor(i))});
    }
    // Only the first drawn series decides pie mode; a pie draws that series alone, and its legend
    // lists the slices rather than the series.
    const bool pie = !drawn.empty() && drawn.front().series->seriesType() == stPie;
    std::vector<Entry> entries;
    if (pie) {
        const ChartPoints& first = *drawn.front().points;
        for (size_t i = 0; i < first.size(); ++i)
            entries.push_back({first[i].Label.isEmpty() ? label(first[i].Y) : first[i].Label,
                               colorOr(first[i].Color, ChartPaletteColor(i))});
    } else {
        for (const Drawn& d : drawn)
            if (d.series->Common.ShowInLegend) entries.push_back({d.series->Common.Title, d.color});
    }
    if (texts) drawLegend(p, b.Legend, entries, area);
    // A too-small area or no active series leaves only the background, the titles and the legend.
    if (area.width() < 8 || area.height() < 8 || drawn.empty()) return image;
    if (pie) {
        drawPie(p, *drawn.front().points, area);
        return image;
    }

    // One value range for every series, with zero in it; one slot per point index.
    double low = 0;
    double high = 0;
    size_t places = 0;
    for (const Drawn& d : drawn) {
        places = std::max(places, d.points->size());
        for (const ChartPoint& point : *d.points) {
            low = std::min(low, point.Y);
            high = std::max(high, point.Y);
        }
    }
    // A flat range can only be low = high = 0, since both start at 0; it is widened to 0..1 so
    // that valuePos never divides by zero.
    if (high == low) high = low + 1;
    if (places == 0) places = 1;
    const bool axisLabels = b.AxisVisible && texts;
    const int labelHeight = axisLabels ? QFontMetrics(p.font()).height() : 0;
    const int labelWidth = axisLabels ? QFontMetrics(p.font()).horizontalAdvance(label(high)) : 0;
    QRect plot = area;
    // The label room is the width of label(high) in the painter's current font; without a visible
    // axis the whole area is the plot.
    if (b.AxisVisible) plot.adjust(labelWidth + 8, 4, -4, -labelHeight - 4);
    if (plot.width() < 4 || plot.height() < 4) return image;
    const bool horizontal = drawn.front().series->seriesType() == stHBar;
    // Linear map from value to pixel: with low -10, high 30 and a 200-pixel plot whose bottom is
    // at 250, the value 0 gives t = 0.25 and y = 250 - 50 = 200.
    const auto valuePos = [&](double v) {
        const double t = (v - low) / (high - low);
        return horizontal ? plot.left() + t * plot.width() : plot.bottom() - t * plot.height();
    };
    // Each point index gets one slot along the category axis: 10 points on 400 pixels give
    // 40-pixel slots.
    const double slot = double(horizontal ? plot.height() : plot.width()) / double(places);
    if (b.AxisVisible) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
        p.drawLine(plot.bottomLeft(), plot.topLeft());
        // Five tick labels at 0, 1/4, 2/4, 3/4 and 4/4 of the range; they go under the axis for
        // horizontal bars and to its left otherwise.
        for (int k = 0; axisLabels && k <= 4; ++k) {
            const double v = low + (high - low) * k / 4;
            const double at = valuePos(v);
            if (horizontal)
                p.drawText(QRectF(at - 30, plot.bottom() + 2, 60, labelHeight), Qt::AlignHCenter, label(v));
            else
                p.drawText(
                    QRectF(area.left(), at - labelHeight / 2.0, plot.left() - area.left() - 4, labelHeight),
                    Qt::AlignRight | Qt::AlignVCenter, label(v));
        }
    }
    // The bar series share each slot: together they fill 80% of it, split evenly, and bar gives
    // each series its own offset. A 40-pixel slot with 2 bar series gives 16-pixel bars starting 4
    // and 20 pixels into the slot.
    const size_t bars = size_t(std::count_if(drawn.begin(), drawn.end(), [](const Drawn& d) {
        return d.series->seriesType() == stBar || d.series->seriesType() == stHBar;
    }));
    size_t bar = 0;
    for (const Drawn& d : drawn) {
        const ChartPoints& pts = *d.points;
        const TSeriesType type = d.series->seriesType();
        const auto pointColor = [&](size_t i) {
            // A point's own colour wins; otherwise ColorEachPoint picks the palette colour by
            // point index, else the series colour is used.
            return colorOr(pts[i].Color, d.series->Common.ColorEachPoint ? ChartPaletteColor(i) : d.color);
        };
        const auto centre = [&](size_t i) { return plot.left() + slot * (double(i) + 0.5); };
        if (type == stBar || type == stHBar) {
            const double width = slot * 0.8 / double(std::max<size_t>(1, bars));
            for (size_t i = 0; i < pts.size(); ++i) {
                const double from = slot * (double(i) + 0.1) + width * double(bar);
                // The range always contains 0, so bars grow from the zero line and negative values
                // extend the other way.
                const double zero = valuePos(0);
                const double to = valuePos(pts[i].Y);
                const QRectF r = horizontal ? QRectF(QPointF(std::min(zero, to), plot.top() + from),
                                                     QSizeF(std::abs(to - zero), width))
                                            : QRectF(QPointF(plot.left() + from, std::min(zero, to)),
                                                     QSizeF(width, std::abs(to - zero)));
                p.fillRect(r, pointColor(i));
                p.setPen(Qt::black);
                p.drawRect(r);
            }
            ++bar;
            continue;
        }
        QPolygonF line;
        for (size_t i = 0; i < pts.size(); ++i)
            line << QPointF(centre(i), valuePos(pts[i].Y));
        if (type == stArea && !line.isEmpty()) {
            // An area closes the line down to the zero line at its last and first x, and fills it
            // with the series colour at alpha 160 of 255.
            QPolygonF fill = line;
            fill << QPointF(line.back().x(), valuePos(0)) << QPointF(line.front().x(), valuePos(0));
            QColor translucent = d.color;
            translucent.setAlpha(160);
            p.setPen(Qt::NoPen);
            p.setBrush(translucent);
            p.drawPolygon(fill);
        }
        if (type == stLine || type == stArea) {
            p.setPen(QPen(d.color, 2));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line);
        }
        if (type == stPoint)
            for (size_t i = 0; i < pts.size(); ++i) {
                p.setPen(Qt::black);
                p.setBrush(pointColor(i));
                p.drawRect(QRectF(line[qsizetype(i)] - QPointF(4, 4), QSizeF(8, 8)));
            }
    }
    return image;
}

} // namespace dovetrel
