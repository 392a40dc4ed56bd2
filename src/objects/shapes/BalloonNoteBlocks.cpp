/*
 * Lists the stored fields of the balloon and note blocks to a field visitor, each ending with its
 * nested fade parameters through v.sub. The alignment and layout bytes are named by the shared
 * text enumerations.
 */
#include "objects/shapes/BalloonNoteBlocks.h"

namespace dovetrel {

void BalloonBlock::fields(FieldVisitor& v) {
    v.font("Font", Font);
    v.string("Caption", Caption);
    v.u8("FAlignment", FAlignment, &kTextAlignmentNames);
    v.u8("FLayout", FLayout, &kTextLayoutNames);
    v.i32("FMargin", FMargin);
    v.i32("FArrow", FArrow);
    v.color("FBorderColor", FBorderColor);
    v.color("Color", Color);
    v.sub("FadeParam", FadeParam);
}

void NoteBlock::fields(FieldVisitor& v) {
    v.font("Font", Font);
    v.string("Text", Text);
    v.u8("Alignment", Alignment, &kTextAlignmentNames);
    v.i32("FMargin", FMargin);
    v.i32("FGraphic", FGraphic);
    v.i32("FRound", FRound);
    v.color("FBackColor", FBackColor);
    v.boolean("FFlat", FFlat);
    v.boolean("FShadow", FShadow);
    v.sub("FadeParam", FadeParam);
}

} // namespace dovetrel
