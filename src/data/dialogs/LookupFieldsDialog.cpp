/*
 * Adds the lookup properties of a dataset's lookup fields to the shared field definitions form:
 * this dataset's key fields, the dataset to look in, that dataset's key fields, and the field
 * whose value is returned. The key-field box fills from this dataset. The last two boxes fill from
 * whichever dataset the lookup box currently names. Each box fills only when it opens, so reading
 * field names, and any connection that needs, waits until then. Every box's text change goes
 * through edit() into the selected copy, and showOwnProperties() puts a definition's four texts
 * back without raising those changes.
 */
#include "data/dialogs/LookupFieldsDialog.h"

#include "data/engine/DefinitionLists.h"
#include "model/Messages.h"

#include <QFormLayout>

namespace dovetrel::data {

// Size::Natural keeps the properties group at its own height beside the list.
DBTableFieldsForm::DBTableFieldsForm(DatasetObject& object, QWidget* parent)
    : FieldDefinitionsForm(object.messages(), QStringLiteral("Lookup Fields"), object.lookupFields(),
                           NewLookupField, FieldTypeNames(), Size::Natural, parent),
      m_object(object) {
    m_keyFields = new OnDemandComboBox(
        [this](QStringList& names) {
            return GetDatasetFieldNames(m_object, FieldListMessages::Designer, names);
        },
        object.messages());
    m_lookupDataSet = new QComboBox;
    m_lookupDataSet->setEditable(true);
    m_lookupDataSet->setInsertPolicy(QComboBox::NoInsert);
    // The lookup box is filled once with the dataset object names. It stays editable without
    // inserting typed names, so a name outside the list can still be typed.
    m_lookupDataSet->addItems(GetDataSetObjectNames(object.object()));
    // Both lookup boxes share one fill, so both read the fields of whatever dataset the lookup box
    // shows at the moment they open.
    m_lookupKeyFields = new OnDemandComboBox([this](QStringList& names) { return lookupFieldNames(names); },
                                             object.messages());
    m_lookupResultField = new OnDemandComboBox([this](QStringList& names) { return lookupFieldNames(names); },
                                               object.messages());
    QFormLayout* rows = propertyRows();
    rows->addRow(QStringLiteral("Key Fields"), m_keyFields);
    rows->addRow(QStringLiteral("Lookup DataSet:"), m_lookupDataSet);
    rows->addRow(QStringLiteral("Lookup Key Fields:"), m_lookupKeyFields);
    rows->addRow(QStringLiteral("Lookup Result Field:"), m_lookupResultField);

    connect(m_keyFields, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.KeyFields = text; }); });
    connect(m_lookupDataSet, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.LookupDataSet = text; }); });
    connect(m_lookupKeyFields, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.LookupKeyFields = text; }); });
    connect(m_lookupResultField, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.LookupResultField = text; }); });
    // This comes last, once all four boxes exist, because showOwnProperties() writes to each of
    // them.
    showEntry();
}

// The list offers every type in the order of their numbers, the names that
// stand twice included: the number places a type.
int DBTableFieldsForm::typeIndex(uint8_t type) const {
    // Example: type 1 sits at row 0; with 20 rows, type 20 sits at row 19, while 0 or 21 give -1.
    return type >= 1 && type <= dataTypeBox()->count() ? type - 1 : -1;
}

void DBTableFieldsForm::showOwnProperties(TTableField* field) {
    // With nothing selected, a default-constructed definition blanks all four boxes.
    const TTableField entry = field ? *field : TTableField{};
    setComboText(m_keyFields, entry.KeyFields);
    setComboText(m_lookupDataSet, entry.LookupDataSet);
    setComboText(m_lookupKeyFields, entry.LookupKeyFields);
    setComboText(m_lookupResultField, entry.LookupResultField);
}

bool DBTableFieldsForm::lookupFieldNames(QStringList& names) {
    // The text is trimmed, so a name made only of spaces is reported as missing instead of being
    // looked up.
    const QString name = m_lookupDataSet->currentText().trimmed();
    if (name.isEmpty()) {
        showMessage(messages(), QStringLiteral("Information"),
                    QStringLiteral("Lookup DataSet property is missing."), MessageIcon::Information);
        return false;
    }
    // findDataset is an optional callback. When the context has none, every name is reported as
    // not found.
    DatasetObject* lookup = m_object.context().findDataset ? m_object.context().findDataset(name) : nullptr;
    if (!lookup) {
        showMessage(messages(), QStringLiteral("Information"),
                    QStringLiteral("DataSet \"%1\" can not be found.").arg(name), MessageIcon::Information);
        return false;
    }
    return GetDatasetFieldNames(*lookup, FieldListMessages::Designer, names);
}

// Returns true only for an accepted dialog that marked a change; "&OK" with nothing edited gives
// false.
bool EditTableFields(DatasetObject& object, QWidget* parent) {
    DBTableFieldsForm form(object, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
