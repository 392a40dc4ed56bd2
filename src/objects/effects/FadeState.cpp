#include "objects/effects/FadeState.h"

#include <algorithm>

namespace dovetrel {

FadeState::FadeState(FadeParamBlock& param, TickSourcePtr timer, std::function<void(int)> apply)
    : m_param(param), m_timer(std::move(timer)), m_apply(std::move(apply)) {
    m_timer->onTick = [this] { tick(); };
}

void FadeState::setAlpha(int alpha) {
    m_alpha = std::clamp(alpha, 0, 100);
    if (!m_fadeOn) {
        m_fadeAlpha = m_alpha;
        m_apply(m_alpha);
    }
    m_fadeTarget = m_alpha;
}

void FadeState::syncFade() {
    if (m_fadeOn == m_param.Fade) return;
    m_fadeOn = m_param.Fade;
    if (m_fadeOn) {
        m_timer->setInterval(kTickInterval);
        return;
    }
    m_timer->stop();
    m_fadeTarget = m_fadeAlpha = m_alpha;
    m_apply(m_alpha);
}

void FadeState::doFadeCirculate(bool forward) {
    m_fadeTarget = forward ? 100 : 0;
    m_circulating = true;
}

void FadeState::restAt(int alpha) {
    m_alpha = std::clamp(alpha, 0, 100);
    m_fadeTarget = m_fadeAlpha = m_alpha;
    m_apply(m_alpha);
    syncFade();
}

// A step of 0 or less, or a transition of an object resting at the very
// opacity it fades to, would leave the change waiting for ever; so every tick
// moves at least one percent and a transition always ends with its fade-over.
void FadeState::tick() {
    if (m_fadeAlpha == m_fadeTarget) {
        if (m_fadeTarget == m_alpha && !m_circulating) return;
        m_circulating = false;
        m_fadeTarget = m_alpha;
        if (onFadeOver) onFadeOver();
        return;
    }
    if (m_fadeAlpha < m_fadeTarget)
        m_fadeAlpha = std::min(m_fadeAlpha + std::max(m_param.FadeInStep, 1), m_fadeTarget);
    else
        m_fadeAlpha = std::max(m_fadeAlpha - std::max(m_param.FadeOutStep, 1), m_fadeTarget);
    m_apply(m_fadeAlpha);
}

void FadeState::mouseEnter() {
    m_mouseOver = true;
    if (m_param.MouseAlphaEnabled) setAlpha(m_param.MouseOverAlpha);
}

void FadeState::mouseLeave() {
    m_mouseOver = false;
    if (m_param.MouseAlphaEnabled) setAlpha(m_param.NormalAlpha);
}

void FadeState::mouseDown() {
    if (m_param.MouseAlphaEnabled) setAlpha(m_param.MouseDownAlpha);
}

void FadeState::mouseUp() {
    if (m_param.MouseAlphaEnabled && m_mouseOver) setAlpha(m_param.MouseOverAlpha);
}

} // namespace dovetrel
