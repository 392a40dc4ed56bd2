#include "objects/pictures/ImageWidget.h"

#include "objects/Drawing.h"

#include <QPainter>

namespace dovetrel {

namespace {

enum AlignKind : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A polyline of the classic canvas, which leaves out its last point.
void polyline(QPainter& p, QPoint a, QPoint b, QPoint c) {
    const QPoint step((c.x() > b.x()) - (c.x() < b.x()), (c.y() > b.y()) - (c.y() < b.y()));
    p.drawLine(a, b);
    p.drawLine(b, c - step);
}

// The report images' designer marks: an L in each corner of the client rectangle.
void drawCornerMarks(QPainter& p, const QRect& client) {
    const int l = client.left(), t = client.top();
    const int r = client.left() + client.width(), b = client.top() + client.height();
    p.setPen(QPen(Qt::black, 1));
    polyline(p, {l, t + 3}, {l, t}, {l + 4, t});
    polyline(p, {r - 4, t}, {r - 1, t}, {r - 1, t + 4});
    polyline(p, {r - 1, b - 4}, {r - 1, b - 1}, {r - 5, b - 1});
    polyline(p, {l + 3, b - 1}, {l, b - 1}, {l, b - 5});
}

} // namespace

QRect imageDestRect(QSize picture, QSize client, bool stretch, bool proportional, bool center) {
    const int w = picture.width(), h = picture.height();
    const int cw = client.width(), ch = client.height();
    int width = cw, height = ch;
    if (!stretch && (!proportional || (cw >= w && ch >= h))) {
        width = w;
        height = h;
    } else if (proportional && w > 0 && h > 0) {
        const double a = double(w) / h;
        if (h < w) {
            width = cw;
            height = int(cw / a);
            if (height > ch) {
                width = int(ch * a);
                height = ch;
            }
        } else {
            width = int(ch * a);
            height = ch;
            if (width > cw) {
                width = cw;
                height = int(cw / a);
            }
        }
    }
    QRect dest(0, 0, width, height);
    if (center) dest.moveTo((cw - width) / 2, (ch - height) / 2);
    return dest;
}

TImageEx::TImageEx(bool designing, QWidget* parent) : QWidget(parent), m_designing(designing) {
    resize(105, 105);
    connect(&m_graphic, &PictureGraphic::frameChanged, this, [this] { update(); });
}

void TImageEx::setPicture(const TPicture& picture) {
    m_graphic.setPicture(picture);
    m_pictureSet = !picture.isEmpty();
    pictureChanged();
}

void TImageEx::setAutoSize(bool on) {
    if (m_autoSize == on) return;
    m_autoSize = on;
    applyAutoSize();
}

void TImageEx::setStretch(bool on) {
    if (m_stretch == on) return;
    m_stretch = on;
    pictureChanged();
}

void TImageEx::setCenter(bool on) {
    if (m_center == on) return;
    m_center = on;
    pictureChanged();
}

void TImageEx::setProportional(bool on) {
    if (m_proportional == on) return;
    m_proportional = on;
    pictureChanged();
}

void TImageEx::setTransparent(bool on) {
    if (m_transparent == on) return;
    m_transparent = on;
    pictureChanged();
}

void TImageEx::setIsRepImage(bool on) {
    if (m_isRepImage == on) return;
    m_isRepImage = on;
    update();
}

void TImageEx::setAlignKind(uint8_t align) {
    if (m_align == align) return;
    m_align = align;
    applyAutoSize();
}

QRect TImageEx::destRect() const {
    return imageDestRect(m_graphic.size(), size(), m_stretch, m_proportional, m_center);
}

void TImageEx::pictureChanged() {
    applyAutoSize();
    updateOpaque();
    update();
}

void TImageEx::updateOpaque() {
    // Opaque only when the picture covers the whole control without holes,
    // so that Qt can skip painting what lies beneath.
    const bool opaque = !m_graphic.isEmpty() && !(m_transparent && m_graphic.honoursTransparent()) &&
                        !m_graphic.image().hasAlphaChannel() && destRect().contains(rect());
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

// Auto size works like a size constraint: whatever bounds the control is
// given, the sides that follow the picture keep the picture's size. In the
// designer an empty picture keeps the current size; at run time it shrinks
// the control. A picture Qt cannot decode keeps the size it was given.
void TImageEx::applyAutoSize() {
    setMinimumSize(1, 1);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!m_autoSize) return;
    if (m_graphic.isEmpty() && (m_designing || m_pictureSet)) return;
    const QSize picture = m_graphic.size().expandedTo(QSize(1, 1));
    if (m_align == alNone || m_align == alLeft || m_align == alRight) setFixedWidth(picture.width());
    if (m_align == alNone || m_align == alTop || m_align == alBottom) setFixedHeight(picture.height());
}

void TImageEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOpaque();
}

void TImageEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_graphic.isEmpty()) {
        const bool transparent = m_transparent && m_graphic.honoursTransparent();
        p.drawImage(destRect(), transparent ? m_graphic.transparentImage() : m_graphic.image());
    }
    if (!m_designing) return;
    if (m_isRepImage)
        drawCornerMarks(p, rect());
    else
        DrawDesignOutline(p, rect());
}

} // namespace dovetrel
