// "Lookup Fields": the fields of a dataset object whose values are looked up
// in another dataset object.
#pragma once

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DatasetObject.h"

namespace dovetrel::data {

class DBTableFieldsForm final : public FieldDefinitionsForm<TTableField> {
  public:
    DBTableFieldsForm(DatasetObject& object, QWidget* parent = nullptr);

    OnDemandComboBox* keyFieldsBox() const { return m_keyFields; }
    QComboBox* lookupDataSetBox() const { return m_lookupDataSet; }
    OnDemandComboBox* lookupKeyFieldsBox() const { return m_lookupKeyFields; }
    OnDemandComboBox* lookupResultFieldBox() const { return m_lookupResultField; }

  private:
    void showOwnProperties(TTableField* field) override;
    int typeIndex(uint8_t type) const override;
    bool lookupFieldNames(QStringList& names);

    DatasetObject& m_object;
    OnDemandComboBox* m_keyFields;
    QComboBox* m_lookupDataSet;
    OnDemandComboBox* m_lookupKeyFields;
    OnDemandComboBox* m_lookupResultField;
};

// Edits the lookup fields of a query or table; true when it was left with
// "&OK" and something changed.
bool EditTableFields(DatasetObject& object, QWidget* parent);

} // namespace dovetrel::data
