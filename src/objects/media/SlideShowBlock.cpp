/*
 * Names the slide show's stored fields for a field visitor, with the fade parameters as a nested
 * block.
 */
#include "objects/media/SlideShowBlock.h"

namespace dovetrel {

void SlideShowBlock::fields(FieldVisitor& v) {
    v.string("Folder", Folder);
    v.i32("Interval", Interval);
    v.boolean("Play", Play);
    v.boolean("Loop", Loop);
    v.sub("FadeParam", FadeParam);
}

} // namespace dovetrel
