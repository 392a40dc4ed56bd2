/*
 * Edits the calculated fields of a dataset. The base form lists the fields and their types, and
 * two operand boxes show the plus and minus operand lists of the selected field. Each box holds a
 * pointer into the selected field's vector and mirrors it in a list widget. Edits made in its
 * three combos go straight into the selected operand. Every change calls back to the form, which
 * marks it changed and redraws the formula text. showOwnProperties points both boxes at the new
 * field when the selection moves, and release detaches them.
 */
#include "data/dialogs/CalculatedFieldsDialog.h"

#include "data/engine/DefinitionLists.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace dovetrel::data {

// ---------------------------------------------------------------- operands

CalFieldOperandsBox::CalFieldOperandsBox(const QString& caption, FieldNames fieldNames,
                                         std::function<void()> changed, MessageSink& messages,
                                         QWidget* parent)
    : QWidget(parent), m_changed(std::move(changed)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption));
    m_list = new QListWidget;
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    // The new operand is selected so that the combos show it at once. When no list is attached,
    // the button does nothing.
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
        // The vector entry is erased before the list item, so rows and vector indices still match
        // when the list reports its new current row.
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
    // The combos read as multiplier * field / divisor. Term index 0, 1, 2 maps to Multiply,
    // FieldName and Divide in both termEdited and showOperand.
    for (int i = 0; i < 3; ++i) {
        m_terms[i] = new OnDemandComboBox(fieldNames, messages);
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
        // Blocking the list's signals avoids a showOperand call for each cleared or added row; the
        // single call after the block shows the final state.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        if (operands)
            for (const TCalFieldParam& p : *operands)
                m_list->addItem(CalFieldParamText(p));
    }
    showOperand();
}

TCalFieldParam* CalFieldOperandsBox::selected() {
    // A current row alone is not enough: its item must also be selected. A current but unselected
    // row gives nullptr, which empties and disables the combos.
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

// Stores the combo's text in the matching member of the selected operand and refreshes that
// operand's list text. With no operand selected, the edit is ignored.
void CalFieldOperandsBox::termEdited(int term, const QString& text) {
    TCalFieldParam* p = selected();
    if (!p) return;
    (term == 0 ? p->Multiply : term == 1 ? p->FieldName : p->Divide) = text;
    m_list->currentItem()->setText(CalFieldParamText(*p));
    m_changed();
}

// ---------------------------------------------------------------- dialog

DBTableCalFieldsForm::DBTableCalFieldsForm(DatasetObject& object, QWidget* parent)
    : FieldDefinitionsForm(object.messages(), QStringLiteral("Calculated Fields"), object.calFields(),
                           NewCalculatedField, CalculatedFieldTypeNames(), Size::Fill, parent),
      m_object(object) {
    m_operandPanel = new QWidget;
    auto* operands = new QHBoxLayout(m_operandPanel);
    operands->setContentsMargins(0, 0, 0, 0);
    // Both boxes share this callback, which fetches the dataset's field names through
    // GetDatasetFieldNames when a combo asks for them.
    const auto fieldNames = [this](QStringList& names) {
        return GetDatasetFieldNames(m_object, FieldListMessages::Designer, names);
    };
    m_plus = new CalFieldOperandsBox(
        QStringLiteral("Plus Fields:"), fieldNames, [this] { operandsChanged(); }, object.messages());
    m_minus = new CalFieldOperandsBox(
        QStringLiteral("Minus Fields:"), fieldNames, [this] { operandsChanged(); }, object.messages());
    operands->addWidget(m_plus);
    operands->addWidget(m_minus);
    propertiesLayout()->addWidget(m_operandPanel);

    auto* resultRow = new QHBoxLayout;
    auto* resultLabel = new QLabel(QStringLiteral("Result:"));
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_result = new QLabel;
    m_result->setWordWrap(true);
    resultRow->addWidget(resultLabel);
    resultRow->addWidget(m_result, 1);
    propertiesLayout()->addLayout(resultRow);
    showEntry();
}

void DBTableCalFieldsForm::showOwnProperties(TTableCalField* field) {
    // Operands are loaded even when the type does not use them. Only the panel's enabled state
    // follows the type.
    m_operandPanel->setEnabled(field && CalcOperandsEditable(field->FieldType));
    m_plus->setOperands(field ? &field->PlusFields : nullptr);
    m_minus->setOperands(field ? &field->MinusFields : nullptr);
    showResult();
}

void DBTableCalFieldsForm::typeChanged(TTableCalField& field) {
    // A type change only enables or disables the panel; the operand lists stay in the field
    // unchanged.
    m_operandPanel->setEnabled(CalcOperandsEditable(field.FieldType));
}

void DBTableCalFieldsForm::release() {
    // Detaches both boxes, so neither keeps a pointer into a field's operand vectors.
    m_plus->setOperands(nullptr);
    m_minus->setOperands(nullptr);
}

void DBTableCalFieldsForm::showResult() {
    const TTableCalField* f = selected();
    const QString text = f ? CalFieldFormulaText(*f) : QString();
    m_result->setText(text);
    m_result->setToolTip(text);
}

void DBTableCalFieldsForm::operandsChanged() {
    markChanged();
    showResult();
}

bool EditTableCalFields(DatasetObject& object, QWidget* parent) {
    DBTableCalFieldsForm form(object, parent);
    // True only when the dialog was accepted and something was edited.
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
