// otTimer: a timer that runs the object's timer actions at run time; the
// designer shows it as a symbol.
#pragma once

#include "objects/inputs/InputBlocks.h"

namespace dovetrel {

struct TimerBlock final : KindBlock<otTimer> {
    int32_t Interval = 1000; // milliseconds
    bool Enabled = true;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
