// "Calculated Fields": fields of a dataset object computed as a sum of
// operands minus a sum of operands, each operand Multiply * FieldName / Divide.
#pragma once

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DatasetObject.h"

#include <functional>

class QLabel;

namespace dovetrel::data {

// One operand list ("Plus Fields:" or "Minus Fields:") and the three terms
// of its selected operand.
class CalFieldOperandsBox final : public QWidget {
  public:
    using FieldNames = std::function<bool(QStringList& names)>;
    CalFieldOperandsBox(const QString& caption, FieldNames fieldNames, std::function<void()> changed,
                        MessageSink& messages, QWidget* parent = nullptr);

    // The list edited; nullptr shows none.
    void setOperands(std::vector<TCalFieldParam>* operands);

    QListWidget* list() const { return m_list; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    OnDemandComboBox* multiplyBox() const { return m_terms[0]; }
    OnDemandComboBox* fieldNameBox() const { return m_terms[1]; }
    OnDemandComboBox* divideBox() const { return m_terms[2]; }

  private:
    TCalFieldParam* selected();
    void showOperand();
    void termEdited(int term, const QString& text);

    std::vector<TCalFieldParam>* m_operands = nullptr;
    std::function<void()> m_changed;
    QListWidget* m_list;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    OnDemandComboBox* m_terms[3];
};

class DBTableCalFieldsForm final : public FieldDefinitionsForm<TTableCalField> {
  public:
    DBTableCalFieldsForm(DatasetObject& object, QWidget* parent = nullptr);

    QWidget* operandPanel() const { return m_operandPanel; }
    CalFieldOperandsBox* plusFields() const { return m_plus; }
    CalFieldOperandsBox* minusFields() const { return m_minus; }
    QLabel* result() const { return m_result; }

  private:
    void showOwnProperties(TTableCalField* field) override;
    void typeChanged(TTableCalField& field) override;
    // The operand boxes point into the definitions.
    void release() override;
    void showResult();
    void operandsChanged();

    DatasetObject& m_object;
    QWidget* m_operandPanel;
    CalFieldOperandsBox* m_plus;
    CalFieldOperandsBox* m_minus;
    QLabel* m_result;
};

// Edits the calculated fields of a query or table; true when it was left
// with "&OK" and something changed.
bool EditTableCalFields(DatasetObject& object, QWidget* parent);

} // namespace dovetrel::data
