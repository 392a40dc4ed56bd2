/*
 * Gives the report's orientation, units and paper size values their stored names, and lists the
 * report block's fields for a FieldVisitor. fields() visits LeadingOrientation only when
 * v.since(1) holds. For blocks where it does not hold, the Orientation value just visited is
 * copied into LeadingOrientation, so both fields carry one value. The margins, sizes and column
 * spacing are TExtended values and are visited before the Units byte.
 */
#include "reports/objects/ReportBlock.h"

namespace dovetrel {

// Listed in enumerator order, so poPortrait is 0 and poLandscape is 1.
const EnumNames ReportOrientation::names{{"poPortrait", "poLandscape"}};
const EnumNames ReportUnits::names{{"MM", "Inches", "Pixels", "Characters", "Native"}};
// A name's position is its stored PaperSize byte, and it matches the named enumerators: Letter 1,
// A3 8, A4 9, A5 11, Custom 69. Reserved48 and Reserved49 hold places 48 and 49, so the names
// after them keep their numbers; removing or inserting an entry would shift every later code.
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
    // When v.since(1) is false, this field is neither visited nor given a value here until the
    // copy after Orientation.
    if (v.since(1)) v.u8("LeadingOrientation", LeadingOrientation, &ReportOrientation::names);
    v.string("DataSetName", DataSetName);
    v.font("Font", Font);
    visitFrame(v, Frame);
    // A bit set of ReportOptions: FirstPageHeader 1, LastPageFooter 2, Compression 4; the default
    // is 3.
    v.u8("Options", Options);
    v.extended("BottomMargin", BottomMargin);
    v.i32("Columns", Columns);
    v.extended("ColumnSpace", ColumnSpace);
    v.extended("LeftMargin", LeftMargin);
    v.extended("Length", Length);
    v.u8("Orientation", Orientation, &ReportOrientation::names);
    // A block from before the leading copy has one orientation; written
    // again, both copies carry it.
    if (!v.since(1)) LeadingOrientation = Orientation;
    v.u8("PaperSize", PaperSize, &ReportPaperSize::names);
    v.extended("RightMargin", RightMargin);
    v.boolean("Ruler", Ruler);
    v.extended("TopMargin", TopMargin);
    v.extended("Width", Width);
    v.boolean("PrintIfEmpty", PrintIfEmpty);
    v.string("ReportTitle", ReportTitle);
    v.boolean("ShowProgress", ShowProgress);
    v.boolean("SnapToGrid", SnapToGrid);
    // Comes after every page value, so those values are visited before Units is known.
    v.u8("Units", Units, &ReportUnits::names);
    v.i32("Zoom", Zoom);
}

} // namespace dovetrel
