// "SQL Parameters": the placeholders of a query's SQL text and the objects
// whose values replace them.
#pragma once

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DatasetObject.h"

class QLineEdit;

namespace dovetrel::data {

class SQLParamsForm final : public EntryTableForm<TSQLParam> {
  public:
    // `query` is an otDBQuery's dataset object; the dialog edits copies of its parameters.
    SQLParamsForm(DatasetObject& query, QWidget* parent = nullptr);

    const std::vector<TSQLParam>& params() const { return entries(); }

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* objectBox() const { return m_objectBox; }
    QLabel* fieldLabel() const { return m_fieldLabel; }
    OnDemandComboBox* fieldBox() const { return m_fieldBox; }

  private:
    void showOwnEntry(const TSQLParam& entry, bool selected) override;
    bool deleteConfirmed(const TSQLParam& entry) override;
    void showFieldRow(bool enabled);
    bool fieldNames(QStringList& names);
    // The chosen object is a dataset object, whose field the parameter takes.
    bool objectIsDataset(const QString& path) const;

    DatasetObject& m_query;
    QLineEdit* m_name;
    QComboBox* m_objectBox;
    QLabel* m_fieldLabel;
    OnDemandComboBox* m_fieldBox;
};

// Edits the parameters of a query; true when it was left with "&OK" and
// something changed. A table has no parameters: false at once.
bool EditSQLParams(DatasetObject& query, QWidget* parent);

} // namespace dovetrel::data
