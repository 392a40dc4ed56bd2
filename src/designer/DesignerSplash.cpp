/*
 * Fades a frameless banner in and out by stepping its window opacity on a 10 ms timer. The phase
 * runs In, then Shown, then Out. step raises the alpha while In, does nothing while Shown, and
 * lowers it while Out. A single-shot two-second timer, started by mainWindowShown, calls
 * beginFadeOut. At zero the banner closes, and delete-on-close destroys it. paintEvent draws a
 * gradient, the icon if there is one, and the title with a shadow and an outline.
 */
#include "designer/DesignerSplash.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dovetrel {

namespace {

// The alpha change per tick. Fading in from 0 takes eight steps of 30 up to 240, and the ninth
// tick sets 255. Fading out from 255 takes twelve steps of 20 down to 15, and the thirteenth tick
// sets 0 and closes.
constexpr int kFadeInStep = 30;
constexpr int kFadeOutStep = 20;
constexpr int kTickMs = 10;
constexpr int kStayMs = 2000;

} // namespace

DesignerSplash::DesignerSplash(const QString& title, const QIcon& icon)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_title(title),
      m_icon(icon) {
    // The close() at the end of the fade-out therefore destroys the widget.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while the banner fades.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(480, 150);
    m_fade.setInterval(kTickMs);
    connect(&m_fade, &QTimer::timeout, this, &DesignerSplash::step);
    m_stay.setSingleShot(true);
    m_stay.setInterval(kStayMs);
    connect(&m_stay, &QTimer::timeout, this, &DesignerSplash::beginFadeOut);
}

void DesignerSplash::start() {
    setAlpha(0);
    show();
    m_fade.start();
}

void DesignerSplash::mainWindowShown() {
    // The stay counts from the main window, however far the fade-in got.
    m_stay.start();
}

// If this comes while the banner is still fading in, the phase switches to Out and the alpha falls
// from wherever it had reached.
void DesignerSplash::beginFadeOut() {
    m_phase = Phase::Out;
    m_fade.start();
}

void DesignerSplash::step() {
    if (m_phase == Phase::In) {
        // A step that would reach or pass full opacity is clamped to exactly 255 and ends the
        // fade-in.
        if (m_alpha + kFadeInStep < 255) {
            setAlpha(m_alpha + kFadeInStep);
            return;
        }
        setAlpha(255);
        m_phase = Phase::Shown;
        m_fade.stop();
        return;
    }
    // Between the fade-in and the fade-out, ticks do nothing.
    if (m_phase != Phase::Out) return;
    // A step that would reach or pass zero is clamped to 0, after which the banner closes.
    if (m_alpha - kFadeOutStep > 0) {
        setAlpha(m_alpha - kFadeOutStep);
        return;
    }
    setAlpha(0);
    m_fade.stop();
    close();
}

void DesignerSplash::setAlpha(int alpha) {
    m_alpha = alpha;
    // Converts the 0..255 alpha to the 0..1 opacity the window takes.
    setWindowOpacity(alpha / 255.0);
}

void DesignerSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient, lighter at the top and darker at the bottom.
    QLinearGradient banner(0, 0, 0, height());
    banner.setColorAt(0, QColor(0x2E, 0x6C, 0xB8));
    banner.setColorAt(1, QColor(0x0C, 0x24, 0x48));
    p.fillRect(rect(), banner);

    const int iconSide = 64;
    int textLeft = 24;
    // With an icon, the 64-pixel square is centred vertically at x 24 and the text moves right to
    // 24 + 64 + 20 = 108. Without one, the text starts at 24.
    if (!m_icon.isNull()) {
        m_icon.paint(&p, QRect(24, (height() - iconSide) / 2, iconSide, iconSide));
        textLeft += iconSide + 20;
    }
    QFont font(QStringLiteral("Impact"), 28);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    QPainterPath text;
    // Puts the middle of the text's ascent and descent at the middle of the banner's height.
    const int baseline = (height() + QFontMetrics(font).ascent() - QFontMetrics(font).descent()) / 2;
    text.addText(textLeft, baseline, font, m_title);
    // A black copy offset by 3 pixels makes the shadow. The title itself is then filled white with
    // a 2-pixel black outline.
    p.fillPath(text.translated(3, 3), Qt::black);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawPath(text);
}

} // namespace dovetrel
