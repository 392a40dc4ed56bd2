/*
 * Paints the label and the multiline text, and runs the multiline text's typewriter and scroll
 * animation. Both widgets fill an opaque background, draw through drawLabelText and outline
 * themselves while designing. The multiline text drives a QTimer whose interval is AnimDelay
 * during pauses and AnimInterval during a run. On each timeout, tick advances a three-state
 * machine and a position, and paintEvent draws the visible part from that state. applyBlock
 * re-arms the timer from the block's current settings.
 */
#include "objects/pictures/TextWidgets.h"

#include "objects/Drawing.h"
#include "objects/QtMapping.h"

#include <QPainter>

namespace dovetrel {

namespace {

// The label's text: a disabled one is embossed, in highlight one pixel down
// and right, then in shadow in place. Word wrap is always on.
void drawLabelText(const QWidget* label, QPainter& p, const QString& text, const TFontData& font,
                   int alignment, int layout, const QRect& rect) {
    if (label->isEnabled()) {
        DrawLayoutText(label, p, text, font, alignment, layout, true, rect);
        return;
    }
    const QFont qfont = toQFont(font);
    DrawLayoutText(label, p, text, qfont, toQColor(clBtnHighlight), alignment, layout, true,
                   rect.translated(1, 1));
    DrawLayoutText(label, p, text, qfont, toQColor(clBtnShadow), alignment, layout, true, rect);
}

} // namespace

TAuSimpleText::TAuSimpleText(SimpleTextBlock& block, bool designing)
    : m_block(block), m_designing(designing) {
    // A 1 by 1 minimum keeps the layout from shrinking the label to nothing.
    setMinimumSize(1, 1);
}

void TAuSimpleText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_block.Transparent) p.fillRect(rect(), toQColor(m_block.Color));
    drawLabelText(this, p, m_block.Caption, m_block.Font, m_block.Alignment, m_block.Layout, rect());
    if (m_designing) DrawDesignOutline(p, rect());
}

TAuMultilineText::TAuMultilineText(MultilineTextBlock& block, bool designing)
    : m_block(block), m_designing(designing) {
    setMinimumSize(1, 1);
    // The timer is never started here. The first applyBlock starts it, with AnimDelay, since
    // m_state begins as asPausingBeforeRun.
    connect(&m_timer, &QTimer::timeout, this, &TAuMultilineText::tick);
}

// After a read the text pauses AnimDelay before its first run; a change by
// name during a run keeps the run's pace.
void TAuMultilineText::applyBlock() {
    setTimerInterval(m_state == asRunning ? m_block.AnimInterval : m_block.AnimDelay);
    update();
}

// Like a platform timer: a non-positive interval stops it, and setting the
// interval it already runs with does not restart it.
void TAuMultilineText::setTimerInterval(int milliseconds) {
    // Designing keeps the timer stopped, so an animation never runs in the designer.
    if (m_designing || milliseconds <= 0) {
        m_timer.stop();
        return;
    }
    if (m_timer.isActive() && m_timer.interval() == milliseconds) return;
    m_timer.start(milliseconds);
}

bool TAuMultilineText::animating() const {
    return m_block.AnimActive && !m_designing;
}

int TAuMultilineText::textHeight(const QString& text) const {
    // The 1 << 20 tall box lets the height grow as far as the text needs. An empty text is
    // measured as one space so it still gets a line's height.
    const int flags = Qt::TextExpandTabs | Qt::TextWordWrap;
    const QFontMetrics metrics(toQFont(m_block.Font), this);
    return metrics
        .boundingRect(QRect(0, 0, width(), 1 << 20), flags, text.isEmpty() ? QStringLiteral(" ") : text)
        .height();
}

void TAuMultilineText::tick() {
    // With AnimActive off, a tick changes neither state nor position, and nothing else is stopped
    // here.
    if (!m_block.AnimActive) return;
    switch (m_state) {
    case asPausingBeforeRun:
        // With a repeat count N, m_count counts runs started. For example, with N = 2, runs 1 and
        // 2 start, the next pause raises m_count to 3 and returns, and every later tick returns at
        // the first test.
        if (m_block.AnimRepeatCount > 0) {
            if (m_count > m_block.AnimRepeatCount) return;
            ++m_count;
            if (m_count > m_block.AnimRepeatCount) return;
        }
        m_position = 0;
        m_state = asRunning;
        setTimerInterval(m_block.AnimInterval);
        break;
    case asPausingBeforeShow:
        // Reached only after a top-down scroll has left the top. Resetting the position shows the
        // whole text at the top during the next pause. Once the last allowed run has been used,
        // the position is kept and the text stays scrolled out.
        if (m_block.AnimRepeatCount <= 0 || m_count < m_block.AnimRepeatCount) m_position = 0;
        m_state = asPausingBeforeRun;
        break;
    default:
        // Running: each tick moves AnimStep characters or pixels, then checks whether the run is
        // over.
        m_position += m_block.AnimStep;
        checkRunEnd();
        break;
    }
    update();
}

void TAuMultilineText::checkRunEnd() {
    if (m_block.AnimStyle == tasTypewriter) {
        // For example, with a step of 3 and a 10-character text, the run ends on the fourth tick
        // at position 12; paintEvent's left() then shows the whole text.
        if (m_position < m_block.Text.size()) return;
        m_state = asPausingBeforeRun;
    } else {
        const int height = textHeight(m_block.Text);
        // A scroll ends once the text's bottom has passed the control's top. From the bottom in a
        // 100-high control with 40-high text, top = 100 - position, so the run ends at position
        // 140, where top = -40.
        const int top = m_block.AnimFromBottom ? this->height() - m_position : -m_position;
        if (top > -height) return;
        // A bottom-up scroll pauses with the text out of sight and restarts below the control. A
        // top-down one passes through asPausingBeforeShow first.
        m_state = m_block.AnimFromBottom ? asPausingBeforeRun : asPausingBeforeShow;
    }
    setTimerInterval(m_block.AnimDelay);
}

void TAuMultilineText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_block.Transparent) p.fillRect(rect(), toQColor(m_block.Color));
    // Static text, or a text in the designer, is drawn with its own alignment and layout.
    if (!animating()) {
        drawLabelText(this, p, m_block.Text, m_block.Font, m_block.Alignment, m_block.Layout, rect());
        if (m_designing) DrawDesignOutline(p, rect());
        return;
    }
    QString shown = m_block.Text;
    int top = 0;
    if (m_block.AnimStyle == tasTypewriter) {
        // Typewriter shows the first m_position characters. The text is aligned to the bottom when
        // AnimFromBottom is set or when it has outgrown the control, so the newest line stays in
        // view.
        shown = m_block.Text.left(qMax(m_position, 0));
        const int h = textHeight(shown);
        if (h > height() || m_block.AnimFromBottom) top = height() - h;
    } else {
        top = m_block.AnimFromBottom ? height() - m_position : -m_position;
    }
    // The text is drawn top-aligned into a rectangle of exactly its own height at the computed
    // top, so this offset takes the place of the Layout setting.
    drawLabelText(this, p, shown, m_block.Font, m_block.Alignment, tlTop,
                  QRect(0, top, width(), textHeight(shown)));
}

} // namespace dovetrel
