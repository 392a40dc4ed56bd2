/*
 * Renders a shape into an ARGB image and works out where a shape sits on each frame of its
 * animation. Rendering draws the figure twice with the same geometry, once in colour on the source
 * and once in white on a black mask. The mask's red channel then becomes the source's alpha, so
 * only the figure's fill and outline stay visible, and any picture and caption are painted over
 * the result. ShapeAnimationFrame depends only on the block, the client area, the state and the
 * progress P, and returns a rect plus the next state when a phase ends.
 */
#include "objects/shapes/ShapePicture.h"

#include "objects/QtMapping.h"
#include "objects/effects/FadeImage.h"

#include <QPainter>
#include <algorithm>

namespace dovetrel {

namespace {

EdgeRect shifted(EdgeRect r, int dx, int dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// A platform corner pair as Qt draws it: pixels from the first corner up to
// the second one, which lies just outside.
QRect cornerPair(int x1, int y1, int x2, int y2) {
    // For example, cornerPair(10, 10, 20, 20) gives QRect(10, 10, 9, 9).
    return {x1, y1, x2 - x1 - 1, y2 - y1 - 1};
}

bool isPng(const TPicture& picture) {
    // Only the stored class name decides, compared without regard to case.
    return picture.ClassName.compare(QLatin1String("TPngImage"), Qt::CaseInsensitive) == 0;
}

// The figure in the painter's pen and brush. A picture outline takes the
// PNG's alpha on the mask only; another picture fills the shape rectangle
// with the brush.
void drawFigure(QPainter& p, const ShapeBlock& b, EdgeRect r, bool mask, const QImage& picture) {
    // Half the border width insets each outline so a pen centred on it stays inside r; a 5-pixel
    // border gives g = 2.
    const int g = b.FBorderWidth / 2;
    const int L = r.Left, T = r.Top, w = r.width(), h = r.height();
    const int cx = L + w / 2, cy = T + h / 2;
    switch (b.FShape) {
    case ShapeFigure::Rectangle: {
        // Even widths push the far corner out by one pixel. Border 2 gives g = 1 and corners (L+1,
        // T+1) to (L+w, T+h), while border 3 gives (L+1, T+1) to (L+w-1, T+h-1).
        const int extra = b.FBorderWidth % 2 == 0 ? 1 : 0;
        p.drawRect(cornerPair(L + g, T + g, L + w - g + extra, T + h - g + extra));
        return;
    }
    case ShapeFigure::RoundRect:
        p.drawRoundedRect(cornerPair(L + g, T + g, L + w - g, T + h - g), b.FRound / 2.0, b.FRound / 2.0);
        return;
    case ShapeFigure::Ellipse:
        // The ellipse is inset one pixel further than the rectangle on every side.
        p.drawEllipse(cornerPair(L + g + 1, T + g + 1, L + w - g - 1, T + h - g - 1));
        return;
    case ShapeFigure::HorizontalLine:
        p.drawLine(L + g, cy, L + w - g, cy);
        return;
    case ShapeFigure::VerticalLine:
        p.drawLine(cx, T + g, cx, T + h - g);
        return;
    case ShapeFigure::LeftTopRightBottomLine:
        p.drawLine(L + g, T + g, L + w - g, T + h - g);
        return;
    case ShapeFigure::RightTopLeftBottomLine:
        p.drawLine(L + w - g, T + g, L + g, T + h - g);
        return;
    case ShapeFigure::PictureOutline: {
        if (picture.isNull()) return;
        const QRect area(L, T, w, h);
        if (!isPng(b.FPicture)) {
            // A non-PNG picture makes the whole shape rect take the brush: the solid colour on the
            // source, and white on the mask unless the fill is NoFill. With a gradient the source
            // brush is empty, so the gradient already painted stays.
            if (p.brush().style() != Qt::NoBrush) p.fillRect(area, p.brush());
            return;
        }
        // A PNG touches only the mask. Its pixels drawn as red at their own alpha over black leave
        // a red channel near that alpha, which later becomes the source alpha, so the shape takes
        // the PNG's outline.
        if (!mask) return;
        QImage red = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < red.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(red.scanLine(y));
            for (int x = 0; x < red.width(); ++x)
                line[x] = qRgba(255, 0, 0, qAlpha(line[x]));
        }
        p.drawImage(area, red);
        return;
    }
    default: {
        // Shape values with no polygon come back empty and draw nothing.
        const QPolygon polygon = ShapeFigurePolygon(b.FShape, r, b.FBorderWidth);
        if (!polygon.isEmpty()) p.drawPolygon(polygon);
        return;
    }
    }
}

void setPen(QPainter& p, int width, const QColor& color) {
    // A width of zero or less draws no outline, on the source and on the mask alike.
    if (width <= 0)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

// Points lie inside r inset by half the border, with xm and ym one pixel short of the far edges. X
// and Y place a point k/500 of the width or height from the left or top, and Xm and Ym measure
// from the right or bottom; with w = 200, X(190) = L + 76 and Xm(95) = L + 162. Unlisted figures
// return an empty polygon.
QPolygon ShapeFigurePolygon(int figure, EdgeRect r, int border) {
    const int g = border / 2;
    const int L = r.Left, T = r.Top, w = r.width(), h = r.height();
    const int xp = L + g, xm = L + w - g - 1, yp = T + g, ym = T + h - g - 1;
    const int cx = L + w / 2, cy = T + h / 2;
    const auto X = [&](int k) { return L + w * k / 500; };
    const auto Xm = [&](int k) { return L + w - w * k / 500; };
    const auto Y = [&](int k) { return T + h * k / 500; };
    const auto Ym = [&](int k) { return T + h - h * k / 500; };
    const int q1 = T + h / 4, q3 = T + h * 3 / 4;
    switch (figure) {
    case ShapeFigure::Diamond:
        return QPolygon({{xp, cy}, {cx, yp}, {xm, cy}, {cx, ym}});
    case ShapeFigure::Triangle1:
        return QPolygon({{xp, ym}, {cx, yp}, {xm, ym}});
    case ShapeFigure::Triangle2:
        return QPolygon({{xm, ym}, {xp, cy}, {xm, yp}});
    case ShapeFigure::Triangle3:
        return QPolygon({{xp, yp}, {cx, ym}, {xm, yp}});
    case ShapeFigure::Triangle4:
        return QPolygon({{xp, ym}, {xm, cy}, {xp, yp}});
    case ShapeFigure::RightTriangle1:
        return QPolygon({{xp, ym}, {xm, ym}, {xp, yp}});
    case ShapeFigure::RightTriangle2:
        return QPolygon({{xp, ym}, {xm, ym}, {xm, yp}});
    case ShapeFigure::RightTriangle3:
        return QPolygon({{xm, ym}, {xm, yp}, {xp, yp}});
    case ShapeFigure::RightTriangle4:
        return QPolygon({{xp, ym}, {xm, yp}, {xp, yp}});
    // The side points sit 230/600 of the height down, and the base corners 115/600 of the width in
    // from each side.
    case ShapeFigure::Pentagon:
        return QPolygon({{cx, yp},
                         {xp, T + h * 230 / 600},
                         {L + w * 115 / 600, ym},
                         {L + w - w * 115 / 600, ym},
                         {xm, T + h * 230 / 600}});
    case ShapeFigure::Hexagon:
        return QPolygon({{cx, yp}, {xp, q1}, {xp, q3}, {cx, ym}, {xm, q3}, {xm, q1}});
    case ShapeFigure::RightArrow:
        // The shaft runs between the quarter lines q1 and q3, and the head starts at the centre
        // line.
        return QPolygon({{xp, q1}, {xp, q3}, {cx, q3}, {cx, ym}, {xm, cy}, {cx, yp}, {cx, q1}});
    case ShapeFigure::LeftArrow:
        return QPolygon({{xm, q1}, {xm, q3}, {cx, q3}, {cx, ym}, {xp, cy}, {cx, yp}, {cx, q1}});
    case ShapeFigure::UpArrow:
        return QPolygon({{cx, yp},
                         {xp, cy},
                         {L + w / 4, cy},
                         {L + w / 4, ym},
                         {L + w * 3 / 4, ym},
                         {L + w * 3 / 4, cy},
                         {xm, cy}});
    case ShapeFigure::DownArrow:
        return QPolygon({{cx, ym},
                         {xp, cy},
                         {L + w / 4, cy},
                         {L + w / 4, yp},
                         {L + w * 3 / 4, yp},
                         {L + w * 3 / 4, cy},
                         {xm, cy}});
    case ShapeFigure::FourPointStar: {
        // The four inner corners sit 38% of the width and height in from the edges.
        const int a = w * 380 / 1000, b = h * 380 / 1000;
        return QPolygon({{cx, yp},
                         {L + a, T + b},
                         {xp, cy},
                         {L + a, T + h - b},
                         {cx, ym},
                         {L + w - a, T + h - b},
                         {xm, cy},
                         {L + w - a, T + b}});
    }
    case ShapeFigure::FivePointStar:
        return QPolygon({{cx, yp},
                         {X(190), Y(190)},
                         {xp, Y(195)},
                         {X(150), Y(310)},
                         {X(95), ym},
                         {cx, Y(388)},
                         {Xm(95), ym},
                         {Xm(150), Y(310)},
                         {xm, Y(195)},
                         {Xm(190), Y(190)}});
    case ShapeFigure::SixPointStar:
        return QPolygon({{cx, yp},
                         {X(160), Y(125)},
                         {xp, Y(125)},
                         {X(80), cy},
                         {xp, Ym(125)},
                         {X(160), Ym(125)},
                         {cx, ym},
                         {Xm(160), Ym(125)},
                         {xm, Ym(125)},
                         {Xm(80), cy},
                         {xm, Y(125)},
                         {Xm(160), Y(125)}});
    case ShapeFigure::LeftLightningBolt:
        // The first point is repeated at the end, so the outline returns to where it began.
        return QPolygon({{X(195), yp},
                         {xp, Y(95)},
                         {X(175), Y(195)},
                         {X(120), Y(225)},
                         {X(280), Y(320)},
                         {X(235), Y(345)},
                         {xm, ym},
                         {X(340), Y(295)},
                         {X(380), Y(275)},
                         {X(260), Y(160)},
                         {X(295), Y(140)},
                         {X(195), yp}});
    case ShapeFigure::RightLightningBolt:
        // This is the left bolt mirrored, with every x measured from the right edge.
        return QPolygon({{Xm(195), yp},
                         {xm, Y(95)},
                         {Xm(175), Y(195)},
                         {Xm(120), Y(225)},
                         {Xm(280), Y(320)},
                         {Xm(235), Y(345)},
                         {xp, ym},
                         {Xm(340), Y(295)},
                         {Xm(380), Y(275)},
                         {Xm(260), Y(160)},
                         {Xm(295), Y(140)},
                         {Xm(195), yp}});
    default:
        return {};
    }
}

QImage RenderShapePicture(const ShapeBlock& b, QSize size, std::optional<EdgeRect> rect) {
    QImage source(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    // Without a rect the result is a fully transparent image, at least 1 x 1.
    if (!rect) return source;
    const EdgeRect r = *rect;
    // The mask is an opaque black canvas; whatever the figure paints white on it becomes opaque in
    // the result.
    QImage mask(source.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    const QImage picture = decodePicture(b.FPicture);
    {
        QPainter p(&source);
        QPainter m(&mask);
        // Gradient styles first paint the whole shape rect. The source brush is then left empty so
        // the gradient shows, while the mask's white brush limits it to the figure. NoFill leaves
        // both brushes empty, so only the outline stays opaque.
        if (b.FGradient != ShapeFill::Solid && b.FGradient != ShapeFill::NoFill)
            GradientFillRect(p, b.FGradient, b.Color, b.FGradientColor, r);
        const QColor fill = toQColor(b.Color);
        p.setBrush(b.FGradient == ShapeFill::Solid ? QBrush(fill) : QBrush(Qt::NoBrush));
        m.setBrush(b.FGradient == ShapeFill::NoFill ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
        setPen(p, b.FBorderWidth, toQColor(b.FBorderColor));
        setPen(m, b.FBorderWidth, Qt::white);
        drawFigure(p, b, r, false, picture);
        drawFigure(m, b, r, true, picture);
    }
    // This runs after both painters have ended at the close of the block above. Each pixel keeps
    // its colour and takes the mask's red as alpha: 255 inside the figure and 0 outside.
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        const auto* alpha = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFF) | (uint32_t(qRed(alpha[x])) << 24);
    }
    // The picture is scaled into the whole shape rect and the caption is laid out inset by FMargin
    // on all four sides; a margin of 10 on a 100 x 60 rect leaves 80 x 40.
    const QRect area(r.Left, r.Top, r.width(), r.height());
    const int margin = b.FMargin;
    if (!picture.isNull() || !b.Caption.isEmpty())
        PaintKeepingAlpha(source, [&](QPainter& p) {
            if (!picture.isNull()) p.drawImage(area, picture);
            if (!b.Caption.isEmpty())
                DrawLayoutText(
                    nullptr, p, b.Caption, b.Font, b.FAlignment, b.FLayout, true,
                    QRect(r.Left + margin, r.Top + margin, r.width() - 2 * margin, r.height() - 2 * margin));
        });
    return source;
}

ShapeFrame ShapeAnimationFrame(const ShapeBlock& b, EdgeRect client, int state, int P) {
    const int LM = b.LeftMargin, RM = b.RightMargin, TM = b.TopMargin, BM = b.BottomMargin;
    // The stage is the client area inset by the four margins, where the shape rests. outer grows
    // the stage back by the margins, which gives the client area again. Z, the largest margin, is
    // how far P must go for a zoom to finish.
    const EdgeRect stage{client.Left + LM, client.Top + TM, client.Right - RM, client.Bottom - BM};
    const int L0 = stage.Left, T0 = stage.Top, R0 = stage.Right, B0 = stage.Bottom;
    const int w0 = stage.width(), h0 = stage.height();
    const int Z = std::max({LM, RM, TM, BM});
    const EdgeRect outer{L0 - LM, T0 - TM, R0 + RM, B0 + BM};
    ShapeFrame frame;
    switch (state) {
    case saPauseBeforeIn: {
        const bool fade = b.AnimInStyle == ShapeAnimIn::Fade;
        // Before the way in, a rect is set only when the shape starts from a margin or fades;
        // otherwise the frame goes back with no rect set here.
        if (!b.AnimInFromMargin && !fade) return frame;
        switch (b.AnimInStyle) {
        case ShapeAnimIn::MoveFromLeft:
            // Starting from the margin, the shape waits with its edge on the client's edge:
            // shifted by -LM, its left edge lies at client.Left.
            frame.rect = shifted(stage, -LM, 0);
            break;
        case ShapeAnimIn::MoveFromRight:
            frame.rect = shifted(stage, RM, 0);
            break;
        case ShapeAnimIn::MoveFromTop:
            frame.rect = shifted(stage, 0, -TM);
            break;
        case ShapeAnimIn::MoveFromBottom:
            frame.rect = shifted(stage, 0, BM);
            break;
        case ShapeAnimIn::Zoom:
            frame.rect = outer;
            break;
        case ShapeAnimIn::Fade:
            frame.rect = stage;
            // A fade waits in place at alpha 0.
            frame.alphaBlend = 0;
            break;
        default:
            frame.rect = stage;
            break;
        }
        return frame;
    }
    case saWayIn: {
        const bool margin = b.AnimInFromMargin;
        int d = 0;
        switch (b.AnimInStyle) {
        case ShapeAnimIn::MoveFromLeft:
            // d runs from the start offset up to 0 as P grows and is capped at 0. With LM = 50, w0
            // = 100 and not from the margin, it starts at -150, fully left of the client; P = 30
            // gives -120, and P = 150 reaches 0.
            d = std::min((margin ? -LM : -LM - w0) + P, 0);
            frame.rect = shifted(stage, d, 0);
            break;
        case ShapeAnimIn::MoveFromRight:
            d = std::max((margin ? RM : RM + w0) - P, 0);
            frame.rect = shifted(stage, d, 0);
            break;
        case ShapeAnimIn::MoveFromTop:
            d = std::min((margin ? -TM : -TM - h0) + P, 0);
            frame.rect = shifted(stage, 0, d);
            break;
        case ShapeAnimIn::MoveFromBottom:
            d = std::max((margin ? BM : BM + h0) - P, 0);
            frame.rect = shifted(stage, 0, d);
            break;
        case ShapeAnimIn::Zoom: {
            EdgeRect z = stage;
            if (Z > 0)
                z = {std::min(L0 - LM + P * LM / Z, L0), std::min(T0 - TM + P * TM / Z, T0),
                     std::max(R0 + RM - P * RM / Z, R0), std::max(B0 + BM - P * BM / Z, B0)};
            frame.rect = z;
            if (z.Left == L0 && z.Top == T0 && z.Right == R0 && z.Bottom == B0)
                frame.nextState = saPauseBeforeOut;
            return frame;
        }
        default:
            // None, Fade and unknown styles rest on the stage and set no next state here.
            frame.rect = stage;
            return frame;
        }
        // The phase ends only when the offset reaches 0, moving on to the pause before the way
        // out.
        if (d == 0) frame.nextState = saPauseBeforeOut;
        return frame;
    }
    case saWayOut: {
        const bool margin = b.AnimOutToMargin;
        // Clamps the offset to the margin, or to the margin plus the shape's size when not
        // stopping at the margin, and reports whether it clamped. Only passing the limit counts:
        // with LM = 50 to the margin, P = 50 gives -50 and the move continues, while P = 51 is
        // clamped to -50 and ends the phase.
        const auto limit = [&](int d, int edge, int size, bool negative) {
            if (negative) {
                if (margin && d < -edge) return std::pair{-edge, true};
                if (!margin && d < -edge - size) return std::pair{-edge - size, true};
            } else {
                if (margin && d > edge) return std::pair{edge, true};
                if (!margin && d > edge + size) return std::pair{edge + size, true};
            }
            return std::pair{d, false};
        };
        std::pair<int, bool> moved{0, false};
        switch (b.AnimOutStyle) {
        case ShapeAnimOut::MoveToLeft:
            moved = limit(-P, LM, w0, true);
            frame.rect = shifted(stage, moved.first, 0);
            break;
        case ShapeAnimOut::MoveToRight:
            moved = limit(P, RM, w0, false);
            frame.rect = shifted(stage, moved.first, 0);
            break;
        case ShapeAnimOut::MoveToTop:
            moved = limit(-P, TM, h0, true);
            frame.rect = shifted(stage, 0, moved.first);
            break;
        case ShapeAnimOut::MoveToBottom:
            moved = limit(P, BM, h0, false);
            frame.rect = shifted(stage, 0, moved.first);
            break;
        case ShapeAnimOut::Zoom: {
            EdgeRect z = outer;
            if (Z > 0)
                z = {std::max(L0 - P * LM / Z, outer.Left), std::max(T0 - P * TM / Z, outer.Top),
                     std::min(R0 + P * RM / Z, outer.Right), std::min(B0 + P * BM / Z, outer.Bottom)};
            frame.rect = z;
            if (z.Left == outer.Left && z.Top == outer.Top && z.Right == outer.Right &&
                z.Bottom == outer.Bottom) {
                frame.nextState = saPauseBeforeIn;
                // Unless the zoom stops at the margin, the rect is cleared once it reaches outer,
                // leaving the frame with no rect.
                if (!margin) frame.rect.reset();
            }
            return frame;
        }
        default:
            frame.rect = stage;
            return frame;
        }
        // Clamping is what ends a move out, leading back to the pause before the way in.
        if (moved.second) frame.nextState = saPauseBeforeIn;
        return frame;
    }
    default:
        // Other states, the pause before the way out among them, keep the shape on the stage.
        frame.rect = stage;
        return frame;
    }
}

} // namespace dovetrel
