/*
 * Lists two groups of projects: the recently saved ones whose file still exists, in list order,
 * and every .qmkprj file in the demo folders, sorted by name within each folder. Each project item
 * stores its path under kFileRole. Group headers store none and cannot be selected, so chosenFile
 * is empty unless a project is chosen, and OK is enabled only then. choose runs the dialog modally
 * and returns the chosen path, or an empty string for Cancel.
 */
#include "designer/RecentProjectsDialog.h"

#include "model/ProjectFile.h"
#include "model/RoleState.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

constexpr int kFileRole = Qt::UserRole;

QTreeWidgetItem* addProject(QTreeWidgetItem* group, const QString& caption, const QString& file) {
    QString title = caption;
    // The header reader gets the title by reference and may replace the caption passed in. A
    // negative type gives no icon, 0 gives the computer icon and any other type the network drive
    // icon.
    const int type = ReadProjectFileHeader(file, title);
    // The second column shows native separators, while the stored path keeps the form it was given
    // in.
    auto* item = new QTreeWidgetItem(group, {title, QDir::toNativeSeparators(file)});
    item->setData(0, kFileRole, file);
    if (type >= 0)
        item->setIcon(0, QApplication::style()->standardIcon(type == 0 ? QStyle::SP_ComputerIcon
                                                                       : QStyle::SP_DriveNetIcon));
    return item;
}

} // namespace

RecentProjectsDialog::RecentProjectsDialog(const RecentList& recent, const QStringList& demoFolders,
                                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(roleState().ApplicationTitle.isEmpty() ? QStringLiteral("Dovetrel")
                                                          : roleState().ApplicationTitle);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Project [Application Title]"), QStringLiteral("File Name")});
    // The column captions are set but hidden. With no root decoration the groups show no expand
    // arrows.
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 200);
    auto* saved = new QTreeWidgetItem(m_list, {QStringLiteral("Recently Saved Projects")});
    // Entries with no file name or a missing file are skipped. A nameless entry gets "[Untitled]"
    // unless its header supplies a title.
    for (const RecentProject& entry : recent)
        if (!entry.ProjectFileName.isEmpty() && QFileInfo(entry.ProjectFileName).isFile())
            addProject(saved, entry.ProjectName.isEmpty() ? QStringLiteral("[Untitled]") : entry.ProjectName,
                       entry.ProjectFileName);
    auto* demos = new QTreeWidgetItem(m_list, {QStringLiteral("Demos (Projects in the folder \"Demos\")")});
    // Demos pass an empty caption, so their title comes only from the file header. The suffix test
    // ignores case.
    for (const QString& folder : demoFolders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            if (file.suffix().compare(QStringLiteral("qmkprj"), Qt::CaseInsensitive) == 0)
                addProject(demos, QString(), file.absoluteFilePath());
    // Headers are enabled but not selectable, span both columns and stay expanded.
    for (QTreeWidgetItem* group : {saved, demos}) {
        group->setFlags(Qt::ItemIsEnabled);
        group->setFirstColumnSpanned(true);
        group->setExpanded(true);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("&OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!chosenFile().isEmpty()); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!chosenFile().isEmpty()) accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 420);

    // The first recent project is preselected, else the first demo. child(0) of an empty group is
    // nullptr, leaving nothing selected.
    QTreeWidgetItem* first = saved->childCount() > 0 ? saved->child(0) : demos->child(0);
    if (first) m_list->setCurrentItem(first);
    // When nothing was selected, no selection signal fires, so OK is set here as well.
    m_ok->setEnabled(!chosenFile().isEmpty());
}

QString RecentProjectsDialog::chosenFile() const {
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    // Only project items can be selected, so any selection carries a path.
    return items.isEmpty() ? QString() : items.first()->data(0, kFileRole).toString();
}

QString RecentProjectsDialog::choose(const RecentList& recent, const QStringList& demoFolders,
                                     QWidget* parent) {
    RecentProjectsDialog dialog(recent, demoFolders, parent);
    // The dialog lives on the stack; its choice is read before it is destroyed.
    return dialog.exec() == QDialog::Accepted ? dialog.chosenFile() : QString();
}

} // namespace dovetrel
