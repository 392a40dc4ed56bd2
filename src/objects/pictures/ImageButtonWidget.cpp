/*
 * Draws and drives the image button. Mouse events keep three flags: pointer inside, press begun
 * here, and currently down. Each paint turns these, gated by isEnabled, into pressed and hot
 * states. drawFrame paints the frame for the block's style and returns the contents rectangle, and
 * drawContents places picture and caption in it through placeContents. The two picture graphics
 * take the block's pictures only in applyBlock, so it must run after the block's pictures change.
 */
#include "objects/pictures/ImageButtonWidget.h"

#include "objects/Drawing.h"
#include "objects/QtMapping.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace dovetrel {

namespace {

// The two 3D edge colours used by the normal style's raised and sunken frame.
constexpr TColor cl3DDkShadow = systemColor(21);
constexpr TColor cl3DLight = systemColor(22);

// One ring of a classic edge: top and left in `topLeft`, bottom and right
// (with the two far corners) in `bottomRight`.
void edgeRing(QPainter& p, const QRect& r, TColor topLeft, TColor bottomRight) {
    // Top and left stop one pixel short so the bottom-right colour owns both far corners. Example:
    // r=(0,0,4x3) gives top x 0..2, left y 0..1, bottom x 0..3 at y 2, right y 0..2 at x 3.
    const QColor tl = toQColor(topLeft), br = toQColor(bottomRight);
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
}

// The caption's top-left corner and the picture's rectangle, as placeContents returns them.
struct ContentPlaces {
    QPoint text;
    QRect picture;
};

// Where the caption (its top-left corner) and the picture go, before the
// pressed offset `d`, which only the stretched picture already contains.
ContentPlaces placeContents(uint8_t layout, QSize button, const QRect& client, QSize text, QSize picture,
                            int margin, int space, int d) {
    // Positions use the whole button size W,H; only the picture's start in the left and top
    // layouts comes from the client rectangle.
    const int W = button.width(), H = button.height();
    const int tw = text.width(), th = text.height();
    const int gw = picture.width(), gh = picture.height();
    const int M = margin, S = space;
    const bool hasPicture = !picture.isEmpty();
    int tx = 0, ty = 0, px = 0, py = 0;
    switch (layout) {
    case ilLeft:
        ty = (H - th) / 2;
        if (hasPicture) {
            px = client.left() + M;
            py = (H - gh) / 2;
            tx = px + gw + S;
            // A caption that would pass the far margin is pulled back to end at it. Example:
            // W=100, M=10, S=5, a 16-wide picture at px=10 gives tx=31; a 70-wide caption would
            // end at 101 > 90, so tx becomes 20.
            if (W - M < tw + tx) tx = W - M - tw;
        } else {
            // Without a picture the caption starts at M+S unless that would pass the far margin.
            tx = W - M < tw + M + S ? W - M - tw : M + S;
        }
        break;
    case ilTop:
        tx = (W - tw) / 2;
        if (hasPicture) {
            px = (W - gw) / 2;
            py = client.top() + M;
            ty = py + gh + S;
            if (H - M < ty + th) ty = H - M - th;
        } else {
            ty = H - M < M + S + th ? H - M - th : M + S;
        }
        break;
    case ilRight:
        ty = (H - th) / 2;
        if (hasPicture) {
            px = W - M - gw;
            py = (H - gh) / 2;
            // The right layout clamps the caption at the near margin M instead of pulling it back
            // from the far one.
            tx = qMax(px - tw - S, M);
        } else {
            tx = qMax(W - M - S - tw, M);
        }
        break;
    case ilBottom:
        tx = (W - tw) / 2;
        if (hasPicture) {
            px = (W - gw) / 2;
            py = H - M - gh;
            ty = qMax(py - S - th, M);
        } else {
            ty = qMax(H - M - S, M);
        }
        break;
    // Both centre layouts centre the caption and picture; the caption moves down by the spacing S.
    default: // ilCenter, ilCenterStretch
        tx = (W - tw) / 2;
        ty = (H - th) / 2 + S;
        px = (W - gw) / 2;
        py = (H - gh) / 2;
        break;
    }
    // The stretched picture fills the client inside the margin, already moved by d; the -1 is
    // because QRect's corner points are inclusive. Example: client (0,0,100x40), M=10, d=0 gives
    // (10,10) to (89,29), 80x20.
    if (layout == ilCenterStretch) {
        const QRect stretched(
            QPoint(client.left() + M + d, client.top() + M + d),
            QPoint(client.left() + client.width() - M + d - 1, client.top() + client.height() - M + d - 1));
        return {{tx, ty}, stretched};
    }
    // Other layouts keep the picture's own size; drawContents adds d to the caption itself.
    return {{tx, ty}, QRect(px + d, py + d, gw, gh)};
}

} // namespace

TAuImageButton::TAuImageButton(ImageButtonBlock& block, bool designing)
    : m_block(block), m_designing(designing) {
    setMouseTracking(true);
    // Each new frame of either picture repaints the button.
    connect(&m_image, &PictureGraphic::frameChanged, this, [this] { update(); });
    connect(&m_imageOver, &PictureGraphic::frameChanged, this, [this] { update(); });
}

void TAuImageButton::applyBlock() {
    // The block's hint and cursor are not shown: the object header's, applied
    // after the block, take their place.
    m_image.setPicture(m_block.FImage);
    m_imageOver.setPicture(m_block.FImageOver);
    update();
}

// In drawFrame only bsNormalFlat reaches this test, as the theme and transparent styles return
// earlier.
bool TAuImageButton::isFlat() const {
    return m_block.FButtonStyle == bsNormalFlat || m_block.FButtonStyle == bsThemesFlat ||
           m_block.FButtonStyle == bsTransparent;
}

void TAuImageButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_mouseIn = true;
    update();
}

void TAuImageButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_mouseIn = false;
    update();
}

// Only the left button presses; m_pressing records that the press began here, so moves may toggle
// m_down.
void TAuImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressing = true;
    m_down = true;
    update();
}

// Dragging off the button lets it up again; dragging back pushes it down.
void TAuImageButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressing) return;
    // The position is in widget coordinates, so rect() tells whether the pointer is over the
    // button; an unchanged state skips the repaint.
    const bool down = rect().contains(event->position().toPoint());
    if (down == m_down) return;
    m_down = down;
    update();
}

// Release clears both flags wherever the pointer is.
void TAuImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressing = false;
    m_down = false;
    update();
}

void TAuImageButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Disabling the button during a press drops the press, so enabling it again does not show it
    // stuck down.
    if (event->type() != QEvent::EnabledChange || isEnabled()) return;
    m_pressing = false;
    m_down = false;
}

QRect TAuImageButton::drawFrame(QPainter& p, bool pressed, bool hot) {
    QRect r = rect();
    switch (m_block.FButtonStyle) {
    // Transparent draws no frame, only the designer outline, and gives the whole rectangle to the
    // contents.
    case bsTransparent:
        if (m_designing) DrawDesignOutline(p, r);
        return r;
    case bsThemes:
    case bsThemesFlat: {
        // The theme styles leave the frame to the current QStyle: mouse-over comes from hot alone,
        // and pressed picks sunken or raised. Both return before the pressed one-pixel shift at
        // the end.
        QStyleOptionButton option;
        option.initFrom(this);
        option.state &= ~QStyle::State_MouseOver;
        if (hot) option.state |= QStyle::State_MouseOver;
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        if (m_block.FButtonStyle == bsThemes) {
            style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
        } else if (pressed || hot) {
            QStyleOptionToolButton tool;
            tool.initFrom(this);
            tool.state = option.state | QStyle::State_AutoRaise;
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &tool, &p, this);
        }
        return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    }
    default:
        break;
    }
    if (isFlat()) {
        // The flat edge shows only when pressed, hot or in the designer, but the one-pixel inset
        // always applies, so the contents stay put when the edge appears.
        if (pressed || hot || m_designing) {
            if (pressed)
                edgeRing(p, r, clBtnShadow, clBtnHighlight);
            else
                edgeRing(p, r, clBtnHighlight, clBtnShadow);
        }
        r.adjust(1, 1, -1, -1);
        if (m_designing) DrawDesignOutline(p, rect());
    } else {
        // The normal style fills the face and draws two rings, with the colours swapped when
        // pressed, and the contents lose two pixels on each side.
        p.fillRect(r, toQColor(clBtnFace));
        if (pressed) {
            edgeRing(p, r, clBtnShadow, clBtnHighlight);
            edgeRing(p, r.adjusted(1, 1, -1, -1), cl3DDkShadow, cl3DLight);
        } else {
            edgeRing(p, r, cl3DLight, cl3DDkShadow);
            edgeRing(p, r.adjusted(1, 1, -1, -1), clBtnHighlight, clBtnShadow);
        }
        r.adjust(2, 2, -2, -2);
    }
    // Pressed contents shift one pixel down-right, on top of any FSlide offset drawContents adds.
    if (pressed) r.translate(1, 1);
    return r;
}

void TAuImageButton::drawContents(QPainter& p, const QRect& client, bool pressed, bool hot) {
    const bool up = !pressed;
    // The mouse-over picture and font apply only when hot and not pressed; an empty mouse-over
    // picture falls back to the normal one.
    const PictureGraphic& graphic = up && hot && !m_imageOver.isEmpty() ? m_imageOver : m_image;
    // FSlide moves picture and caption two more pixels while pressed.
    const int d = pressed && m_block.FSlide ? 2 : 0;
    const TFontData& fontData = isEnabled() && up && hot ? m_block.FFontOver : m_block.Font;
    const QFont font = toQFont(fontData);
    const QFontMetrics metrics(font, this);
    const QString& caption = m_block.Caption;
    // An empty caption measures as an empty size, so only the picture is placed by its size.
    const QSize text =
        caption.isEmpty() ? QSize() : QSize(metrics.horizontalAdvance(caption), metrics.height());
    const ContentPlaces places = placeContents(m_block.FImageLayout, size(), client, text, graphic.size(),
                                               m_block.FMargin, m_block.FSpace, d);
    // The picture is drawn from its transparent image, scaled into the placed rectangle when that
    // is the stretched one.
    if (!graphic.isEmpty()) p.drawImage(places.picture, graphic.transparentImage());
    if (caption.isEmpty()) return;
    // The caption is one line, clipped to the control, ampersands as they are.
    p.setClipRect(rect());
    p.setFont(font);
    p.setPen(toQColor(fontData.Color));
    // drawText takes a baseline point, so adding the ascent turns the caption's top-left into its
    // baseline.
    p.drawText(places.text + QPoint(d, d + metrics.ascent()), caption);
}

void TAuImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A disabled button never looks pressed or hot, whatever the mouse flags hold.
    const bool pressed = m_down && isEnabled();
    const bool hot = m_mouseIn && isEnabled();
    const QRect client = drawFrame(p, pressed, hot);
    drawContents(p, client, pressed, hot);
}

} // namespace dovetrel
