/*
 * Lists the stored fields of the two fade text kinds and of their shared animation record for a
 * FieldVisitor. Each field has its own key and type, and the sub-records go through v.sub.
 */
#include "objects/effects/FadeTextBlocks.h"

namespace dovetrel {

// Every animation value is stored as a 32-bit integer except AnimActive.
void TextAnimationBlock::fields(FieldVisitor& v) {
    v.boolean("AnimActive", AnimActive);
    v.i32("AnimInStyle", AnimInStyle);
    v.i32("AnimInFromValue", AnimInFromValue);
    v.i32("AnimInStep", AnimInStep);
    v.i32("AnimInInterval", AnimInInterval);
    v.i32("AnimInDelay", AnimInDelay);
    v.i32("AnimOutStyle", AnimOutStyle);
    v.i32("AnimOutToValue", AnimOutToValue);
    v.i32("AnimOutStep", AnimOutStep);
    v.i32("AnimOutInterval", AnimOutInterval);
    v.i32("AnimOutDelay", AnimOutDelay);
    v.i32("AnimRepeatCount", AnimRepeatCount);
}

void LabelBlock::fields(FieldVisitor& v) {
    // The animation fields are visited only from version 1 on; older data leave them at their
    // defaults.
    if (v.since(1)) Anim.fields(v);
    v.u8("Alignment", Alignment, &kTextAlignmentNames);
    v.boolean("AutoSize", AutoSize);
    v.u8("Layout", Layout, &kTextLayoutNames);
    v.boolean("Transparent", Transparent);
    v.i32("Border", Border);
    v.string("Caption", Caption);
    v.font("Font", Font);
    v.sub("TextEffect", TextEffect);
    v.sub("FadeParam", FadeParam);
}

void TextBlock::fields(FieldVisitor& v) {
    if (v.since(1)) Anim.fields(v);
    v.lines("Text", Text);
    v.u8("Alignment", Alignment, &kTextAlignmentNames);
    v.boolean("AutoSize", AutoSize);
    // Reserved is written back as it was read.
    v.u8("Reserved", Reserved);
    v.boolean("Transparent", Transparent);
    v.color("Color", Color);
    v.font("Font", Font);
    // RowPitch is stored in 32 bits here even though it is applied as 16.
    v.i32("RowPitch", RowPitch);
    v.i32("Border", Border);
    v.sub("TextEffect", TextEffect);
    v.sub("FadeParam", FadeParam);
}

} // namespace dovetrel
