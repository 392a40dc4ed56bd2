/*
 * Builds a modal dialog whose list offers two application types, desktop in row 0 and web in row
 * 1, with row 0 current at the start. ask() runs the dialog and returns nothing unless it was
 * accepted. Otherwise it maps the list's current row to a TApplicationType.
 */
#include "designer/NewProjectDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovetrel {

NewProjectDialog::NewProjectDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("New Project"));
    auto* group = new QGroupBox(QStringLiteral("Select Applicaiton Type"), this);
    m_list = new QListWidget(group);
    m_list->addItem(QStringLiteral("Desktop Application\tDesktop application with database"));
    m_list->addItem(QStringLiteral("Web Application\tStandalone web server with database for intranet"));
    m_list->setCurrentRow(0);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click accepts at once, without pressing OK.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this, buttons] {
        // Keeps OK disabled while no list item is selected.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_list->selectedItems().isEmpty());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

TApplicationType NewProjectDialog::chosen() const {
    // Any row other than 1, including -1 when there is no current row, counts as desktop.
    return m_list->currentRow() == 1 ? atWebStandAlone : atNormal;
}

std::optional<TApplicationType> NewProjectDialog::ask(QWidget* parent) {
    NewProjectDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

} // namespace dovetrel
