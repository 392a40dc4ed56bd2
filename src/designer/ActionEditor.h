// The action editor: the modal dialog that edits one action list. The list,
// with its nested Then, Else, Loop, Yes and No lists, shows as one indented
// table; below it a panel of labelled rows edits the selected action's
// command and parameters, with pick lists of the form's objects. The dialog
// works on a copy: the caller's list is replaced only when the user
// confirms with changes.
#pragma once

#include "designer/ActionNames.h"
#include "designer/ActionTable.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace dovetrel {

class ActionEditor final : public QDialog {
    Q_OBJECT

  public:
    // A project list (OnStart, OnExit) offers only the form-independent commands.
    ActionEditor(const TAuActions& list, bool projectList, const ActionNames& names, MessageSink& messages,
                 const QString& caption, QWidget* parent = nullptr);

    // Something was edited since the dialog opened.
    bool changed() const { return m_changed; }
    // The list as the table stands.
    TAuActions list() const { return m_table.list(); }
    const ActionTable& table() const { return m_table; }

    // The picker behind "Select...": the chosen path, empty for Cancel.
    // Tests replace it.
    std::function<QString(Picker picker, const QString& current)> pathPicker;

    // The widgets, for the designer's tests.
    QTreeWidget* view() const { return m_view; }
    QComboBox* commandBox() const { return m_command; }
    // Panel rows 1 to 5.
    QComboBox* paramBox(int row) const { return m_boxes[size_t(row - 1)]; }
    QLabel* paramLabel(int row) const { return m_labels[size_t(row - 1)]; }
    QCheckBox* checkBox() const { return m_check; }
    QPushButton* selectButton() const { return m_select; }
    QMenu* contextMenu() const { return m_menu; }

    int selectedRow() const;
    void selectRow(int row);
    // What panel row 1 to 5 offers for the selected action, property lists
    // included (read as the row drops down).
    QStringList rowChoices(int row) const;

    void addAction();
    void deleteAction();
    void clearActions();
    void moveUp();
    void moveDown();
    // A drag of the source row (with its subtree) dropped on the target
    // row; the Control key held makes it a copy.
    void dropRows(int source, int target, bool copy);
    void copy();
    void copyAll();
    void copySettingsAsText();
    void paste();
    void selectPath();

  private:
    void buildPanel();
    void buildMenu();
    void showRows(int select);
    void showRowTexts(int row);
    void showPanel();
    void updateMenu();
    void chooseCommand(int index);
    void editRow(int row);
    void fillPropertyList(int row);
    void markChanged();

    ActionTable m_table;
    bool m_project;
    const ActionNames& m_names;
    MessageSink& m_messages;
    bool m_changed = false;
    bool m_showing = false; // the panel is being filled: its edits are not the user's

    QTreeWidget* m_view = nullptr;
    QComboBox* m_command = nullptr;
    std::array<QLabel*, 5> m_labels{};
    std::array<QComboBox*, 5> m_boxes{};
    QCheckBox* m_check = nullptr;
    QPushButton* m_select = nullptr;
    QMenu* m_menu = nullptr;
    QAction *m_deleteItem = nullptr, *m_clearItem = nullptr, *m_copyItem = nullptr, *m_copyAllItem = nullptr,
            *m_pasteItem = nullptr;
};

// Edits the list in a modal dialog captioned `caption`; true when the user
// confirmed changes and the list was replaced.
bool DoEditActions(TAuActions& list, bool projectList, const QString& caption, const ActionNames& names,
                   MessageSink& messages, QWidget* parent);

// The same for a menu item, whose list is packed into its hint behind the
// item's name (the menu editor's "Actions (OnClick)"); true when the hint
// now holds the changed list.
bool DoEditPackedActions(QString& hint, const QString& caption, const ActionNames& names,
                         MessageSink& messages, QWidget* parent);

} // namespace dovetrel
