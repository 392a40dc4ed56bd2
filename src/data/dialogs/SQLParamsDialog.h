// "SQL Parameters": the placeholders of a query's SQL text and the objects
// whose values replace them.
#pragma once

#include "data/engine/DatasetObject.h"

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace dovetrel::data {

class OnDemandComboBox;

class SQLParamsForm final : public QDialog {
  public:
    // `query` is an otDBQuery's dataset object; the dialog edits copies of its parameters.
    SQLParamsForm(DatasetObject& query, QWidget* parent = nullptr);

    const std::vector<TSQLParam>& params() const { return m_params; }
    bool changed() const { return m_changed; }
    // "&OK": with changes, the query's parameters become the entries in list order.
    void accept() override;

    QTreeWidget* list() const { return m_list; }
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* objectBox() const { return m_objectBox; }
    QLabel* fieldLabel() const { return m_fieldLabel; }
    OnDemandComboBox* fieldBox() const { return m_fieldBox; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

  private:
    int current() const;
    void select(int index);
    void showEntry();
    void showRow(int index);
    void edited();
    bool fieldNames(QStringList& names);
    // The chosen object is a dataset object, whose field the parameter takes.
    bool objectIsDataset(const QString& path) const;
    void add();
    void remove();
    void clearAll();

    DatasetObject& m_query;
    std::vector<TSQLParam> m_params;
    bool m_changed = false;
    QTreeWidget* m_list;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QLabel* m_objectLabel;
    QComboBox* m_objectBox;
    QLabel* m_fieldLabel;
    OnDemandComboBox* m_fieldBox;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_ok;
    QAbstractButton* m_cancel;
};

// Edits the parameters of a query; true when it was left with "&OK" and
// something changed. A table has no parameters: false at once.
bool EditSQLParams(DatasetObject& query, QWidget* parent);

} // namespace dovetrel::data
