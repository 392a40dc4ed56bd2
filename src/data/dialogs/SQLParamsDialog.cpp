/*
 * Builds the "SQL Parameters" dialog on the shared entry table form. Each row gives a parameter's
 * name, the object whose value replaces it and, when that object is a dataset, the field to take.
 * The editors write into the selected copy through edit(). Choosing another object clears the
 * field and enables the field row only for a dataset object. The field box lists the chosen
 * dataset's fields only when it opens, finding the dataset through the query's context.
 * EditSQLParams() opens the dialog for queries only.
 */
#include "data/dialogs/SQLParamsDialog.h"

#include "data/engine/DefinitionLists.h"
#include "data/objects/DataBlocks.h"
#include "model/ObjectRecord.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace dovetrel::data {

namespace {

// A delete moves the selection to the next parameter. A clear first asks the question given here.
EntryTableShape<TSQLParam> shape() {
    return {.title = QStringLiteral("SQL Parameters"),
            .columns = {{QStringLiteral("Name"), 70},
                        {QStringLiteral("Object"), 200},
                        {QStringLiteral("Field"), 60}},
            .addText = QStringLiteral("Add"),
            .deleteText = QStringLiteral("Delete"),
            .clearText = QStringLiteral("Clear"),
            .clearCaption = QStringLiteral("Clear parameters"),
            .clearQuestion = QStringLiteral("Delete all the parameters, continue?"),
            .selectNextAfterDelete = true,
            .rowTexts =
                [](const TSQLParam& p) {
                    return QStringList{p.Name, p.ObjectName, p.FieldName};
                },
            .newEntry = NewSQLParam};
}

} // namespace

SQLParamsForm::SQLParamsForm(DatasetObject& query, QWidget* parent)
    : EntryTableForm(query.messages(), shape(), query.queryBlock()->Params, parent), m_query(query) {
    m_name = new QLineEdit;
    addEditor(QStringLiteral("Name:"), m_name);
    m_objectBox = new QComboBox;
    // The object list is filled once. The box is not editable, so only these names can be chosen.
    m_objectBox->addItems(GetSQLParamObjectNames(query.object()));
    addEditor(QStringLiteral("Object:"), m_objectBox);
    m_fieldBox =
        new OnDemandComboBox([this](QStringList& names) { return fieldNames(names); }, query.messages());
    // The label is kept so that showFieldRow() can enable or grey it together with the box.
    m_fieldLabel = addEditor(QStringLiteral("Field Name:"), m_fieldBox);

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { edit([&](TSQLParam& p) { p.Name = text; }); });
    // A new object makes the old field meaningless, so the field is cleared in the copy and in the
    // box, and the field row is enabled only for a dataset object. With nothing selected, the
    // whole edit is skipped, clearing included.
    connect(m_objectBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        edit([&](TSQLParam& p) {
            p.ObjectName = text;
            p.FieldName.clear();
            setComboText(m_fieldBox, QString());
            showFieldRow(objectIsDataset(text));
        });
    });
    connect(m_fieldBox, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TSQLParam& p) { p.FieldName = text; }); });
    // Selects the first parameter, or nothing when the list is empty, before showEntry(), so the
    // editors show that parameter.
    select(params().empty() ? -1 : 0);
    showEntry();
}

void SQLParamsForm::showOwnEntry(const TSQLParam& entry, bool selected) {
    {
        const QSignalBlocker name(m_name);
        m_name->setText(entry.Name);
    }
    setComboText(m_objectBox, entry.ObjectName);
    setComboText(m_fieldBox, entry.FieldName);
    // With nothing selected the field row stays disabled, whatever the blank entry holds.
    showFieldRow(selected && objectIsDataset(entry.ObjectName));
}

void SQLParamsForm::showFieldRow(bool enabled) {
    m_fieldLabel->setEnabled(enabled);
    m_fieldBox->setEnabled(enabled);
}

bool SQLParamsForm::deleteConfirmed(const TSQLParam& entry) {
    return confirmed(messages(), QStringLiteral("Delete parameter"),
                     QStringLiteral("Delete parameter \"%1\", continue?").arg(entry.Name));
}

bool SQLParamsForm::objectIsDataset(const QString& path) const {
    TAuObject* root = FormRootOf(m_query.object());
    // An empty path or a missing form root gives no object, and so false. Otherwise the name is
    // resolved from the form root.
    const TAuObject* object = root && !path.isEmpty() ? GetAuObjectFromName(*root, path) : nullptr;
    return object && isDatasetKind(object->ObjectType);
}

bool SQLParamsForm::fieldNames(QStringList& names) {
    const int index = current();
    // With nothing selected the list stays empty. The dataset is looked up by the parameter's
    // stored object name.
    if (index < 0) return false;
    const QString& path = params()[size_t(index)].ObjectName;
    DatasetObject* source = m_query.context().findDataset ? m_query.context().findDataset(path) : nullptr;
    // An unknown object, or no findDataset callback, gives false here with no message of its own.
    // Field-list failures report through the SQLParams message set.
    return source && GetDatasetFieldNames(*source, FieldListMessages::SQLParams, names);
}

// Anything but a query returns false without showing the dialog.
bool EditSQLParams(DatasetObject& query, QWidget* parent) {
    if (!query.isQuery()) return false;
    SQLParamsForm form(query, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
