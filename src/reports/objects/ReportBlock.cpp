#include "reports/objects/ReportBlock.h"

namespace dovetrel {

const EnumNames ReportOrientation::names{{"poPortrait", "poLandscape"}};
const EnumNames ReportUnits::names{{"MM", "Inches", "Pixels", "Characters", "Native"}};
const EnumNames ReportPaperSize::names{{"Default",
                                        "Letter",
                                        "LetterSmall",
                                        "Tabloid",
                                        "Ledger",
                                        "Legal",
                                        "Statement",
                                        "Executive",
                                        "A3",
                                        "A4",
                                        "A4Small",
                                        "A5",
                                        "B4",
                                        "B5",
                                        "Folio",
                                        "Quarto",
                                        "qr10X14",
                                        "qr11X17",
                                        "Note",
                                        "Env9",
                                        "Env10",
                                        "Env11",
                                        "Env12",
                                        "Env14",
                                        "CSheet",
                                        "DSheet",
                                        "ESheet",
                                        "EnvDL",
                                        "EnvC5",
                                        "EnvC3",
                                        "EnvC4",
                                        "EnvC6",
                                        "EnvC65",
                                        "EnvB4",
                                        "EnvB5",
                                        "EnvB6",
                                        "EnvItaly",
                                        "EnvMonarch",
                                        "EnvPersonal",
                                        "FanfoldUS",
                                        "FanfoldStdGerman",
                                        "FanfoldLglGerman",
                                        "IsoB4",
                                        "JapanesePostcard",
                                        "qr9X11",
                                        "qr10X11",
                                        "qr15X11",
                                        "EnvInvite",
                                        "Reserved48",
                                        "Reserved49",
                                        "LetterExtra",
                                        "LegalExtra",
                                        "TabloidExtra",
                                        "A4Extra",
                                        "LetterTransverse",
                                        "A4Transverse",
                                        "LetterExtraTransverse",
                                        "APlus",
                                        "BPlus",
                                        "LetterPlus",
                                        "A4Plus",
                                        "A5Transverse",
                                        "B5Transverse",
                                        "A3Extra",
                                        "A5Extra",
                                        "B5Extra",
                                        "A2",
                                        "A3Transverse",
                                        "A3ExtraTransverse",
                                        "Custom"}};

void ReportBlock::fields(FieldVisitor& v) {
    if (v.since(1)) v.u8("LeadingOrientation", LeadingOrientation, &ReportOrientation::names);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    visitFrame(v, Frame);
    v.u8("Options", Options);
    visitExtended<"BottomMargin">(v, BottomMargin);
    v.i32("Columns", Columns);
    visitExtended<"ColumnSpace">(v, ColumnSpace);
    visitExtended<"LeftMargin">(v, LeftMargin);
    visitExtended<"Length">(v, Length);
    v.u8("Orientation", Orientation, &ReportOrientation::names);
    v.u8("PaperSize", PaperSize, &ReportPaperSize::names);
    visitExtended<"RightMargin">(v, RightMargin);
    v.boolean("Ruler", Ruler);
    visitExtended<"TopMargin">(v, TopMargin);
    visitExtended<"Width">(v, Width);
    v.boolean("PrintIfEmpty", PrintIfEmpty);
    v.string("ReportTitle", ReportTitle);
    v.boolean("ShowProgress", ShowProgress);
    v.boolean("SnapToGrid", SnapToGrid);
    v.u8("Units", Units, &ReportUnits::names);
    v.i32("Zoom", Zoom);
}

} // namespace dovetrel
