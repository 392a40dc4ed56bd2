// The running side of a fade kind's fade parameters: the opacity the object
// comes to rest at, the opacity shown now and where the 25 ms fade timer is
// heading, and the mouse opacities. The kind says how an opacity is shown
// (a picture's alpha, an effect text's alpha) through `apply`.
#pragma once

#include "objects/TickSource.h"
#include "objects/effects/FadeBlocks.h"

#include <functional>

namespace dovetrel {

class FadeState {
  public:
    static constexpr int kTickInterval = 25;

    // `param` is the block's record and outlives this state. The timer is
    // started as the record's Fade says once the block is shown (restAt).
    FadeState(FadeParamBlock& param, TickSourcePtr timer, std::function<void(int)> apply);
    FadeState(const FadeState&) = delete;
    FadeState& operator=(const FadeState&) = delete;

    // Raised once the shown opacity reached a target other than the resting
    // opacity (the fade-out of a transition); the fade back in follows.
    std::function<void()> onFadeOver;

    int alpha() const { return m_alpha; }
    int fadeAlpha() const { return m_fadeAlpha; }
    int fadeTarget() const { return m_fadeTarget; }
    const TickSource& timer() const { return *m_timer; }
    bool isMouseOver() const { return m_mouseOver; }

    // The opacity to rest at, limited to 0-100; without Fade it shows at once.
    void setAlpha(int alpha);
    // Follows the record's Fade flag; switching it off shows the resting
    // opacity at once.
    void syncFade();
    // Heads for 100 (true) or 0 (false); at 0 the fade-over is raised and
    // the object fades back to its resting opacity.
    void doFadeCirculate(bool forward);
    // After a block has been read: rests at `alpha` at once, no fade.
    void restAt(int alpha);
    // One step of the fade timer.
    void tick();

    // The mouse opacities; each does nothing unless MouseAlphaEnabled.
    void mouseEnter();
    void mouseLeave();
    void mouseDown();
    void mouseUp();

  private:
    FadeParamBlock& m_param;
    TickSourcePtr m_timer;
    std::function<void(int)> m_apply;
    int m_alpha = 100;
    int m_fadeTarget = 100;
    int m_fadeAlpha = 100;
    bool m_fadeOn = false;
    bool m_mouseOver = false;
    bool m_circulating = false; // a transition waits for its fade-over
};

} // namespace dovetrel
