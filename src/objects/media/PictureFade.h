// The fade state of a picture fade object: the opacity it rests at, the one
// it heads for and the one shown, moved by a 25 ms tick. The slide show keeps
// one; the widget owns the timer and applies the shown opacity.
#pragma once

#include <cstdint>

namespace dovetrel {

class PictureFade {
  public:
    static constexpr int kTickMs = 25;

    enum class Tick {
        Idle,     // nothing to do: the timer may rest
        Moved,    // the shown opacity changed
        FadeOver, // the fade-out of a transition ended; the object now heads back
    };

    // After a block has been read: everything rests at `alpha`, without fading.
    void rest(int32_t alpha);
    // The opacity the object comes to rest at, limited to 0-100. Without
    // fading it is shown at once (the result is then true).
    bool setAlpha(int32_t alpha, bool fade);
    // Switching fading off shows the resting opacity at once.
    void fadeSwitchedOff();
    // Heads for 100 (forward) or 0; a transition fades out this way.
    void circulate(bool forward) { m_target = forward ? 100 : 0; }
    Tick tick(int32_t inStep, int32_t outStep);

    int32_t alpha() const { return m_alpha; }
    int32_t target() const { return m_target; }
    int32_t shown() const { return m_shown; }
    bool busy() const { return m_shown != m_target || m_target != m_alpha; }

  private:
    int32_t m_alpha = 100;
    int32_t m_target = 100;
    int32_t m_shown = 100;
};

} // namespace dovetrel
