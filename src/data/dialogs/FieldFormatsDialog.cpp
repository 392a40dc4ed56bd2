/*
 * Builds the "Field Formats" dialog on the shared entry table form, where each entry pairs a field
 * name with a display format and shows as a two-column row. The constructor adds an editable
 * field-name box and a format line, routes their changes through edit() into the selected copy,
 * and calls showEntry() only after both editors exist. showOwnEntry() refills the editors with
 * their signals held back, so showing an entry never counts as a change. EditFieldFormats() runs
 * the dialog modally and reports only an accepted dialog that has changes.
 */
#include "data/dialogs/FieldFormatsDialog.h"

#include "data/engine/DefinitionLists.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DataBlocks.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace dovetrel::data {

namespace {

// The block is either a query block or a table block. Any other block makes the reference
// dynamic_cast throw std::bad_cast.
std::vector<TFieldFormat>& formatsOf(TAuObject& object) {
    if (auto* query = dynamic_cast<DBQueryBlock*>(object.Block.get())) return query->FieldFormats;
    return dynamic_cast<DBTableBlock&>(*object.Block).FieldFormats;
}

// After a delete no entry is selected. Every new entry is NewFieldFormat(), whatever the list
// already holds.
EntryTableShape<TFieldFormat> shape() {
    return {.title = QStringLiteral("Field Formats"),
            .columns = {{QStringLiteral("Field Name"), 150}, {QStringLiteral("Format"), 300}},
            .addText = QStringLiteral("&Add"),
            .deleteText = QStringLiteral("&Delete"),
            .clearText = QStringLiteral("C&lear..."),
            .clearCaption = QStringLiteral("Clear"),
            .clearQuestion = QStringLiteral("Delete all the items, continue?"),
            .selectNextAfterDelete = false,
            .rowTexts =
                [](const TFieldFormat& f) {
                    return QStringList{f.FieldName, f.Format};
                },
            .newEntry = [](const std::vector<TFieldFormat>&) { return NewFieldFormat(); }};
}

} // namespace

FieldFormatsForm::FieldFormatsForm(TAuObject& object, MessageSink& messages, QWidget* parent)
    : EntryTableForm(messages, shape(), formatsOf(object), parent) {
    m_fieldName = new QComboBox;
    m_fieldName->setEditable(true);
    // NoInsert: typing a name that is not in the list changes only the text, so the list keeps
    // just the dataset's fields.
    m_fieldName->setInsertPolicy(QComboBox::NoInsert);
    // Only an open dataset offers its fields: the formats are for what it shows.
    if (DatasetObject* dataset = datasetObjectOf(object); dataset && dataset->dataset().active())
        m_fieldName->addItems(dataset->dataset().fieldNames());
    addEditor(QStringLiteral("Field Name:"), m_fieldName);
    m_format = new QLineEdit;
    addEditor(QStringLiteral("Display Format:"), m_format);
    auto* note =
        new QLabel(QStringLiteral("Samples:  integer and float: #,##0.##; DateTime: mm/dd/yyy hh:nn:ss; "
                                  "others: The value is: ~ (The ~ will be replaced by the value)"));
    note->setWordWrap(true);
    addBelowEditors(note);

    // Each keystroke or choice writes straight into the selected copy. With nothing selected,
    // edit() does nothing, so blanking the editors is not recorded.
    connect(m_fieldName, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TFieldFormat& f) { f.FieldName = text; }); });
    connect(m_format, &QLineEdit::textChanged, this,
            [this](const QString& text) { edit([&](TFieldFormat& f) { f.Format = text; }); });
    // This comes last so that both editors exist when showOwnEntry() fills them.
    showEntry();
}

// setComboText already raises no change signals. The line edit needs its own blocker, or setText
// would fire textChanged and mark the dialog changed just by showing an entry.
void FieldFormatsForm::showOwnEntry(const TFieldFormat& entry, bool) {
    setComboText(m_fieldName, entry.FieldName);
    const QSignalBlocker blocker(m_format);
    m_format->setText(entry.Format);
}

// The block is checked before the form is built, because formatsOf dereferences it.
bool EditFieldFormats(TAuObject& object, MessageSink& messages, QWidget* parent) {
    if (!isDatasetKind(object.ObjectType) || !object.Block) return false;
    FieldFormatsForm form(object, messages, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
