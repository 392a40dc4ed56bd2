/*
 * Reports Interval and then Enabled to a field visitor, in that order.
 */
#include "objects/inputs/TimerBlock.h"

namespace dovetrel {

void TimerBlock::fields(FieldVisitor& v) {
    v.i32("Interval", Interval);
    v.boolean("Enabled", Enabled);
}

} // namespace dovetrel
