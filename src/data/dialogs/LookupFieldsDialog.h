// "Lookup Fields": the fields of a dataset object whose values are looked up
// in another dataset object.
#pragma once

#include "data/engine/DatasetObject.h"

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace dovetrel::data {

class OnDemandComboBox;

class DBTableFieldsForm final : public QDialog {
  public:
    DBTableFieldsForm(DatasetObject& object, QWidget* parent = nullptr);

    const std::vector<TTableField>& fields() const { return m_fields; }
    bool changed() const { return m_changed; }
    // "&OK": with changes, the object's lookup fields become the definitions in list order.
    void accept() override;

    QListWidget* list() const { return m_list; }
    QGroupBox* properties() const { return m_properties; }
    QLineEdit* fieldNameEdit() const { return m_fieldName; }
    QComboBox* dataTypeBox() const { return m_dataType; }
    QSpinBox* fieldSizeEdit() const { return m_fieldSize; }
    OnDemandComboBox* keyFieldsBox() const { return m_keyFields; }
    QComboBox* lookupDataSetBox() const { return m_lookupDataSet; }
    OnDemandComboBox* lookupKeyFieldsBox() const { return m_lookupKeyFields; }
    OnDemandComboBox* lookupResultFieldBox() const { return m_lookupResultField; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

  private:
    TTableField* selected();
    void showEntry();
    // Applies an edit to the selected definition.
    template <class F> void edit(F&& change);
    bool lookupFieldNames(QStringList& names);
    void add();
    void remove();
    void clearAll();

    DatasetObject& m_object;
    std::vector<TTableField> m_fields;
    bool m_changed = false;
    QListWidget* m_list;
    QGroupBox* m_properties;
    QLineEdit* m_fieldName;
    QComboBox* m_dataType;
    QSpinBox* m_fieldSize;
    OnDemandComboBox* m_keyFields;
    QComboBox* m_lookupDataSet;
    OnDemandComboBox* m_lookupKeyFields;
    OnDemandComboBox* m_lookupResultField;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_ok;
    QAbstractButton* m_cancel;
};

// Edits the lookup fields of a query or table; true when it was left with
// "&OK" and something changed.
bool EditTableFields(DatasetObject& object, QWidget* parent);

} // namespace dovetrel::data
