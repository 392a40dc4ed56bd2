/*
 * Gives the band type values their stored names and lists the fields of the ordinary band and the
 * sub-detail band for a FieldVisitor. The names are listed in enumerator order, so position 2 is
 * rbDetail. The two fields methods visit the same shared fields, but only the ordinary band visits
 * BandType.
 */
#include "reports/objects/ReportBandBlocks.h"

namespace dovetrel {

const EnumNames ReportBandType::names{{"rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter", "rbSummary",
                                       "rbGroupHeader", "rbGroupFooter", "rbSubDetail", "rbColumnHeader",
                                       "rbOverlay", "rbWild", "rbChild"}};

void RepBandBlock::fields(FieldVisitor& v) {
    v.boolean("AlignToBottom", AlignToBottom);
    // Visited as one byte, with names to convert between its value and text.
    v.u8("BandType", BandType, &ReportBandType::names);
    v.color("Color", Color);
    v.font("Font", Font);
    v.boolean("ForceNewColumn", ForceNewColumn);
    v.boolean("ForceNewPage", ForceNewPage);
    visitFrame(v, Frame);
    v.boolean("HasChild", HasChild);
    v.string("LinkBandName", LinkBandName);
}

// Visits no band type; in addition to the shared fields it carries a dataset, a master band name,
// header and footer flags and PrintBefore.
void RepSubDetailBandBlock::fields(FieldVisitor& v) {
    v.boolean("AlignToBottom", AlignToBottom);
    v.boolean("HasFooter", HasFooter);
    v.boolean("HasHeader", HasHeader);
    v.color("Color", Color);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    v.boolean("ForceNewColumn", ForceNewColumn);
    v.boolean("ForceNewPage", ForceNewPage);
    visitFrame(v, Frame);
    v.boolean("HasChild", HasChild);
    v.string("LinkBandName", LinkBandName);
    v.string("MasterBandName", MasterBandName);
    v.boolean("PrintBefore", PrintBefore);
}

} // namespace dovetrel
