/*
 * Defines the name lists of the shared drawing enumerations. Each list follows its enum's order,
 * so value n pairs with the n-th name; for example, pmCopy is 4 and is fifth in its list.
 */
#include "reports/objects/ReportFieldBlocks.h"

namespace dovetrel {

const EnumNames ReportAlignment::names{{"taLeftJustify", "taRightJustify", "taCenter"}};
const EnumNames ReportPenStyle::names{
    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
// Sixteen pen modes, from pmBlack at 0 to pmNotXor at 15.
const EnumNames ReportPenMode::names{{"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                      "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                      "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"}};
const EnumNames ReportBrushStyle::names{{"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                         "bsBDiagonal", "bsCross", "bsDiagCross"}};

} // namespace dovetrel
