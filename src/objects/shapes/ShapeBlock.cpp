/*
 * Visits the shape block's fields in one fixed order, each under its name, so this single routine
 * serves whatever the FieldVisitor does with them. The names given here are the ones the engine
 * table and the inspector rows refer to.
 */
#include "objects/shapes/ShapeBlock.h"

namespace dovetrel {

void ShapeBlock::fields(FieldVisitor& v) {
    // The animation fields are visited only when v.since(1) is true; the remaining fields are
    // visited on every call.
    if (v.since(1)) {
        v.boolean("AnimActive", AnimActive);
        v.i32("AnimInStyle", AnimInStyle);
        v.i32("AnimInStep", AnimInStep);
        v.i32("AnimInInterval", AnimInInterval);
        v.i32("AnimInDelay", AnimInDelay);
        v.boolean("AnimInFromMargin", AnimInFromMargin);
        v.i32("AnimOutStyle", AnimOutStyle);
        v.i32("AnimOutStep", AnimOutStep);
        v.i32("AnimOutInterval", AnimOutInterval);
        v.i32("AnimOutDelay", AnimOutDelay);
        v.boolean("AnimOutToMargin", AnimOutToMargin);
        v.i32("LeftMargin", LeftMargin);
        v.i32("RightMargin", RightMargin);
        v.i32("TopMargin", TopMargin);
        v.i32("BottomMargin", BottomMargin);
        v.i32("AnimRepeatCount", AnimRepeatCount);
    }
    v.color("Color", Color);
    v.i32("FGradient", FGradient);
    v.color("FGradientColor", FGradientColor);
    v.i32("FRound", FRound);
    v.i32("FShape", FShape);
    v.i32("FBorderWidth", FBorderWidth);
    v.color("FBorderColor", FBorderColor);
    v.string("Caption", Caption);
    v.font("Font", Font);
    // Both one-byte fields pass a table of names for their values along with them.
    v.u8("FAlignment", FAlignment, &kTextAlignmentNames);
    v.u8("FLayout", FLayout, &kTextLayoutNames);
    v.i32("FMargin", FMargin);
    // FadeParam is visited as a nested block, and FPicture comes last.
    v.sub("FadeParam", FadeParam);
    v.picture("FPicture", FPicture);
}

} // namespace dovetrel
