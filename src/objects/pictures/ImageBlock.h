// otImage: a picture shown plain, centred, stretched or scaled to fit.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

struct ImageBlock final : KindBlock<otImage> {
    bool Proportional = false; // stored from version 1 on
    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    bool Transparent = false;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
