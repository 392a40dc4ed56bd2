/*
 * Registers the report family's palette buttons and builds the starter bands offered for a new
 * report. addChild creates a named child with the kind's default size at the parent's origin, and
 * addBand uses it to make a band of a given type. offerReportBands is attached only to the report
 * button. It asks the user, then adds six bands in order, with a centred title label on the title
 * band.
 */
#include "reports/objects/ReportPalette.h"

#include "designer/PaletteTable.h"
#include "designer/SurfaceGeometry.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportTextBlocks.h"

namespace dovetrel {

namespace {

// Default width and height are applied only when the kind gives a positive value; otherwise the
// object keeps the size NewAuObject gave it. The name is used as given, not made unique.
TAuObject* addChild(TAuObject& parent, TObjectType kind, const QString& name) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(name);
    object->Left = 0;
    object->Top = 0;
    const KindInfo& info = kindInfo(kind);
    if (info.defaultWidth > 0) object->Width = info.defaultWidth;
    if (info.defaultHeight > 0) object->Height = info.defaultHeight;
    return parent.appendChild(std::move(object));
}

// The cast relies on the otRepBand block being a RepBandBlock, which is what makeReportBlock
// creates for that kind.
TAuObject* addBand(TAuObject& report, const QString& name, uint8_t type) {
    TAuObject* band = addChild(report, otRepBand, name);
    static_cast<RepBandBlock&>(*band->Block).BandType = type;
    return band;
}

// A new report offers the usual bands, with a title on the title band.
void offerReportBands(TAuObject& report, const PaletteAddContext& context) {
    // Any answer but Yes leaves the report without bands.
    if (showMessage(
            context.messages, QStringLiteral("Report"),
            QStringLiteral("Add RepBand objects (Header, Title, Column Header, Detail, Summary and Footer) "
                           "to the report object?"),
            MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    // Bands are appended in this order: page header, title, column header, detail, summary and
    // page footer.
    addBand(report, QStringLiteral("HeaderBand"), ReportBandType::rbPageHeader);
    TAuObject* titleBand = addBand(report, QStringLiteral("TitleBand"), ReportBandType::rbTitle);
    // The title band is 60 high. The label sits 15 down, or at 15 snapped to the vertical grid
    // when snapping is on.
    titleBand->Height = 60;
    TAuObject* title = addChild(*titleBand, otRepLabel, QStringLiteral("Title"));
    title->Top = context.snap ? snapToStep(15, context.gridY) : 15;
    // The title is 400 wide and centred, and AlignToBand is set so it is aligned to the band.
    title->Width = 400;
    auto& label = static_cast<RepLabelBlock&>(*title->Block);
    label.Caption = QStringLiteral("Here is the Title");
    label.Font.Size = 24;
    label.Alignment = ReportAlignment::taCenter;
    label.AlignToBand = true;
    addBand(report, QStringLiteral("ColumnHeader"), ReportBandType::rbColumnHeader);
    addBand(report, QStringLiteral("ColumnDetail"), ReportBandType::rbDetail);
    addBand(report, QStringLiteral("Summary"), ReportBandType::rbSummary);
    addBand(report, QStringLiteral("FooterBand"), ReportBandType::rbPageFooter);
}

} // namespace

// One colour covers the whole group. Each entry gives a kind, a number, the hint text, a flag and
// a short text, and only otReport has an add hook.
void registerReportPalette(PaletteTable& table) {
    table.add(QColor(0xf1c232),
              {
                  {otReport, 44, "Add Report (Report Container)", true, "R", {}, offerReportBands},
                  {otRepBand, 45, "Add RepBand (Report Container)", true, "Bd"},
                  {otRepSubDetailBand, 46, "Add RepSubDetailBand (Report Container)", true, "SD"},
                  {otRepLabel, 47, "Add RepLabel (Report)", true, "La"},
                  {otRepDBText, 48, "Add RepDBText (Report and Database Data)", true, "DT"},
                  {otRepDBRichText, 49, "Add RepDBRichText (Report and Database Data)", true, "DR"},
                  {otRepDBImage, 50, "Add RepDBImage (Report and Database Data)", true, "DI"},
                  {otRepExpr, 51, "Add RepSUM (Report)", true, "Σ"},
                  {otRepSysData, 52, "Add RepSysData (Report)", true, "Sy"},
                  {otRepMemo, 53, "Add RepMemo (Report)", true, "Mm"},
                  {otRepRichText, 54, "Add RepRichText (Report)", true, "Rt"},
                  {otRepImage, 55, "Add RepImage (Report)", true, "Im"},
                  {otRepShape, 56, "Add RepShape (Report)", true, "Sh"},
                  {otRepContainer, 57, "Add RepContainer (Report)", true, "Ct"},
              });
}

} // namespace dovetrel
