/*
 * Shows the object template groups as tabs over a single-row icon list of the open group's
 * templates, and lets that list be dragged from. Switching tabs refreshes the list and emits
 * groupOpened. showGroups rebuilds the tabs from the library and decides whether the panel is
 * shown at all. Drag data is built by the list subclass from the item's stored file and the
 * panel's current group.
 */
#include "designer/templates/TemplatePanel.h"

#include "designer/templates/TemplateLibrary.h"

#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

constexpr int kFileRole = Qt::UserRole;

// Drags carry the template's file and group.
class TemplateList final : public QListWidget {
  public:
    explicit TemplateList(TemplatePanel& panel) : m_panel(panel) {}

  protected:
    // Only the first dragged item is carried: its file path, a line feed, then the current tab's
    // group name, all in UTF-8.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        if (items.isEmpty()) return nullptr;
        auto* data = new QMimeData;
        data->setData(kTemplateMimeType,
                      (items.first()->data(kFileRole).toString() + u'\n' + m_panel.currentGroup()).toUtf8());
        return data;
    }
    QStringList mimeTypes() const override { return {kTemplateMimeType}; }

  private:
    TemplatePanel& m_panel;
};

} // namespace

TemplatePanel::TemplatePanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("PageControl2"));
    m_list = new TemplateList(*this);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(64, 48));
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(false);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setToolTip(QStringLiteral("You can drag and drop an object template item to the form"));
    layout->addWidget(m_tabs);
    layout->addWidget(m_list);
    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        refresh();
        emit groupOpened();
    });
    setVisible(false);
}

bool TemplatePanel::showGroups() {
    // Blocks currentChanged while the tabs are rebuilt, so the rebuild triggers neither a refresh
    // per tab nor groupOpened; the list is refreshed once at the end instead.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString& group : objectTemplateGroups())
        m_tabs->addTab(group);
    setVisible(m_tabs->count() > 0);
    m_tabs->setCurrentIndex(0);
    refresh();
    return m_tabs->count() > 0;
}

QString TemplatePanel::currentGroup() const {
    return m_tabs->currentIndex() >= 0 ? m_tabs->tabText(m_tabs->currentIndex()) : QString();
}

void TemplatePanel::openGroup(const QString& group) {
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabText(i) == group) m_tabs->setCurrentIndex(i);
}

void TemplatePanel::refresh() {
    m_list->clear();
    const QString group = currentGroup();
    if (group.isEmpty()) return;
    for (const TemplateItem& item : listTemplates(objectGroupFolder(group), false)) {
        auto* entry = new QListWidgetItem(QIcon(QPixmap::fromImage(item.preview)), item.caption, m_list);
        entry->setData(kFileRole, item.file);
    }
}

QString TemplatePanel::selectedFile() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(kFileRole).toString() : QString();
}

} // namespace dovetrel
