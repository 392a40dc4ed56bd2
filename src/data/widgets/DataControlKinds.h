// The controls of the data-bound kinds, one group per file; each group lists
// the kinds it makes controls for, and makeDataControl looks a kind up there.
#pragma once

#include "objects/ControlFactories.h"

#include <span>

namespace dovetrel {

struct DataKindControl {
    TObjectType kind;
    ControlPtr (*make)(TAuObject& object, FormContext& form);
};

template <class Control> ControlPtr makeControl(TAuObject& object, FormContext& form) {
    return std::make_unique<Control>(object, form);
}

std::span<const DataKindControl> dataNavigatorControls();
std::span<const DataKindControl> dataTextControls();
std::span<const DataKindControl> dataRichTextImageControls();
std::span<const DataKindControl> dataChoiceControls();
std::span<const DataKindControl> dataListControls();

} // namespace dovetrel
