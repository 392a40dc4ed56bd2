/*
 * Runs a four-state cycle on a tick source, each state taking its own interval from the settings.
 * start() records the values the text now has for the in and out styles. During the way in, each
 * tick adds the step to a position and moves from the start value towards the recorded in value;
 * during the way out, from the recorded out value towards the end value. Each value goes through
 * apply, which limits it for its style before the caller's callback. When not running, every state
 * change stops the timer instead.
 */
#include "objects/effects/TextAnimation.h"

#include <algorithm>

namespace dovetrel {

namespace {

// `from` moved towards `to` by `distance`, never past it.
int moveTowards(int from, int to, int distance) {
    // E.g. moveTowards(10, 4, 3) is 7, and moveTowards(10, 4, 9) stops at 4.
    return from < to ? std::min(from + distance, to) : std::max(from - distance, to);
}

} // namespace

TextAnimation::TextAnimation(const TextAnimationBlock& settings, TickSourcePtr timer, bool running,
                             std::function<int(int style)> current, std::function<void(int, int)> apply)
    : m_settings(settings), m_timer(std::move(timer)), m_running(running), m_current(std::move(current)),
      m_apply(std::move(apply)) {
    m_timer->onTick = [this] { tick(); };
}

void TextAnimation::apply(int style, int value) {
    switch (style) {
    case tavFontSize:
        // A font size never goes below 0.
        m_apply(style, std::max(value, 0));
        break;
    case tavAngle:
        // The angle is cut to 16 bits, so values outside that range wrap.
        m_apply(style, int16_t(value));
        break;
    case tavSpray:
    case tavBlur:
    case tavAlpha:
        m_apply(style, std::clamp(value, 0, 100));
        break;
    default:
        break;
    }
}

void TextAnimation::start() {
    // tavNone takes 0 without asking the text.
    m_inOrg = m_settings.AnimInStyle == tavNone ? 0 : m_current(m_settings.AnimInStyle);
    m_outOrg = m_settings.AnimOutStyle == tavNone ? 0 : m_current(m_settings.AnimOutStyle);
    m_position = 0;
    m_count = 0;
    // Only an active animation that runs puts the way-in start value in place now.
    if (m_settings.AnimActive && m_running) apply(m_settings.AnimInStyle, m_settings.AnimInFromValue);
    setState(PauseBeforeIn);
}

void TextAnimation::setState(int state) {
    const int intervals[] = {m_settings.AnimInInterval, m_settings.AnimInDelay, m_settings.AnimOutInterval,
                             m_settings.AnimOutDelay};
    if (state < 0 || state > 3) return;
    m_state = state;
    if (m_running)
        m_timer->setInterval(intervals[state]);
    else
        m_timer->stop();
}

void TextAnimation::tick() {
    const TextAnimationBlock& s = m_settings;
    if (!s.AnimActive) return;
    switch (m_state) {
    case PauseBeforeIn:
        if (s.AnimRepeatCount > 0) {
            // Each way in counts one; with AnimRepeatCount 2 the third attempt makes the count 3
            // and returns, leaving the state paused, and the first check keeps later ticks from
            // counting on.
            if (m_count > s.AnimRepeatCount) return;
            if (++m_count > s.AnimRepeatCount) return;
        }
        m_position = 0;
        setState(WayIn);
        // The previous way out left the out style at its end value; it goes back to its own
        // setting before the new way in.
        apply(s.AnimOutStyle, m_outOrg);
        break;
    case PauseBeforeOut:
        m_position = 0;
        setState(WayOut);
        break;
    case WayIn:
        m_position += s.AnimInStep;
        break;
    case WayOut:
        m_position += s.AnimOutStep;
        break;
    default:
        break;
    }
    if (!m_running) return;
    if (m_state == WayIn) {
        const int v = moveTowards(s.AnimInFromValue, m_inOrg, m_position);
        // The state changes before the value is applied, so the next tick already belongs to the
        // pause.
        if (v == m_inOrg) setState(PauseBeforeOut);
        apply(s.AnimInStyle, v);
    } else if (m_state == WayOut) {
        const int v = moveTowards(m_outOrg, s.AnimOutToValue, m_position);
        if (v == s.AnimOutToValue) setState(PauseBeforeIn);
        apply(s.AnimOutStyle, v);
    }
}

} // namespace dovetrel
