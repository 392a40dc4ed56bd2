/*
 * Draws the label and text kinds as effect texts that fade and animate. FadeEffectText owns a
 * FadeState, which writes the opacity into the block's TextEffect.Alpha, and a TextAnimation,
 * which reads and writes one effect value through styleValue and applyStyle. The kinds supply the
 * text, layout, border, auto size and background. applyBlock shows the block, fitText resizes the
 * widget to the text when AutoSize is on, and the mouse handlers feed the fade state except while
 * designing.
 */
#include "objects/effects/FadeTextWidgets.h"

#include "objects/Drawing.h"
#include "objects/ObjectControl.h"
#include "objects/QtMapping.h"

#include <QMouseEvent>
#include <QPainter>

namespace dovetrel {

FadeEffectText::FadeEffectText(TFontData& font, TextEffectBlock& effect, FadeParamBlock& param,
                               TextAnimationBlock& anim, FormContext& form)
    : m_font(font), m_effect(effect), m_param(param), m_designing(form.designing()),
      m_fade(param, NewTickSource(form),
             [this](int alpha) {
                 // The opacity lives in the block's effect record itself, so DrawEffectText picks
                 // it up on the next paint.
                 m_effect.Alpha = alpha;
                 update();
             }),
      m_animation(
          anim, NewTickSource(form), !form.designing(), [this](int style) { return styleValue(style); },
          [this](int style, int value) { applyStyle(style, value); }) {
    setMinimumSize(1, 1);
}

// The alpha style reads the record's NormalAlpha, while applyStyle writes TextEffect.Alpha, the
// same value the fade writes.
int FadeEffectText::styleValue(int style) const {
    switch (style) {
    case tavFontSize:
        return m_font.Size;
    case tavAngle:
        return m_effect.Angle;
    case tavSpray:
        return m_effect.Spray;
    case tavBlur:
        return m_effect.Blur;
    case tavAlpha:
        return m_param.NormalAlpha;
    // tavNone and unknown styles read as 0.
    default:
        return 0;
    }
}

void FadeEffectText::applyStyle(int style, int value) {
    switch (style) {
    case tavFontSize:
        m_font.Size = value;
        break;
    case tavAngle:
        m_effect.Angle = value;
        break;
    case tavSpray:
        m_effect.Spray = value;
        break;
    case tavBlur:
        m_effect.Blur = value;
        break;
    case tavAlpha:
        m_effect.Alpha = value;
        break;
    default:
        // An unknown style changes nothing and skips the refit and the repaint.
        return;
    }
    // A new size, angle or blur can change the text's extent, so the widget is fitted again.
    fitText();
    update();
}

void FadeEffectText::applyBlock() {
    if (!m_read) {
        m_read = true;
        m_shownNormalAlpha = m_param.NormalAlpha;
        m_fade.restAt(m_param.NormalAlpha);
        // The animation is started only once, on the first apply.
        m_animation.start();
    } else {
        m_fade.syncFade();
        if (m_param.NormalAlpha != m_shownNormalAlpha) {
            m_shownNormalAlpha = m_param.NormalAlpha;
            m_fade.setAlpha(m_param.NormalAlpha);
        }
    }
    // Any apply may have changed the text or font, so the size is fitted each time.
    fitText();
    update();
}

// Auto size keeps the text's own size plus the border on every side; a text
// wraps to the width it has and follows only in height.
void FadeEffectText::fitText() {
    // With border 4 and a text extent of 80 x 20, a text without wrapping becomes 88 x 28, while a
    // wrapping one keeps its width and becomes 28 high. Neither side goes below 1.
    if (!autoSize()) return;
    const int b = border();
    const EffectTextLayout layout = textLayout();
    // The extent is measured against the inner width, which is where wrapping happens.
    const QSize extent = EffectTextExtent(text(), toQFont(m_font), width() - 2 * b, layout);
    if (layout.wordWrap)
        resize(width(), std::max(extent.height() + 2 * b, 1));
    else
        resize(std::max(extent.width() + 2 * b, 1), std::max(extent.height() + 2 * b, 1));
}

void FadeEffectText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An invalid colour means no fill, so whatever is behind the widget shows through.
    if (const QColor back = background(); back.isValid()) p.fillRect(rect(), back);
    const int b = border();
    // The text is drawn inside the border on every side.
    DrawEffectText(p, rect().adjusted(b, b, -b, -b), text(), toQFont(m_font), toQColor(m_font.Color),
                   m_effect, textLayout());
    if (m_designing) DrawDesignOutline(p, rect());
}

void FadeEffectText::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // As in the picture kinds, a disabled text ignores enter and press, while leave and release
    // still reach the fade.
    if (!m_designing && isEnabled()) m_fade.mouseEnter();
}

void FadeEffectText::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!m_designing) m_fade.mouseLeave();
}

void FadeEffectText::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (!m_designing && isEnabled() && event->button() == Qt::LeftButton) m_fade.mouseDown();
}

void FadeEffectText::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (!m_designing && event->button() == Qt::LeftButton) m_fade.mouseUp();
}

TAuLabel::TAuLabel(LabelBlock& block, FormContext& form)
    : FadeEffectText(block.Font, block.TextEffect, block.FadeParam, block.Anim, form), m_block(block) {}

EffectTextLayout TAuLabel::textLayout() const {
    // A label does not wrap, uses its own vertical Layout and has no extra row pitch.
    return {m_block.Alignment, m_block.Layout, false, 0, true};
}

// A label that is not transparent shows the form's colour behind its text.
QColor TAuLabel::background() const {
    // Without a parent, a label has no colour to borrow and stays transparent.
    if (m_block.Transparent || !parentWidget()) return {};
    return parentWidget()->palette().color(QPalette::Window);
}

TAuText::TAuText(TextBlock& block, FormContext& form)
    : FadeEffectText(block.Font, block.TextEffect, block.FadeParam, block.Anim, form), m_block(block) {}

EffectTextLayout TAuText::textLayout() const {
    // RowPitch is cut to 16 bits: 70000 becomes 70000 - 65536 = 4464. The vertical layout value is
    // fixed at 0.
    return {m_block.Alignment, 0, true, int16_t(m_block.RowPitch), true};
}

QColor TAuText::background() const {
    // Unlike the label, a text fills with its own stored Color.
    if (m_block.Transparent) return {};
    return toQColor(m_block.Color);
}

} // namespace dovetrel
