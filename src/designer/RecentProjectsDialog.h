// The start-up choice of a project: the recently saved projects whose files
// still exist, and the demo projects of the demo folders.
#pragma once

#include "designer/DesignerSettings.h"

#include <QDialog>
#include <QStringList>

class QTreeWidget;
class QPushButton;

namespace dovetrel {

class RecentProjectsDialog final : public QDialog {
    Q_OBJECT

  public:
    RecentProjectsDialog(const RecentList& recent, const QStringList& demoFolders, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    // The file of the selected item, or empty.
    QString chosenFile() const;

    // Asks; the chosen file or empty.
    static QString choose(const RecentList& recent, const QStringList& demoFolders, QWidget* parent);

  private:
    QTreeWidget* m_list;
    QPushButton* m_ok;
};

} // namespace dovetrel
