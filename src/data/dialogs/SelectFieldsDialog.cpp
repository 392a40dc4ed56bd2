/*
 * Shows a dataset's field names in a multi-select list and returns the ones picked. "&OK" or a
 * double-click closes the dialog only when at least one line is selected.
 */
#include "data/dialogs/SelectFieldsDialog.h"

#include "data/dialogs/DefinitionDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace dovetrel {

SelectFieldsForm::SelectFieldsForm(const QStringList& fieldNames, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Fields"));
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->addItems(fieldNames);
    auto* note = new QLabel(QStringLiteral("Hold Ctrl or Shift key to select more than one line"), this);
    auto* buttons = new QHBoxLayout;
    m_ok = data::addOkCancel(*this, buttons).ok;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(260, 320);

    // A double-click goes through accept(), so the same at-least-one-selected rule applies to it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SelectFieldsForm::accept);
}

// Walks the rows in order instead of taking selectedItems(), so the result follows list order
// whatever order the lines were clicked in.
QStringList SelectFieldsForm::chosen() const {
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) names << m_list->item(row)->text();
    return names;
}

void SelectFieldsForm::accept() {
    if (m_list->selectedItems().isEmpty()) return;
    QDialog::accept();
}

bool SelectFields(data::Dataset& dataset, QStringList& chosen, QWidget* parent) {
    SelectFieldsForm form(dataset.fieldNames(), parent);
    // On cancel, `chosen` is left untouched.
    if (form.exec() != QDialog::Accepted) return false;
    chosen = form.chosen();
    return true;
}

} // namespace dovetrel
