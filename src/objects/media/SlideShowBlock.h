// otSlideShow: a picture fade kind that steps through the pictures of a folder.
#pragma once

#include "model/ObjectBlock.h"
#include "objects/effects/FadeBlocks.h"

namespace dovetrel {

struct SlideShowBlock final : KindBlock<otSlideShow> {
    // May be project-relative. The file list is built only after the whole
    // block has been read, and the first picture shown after that.
    QString Folder;
    // Milliseconds per picture; becomes the timer interval after the read.
    int32_t Interval = 2000;
    bool Play = true;
    bool Loop = true;
    FadeParamBlock FadeParam;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
