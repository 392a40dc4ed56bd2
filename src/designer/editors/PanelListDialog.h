// The status bar panels editor and the list view column editor share one
// layout: a report list of entries ("Caption", "Alignment", "Width"), "&Add",
// "&Delete" and "C&lear", and the selected entry's fields below. OK gives the
// entries in list order when anything changed.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace dovetrel {

struct PanelEntry {
    QString caption;
    uint8_t alignment = 0; // stored: 0 left, 1 right, 2 centre
    int32_t width = 100;
    bool operator==(const PanelEntry&) const = default;
};

class PanelListDialog final : public QDialog {
    Q_OBJECT

  public:
    enum Kind { StatusPanels, ListColumns };

    PanelListDialog(Kind kind, std::vector<PanelEntry> entries, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QLineEdit* captionEdit() const { return m_caption; }
    QComboBox* alignmentBox() const { return m_alignment; }
    QSpinBox* widthBox() const { return m_width; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* clearButton() const { return m_clear; }

    const std::vector<PanelEntry>& entries() const { return m_entries; }
    std::optional<std::vector<PanelEntry>> result() const;

  private:
    void showEntries(int select);
    void showSelected();
    void store();

    QString m_newCaption;
    std::vector<PanelEntry> m_initial;
    std::vector<PanelEntry> m_entries;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_caption = nullptr;
    QComboBox* m_alignment = nullptr;
    QSpinBox* m_width = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_clear = nullptr;
    bool m_showing = false;
};

} // namespace dovetrel
