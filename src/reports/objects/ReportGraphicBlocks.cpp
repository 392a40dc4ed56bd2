/*
 * Lists the stored fields of the picture and shape blocks to a FieldVisitor, one call per field in
 * a fixed order. Enumerated bytes are tied to their name lists, and frames are expanded inline by
 * visitFrame.
 */
#include "reports/objects/ReportGraphicBlocks.h"

namespace dovetrel {

// Nine shape names in enum order; qrsRectangle, the default Shape, is 0.
const EnumNames ReportShapeType::names{{"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine",
                                        "qrsTopAndBottom", "qrsRightAndLeft", "qrsRoundRect",
                                        "qrsLeftDiagonal", "qrsRightDiagonal"}};

// The frame's seven fields follow the image flags as Frame.* entries.
void RepDBImageBlock::fields(FieldVisitor& v) {
    v.string("DataSetName", DataSetName);
    v.string("DataField", DataField);
    v.boolean("Center", Center);
    v.boolean("Stretch", Stretch);
    visitFrame(v, Frame);
}

// RepImageBlock and RepContainerBlock store no frame.
void RepImageBlock::fields(FieldVisitor& v) {
    v.picture("Picture", Picture);
    v.boolean("AutoSize", AutoSize);
    v.boolean("Center", Center);
    v.boolean("Stretch", Stretch);
}

void RepContainerBlock::fields(FieldVisitor& v) {
    v.string("ContainedObject", ContainedObject);
    v.boolean("AutoSize", AutoSize);
    v.boolean("Center", Center);
    v.boolean("Stretch", Stretch);
}

// Brush and pen fields use dotted names listed flat in the block. The frame is visited between the
// brush and the pen, so the visiting order does not follow the grouping of the names.
void RepShapeBlock::fields(FieldVisitor& v) {
    v.color("Brush.Color", BrushColor);
    v.u8("Brush.Style", BrushStyle, &ReportBrushStyle::names);
    visitFrame(v, Frame);
    v.color("Pen.Color", PenColor);
    v.u8("Pen.Mode", PenMode, &ReportPenMode::names);
    v.u8("Pen.Style", PenStyle, &ReportPenStyle::names);
    v.i32("Pen.Width", PenWidth);
    v.u8("Shape", Shape, &ReportShapeType::names);
}

} // namespace dovetrel
