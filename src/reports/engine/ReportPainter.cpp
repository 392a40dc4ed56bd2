/*
 * Draws a laid-out ReportPage onto a QPainter in report pixels. Items paint in list order, so
 * later ones cover earlier ones. Each item gets its background fill, then its content by kind,
 * then its frame on top. Stored pen and brush codes map to Qt styles, with solid as the fallback.
 * ReportScale gives the ratio of a device's logical DPI to report pixels, and PaintReportPage
 * saves and restores the painter around the whole page.
 */
#include "reports/engine/ReportPainter.h"

#include "objects/QtMapping.h"
#include "reports/objects/ReportGraphicBlocks.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace dovetrel {

namespace {

// Unknown codes map to a solid line.
Qt::PenStyle penStyle(uint8_t style) {
    switch (style) {
    case ReportPenStyle::psDash:
        return Qt::DashLine;
    case ReportPenStyle::psDot:
        return Qt::DotLine;
    case ReportPenStyle::psDashDot:
        return Qt::DashDotLine;
    case ReportPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case ReportPenStyle::psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Unknown codes map to a solid fill.
Qt::BrushStyle brushStyle(uint8_t style) {
    switch (style) {
    case ReportBrushStyle::bsClear:
        return Qt::NoBrush;
    case ReportBrushStyle::bsHorizontal:
        return Qt::HorPattern;
    case ReportBrushStyle::bsVertical:
        return Qt::VerPattern;
    case ReportBrushStyle::bsFDiagonal:
        return Qt::FDiagPattern;
    case ReportBrushStyle::bsBDiagonal:
        return Qt::BDiagPattern;
    case ReportBrushStyle::bsCross:
        return Qt::CrossPattern;
    case ReportBrushStyle::bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// Frame lines lie inside the item's rectangle.
void paintFrame(QPainter& p, const QRectF& r, const ReportFrame& f) {
    // Nothing is drawn when no side is enabled or the style is clear.
    if (!(f.DrawTop || f.DrawBottom || f.DrawLeft || f.DrawRight) || f.Style == ReportPenStyle::psClear)
        return;
    const double w = std::clamp<double>(f.Width, 1, 100);
    // Flat caps end each line at the rectangle's corners instead of half a pen width beyond them.
    QPen pen(toQColor(f.Color), w, penStyle(f.Style), Qt::FlatCap);
    p.setPen(pen);
    // Each line is moved inward by half its width, so a 4-pixel top line covers rows top to top +
    // 4 and stays inside the rectangle.
    const double h = w / 2;
    if (f.DrawTop) p.drawLine(QPointF(r.left(), r.top() + h), QPointF(r.right(), r.top() + h));
    if (f.DrawBottom) p.drawLine(QPointF(r.left(), r.bottom() - h), QPointF(r.right(), r.bottom() - h));
    if (f.DrawLeft) p.drawLine(QPointF(r.left() + h, r.top()), QPointF(r.left() + h, r.bottom()));
    if (f.DrawRight) p.drawLine(QPointF(r.right() - h, r.top()), QPointF(r.right() - h, r.bottom()));
}

void paintImage(QPainter& p, const PageItem& item) {
    if (item.image.isNull()) return;
    const QRectF r = item.rect;
    // By default the image keeps its own pixel size, anchored at the item's top left.
    QRectF target(r.topLeft(), item.image.size());
    if (item.stretch)
        target = r;
    else if (item.center)
        target.moveCenter(r.center());
    p.save();
    // Clipping cuts an image larger than the item, or a centred one that overhangs, at the item's
    // edges; restore drops the clip again.
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(target, item.image);
    p.restore();
}

void paintShape(QPainter& p, const PageItem& item) {
    const QPen pen =
        item.penWidth <= 0 ? QPen(Qt::NoPen) : QPen(item.penColor, item.penWidth, penStyle(item.penStyle));
    p.setPen(pen);
    p.setBrush(QBrush(item.brushColor, brushStyle(item.brushStyle)));
    // Shapes are inset by half the pen so the outline stays inside the item, as frames do; there
    // is no inset without a pen.
    const double inset = pen.style() == Qt::NoPen ? 0 : item.penWidth / 2.0;
    const QRectF r = item.rect.adjusted(inset, inset, -inset, -inset);
    switch (item.shape) {
    case ReportShapeType::qrsCircle:
        p.drawEllipse(r);
        break;
    case ReportShapeType::qrsVertLine:
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case ReportShapeType::qrsHorLine:
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ReportShapeType::qrsTopAndBottom:
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case ReportShapeType::qrsRightAndLeft:
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topRight(), r.bottomRight());
        break;
    case ReportShapeType::qrsRoundRect: {
        // The corner radius is a quarter of the shorter side, so an 80 × 40 shape gets 10.
        const double radius = std::min(r.width(), r.height()) / 4;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case ReportShapeType::qrsLeftDiagonal:
        p.drawLine(r.topRight(), r.bottomLeft());
        break;
    case ReportShapeType::qrsRightDiagonal:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    // Rectangle and unknown shape codes draw a plain rectangle.
    default:
        p.drawRect(r);
        break;
    }
    // Clearing the brush keeps this shape's fill from carrying into later drawing on the page.
    p.setBrush(Qt::NoBrush);
}

void paintRichText(QPainter& p, const PageItem& item) {
    QTextDocument doc;
    doc.setDefaultFont(item.font);
    doc.setHtml(item.text);
    // The HTML wraps at the item's width; its height is not limited, so anything taller is cut by
    // the clip below.
    doc.setTextWidth(item.rect.width());
    p.save();
    // The document lays out from 0,0, so after translation the clip rectangle matches the item.
    p.translate(item.rect.topLeft());
    const QRectF clip(QPointF(0, 0), item.rect.size());
    p.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text in the HTML that sets no colour of its own takes the item's colour.
    context.palette.setColor(QPalette::Text, item.color);
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

} // namespace

double ReportScale(const QPaintDevice& device) {
    // Only the horizontal DPI is used: a 300 dpi device gives 3.125, a 96 dpi screen gives 1.
    return device.logicalDpiX() / kReportDpi;
}

void PaintReportPage(QPainter& p, const ReportPage& page) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const PageItem& item : page.items) {
        if (item.background.isValid()) p.fillRect(item.rect, item.background);
        switch (item.kind) {
        case PageItemKind::Text: {
            // Empty text draws nothing here, but the background above and the frame below still
            // paint.
            if (item.text.isEmpty()) break;
            p.setFont(item.font);
            p.setPen(item.color);
            const int flags = int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0);
            p.drawText(item.rect, flags, item.text);
            break;
        }
        case PageItemKind::RichText:
            paintRichText(p, item);
            break;
        case PageItemKind::Image:
            paintImage(p, item);
            break;
        case PageItemKind::Shape:
            paintShape(p, item);
            break;
        // Fill items show only their background and frame.
        case PageItemKind::Fill:
            break;
        }
        // The frame is drawn after the content, so it lies over it.
        paintFrame(p, item.rect, item.frame);
    }
    p.restore();
}

} // namespace dovetrel
