/*
 * Runs the QTimer-backed tick source: each timeout calls onTick when set, and setInterval starts,
 * restarts or stops the timer.
 */
#include "objects/TickSource.h"

namespace dovetrel {

TimerTickSource::TimerTickSource() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (onTick) onTick();
    });
}

void TimerTickSource::setInterval(int milliseconds) {
    if (milliseconds <= 0) {
        m_timer.stop();
        return;
    }
    if (m_timer.isActive() && m_timer.interval() == milliseconds) return;
    m_timer.start(milliseconds);
}

} // namespace dovetrel
