/*
 * Lists a ReportFrame's seven fields under the Frame. prefix. Every block shown here that embeds a
 * frame calls this, so they all share one frame order.
 */
#include "reports/objects/ReportPartsBlocks.h"

namespace dovetrel {

void visitFrame(FieldVisitor& v, ReportFrame& frame) {
    v.color("Frame.Color", frame.Color);
    v.boolean("Frame.DrawBottom", frame.DrawBottom);
    v.boolean("Frame.DrawLeft", frame.DrawLeft);
    v.boolean("Frame.DrawRight", frame.DrawRight);
    v.boolean("Frame.DrawTop", frame.DrawTop);
    // The frame style uses the pen style names.
    v.u8("Frame.Style", frame.Style, &ReportPenStyle::names);
    v.i32("Frame.Width", frame.Width);
}

} // namespace dovetrel
