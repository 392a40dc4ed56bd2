// "Menu Editor": a form's main menu or an object's pop-up menu as a tree of
// items, each with its caption, shortcut, flags and group index. Item names
// and OnClick lists travel in the item's hint (packed); new items are named
// MenuItem1, MenuItem2 ... after the smallest number no item uses. The
// "..." of "OnClick:" edits the selected item's list in the action editor.
// OK gives the menu only once something was edited; an edited menu loses
// the "&" of its captions.
#pragma once

#include "model/Records.h"

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace dovetrel {

class MessageSink;

// The shortcut list offered: "(None)", Ctrl+A … Shift+Alt+BkSp, and each
// one's stored 16-bit code.
const std::vector<std::pair<QString, int16_t>>& menuShortcuts();

class MenuEditorDialog final : public QDialog {
    Q_OBJECT

  public:
    MenuEditorDialog(const std::vector<TMenuItemData>& menu, MessageSink& messages,
                     QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    void addRootItem();
    void addSubItem();
    void deleteItem();
    // The item's name as the hint carries it.
    QString itemName(QTreeWidgetItem* item) const;
    QLineEdit* captionEdit() const { return m_caption; }
    QComboBox* shortcutBox() const { return m_shortcut; }
    QCheckBox* flag(const QString& caption) const;
    QSpinBox* groupIndexBox() const { return m_group; }
    QLabel* onClickMarker() const { return m_onClick; }
    QPushButton* onClickButton() const { return m_onClickButton; }
    // The "..." of "OnClick:": the selected item's list in the action editor.
    void editOnClick();

    // Edits a list in the action editor: true when the user changed it.
    // Without it the lists are kept as they are.
    std::function<bool(TAuActions& list, const QString& caption)> actionEditor;

    // The menu as edited, when anything was.
    std::optional<std::vector<TMenuItemData>> result() const;

  private:
    struct Item {
        TMenuItemData data; // without children
        QString name;
        TAuActions actions;
    };
    void load(QTreeWidgetItem* parent, const std::vector<TMenuItemData>& items);
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent);
    std::vector<TMenuItemData> build(QTreeWidgetItem* parent) const;
    void showSelected();
    void store();
    void changed() { m_changed = true; }

    MessageSink& m_messages;
    std::map<QTreeWidgetItem*, Item> m_items;
    QTreeWidget* m_tree = nullptr;
    QGroupBox* m_properties = nullptr;
    QLineEdit* m_caption = nullptr;
    QComboBox* m_shortcut = nullptr;
    std::vector<QCheckBox*> m_flags;
    QSpinBox* m_group = nullptr;
    QLabel* m_onClick = nullptr;
    QPushButton* m_onClickButton = nullptr;
    bool m_changed = false;
    bool m_showing = false;
};

} // namespace dovetrel
