/*
 * Moves a picture's shown opacity toward a target, one step per tick. A transition heads for 0 or
 * 100 first; when it arrives, tick turns the target back to the resting opacity.
 */
#include "objects/media/PictureFade.h"

#include <algorithm>

namespace dovetrel {

void PictureFade::rest(int32_t alpha) {
    m_alpha = m_target = m_shown = std::clamp(alpha, 0, 100);
}

bool PictureFade::setAlpha(int32_t alpha, bool fade) {
    m_alpha = std::clamp(alpha, 0, 100);
    if (!fade) m_shown = m_alpha;
    m_target = m_alpha;
    return !fade;
}

void PictureFade::fadeSwitchedOff() {
    m_target = m_shown = m_alpha;
}

PictureFade::Tick PictureFade::tick(int32_t inStep, int32_t outStep) {
    // Example: alpha 80 after circulate(false). The shown value falls to 0, the next tick returns
    // FadeOver and sets the target to 80, and later ticks raise it by inStep.
    if (m_shown == m_target) {
        if (m_target == m_alpha) return Tick::Idle;
        m_target = m_alpha;
        return Tick::FadeOver;
    }
    // A step of 0 or less would never arrive; the fade then jumps.
    if (m_shown < m_target)
        m_shown = inStep > 0 ? std::min(m_shown + inStep, m_target) : m_target;
    else
        m_shown = outStep > 0 ? std::max(m_shown - outStep, m_target) : m_target;
    return Tick::Moved;
}

} // namespace dovetrel
