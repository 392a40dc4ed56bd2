/*
 * Builds the timer control: a stopwatch symbol widget that owns a QTimer. The symbol can be shown
 * only while designing, because its setVisible override combines the request with the flag given
 * at construction. The timer's timeout raises the object's change event. showBlock applies the
 * block's interval and starts the timer only at run time, and only when the timer is enabled with
 * a positive interval.
 */
#include "objects/inputs/TimerWidget.h"

#include <QPainter>

namespace dovetrel {

namespace {

// A stopwatch drawn into the 24 × 24 box; a run shows nothing at all.
class TimerSymbol final : public QWidget {
  public:
    explicit TimerSymbol(bool shown) : m_shown(shown) {
        // Fixed at the 24 by 24 box that paintEvent draws into.
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // Outside the designer the symbol stays hidden, whatever the caller asks.
    void setVisible(bool visible) override { QWidget::setVisible(visible && m_shown); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0x30, 0x30, 0x30);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(QColor(0x40, 0x70, 0xC0));
        painter.drawRect(QRectF(10, 1, 4, 3));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(3, 4.5, 18, 18));
        painter.setPen(QPen(ink, 1));
        for (int hour = 0; hour < 12; hour += 3) {
            painter.save();
            // Marks at 0, 3, 6 and 9 o'clock, rotated 30 degrees per hour about the dial's centre.
            painter.translate(12, 13.5);
            painter.rotate(hour * 30);
            painter.drawLine(QPointF(0, -7.5), QPointF(0, -6));
            painter.restore();
        }
        painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 13.5), QPointF(12, 7.5));
        painter.drawLine(QPointF(12, 13.5), QPointF(16, 15.5));
    }

  private:
    bool m_shown;
};

} // namespace

AuTimer::AuTimer(TAuObject& object, FormContext& form) : InputControl(object, form) {
    auto* symbol = new TimerSymbol(form.designing());
    setWidget(symbol);
    // Parented to the symbol, so Qt deletes it with the symbol.
    m_timer = new QTimer(symbol);
    relayMouse(symbol, MouseEventSet::None);
    QObject::connect(m_timer, &QTimer::timeout, receiver(), [this] { raise(ObjectEvent::Change); });
}

void AuTimer::showBlock() {
    const TimerBlock& b = block();
    // A negative interval is clamped to 0.
    m_timer->setInterval(std::max(0, b.Interval));
    // The designer connects no tick handler; a timer of interval 0 never ticks.
    if (b.Enabled && b.Interval > 0 && !form().designing())
        m_timer->start();
    else
        m_timer->stop();
}

} // namespace dovetrel
