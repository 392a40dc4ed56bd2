/*
 * Draws and animates the scroll text control. Each timer tick calls tick(), which moves a shared
 * top offset up by ScrollStep and asks for a repaint. paintEvent then draws the colour and picture
 * background, and over it the text in a transparent layer masked by a vertical gradient.
 * applyBlock must run after the block is read: on its first call it settles Active from the
 * designer mode, and on each call it stops or sets the tick interval. Between runs the widget
 * pauses, and the pause's closing tick clears the offset so the next run starts below the bottom
 * edge.
 */
#include "objects/effects/ScrollTextWidget.h"

#include "objects/Drawing.h"
#include "objects/ObjectControl.h"
#include "objects/QtMapping.h"
#include "objects/effects/EffectText.h"

#include <QLinearGradient>
#include <QPainter>

namespace dovetrel {

namespace {

EffectTextLayout layoutOf(const ScrollTextBlock& block) {
    // Every quality but "none" is drawn anti-aliased.
    return {block.Alignment, 0, block.WordWrap, block.RowPitch, block.Quality != aqNone};
}

} // namespace

TAuScrollText::TAuScrollText(ScrollTextBlock& block, FormContext& form)
    : m_block(block), m_designing(form.designing()), m_timer(NewTickSource(form)) {
    setMinimumSize(1, 1);
    m_timer->onTick = [this] { tick(); };
    connect(&m_background, &PictureGraphic::frameChanged, this, [this] { update(); });
}

int TAuScrollText::contentHeight() const {
    const QSize text =
        EffectTextExtent(m_block.Text.join(u'\n'), toQFont(m_block.Font), width(), layoutOf(m_block));
    // The text is measured at the widget's current width, so wrapping and the result follow the
    // width; e.g. HeadSpace 10, a 40 px text and TailSpace 5 give 55.
    return m_block.HeadSpace + text.height() + m_block.TailSpace;
}

void TAuScrollText::applyBlock() {
    setMinimumHeight(std::max(m_block.FadeHeight, 1));
    m_background.setPicture(m_block.BackgroundPicture);
    // Scrolling runs exactly in the runtime or a preview, whatever was stored.
    if (!m_read) {
        // Done only on the first call, so later calls leave Active as it was then set.
        m_read = true;
        m_block.Active = !m_designing;
    }
    if (m_designing)
        m_timer->stop();
    else if (!m_pausing)
        m_timer->setInterval(std::max(m_block.ScrollDelay, 1));
    update();
}

void TAuScrollText::tick() {
    if (m_pausing) {
        m_pausing = false;
        // With no offset, textTop falls back to height(), so the next run begins just below the
        // bottom edge.
        m_top.reset();
        m_timer->setInterval(std::max(m_block.ScrollDelay, 1));
        update();
        return;
    }
    m_top = textTop() - m_block.ScrollStep;
    // The run ends once all the content, tail space included, is above the top; e.g. with 55 px of
    // content a top of -55 ends it.
    if (*m_top + contentHeight() <= 0) {
        ++m_runs;
        // RepeatCount 0 never stops; with 3 the timer stops when the third run ends, otherwise the
        // run count grows without limit.
        if (m_block.RepeatCount > 0 && m_runs >= m_block.RepeatCount) {
            m_timer->stop();
        } else {
            m_pausing = true;
            m_timer->setInterval(std::max(m_block.RepeatDelay, 1));
        }
    }
    update();
}

void TAuScrollText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(m_block.BackColor));
    if (!m_background.isEmpty()) {
        const QImage& picture = m_background.image();
        switch (m_block.BackgroundMode) {
        case bmTiled:
            p.fillRect(rect(), QBrush(picture));
            break;
        case bmStretched:
            p.drawImage(rect(), picture);
            break;
        case bmCenter:
            p.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
            break;
        default:
            p.drawImage(0, 0, picture);
            break;
        }
    }
    QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        const int head = m_block.HeadSpace;
        // The text is laid out between head and tail space, with the top offset moving the whole
        // block.
        const QRect area(0, textTop() + head, width(), contentHeight() - head - m_block.TailSpace);
        DrawEffectText(lp, area, m_block.Text.join(u'\n'), toQFont(m_block.Font),
                       toQColor(m_block.Font.Color), m_block.TextEffect, layoutOf(m_block));
        // The text fades in over FadeHeight pixels at the bottom and out at the top.
        const int fade = std::min(m_block.FadeHeight, height() / 2);
        if (m_block.Fade && fade > 0) {
            // DestinationIn keeps each layer pixel scaled by the gradient's alpha, so the text
            // thins to nothing at both edges while the background painted on p stays whole.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient ramp(0, 0, 0, height());
            const qreal f = qreal(fade) / height();
            ramp.setColorAt(0, Qt::transparent);
            ramp.setColorAt(f, Qt::black);
            ramp.setColorAt(1 - f, Qt::black);
            ramp.setColorAt(1, Qt::transparent);
            lp.fillRect(rect(), ramp);
        }
    }
    p.drawImage(0, 0, layer);
    if (m_designing) DrawDesignOutline(p, rect());
}

} // namespace dovetrel
