/*
 * Lets a grid column with a non-empty PickList edit its cells in an editable combo box filled with
 * the list. Every other column falls back to QStyledItemDelegate. The combo box is recognised by
 * qobject_cast when the editor's text is loaded and saved.
 */
#include "data/widgets/PickListDelegate.h"

#include "data/widgets/DBGridWidget.h"

#include <QComboBox>

namespace dovetrel {

const DBGridColumnBlock* PickListDelegate::pickListColumn(int column) const {
    const DBGridColumnBlock* c = m_model.column(column);
    // A column that exists but has an empty PickList counts as having none.
    return c && !c->PickList.isEmpty() ? c : nullptr;
}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const DBGridColumnBlock* c = pickListColumn(index.column());
    if (!c) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(c->PickList);
    // qMax keeps the drop-down at least one row tall; for example, DropDownRows 0 gives 1 visible
    // row.
    combo->setMaxVisibleItems(qMax(1, int(c->DropDownRows)));
    return combo;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Only pick-list columns get a QComboBox, so the cast tells which kind of editor was made.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The combo box is editable, so typed text that is not in the pick list is stored as well.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace dovetrel
