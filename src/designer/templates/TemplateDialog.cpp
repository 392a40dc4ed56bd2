/*
 * Shows form templates as large icons, the per-user folder's first and then the shipped folder's.
 * Each entry is tagged with its file and with whether it is custom. In edit mode the Add and
 * Delete buttons act on the per-user forms folder and rebuild the list through refresh(). In load
 * mode OK and Cancel simply accept or reject, and the caller then reads selectedFile(). Writing a
 * form is left to the addForm callback, which receives the next free numbered file name.
 */
#include "designer/templates/TemplateDialog.h"

#include "designer/templates/TemplateLibrary.h"
#include "model/Messages.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// Item data roles: the template's full path, and a flag marking custom entries, the only ones
// deleteSelected will remove.
constexpr int kFileRole = Qt::UserRole;
constexpr int kCustomRole = Qt::UserRole + 1;

} // namespace

TemplateDialog::TemplateDialog(bool edit, MessageSink& messages, std::function<bool(const QString&)> addForm,
                               QWidget* parent)
    : QDialog(parent), m_messages(messages), m_addForm(std::move(addForm)) {
    setWindowTitle(QStringLiteral("Form Templates"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(144, 96));
    m_list->setResizeMode(QListView::Adjust);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    auto* buttons = new QDialogButtonBox(this);
    if (edit) {
        m_add = new QPushButton(QStringLiteral("&Add..."), this);
        // Without an addForm callback Add stays disabled, and addCurrentForm checks the callback
        // again before using it.
        m_add->setEnabled(bool(m_addForm));
        m_delete = new QPushButton(QStringLiteral("&Delete..."), this);
        connect(m_add, &QPushButton::clicked, this, &TemplateDialog::addCurrentForm);
        connect(m_delete, &QPushButton::clicked, this, &TemplateDialog::deleteSelected);
        row->addWidget(m_add);
        row->addWidget(m_delete);
        buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::AcceptRole)->setDefault(true);
    } else {
        buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    row->addStretch();
    row->addWidget(buttons);
    layout->addLayout(row);
    resize(640, 420);
    refresh();
}

void TemplateDialog::refresh() {
    m_list->clear();
    const TemplateFolders folders = templateFolders();
    // Custom first, so the user's own templates come before the shipped ones. listTemplates is
    // asked for form previews and skips files whose preview cannot be read.
    for (const bool custom : {true, false})
        for (const TemplateItem& item :
             listTemplates(custom ? folders.customForms : folders.shippedForms, true)) {
            auto* entry = new QListWidgetItem(QIcon(QPixmap::fromImage(item.preview)), item.caption, m_list);
            entry->setData(kFileRole, item.file);
            entry->setData(kCustomRole, custom);
        }
}

QString TemplateDialog::selectedFile() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(kFileRole).toString() : QString();
}

void TemplateDialog::addCurrentForm() {
    // A missing callback or any answer other than Yes stops before a file name is picked.
    if (!m_addForm ||
        showMessage(m_messages, QStringLiteral("Confirm"),
                    QStringLiteral("Add current form as a template, continue?"), MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    const QString folder = templateFolders().customForms;
    // The list is rebuilt only when the callback reports success; for example, the first template
    // in an empty folder is written as "001".
    if (m_addForm(nextFormTemplateFile(folder))) refresh();
}

void TemplateDialog::deleteSelected() {
    const QListWidgetItem* item = m_list->currentItem();
    // Shipped templates stay.
    if (!item || !item->data(kCustomRole).toBool()) return;
    if (showMessage(m_messages, QStringLiteral("Confirm"), QStringLiteral("Delete selected form template?"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    // The file is removed, and then refresh lists whatever is left on disk.
    QFile::remove(item->data(kFileRole).toString());
    refresh();
}

} // namespace dovetrel
