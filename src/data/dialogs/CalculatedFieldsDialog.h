// "Calculated Fields": fields of a dataset object computed as a sum of
// operands minus a sum of operands, each operand Multiply * FieldName / Divide.
#pragma once

#include "data/engine/DatasetObject.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace dovetrel::data {

class OnDemandComboBox;

// One operand list ("Plus Fields:" or "Minus Fields:") and the three terms
// of its selected operand.
class CalFieldOperandsBox final : public QWidget {
  public:
    using FieldNames = std::function<bool(QStringList& names)>;
    CalFieldOperandsBox(const QString& caption, FieldNames fieldNames, std::function<void()> changed,
                        QWidget* parent = nullptr);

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

class DBTableCalFieldsForm final : public QDialog {
  public:
    DBTableCalFieldsForm(DatasetObject& object, QWidget* parent = nullptr);

    const std::vector<TTableCalField>& fields() const { return m_fields; }
    bool changed() const { return m_changed; }
    // "&OK": with changes, the object's calculated fields become deep copies in list order.
    void accept() override;

    QListWidget* list() const { return m_list; }
    QGroupBox* properties() const { return m_properties; }
    QLineEdit* fieldNameEdit() const { return m_fieldName; }
    QComboBox* dataTypeBox() const { return m_dataType; }
    QSpinBox* fieldSizeEdit() const { return m_fieldSize; }
    QWidget* operandPanel() const { return m_operandPanel; }
    CalFieldOperandsBox* plusFields() const { return m_plus; }
    CalFieldOperandsBox* minusFields() const { return m_minus; }
    QLabel* result() const { return m_result; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

  private:
    TTableCalField* selected();
    void showEntry();
    void showResult();
    void operandsChanged();
    void add();
    void remove();
    void clearAll();

    DatasetObject& m_object;
    std::vector<TTableCalField> m_fields;
    bool m_changed = false;
    QListWidget* m_list;
    QGroupBox* m_properties;
    QLineEdit* m_fieldName;
    QComboBox* m_dataType;
    QSpinBox* m_fieldSize;
    QWidget* m_operandPanel;
    CalFieldOperandsBox* m_plus;
    CalFieldOperandsBox* m_minus;
    QLabel* m_result;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_ok;
    QAbstractButton* m_cancel;
};

// Edits the calculated fields of a query or table; true when it was left
// with "&OK" and something changed.
bool EditTableCalFields(DatasetObject& object, QWidget* parent);

} // namespace dovetrel::data
