// otDBGrid: a table view over a lazily read dataset. The rows come from the
// dataset's loaded rows, more being read as the view scrolls towards them,
// so a large table shows its first rows without being read whole.
#pragma once

#include "data/objects/DBGridBlock.h"
#include "data/widgets/DataControls.h"
#include "objects/WidgetKindTable.h"

#include <QAbstractTableModel>

class QKeyEvent;
class QTableView;

namespace dovetrel {

// The dataset's rows in the grid's columns: the customised columns, or one
// column per field when the grid has none.
class DBGridModel final : public QAbstractTableModel {
  public:
    // A refused edit is told to `messages`.
    DBGridModel(DBGridBlock& block, MessageSink& messages) : m_block(block), m_messages(messages) {}

    // Rows read from the dataset at each fetch.
    static constexpr qint64 kFetchRows = 256;

    void setDataset(data::Dataset* dataset);
    // The dataset was opened, closed or read again: rows and columns anew.
    void reset();
    // Takes in rows the dataset read by itself (moving past the loaded rows).
    void catchUp();
    // Reads on until the first `rows` rows are loaded (the current record
    // moved past the rows the grid has).
    void reach(qint64 rows);
    data::Field* columnField(int column) const;
    // The customised column at `column`, or nullptr.
    const DBGridColumnBlock* column(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    DBGridBlock& m_block;
    MessageSink& m_messages;
    data::Dataset* m_dataset = nullptr;
    qint64 m_rows = 0;
    std::vector<data::Field*> m_fields;
};

class AuDBGrid final : public DataControl {
  public:
    AuDBGrid(TAuObject& object, FormContext& form);

    DBGridBlock& block() const { return static_cast<DBGridBlock&>(*object().Block); }
    QTableView* view() const { return m_view; }
    DBGridModel& model() { return m_model; }

  private:
    void showBlock() override;
    void showData() override;
    void follow(data::DatasetEvent event) override;
    void showCurrent();
    // Ctrl+Delete deletes the current record, asking first when the options say so.
    bool deleteOnKey(const QKeyEvent& event);

    DBGridModel m_model;
    QTableView* m_view;
    bool m_columnsShown = false;
};

ControlPtr makeDBGridControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
