#include "data/dialogs/CalculatedFieldsDialog.h"

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DefinitionLists.h"
#include "model/Messages.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace dovetrel::data {

// ---------------------------------------------------------------- operands

CalFieldOperandsBox::CalFieldOperandsBox(const QString& caption, FieldNames fieldNames,
                                         std::function<void()> changed, QWidget* parent)
    : QWidget(parent), m_changed(std::move(changed)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption));
    m_list = new QListWidget;
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_add = data::addButton(buttons, QStringLiteral("Add"), [this] {
        if (!m_operands) return;
        m_operands->push_back(NewCalFieldParam());
        m_list->addItem(CalFieldParamText(m_operands->back()));
        m_list->setCurrentRow(m_list->count() - 1);
        m_changed();
    });
    m_delete = data::addButton(buttons, QStringLiteral("Delete"), [this] {
        if (!selected()) return;
        const int row = m_list->currentRow();
        m_operands->erase(m_operands->begin() + row);
        delete m_list->takeItem(row);
        showOperand();
        m_changed();
    });
    m_clear = data::addButton(buttons, QStringLiteral("Clear"), [this] {
        if (!m_operands || m_operands->empty()) return;
        m_operands->clear();
        m_list->clear();
        showOperand();
        m_changed();
    });
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* terms = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_terms[i] = new OnDemandComboBox(fieldNames);
        if (i > 0) terms->addWidget(new QLabel(i == 1 ? QStringLiteral("*") : QStringLiteral("/")));
        terms->addWidget(m_terms[i], 1);
        connect(m_terms[i], &QComboBox::currentTextChanged, this,
                [this, i](const QString& text) { termEdited(i, text); });
    }
    layout->addLayout(terms);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showOperand(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showOperand(); });
    showOperand();
}

void CalFieldOperandsBox::setOperands(std::vector<TCalFieldParam>* operands) {
    m_operands = operands;
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        if (operands)
            for (const TCalFieldParam& p : *operands)
                m_list->addItem(CalFieldParamText(p));
    }
    showOperand();
}

TCalFieldParam* CalFieldOperandsBox::selected() {
    const int row = m_list->currentRow();
    return m_operands && row >= 0 && m_list->currentItem()->isSelected() ? &(*m_operands)[size_t(row)]
                                                                         : nullptr;
}

void CalFieldOperandsBox::showOperand() {
    const TCalFieldParam* p = selected();
    const QString texts[3] = {p ? p->Multiply : QString(), p ? p->FieldName : QString(),
                              p ? p->Divide : QString()};
    for (int i = 0; i < 3; ++i) {
        setComboText(m_terms[i], texts[i]);
        m_terms[i]->setEnabled(p != nullptr);
    }
}

void CalFieldOperandsBox::termEdited(int term, const QString& text) {
    TCalFieldParam* p = selected();
    if (!p) return;
    (term == 0 ? p->Multiply : term == 1 ? p->FieldName : p->Divide) = text;
    m_list->currentItem()->setText(CalFieldParamText(*p));
    m_changed();
}

// ---------------------------------------------------------------- dialog

namespace {

// The position of a type in the dialog's type list; -1 for a type it does not offer.
int typeIndex(const QComboBox* box, uint8_t type) {
    for (int i = 0; i < box->count(); ++i)
        if (FieldTypeByName(box->itemText(i)) == type) return i;
    return -1;
}

} // namespace

DBTableCalFieldsForm::DBTableCalFieldsForm(DatasetObject& object, QWidget* parent)
    : QDialog(parent), m_object(object), m_fields(object.calFields()) {
    setWindowTitle(QStringLiteral("Calculated Fields"));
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
    auto* properties = new QVBoxLayout(m_properties);
    auto* form = new QFormLayout;
    m_fieldName = new QLineEdit;
    m_dataType = new QComboBox;
    m_dataType->addItems(CalculatedFieldTypeNames());
    m_fieldSize = new QSpinBox;
    m_fieldSize->setRange(1, 99999);
    form->addRow(QStringLiteral("Field Name:"), m_fieldName);
    form->addRow(QStringLiteral("Data Type:"), m_dataType);
    form->addRow(QStringLiteral("Field Size:"), m_fieldSize);
    properties->addLayout(form);

    m_operandPanel = new QWidget;
    auto* operands = new QHBoxLayout(m_operandPanel);
    operands->setContentsMargins(0, 0, 0, 0);
    const auto fieldNames = [this](QStringList& names) {
        return GetDatasetFieldNames(m_object, FieldListMessages::Designer, names);
    };
    m_plus =
        new CalFieldOperandsBox(QStringLiteral("Plus Fields:"), fieldNames, [this] { operandsChanged(); });
    m_minus =
        new CalFieldOperandsBox(QStringLiteral("Minus Fields:"), fieldNames, [this] { operandsChanged(); });
    operands->addWidget(m_plus);
    operands->addWidget(m_minus);
    properties->addWidget(m_operandPanel);

    auto* resultRow = new QHBoxLayout;
    auto* resultLabel = new QLabel(QStringLiteral("Result:"));
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_result = new QLabel;
    m_result->setWordWrap(true);
    resultRow->addWidget(resultLabel);
    resultRow->addWidget(m_result, 1);
    properties->addLayout(resultRow);
    right->addWidget(m_properties);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = data::addButton(buttons, QStringLiteral("&OK"), [this] { accept(); });
    m_cancel = data::addButton(buttons, QStringLiteral("&Cancel"), [this] { reject(); });
    static_cast<QPushButton*>(m_ok)->setDefault(true);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    for (const TTableCalField& f : m_fields)
        m_list->addItem(f.FieldName);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showEntry(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showEntry(); });
    connect(m_fieldName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (TTableCalField* f = selected()) {
            f->FieldName = text;
            m_list->currentItem()->setText(text);
            m_changed = true;
        }
    });
    connect(m_dataType, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (TTableCalField* f = selected()) {
            f->FieldType = FieldTypeByName(text);
            m_operandPanel->setEnabled(CalcOperandsEditable(f->FieldType));
            m_changed = true;
        }
    });
    connect(m_fieldSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (TTableCalField* f = selected()) {
            f->FieldSize = size;
            m_changed = true;
        }
    });
    showEntry();
}

TTableCalField* DBTableCalFieldsForm::selected() {
    const int row = m_list->currentRow();
    return row >= 0 && m_list->currentItem()->isSelected() ? &m_fields[size_t(row)] : nullptr;
}

void DBTableCalFieldsForm::showEntry() {
    TTableCalField* f = selected();
    m_properties->setEnabled(f != nullptr);
    {
        const QSignalBlocker name(m_fieldName);
        m_fieldName->setText(f ? f->FieldName : QString());
        const QSignalBlocker type(m_dataType);
        m_dataType->setCurrentIndex(f ? typeIndex(m_dataType, f->FieldType) : -1);
        const QSignalBlocker size(m_fieldSize);
        m_fieldSize->setValue(f ? f->FieldSize : TTableCalField{}.FieldSize);
    }
    m_operandPanel->setEnabled(f && CalcOperandsEditable(f->FieldType));
    m_plus->setOperands(f ? &f->PlusFields : nullptr);
    m_minus->setOperands(f ? &f->MinusFields : nullptr);
    showResult();
}

void DBTableCalFieldsForm::showResult() {
    const TTableCalField* f = selected();
    const QString text = f ? CalFieldFormulaText(*f) : QString();
    m_result->setText(text);
    m_result->setToolTip(text);
}

void DBTableCalFieldsForm::operandsChanged() {
    m_changed = true;
    showResult();
}

void DBTableCalFieldsForm::add() {
    m_fields.push_back(NewCalculatedField(m_fields));
    m_list->addItem(m_fields.back().FieldName);
    m_changed = true;
    m_list->setCurrentRow(int(m_fields.size()) - 1);
    showEntry();
}

void DBTableCalFieldsForm::remove() {
    if (!selected()) return;
    const int row = m_list->currentRow();
    // The operand boxes point into the list: they let go before it changes.
    m_plus->setOperands(nullptr);
    m_minus->setOperands(nullptr);
    m_fields.erase(m_fields.begin() + row);
    m_changed = true;
    delete m_list->takeItem(row);
    showEntry();
}

void DBTableCalFieldsForm::clearAll() {
    if (m_fields.empty()) return;
    const MessageAnswer answer = showMessage(
        QStringLiteral("Confirm"), QStringLiteral("Are you sure you want to delete all the fields?"),
        MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return;
    m_plus->setOperands(nullptr);
    m_minus->setOperands(nullptr);
    m_fields.clear();
    m_list->clear();
    m_changed = true;
    showEntry();
}

void DBTableCalFieldsForm::accept() {
    if (m_changed) m_object.calFields() = m_fields;
    QDialog::accept();
}

bool EditTableCalFields(DatasetObject& object, QWidget* parent) {
    DBTableCalFieldsForm form(object, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
