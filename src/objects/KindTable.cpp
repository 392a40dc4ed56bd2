/*
 * Holds one fixed row of facts per object kind and answers lookups on it: by kind value, by
 * enumeration name, by family membership, and for a new block. The lookups take the row at
 * position `kind`, so the rows must stay in the enumeration's order; nothing checks that a row's
 * own kind matches its position. The table is read-only and built at start-up, so every caller
 * shares the same rows. CreateObjectBlock does not read the table; it asks each family's factory
 * in turn.
 */
#include "objects/KindTable.h"

#include "data/objects/DataBlocks.h"
#include "objects/containers/ContainerBlocks.h"
#include "objects/effects/EffectBlocks.h"
#include "objects/inputs/InputBlocks.h"
#include "objects/media/MediaBlocks.h"
#include "objects/pictures/PictureBlocks.h"
#include "objects/shapes/ShapeBlocks.h"
#include "reports/charts/ChartBlocks.h"
#include "reports/objects/ReportBlocks.h"

#include <array>

namespace dovetrel {

namespace {

// Short aliases that keep each table row on one line.
constexpr KindGroup G = KindGroup::Graphic;
constexpr KindGroup W = KindGroup::Windowed;
constexpr KindGroup F = KindGroup::Front;

// Heights the platform gives single-line controls.
constexpr int kEditHeight = 21;
constexpr int kCheckHeight = 17;
constexpr int kSpinHeight = 22;

// Columns follow KindInfo: kind, enumeration name, display name, group, write and read routine
// numbers, current version, default width and height. A display name may differ from the
// enumeration name: otRepExpr is shown as "RepSUM", otLabel as "FadeLabel", otMultilineText as
// "Text". A zero width or height leaves the size to the platform or the parent.
const std::array<KindInfo, kObjectTypeCount> kKinds = {{
    {otPanel, "otPanel", "Panel", W, 4089, 4090, 0, 193, 193},
    {otTabNotebook, "otTabNotebook", "TabNotebook", W, 4085, 4086, 1, 289, 193},
    {otTabSheet, "otTabSheet", "TabSheet", W, 4083, 4084, 0, 0, 0},
    {otGroupBox, "otGroupBox", "GroupBox", W, 4081, 4082, 0, 193, 193},
    {otScrollBox, "otScrollBox", "ScrollBox", W, 4067, 4068, 0, 289, 193},
    {otSplitter, "otSplitter", "Splitter", G, 4079, 4080, 0, 5, 0},
    {otStandardButton, "otStandardButton", "Button", W, 4077, 4078, 0, 97, 25},
    {otImageButton, "otImageButton", "ImageButton", G, 4001, 4002, 0, 129, 33},
    {otSimpleText, "otSimpleText", "Label", G, 4073, 4074, 0, 97, 17},
    {otImage, "otImage", "Image", G, 4075, 4076, 1, 193, 193},
    {otBevel, "otBevel", "Bevel", G, 4065, 4066, 0, 193, 193},
    {otEdit, "otEdit", "Edit", W, 4129, 4130, 0, 97, kEditHeight},
    {otCheckBox, "otCheckBox", "CheckBox", W, 4127, 4128, 0, 97, kCheckHeight},
    {otRadioButton, "otRadioButton", "RadioButton", W, 4125, 4126, 0, 97, kCheckHeight},
    {otListBox, "otListBox", "ListBox", W, 4121, 4122, 0, 193, 193},
    {otComboBox, "otComboBox", "ComboBox", W, 4123, 4124, 0, 193, 193},
    {otMemo, "otMemo", "Memo", W, 4071, 4072, 0, 193, 193},
    {otMaskEdit, "otMaskEdit", "MaskEdit", W, 4115, 4116, 0, 97, kEditHeight},
    {otSpinEdit, "otSpinEdit", "SpinEdit", W, 4117, 4118, 0, 97, kSpinHeight},
    {otDateTimePicker, "otDateTimePicker", "DateTimePicker", W, 4119, 4120, 0, 193, 193},
    {otRichText, "otRichText", "RichText", W, 4069, 4070, 0, 193, 193},
    {otTimer, "otTimer", "Timer", F, 0, 0, 0, 24, 24},
    {otDBQuery, "otDBQuery", "DBQuery", F, 4063, 4064, 0, 24, 24},
    {otDBTable, "otDBTable", "DBTable", F, 4061, 4062, 0, 24, 24},
    {otDBNavigator, "otDBNavigator", "DBNavigator", W, 4059, 4060, 0, 289, 25},
    {otDBGrid, "otDBGrid", "DBGrid", W, 4056, 4058, 0, 289, 193},
    {otDBText, "otDBText", "DBText", G, 4053, 4054, 0, 97, 17},
    {otDBEdit, "otDBEdit", "DBEdit", W, 4051, 4052, 0, 97, kEditHeight},
    {otDBMemo, "otDBMemo", "DBMemo", W, 4049, 4050, 0, 193, 193},
    {otDBListBox, "otDBListBox", "DBListBox", W, 4045, 4046, 0, 193, 193},
    {otDBComboBox, "otDBComboBox", "DBComboBox", W, 4043, 4044, 0, 193, 193},
    {otDBRadioGroup, "otDBRadioGroup", "DBRadioGroup", W, 4041, 4042, 0, 193, 193},
    {otDBCheckBox, "otDBCheckBox", "DBCheckBox", W, 4047, 4048, 0, 97, 17},
    {otDBLookupListBox, "otDBLookupListBox", "DBLookupListBox", W, 4039, 4040, 0, 193, 193},
    {otDBLookupComboBox, "otDBLookupComboBox", "DBLookupComboBox", W, 4037, 4038, 0, 193, 193},
    {otDBRichText, "otDBRichText", "DBRichText", W, 4035, 4036, 0, 193, 193},
    {otDBImage, "otDBImage", "DBImage", W, 4033, 4034, 0, 193, 193},
    {otDBChart, "otDBChart", "DBChart", W, 4031, 4032, 0, 361, 201},
    {otReport, "otReport", "Report", F, 4029, 4030, 1, 0, 0},
    {otRepBand, "otRepBand", "RepBand", W, 4027, 4028, 0, 0, 0},
    {otRepSubDetailBand, "otRepSubDetailBand", "RepSubDetail", W, 4025, 4026, 0, 0, 0},
    {otRepLabel, "otRepLabel", "RepLabel", W, 4023, 4024, 0, 97, 17},
    {otRepDBText, "otRepDBText", "RepDBText", W, 4021, 4022, 0, 97, 17},
    {otRepDBRichText, "otRepDBRichText", "RepDBRichText", W, 4009, 4010, 0, 97, 17},
    {otRepDBImage, "otRepDBImage", "RepDBImage", W, 4005, 4006, 0, 97, 17},
    {otRepExpr, "otRepExpr", "RepSUM", W, 4013, 4014, 0, 97, 17},
    {otRepSysData, "otRepSysData", "RepSysData", W, 4019, 4020, 0, 97, 17},
    {otRepMemo, "otRepMemo", "RepMemo", W, 4011, 4012, 0, 97, 17},
    {otRepRichText, "otRepRichText", "RepRichText", W, 4007, 4008, 0, 97, 17},
    {otRepImage, "otRepImage", "RepImage", W, 4003, 4004, 0, 97, 17},
    {otRepShape, "otRepShape", "RepShape", W, 4017, 4018, 0, 97, 17},
    {otRepContainer, "otRepContainer", "RepContainer", W, 4003, 4004, 0, 97, 17},
    {otScrollBar, "otScrollBar", "ScrollBar", W, 0, 0, 0, 193, 17},
    {otTrackBar, "otTrackBar", "TrackBar", W, 0, 0, 0, 193, 33},
    {otProgressBar, "otProgressBar", "ProgressBar", W, 0, 0, 0, 193, 17},
    {otMonthCalendar, "otMonthCalendar", "MonthCalendar", W, 0, 0, 0, 193, 193},
    {otColorBox, "otColorBox", "ColorBox", W, 0, 0, 0, 193, 25},
    {otScrollText, "otScrollText", "ScrollText", G, 5421, 5422, 0, 193, 193},
    {otFadeButton, "otFadeButton", "FadeButton", G, 5481, 5482, 0, 193, 49},
    {otLabel, "otLabel", "FadeLabel", G, 5415, 5416, 1, 97, 17},
    {otText, "otText", "FadeText", G, 5413, 5414, 1, 193, 193},
    {otShape, "otShape", "Shape", G, 5411, 5412, 1, 193, 193},
    {otBalloon, "otBalloon", "Balloon", G, 5409, 5410, 0, 193, 65},
    {otNote, "otNote", "Note", G, 5407, 5408, 0, 193, 193},
    {otSlideShow, "otSlideShow", "SlideShow", G, 0, 0, 0, 193, 193},
    {otListView, "otListView", "ListView", W, 5447, 5448, 0, 193, 193},
    {otTreeView, "otTreeView", "TreeView", W, 5451, 5452, 0, 193, 193},
    {otWebBrowser, "otWebBrowser", "WebBrowser", W, 0, 0, 0, 289, 193},
    {otMediaPlayer, "otMediaPlayer", "MediaPlayer", W, 0, 0, 0, 289, 193},
    {otFlashPlayer, "otFlashPlayer", "FlashPlayer", W, 0, 0, 0, 289, 193},
    {otPDFReader, "otPDFReader", "PDFReader", W, 0, 0, 0, 289, 193},
    {otMultilineText, "otMultilineText", "Text", G, 4073, 4074, 1, 193, 193},
}};

} // namespace

// Takes a plain int, such as a byte read from a stream, and returns nullptr when isKnownObjectType
// rejects it, so an unknown value never indexes the array.
const KindInfo* findKindInfo(int kind) {
    return isKnownObjectType(kind) ? &kKinds[size_t(kind)] : nullptr;
}

// Does no check: std::array's operator[] is unchecked, so the caller must pass a kind that has a
// row.
const KindInfo& kindInfo(TObjectType kind) {
    return kKinds[size_t(kind)];
}

// Falls back to the fixed string "Unknow" exactly as written here; for example,
// KindDisplayName(otRepExpr) gives "RepSUM".
QString KindDisplayName(int kind) {
    const KindInfo* k = findKindInfo(kind);
    return k ? QString::fromLatin1(k->displayName) : QStringLiteral("Unknow");
}

// A linear scan over every row, comparing case-sensitively, so "otpanel" gives -1 while "otPanel"
// gives the panel's kind.
int kindFromEnumName(const QString& name) {
    for (const KindInfo& k : kKinds)
        if (name == QLatin1String(k.enumName)) return k.kind;
    return -1;
}

// Only these seven kinds get an AlignFilter in CreateObjectControl. The notebook itself is not
// listed, but its sheets are, and so are the report and its bands.
bool isContainerKind(TObjectType kind) {
    switch (kind) {
    case otPanel:
    case otTabSheet:
    case otGroupBox:
    case otScrollBox:
    case otReport:
    case otRepBand:
    case otRepSubDetailBand:
        return true;
    default:
        return false;
    }
}

// Rests on the enumeration order: every kind from otRepLabel to otRepContainer counts, while
// otReport and the bands sit before that range and fall outside it.
bool isReportItemKind(TObjectType kind) {
    return kind >= otRepLabel && kind <= otRepContainer;
}

// Asks each family's factory in this order and returns the first block that any of them makes. A
// kind claimed by two families goes to the earlier one, and a kind claimed by none gives nullptr.
std::unique_ptr<ObjectBlock> CreateObjectBlock(TObjectType kind) {
    using Factory = std::unique_ptr<ObjectBlock> (*)(TObjectType);
    static constexpr Factory families[] = {makeContainerBlock, makeInputBlock,  makePictureBlock,
                                           makeEffectBlock,    makeShapeBlock,  makeMediaBlock,
                                           makeDataBlock,      makeReportBlock, makeChartBlock};
    for (Factory make : families)
        if (auto block = make(kind)) return block;
    return nullptr;
}

} // namespace dovetrel
