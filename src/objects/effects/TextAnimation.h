// The text animation of the fade label and fade text: one effect value
// (font size, angle, spray, blur or alpha) moves from a start value to its
// own setting on the way in, pauses, moves to an end value on the way out,
// pauses, and runs again, a number of times or for ever.
#pragma once

#include "objects/TickSource.h"
#include "objects/effects/FadeTextBlocks.h"

#include <functional>

namespace dovetrel {

class TextAnimation {
  public:
    enum State : int32_t { WayIn, PauseBeforeIn, WayOut, PauseBeforeOut };

    // `current` reads a style's value as the text has it now, `apply` sets
    // it (already limited as the style needs). `running` is false in the
    // designer outside a preview: the timer then never runs.
    TextAnimation(const TextAnimationBlock& settings, TickSourcePtr timer, bool running,
                  std::function<int(int style)> current, std::function<void(int style, int value)> apply);

    // After the block has been read: takes the values' own settings, puts the
    // way-in start value in place and pauses before the first run.
    void start();
    void tick();
    // States 0 to 3 take their interval; other values are ignored.
    void setState(int state);

    int state() const { return m_state; }
    int position() const { return m_position; }
    int count() const { return m_count; }
    const TickSource& timer() const { return *m_timer; }

  private:
    void apply(int style, int value);

    const TextAnimationBlock& m_settings;
    TickSourcePtr m_timer;
    bool m_running;
    std::function<int(int)> m_current;
    std::function<void(int, int)> m_apply;
    int m_state = PauseBeforeIn;
    int m_position = 0;
    int m_count = 0;
    int m_inOrg = 0;
    int m_outOrg = 0;
};

} // namespace dovetrel
