// The object template groups under the design area: one tab per group and a
// list of the open group's templates, dragged from there onto the surface.
#pragma once

#include <QWidget>

class QListWidget;
class QTabBar;

namespace dovetrel {

// A dragged template: its file and its group, one per line.
inline const QString kTemplateMimeType = QStringLiteral("application/x-dovetrel-object-template");

class TemplatePanel final : public QWidget {
    Q_OBJECT

  public:
    explicit TemplatePanel(QWidget* parent = nullptr);

    // Lists the groups again; false when there are none (no shipped folder),
    // and the panel stays hidden.
    bool showGroups();
    QString currentGroup() const;
    void openGroup(const QString& group);
    // Lists the open group's templates again.
    void refresh();
    QListWidget* list() const { return m_list; }
    QTabBar* tabs() const { return m_tabs; }
    // The file of the selected template, empty without one.
    QString selectedFile() const;

  signals:
    void groupOpened();

  private:
    QTabBar* m_tabs = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace dovetrel
