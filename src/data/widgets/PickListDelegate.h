// The cell editor of a grid column with a pick list: a drop-down of the
// list's lines that also takes typed text, as many rows tall as the column
// asks. Columns without a pick list edit as plain text.
#pragma once

#include "data/objects/DBGridBlock.h"

#include <QStyledItemDelegate>

namespace dovetrel {

class DBGridModel;

class PickListDelegate final : public QStyledItemDelegate {
  public:
    PickListDelegate(const DBGridModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  private:
    // The pick list of the column at `column`, or nullptr when it has none.
    const DBGridColumnBlock* pickListColumn(int column) const;

    const DBGridModel& m_model;
};

} // namespace dovetrel
