/*
 * Fills report bands with one item per field of a dataset. Both public operations take the same
 * path: read the dataset name off the block, resolve it through namedDataset (which may offer to
 * open it), let the chooser pick fields, then lay the items out left to right with columnWidth and
 * addItem. AddDetailColumns puts a bottom-framed label per field in the first column header band
 * and a data text in the first detail band. AddColumns puts data texts in a sub-detail band. Every
 * check comes before the first item is added, so a false return leaves the report's objects
 * unchanged.
 */
#include "reports/objects/ReportDesign.h"

#include "actions/ActionForm.h"
#include "data/engine/DBConnection.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DataBlocks.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ProjectOps.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportTextBlocks.h"

#include <algorithm>

namespace dovetrel {

namespace {

// Shows an information box under the common title.
void inform(MessageSink& messages, const QString& text) {
    showMessage(messages, QStringLiteral("Information"), text, MessageIcon::Information);
}

// True only when the user answers Yes.
bool asks(MessageSink& messages, const QString& question) {
    return showMessage(messages, QStringLiteral("Information"), question, MessageIcon::Question,
                       MessageButtons::YesNo, MessageAnswer::Yes) == MessageAnswer::Yes;
}

// The dataset object a report or band names, open, or nullptr after saying why.
data::DatasetObject* namedDataset(ActionForm& form, const QString& name, MessageSink& messages) {
    // An empty name is refused before any lookup.
    if (name.isEmpty()) {
        inform(messages, QStringLiteral("The DataSet property is missing."));
        return nullptr;
    }
    // The object must exist and be of a dataset kind. A same-named object of another kind counts
    // as not found.
    TAuObject* object = form.findObject(name);
    data::DatasetObject* dataset =
        object && isDatasetKind(object->ObjectType) ? data::datasetObjectOf(*object) : nullptr;
    if (!dataset) {
        inform(messages, QStringLiteral("The DataSet \"%1\" can not be found.").arg(name));
        return nullptr;
    }
    // An inactive dataset is opened only if the user agrees. The second active() check also
    // refuses when DoActive reports success but the dataset is still closed.
    if (!dataset->dataset().active()) {
        if (!asks(messages, QStringLiteral("The DataSet is not active. Open it?"))) return nullptr;
        if (!data::DoActive(*dataset, true, data::kMessageBoxes) || !dataset->dataset().active())
            return nullptr;
    }
    return dataset;
}

// Searches only the report's direct children, in child order. Both the object's kind and its
// block's kind are checked before the cast, so an object with a mismatched block is skipped rather
// than miscast.
TAuObject* firstBand(TAuObject& report, uint8_t type) {
    for (const auto& child : report.Objects)
        if (child->ObjectType == otRepBand && child->Block && child->Block->kind() == otRepBand &&
            static_cast<const RepBandBlock&>(*child->Block).BandType == type)
            return child.get();
    return nullptr;
}

// The new object gets a name free within the band and the kind's default height, and is centred
// vertically. For example, a band 30 high and an item 17 high give Top = (30 - 17) / 2 = 6. The
// result is negative when the item is taller than the band.
TAuObject& addItem(TAuObject& band, TObjectType kind, int left, int width) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = FreeObjectName(&band, kind);
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(object->ObjectName);
    object->Height = kindInfo(kind).defaultHeight;
    object->Left = left;
    object->Width = width;
    object->Top = (band.Height - object->Height) / 2;
    return *band.appendChild(std::move(object));
}

// Column i of n starts at 2 + i * w, w being the width's share, at most 100.
int columnWidth(const TAuObject& band, qsizetype fields) {
    // Example: a 450-wide band and 3 fields give min(150, 100) = 100, so columns start at 2, 102
    // and 202, and each item is 98 wide. The field count is never zero here, because both callers
    // return earlier on an empty choice.
    return std::min<int>(band.Width / int(fields), 100);
}

// Each item is 2 narrower than its column, which leaves a gap before the next one. The caption and
// data field are both set to the field name.
void addDataTexts(TAuObject& band, const QStringList& fields, const QString& dataSet, int width) {
    int x = 2;
    for (const QString& field : fields) {
        auto& text = static_cast<RepDBTextBlock&>(*addItem(band, otRepDBText, x, width - 2).Block);
        text.Caption = field;
        text.DataField = field;
        text.DataSetName = dataSet;
        x += width;
    }
}

} // namespace

// Requires a report block. Labels and data texts share one column width, taken from the header
// band when it exists, so the two rows line up.
bool AddDetailColumns(ActionForm& form, TAuObject& report, MessageSink& messages,
                      const FieldChooser& choose) {
    if (!report.Block || report.Block->kind() != otReport) return false;
    const QString dataSet = static_cast<const ReportBlock&>(*report.Block).DataSetName;
    data::DatasetObject* dataset = namedDataset(form, dataSet, messages);
    if (!dataset) return false;
    TAuObject* header = firstBand(report, ReportBandType::rbColumnHeader);
    TAuObject* detail = firstBand(report, ReportBandType::rbDetail);
    if (!header && !detail) {
        inform(messages, QStringLiteral("The ColumnHeader band and Detail band are missing."));
        return false;
    }
    // When one band is missing, the user is asked whether to go on with the other. Only the
    // question for the missing band is asked.
    if (!detail && !asks(messages, QStringLiteral("The Detail band is missing. Continue?"))) return false;
    if (!header && !asks(messages, QStringLiteral("The ColumnHeader band is missing. Continue?")))
        return false;
    QStringList fields;
    // A cancelled or empty choice adds nothing.
    if (!choose(dataset->dataset().fieldNames(), fields) || fields.isEmpty()) return false;
    const int width = columnWidth(header ? *header : *detail, fields.size());
    if (header) {
        int x = 2;
        for (const QString& field : fields) {
            auto& label = static_cast<RepLabelBlock&>(*addItem(*header, otRepLabel, x, width - 2).Block);
            label.Caption = field;
            // Each header label gets a line along its bottom edge.
            label.Frame.DrawBottom = true;
            x += width;
        }
    }
    if (detail) addDataTexts(*detail, fields, dataSet, width);
    return true;
}

// Works like the detail half of AddDetailColumns, but on a sub-detail band, using that band's own
// dataset name and width.
bool AddColumns(ActionForm& form, TAuObject& band, MessageSink& messages, const FieldChooser& choose) {
    if (!band.Block || band.Block->kind() != otRepSubDetailBand) return false;
    const QString dataSet = static_cast<const RepSubDetailBandBlock&>(*band.Block).DataSetName;
    data::DatasetObject* dataset = namedDataset(form, dataSet, messages);
    if (!dataset) return false;
    QStringList fields;
    if (!choose(dataset->dataset().fieldNames(), fields) || fields.isEmpty()) return false;
    addDataTexts(band, fields, dataSet, columnWidth(band, fields.size()));
    return true;
}

} // namespace dovetrel
