#include "data/dialogs/LookupFieldsDialog.h"

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DefinitionLists.h"
#include "model/Messages.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace dovetrel::data {

DBTableFieldsForm::DBTableFieldsForm(DatasetObject& object, QWidget* parent)
    : QDialog(parent), m_object(object), m_fields(object.lookupFields()) {
    setWindowTitle(QStringLiteral("Lookup Fields"));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_list = new QListWidget;
    left->addWidget(m_list);
    auto* listButtons = new QHBoxLayout;
    m_add = data::addButton(listButtons, QStringLiteral("Add..."), [this] { add(); });
    m_delete = data::addButton(listButtons, QStringLiteral("Delete"), [this] { remove(); });
    m_clear = data::addButton(listButtons, QStringLiteral("Clear..."), [this] { clearAll(); });
    left->addLayout(listButtons);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    m_properties = new QGroupBox(QStringLiteral("Properties"));
    auto* form = new QFormLayout(m_properties);
    m_fieldName = new QLineEdit;
    m_dataType = new QComboBox;
    m_dataType->addItems(FieldTypeNames());
    m_fieldSize = new QSpinBox;
    m_fieldSize->setRange(1, 99999);
    m_keyFields = new OnDemandComboBox([this](QStringList& names) {
        return GetDatasetFieldNames(m_object, FieldListMessages::Designer, names);
    });
    m_lookupDataSet = new QComboBox;
    m_lookupDataSet->setEditable(true);
    m_lookupDataSet->setInsertPolicy(QComboBox::NoInsert);
    m_lookupDataSet->addItems(GetDataSetObjectNames(object.object()));
    m_lookupKeyFields = new OnDemandComboBox([this](QStringList& names) { return lookupFieldNames(names); });
    m_lookupResultField =
        new OnDemandComboBox([this](QStringList& names) { return lookupFieldNames(names); });
    form->addRow(QStringLiteral("Field Name:"), m_fieldName);
    form->addRow(QStringLiteral("Data Type:"), m_dataType);
    form->addRow(QStringLiteral("Field Size:"), m_fieldSize);
    form->addRow(QStringLiteral("Key Fields"), m_keyFields);
    form->addRow(QStringLiteral("Lookup DataSet:"), m_lookupDataSet);
    form->addRow(QStringLiteral("Lookup Key Fields:"), m_lookupKeyFields);
    form->addRow(QStringLiteral("Lookup Result Field:"), m_lookupResultField);
    right->addWidget(m_properties);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = data::addButton(buttons, QStringLiteral("&OK"), [this] { accept(); });
    m_cancel = data::addButton(buttons, QStringLiteral("&Cancel"), [this] { reject(); });
    static_cast<QPushButton*>(m_ok)->setDefault(true);
    right->addLayout(buttons);
    layout->addLayout(right);

    for (const TTableField& f : m_fields)
        m_list->addItem(f.FieldName);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showEntry(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showEntry(); });
    connect(m_fieldName, &QLineEdit::textChanged, this, [this](const QString& text) {
        edit([&](TTableField& f) {
            f.FieldName = text;
            m_list->currentItem()->setText(text);
        });
    });
    connect(m_dataType, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        edit([&](TTableField& f) { f.FieldType = FieldTypeByName(text); });
    });
    connect(m_fieldSize, &QSpinBox::valueChanged, this,
            [this](int size) { edit([&](TTableField& f) { f.FieldSize = size; }); });
    connect(m_keyFields, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.KeyFields = text; }); });
    connect(m_lookupDataSet, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.LookupDataSet = text; }); });
    connect(m_lookupKeyFields, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.LookupKeyFields = text; }); });
    connect(m_lookupResultField, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { edit([&](TTableField& f) { f.LookupResultField = text; }); });
    showEntry();
}

TTableField* DBTableFieldsForm::selected() {
    const int row = m_list->currentRow();
    return row >= 0 && m_list->currentItem()->isSelected() ? &m_fields[size_t(row)] : nullptr;
}

template <class F> void DBTableFieldsForm::edit(F&& change) {
    if (TTableField* f = selected()) {
        change(*f);
        m_changed = true;
    }
}

void DBTableFieldsForm::showEntry() {
    const TTableField* f = selected();
    m_properties->setEnabled(f != nullptr);
    const TTableField entry = f ? *f : TTableField{};
    {
        const QSignalBlocker name(m_fieldName);
        m_fieldName->setText(f ? entry.FieldName : QString());
        const QSignalBlocker type(m_dataType);
        m_dataType->setCurrentIndex(
            f && entry.FieldType >= 1 && entry.FieldType <= m_dataType->count() ? entry.FieldType - 1 : -1);
        const QSignalBlocker size(m_fieldSize);
        m_fieldSize->setValue(entry.FieldSize);
    }
    setComboText(m_keyFields, entry.KeyFields);
    setComboText(m_lookupDataSet, entry.LookupDataSet);
    setComboText(m_lookupKeyFields, entry.LookupKeyFields);
    setComboText(m_lookupResultField, entry.LookupResultField);
}

bool DBTableFieldsForm::lookupFieldNames(QStringList& names) {
    const QString name = m_lookupDataSet->currentText().trimmed();
    if (name.isEmpty()) {
        showMessage(QStringLiteral("Information"), QStringLiteral("Lookup DataSet property is missing."),
                    MessageIcon::Information);
        return false;
    }
    DatasetObject* lookup = m_object.context().findDataset ? m_object.context().findDataset(name) : nullptr;
    if (!lookup) {
        showMessage(QStringLiteral("Information"),
                    QStringLiteral("DataSet \"%1\" can not be found.").arg(name), MessageIcon::Information);
        return false;
    }
    return GetDatasetFieldNames(*lookup, FieldListMessages::Designer, names);
}

void DBTableFieldsForm::add() {
    m_fields.push_back(NewLookupField(m_fields));
    m_list->addItem(m_fields.back().FieldName);
    m_changed = true;
    m_list->setCurrentRow(int(m_fields.size()) - 1);
    showEntry();
}

void DBTableFieldsForm::remove() {
    if (!selected()) return;
    const int row = m_list->currentRow();
    m_fields.erase(m_fields.begin() + row);
    m_changed = true;
    delete m_list->takeItem(row);
    showEntry();
}

void DBTableFieldsForm::clearAll() {
    if (m_fields.empty()) return;
    const MessageAnswer answer = showMessage(
        QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the fields?"),
        MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return;
    m_fields.clear();
    m_list->clear();
    m_changed = true;
    showEntry();
}

void DBTableFieldsForm::accept() {
    if (m_changed) m_object.lookupFields() = m_fields;
    QDialog::accept();
}

bool EditTableFields(DatasetObject& object, QWidget* parent) {
    DBTableFieldsForm form(object, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
