/*
 * Loads the list into m_table, which supplies each row's two column texts for the tree view and
 * the action behind a row. The panel below shows the selected action's command box and the five
 * parameter rows that panelRows gives for it. Edits in the panel write straight into that action
 * and update only its row's texts. Adding, deleting, moving, dropping, pasting or changing the
 * command goes through m_table and then showRows rebuilds the view and reselects. m_showing is
 * raised while the panel fills its widgets, so their signals write nothing back. DoEditActions
 * runs the dialog and replaces the caller's list only when OK follows a change.
 */
#include "designer/ActionEditor.h"

#include "designer/ActionClipboard.h"
#include "designer/ObjectClipboard.h"
#include "model/Messages.h"
#include "model/StreamPrimitives.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace dovetrel {

namespace {

// Caption of a row the current command does not use; the row is also disabled.
const QString kUnused = QStringLiteral("-- -- -- --");

// A drop-down whose entries are read only when it opens: a dataset's field
// names need its connection, which may ask to be opened.
class DropList final : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // Runs just before the list opens, so a property list is read only when the user asks to see
    // it.
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

// The table drags only action rows and only within itself; the rows are
// moved by the editor, never by the view.
class ActionView final : public QTreeWidget {
  public:
    using QTreeWidget::QTreeWidget;
    // The editor passes m_table.isAction, so a row for which that is false never starts a drag.
    std::function<bool(int row)> canDrag;
    std::function<void(int source, int target, bool copy)> dropped;

  protected:
    // Without canDrag, or when it refuses the current row, no drag starts at all.
    void startDrag(Qt::DropActions actions) override {
        if (canDrag && canDrag(currentIndex().row())) QTreeWidget::startDrag(actions);
    }
    // Only drags that started in this view are accepted, so nothing from another widget or program
    // can be dropped.
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->source() == this)
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        const int source = currentIndex().row();
        // Dropping below the last row gives -1, and then the drop does nothing.
        const int target = indexAt(event->position().toPoint()).row();
        // Holding Ctrl turns the move into a copy.
        const bool copy = event->modifiers() & Qt::ControlModifier;
        // IgnoreAction keeps Qt from removing or inserting items itself; only the editor changes
        // the rows.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // The rows are rebuilt once the drag has ended.
        if (target >= 0 && dropped)
            QTimer::singleShot(0, this, [this, source, target, copy] { dropped(source, target, copy); });
    }
};

// These lists depend on the object named in the row above, so they are filled when opened and not
// when the panel is shown.
bool isPropertyList(ParamList list) {
    return list == ParamList::TargetProperties || list == ParamList::SourceProperties ||
           list == ParamList::CompareProperties || list == ParamList::FileProperties ||
           list == ParamList::FileVariable;
}

// The word of a word row that the stored value selects; -1 for none.
int wordIndex(const ParamRow& row, const TAuAction& action) {
    // A text field selects by exact word: a field holding "Open" selects the word "Open", and any
    // other text gives -1.
    if (row.field != ParamField::OptionInt) {
        const QString text = fieldText(action, row.field);
        for (size_t i = 0; i < row.words.size(); ++i)
            if (text == QLatin1String(row.words[i])) return int(i);
        return -1;
    }
    // With no values, OptionInt is the position: OptionInt 2 over three words selects index 2, and
    // OptionInt 3 gives -1.
    if (row.values.empty())
        return action.OptionInt >= 0 && size_t(action.OptionInt) < row.words.size() ? action.OptionInt : -1;
    // Otherwise the position of OptionInt among the values: values {0, 5, 7} with OptionInt 5
    // selects index 1.
    const auto found = std::find(row.values.begin(), row.values.end(), action.OptionInt);
    return found == row.values.end() ? -1 : int(found - row.values.begin());
}

} // namespace

// The table is told whether the names are for the web, which later decides the commands offered
// and the desktop-only rows.
ActionEditor::ActionEditor(const TAuActions& list, bool projectList, const ActionNames& names,
                           MessageSink& messages, const QString& caption, QWidget* parent)
    : QDialog(parent), m_table(names.web()), m_project(projectList), m_names(names), m_messages(messages) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(644, 462);

    auto* view = new ActionView(this);
    // Only rows the table calls actions can be dragged.
    view->canDrag = [this](int row) { return m_table.isAction(row); };
    view->dropped = [this](int source, int target, bool copy) { dropRows(source, target, copy); };
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    m_view = view;
    m_view->setObjectName(QStringLiteral("ListView1"));
    m_view->setColumnCount(2);
    m_view->setHeaderLabels({QStringLiteral("Action Type"), QStringLiteral("Settings")});
    m_view->setRootIsDecorated(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFont(QFont(QStringLiteral("Courier New")));
    m_view->header()->resizeSection(0, 180);
    m_view->header()->resizeSection(1, 330);
    m_view->header()->setStretchLastSection(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every change of the current row refills the panel for the new selection.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { showPanel(); });
    connect(m_view, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Menu items are enabled afresh each time the menu opens, from the selection, the row
        // count and the clipboard.
        updateMenu();
        m_menu->popup(m_view->viewport()->mapToGlobal(at));
    });

    // The vertical layout must exist before buildPanel, which adds its grid to layout() through a
    // static_cast.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    buildPanel();
    buildMenu();

    auto* buttons = new QHBoxLayout;
    // autoDefault is off so that Enter presses only OK, the one default button.
    const auto button = [&](const QString& text, void (ActionEditor::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("&Add..."), &ActionEditor::addAction);
    button(QStringLiteral("&Delete"), &ActionEditor::deleteAction);
    button(QStringLiteral("Clear"), &ActionEditor::clearActions);
    button(QStringLiteral("Move &Up"), &ActionEditor::moveUp);
    button(QStringLiteral("Move Do&wn"), &ActionEditor::moveDown);
    buttons->addStretch();
    QPushButton* ok = button(QStringLiteral("&OK"), &ActionEditor::accept);
    ok->setDefault(true);
    button(QStringLiteral("&Cancel"), &ActionEditor::reject);
    layout->addLayout(buttons);

    // Folder asks for a directory, ObjectsFile for an .obs file, and File or any other value for
    // any file; the current text is the starting path.
    pathPicker = [this](Picker picker, const QString& current) {
        switch (picker) {
        case Picker::Folder:
            return QFileDialog::getExistingDirectory(this, QString(), current);
        case Picker::ObjectsFile:
            return QFileDialog::getOpenFileName(this, QString(), current,
                                                QStringLiteral("Objects File (*.obs)"));
        default:
            return QFileDialog::getOpenFileName(this, QString(), current);
        }
    };

    // Showing row -1 starts the dialog with no selection, so the panel starts disabled.
    m_table.append(list);
    showRows(-1);
}

void ActionEditor::buildPanel() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Action Type:"), this), 0, 0);
    m_command = new QComboBox(this);
    m_command->setObjectName(QStringLiteral("ComboBox1"));
    m_command->setMaxVisibleItems(12);
    connect(m_command, &QComboBox::currentIndexChanged, this, &ActionEditor::chooseCommand);
    grid->addWidget(m_command, 0, 1, 1, 2);
    // Panel rows are numbered 1 to 5 to match the panelRows array; grid row 0 holds the command
    // box.
    for (int i = 0; i < 5; ++i) {
        m_labels[size_t(i)] = new QLabel(kUnused, this);
        auto* box = new DropList(this);
        box->setObjectName(QStringLiteral("ComboBox%1").arg(i + 2));
        box->setInsertPolicy(QComboBox::NoInsert);
        const int row = i + 1;
        // Property lists are filled only when opened, through fillPropertyList.
        box->beforePopup = [this, row] { fillPropertyList(row); };
        // Choosing from the list and typing both go to editRow; m_showing silences both while
        // showPanel fills the box.
        connect(box, &QComboBox::currentIndexChanged, this, [this, row] { editRow(row); });
        connect(box, &QComboBox::editTextChanged, this, [this, row] { editRow(row); });
        m_boxes[size_t(i)] = box;
        grid->addWidget(m_labels[size_t(i)], row, 0);
        // "Select..." sits beside row 1.
        grid->addWidget(box, row, 1, 1, row == 1 ? 1 : 2);
    }
    m_select = new QPushButton(QStringLiteral("Select..."), this);
    m_select->setAutoDefault(false);
    connect(m_select, &QPushButton::clicked, this, &ActionEditor::selectPath);
    grid->addWidget(m_select, 1, 2);
    m_check = new QCheckBox(this);
    // The check box writes OptionBool only for a real action and only when the panel is not being
    // filled.
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        TAuAction* action = m_table.action(selectedRow());
        if (m_showing || !action) return;
        action->OptionBool = on;
        markChanged();
        showRowTexts(selectedRow());
    });
    grid->addWidget(m_check, 6, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void ActionEditor::buildMenu() {
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Add (Insert Below)"), this, &ActionEditor::addAction);
    m_deleteItem = m_menu->addAction(QStringLiteral("Delete"), this, &ActionEditor::deleteAction);
    m_clearItem = m_menu->addAction(QStringLiteral("Clear..."), this, &ActionEditor::clearActions);
    m_menu->addSeparator();
    m_copyItem = m_menu->addAction(QStringLiteral("Copy"), this, &ActionEditor::copy);
    m_copyAllItem = m_menu->addAction(QStringLiteral("Copy All"), this, &ActionEditor::copyAll);
    m_menu->addAction(QStringLiteral("Copy Settings As Text"), this, &ActionEditor::copySettingsAsText);
    m_pasteItem = m_menu->addAction(QStringLiteral("Paste"), this, &ActionEditor::paste);
}

// Delete and Copy need an action row; Clear and Copy All need at least one row; Paste needs
// actions on the clipboard.
void ActionEditor::updateMenu() {
    const bool action = m_table.isAction(selectedRow());
    m_deleteItem->setEnabled(action);
    m_copyItem->setEnabled(action);
    m_clearItem->setEnabled(m_table.size() > 0);
    m_copyAllItem->setEnabled(m_table.size() > 0);
    m_pasteItem->setEnabled(!clipboardActions().isEmpty());
}

// -1 when no row is current.
int ActionEditor::selectedRow() const {
    QTreeWidgetItem* item = m_view->currentItem();
    return item ? m_view->indexOfTopLevelItem(item) : -1;
}

void ActionEditor::selectRow(int row) {
    QTreeWidgetItem* item = m_view->topLevelItem(row);
    m_view->setCurrentItem(item);
    if (item) m_view->scrollToItem(item);
}

void ActionEditor::showRows(int select) {
    {
        // The blocker keeps clearing and refilling from firing currentItemChanged, and so
        // showPanel, once per item.
        const QSignalBlocker quiet(m_view);
        m_view->clear();
        for (int row = 0; row < m_table.size(); ++row)
            m_view->addTopLevelItem(
                new QTreeWidgetItem(QStringList{m_table.typeText(row), m_table.settingsText(row)}));
    }
    // Setting the current item refills the panel through currentItemChanged; the explicit call
    // covers cases where no change is signalled, such as select -1.
    selectRow(select);
    showPanel();
}

// Refreshes one row in place, so the selection and the panel's focus stay put.
void ActionEditor::showRowTexts(int row) {
    if (QTreeWidgetItem* item = m_view->topLevelItem(row)) {
        item->setText(0, m_table.typeText(row));
        item->setText(1, m_table.settingsText(row));
    }
}

void ActionEditor::showPanel() {
    // Raised for the whole refill so that clearing and filling the boxes does not write back into
    // the action.
    m_showing = true;
    const TAuAction* action = m_table.action(selectedRow());
    m_command->clear();
    m_command->setEnabled(action != nullptr);
    if (action) {
        std::vector<TCommandType> offered = offeredCommands(m_project       ? ActionContext::Project
                                                            : m_table.web() ? ActionContext::Web
                                                                            : ActionContext::Desktop);
        // An action that came from elsewhere keeps its command in the box.
        if (std::find(offered.begin(), offered.end(), action->Command) == offered.end())
            offered.push_back(action->Command);
        for (TCommandType command : offered)
            m_command->addItem(commandName(command), int(command));
        m_command->setCurrentIndex(m_command->findData(int(action->Command)));
    }
    // With no action every row is empty, so all five show as unused.
    const std::array<ParamRow, 5> rows = action ? panelRows(*action) : std::array<ParamRow, 5>{};
    // Row 1's text decides which rows are enabled through enabledFor.
    const QString first = action && rows[0].caption ? fieldText(*action, rows[0].field) : QString();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ParamRow& row = rows[i];
        QLabel* label = m_labels[i];
        QComboBox* box = m_boxes[i];
        box->clear();
        // A desktop-only row counts as unused in a web table.
        const bool used = action && row.caption && !(row.desktopOnly && m_table.web());
        label->setText(used ? QLatin1String(row.caption) : kUnused);
        box->setEditable(used && row.typed);
        box->setEnabled(used);
        label->setEnabled(used);
        // The fifth row is hidden when unused; the others stay visible with the unused caption.
        if (i == 4) {
            label->setVisible(used);
            box->setVisible(used);
        }
        if (!used) continue;
        // With enabledFor {"A", "B"} and row 1 holding "B", the row is enabled; with row 1 holding
        // "C" it is shown but disabled.
        if (!row.enabledFor.empty()) {
            const bool on = std::any_of(row.enabledFor.begin(), row.enabledFor.end(),
                                        [&](const char* w) { return first == QLatin1String(w); });
            box->setEnabled(on);
            label->setEnabled(on);
        }
        if (!isPropertyList(row.list)) box->addItems(m_names.names(row));
        // Word rows select through wordIndex, typed rows show the stored text even if the list
        // lacks it, and fixed rows select an exact case-sensitive match, leaving no selection when
        // none matches.
        if (row.list == ParamList::Words)
            box->setCurrentIndex(wordIndex(row, *action));
        else if (row.typed)
            box->setEditText(fieldText(*action, row.field));
        else
            box->setCurrentIndex(
                box->findText(fieldText(*action, row.field), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // With no action, -1 is passed, and the action tests keep the check box hidden and unchecked.
    const CommandEntry& entry = commandEntry(action ? action->Command : -1);
    m_check->setVisible(action && entry.check);
    m_check->setText(entry.check ? QLatin1String(entry.check) : QString());
    m_check->setChecked(action && action->OptionBool);
    // Select... is shown only when row 1 is used and has a picker.
    m_select->setVisible(action && rows[0].caption && rows[0].picker != Picker::None);
    m_showing = false;
}

// Rows are numbered 1 to 5; out of range, no action or an unused row gives an empty list.
QStringList ActionEditor::rowChoices(int row) const {
    const TAuAction* action = m_table.action(selectedRow());
    if (!action || row < 1 || row > 5) return {};
    const std::array<ParamRow, 5> rows = panelRows(*action);
    const ParamRow& r = rows[size_t(row - 1)];
    if (!r.caption) return {};
    if (!isPropertyList(r.list)) return m_names.names(r);
    // The row above names the object whose properties are offered.
    const ParamRow& above = rows[size_t(row - 2)];
    return m_names.properties(r.list, fieldText(*action, above.field));
}

// The typed text is saved and restored around the refill, and m_showing keeps the clear from
// writing an empty value into the action.
void ActionEditor::fillPropertyList(int row) {
    const TAuAction* action = m_table.action(selectedRow());
    if (!action || !isPropertyList(panelRows(*action)[size_t(row - 1)].list)) return;
    QComboBox* box = m_boxes[size_t(row - 1)];
    m_showing = true;
    const QString text = box->currentText();
    box->clear();
    box->addItems(rowChoices(row));
    box->setEditText(text);
    m_showing = false;
}

// Writes one panel row's current value into the selected action and refreshes that row's texts.
void ActionEditor::editRow(int row) {
    const int selected = selectedRow();
    TAuAction* action = m_table.action(selected);
    if (m_showing || !action) return;
    const ParamRow r = panelRows(*action)[size_t(row - 1)];
    if (!r.caption) return;
    QComboBox* box = m_boxes[size_t(row - 1)];
    if (r.list == ParamList::Words) {
        const int index = box->currentIndex();
        // No selection in a word list leaves the action as it is.
        if (index < 0) return;
        // With values {0, 5, 7}, choosing the second word stores 5; with no values it stores 1; a
        // text field stores the word itself.
        if (r.field == ParamField::OptionInt)
            action->OptionInt = r.values.empty() ? index : r.values[size_t(index)];
        else
            setFieldText(*action, r.field, QLatin1String(r.words[size_t(index)]));
    } else {
        // Other rows store the box's text as shown, typed or chosen.
        setFieldText(*action, r.field, box->currentText());
    }
    markChanged();
    showRowTexts(selected);
    // Row 1 decides the other rows' captions or whether they are enabled;
    // a typed row 1 decides nothing and keeps its cursor.
    if (row == 1 && !r.typed) showPanel();
}

// The command box's item data holds the command number, so its order need not match the enum.
void ActionEditor::chooseCommand(int index) {
    const int selected = selectedRow();
    const TAuAction* action = m_table.action(selected);
    if (m_showing || !action || index < 0) return;
    const auto command = TCommandType(m_command->itemData(index).toInt());
    // Reselecting the same command keeps the action's settings.
    if (command == action->Command) return;
    m_table.setCommand(selected, command);
    markChanged();
    // The whole view is rebuilt, since the command changes the row's type text and the panel's
    // rows.
    showRows(selected);
}

// changed() reports this flag, so OK without any edit leaves the caller's list untouched.
void ActionEditor::markChanged() {
    m_changed = true;
}

void ActionEditor::addAction() {
    // The table decides where the new action goes relative to the selected row, or to -1 when
    // none, and returns its row, which becomes selected.
    const int row = m_table.insert(selectedRow(), newAction(m_project));
    markChanged();
    showRows(row);
}

void ActionEditor::deleteAction() {
    const int selected = selectedRow();
    if (!m_table.remove(selected)) return;
    markChanged();
    // The selection stays at the same index, or falls back to the last row: deleting row 2 of
    // three selects min(2, 1) = 1; an emptied table selects -1.
    showRows(std::min(selected, m_table.size() - 1));
}

void ActionEditor::clearActions() {
    if (m_table.size() == 0) return;
    // The question defaults to No, so only an explicit Yes clears.
    if (showMessage(m_messages, QStringLiteral("Clear"), QStringLiteral("Delete all the actions?"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    m_table.clear();
    markChanged();
    showRows(-1);
}

void ActionEditor::moveUp() {
    // A negative result means nothing moved, and then the flag and view stay as they are.
    const int row = m_table.moveUp(selectedRow());
    if (row < 0) return;
    markChanged();
    showRows(row);
}

void ActionEditor::moveDown() {
    const int row = m_table.moveDown(selectedRow());
    if (row < 0) return;
    markChanged();
    showRows(row);
}

void ActionEditor::dropRows(int source, int target, bool copy) {
    // The table does the move or copy and returns the row to select, or a negative value when
    // nothing changed.
    const int row = m_table.drop(source, target, copy);
    if (row < 0) return;
    markChanged();
    showRows(row);
}

void ActionEditor::copy() {
    const int selected = selectedRow();
    if (!m_table.isAction(selected)) return;
    // The action is written with its lists; empty data means the writing failed and the clipboard
    // is left alone.
    const QByteArray data = writeActions({m_table.actionWithLists(selected)}, m_messages);
    if (!data.isEmpty()) putActionsOnClipboard(data);
}

void ActionEditor::copyAll() {
    if (m_table.size() == 0) return;
    const QByteArray data = writeActions(m_table.list(), m_messages);
    if (!data.isEmpty()) putActionsOnClipboard(data);
}

void ActionEditor::copySettingsAsText() {
    // One settings line per row, then a blank line, a rule and the designer's version.
    QStringList lines;
    for (int row = 0; row < m_table.size(); ++row)
        lines << m_table.settingsText(row);
    lines << QString() << QStringLiteral("-----------------------------")
          << QStringLiteral("Dovetrel version ") + designerVersionText();
    putTextOnClipboard(lines.join(u'\n'));
}

void ActionEditor::paste() {
    const QByteArray data = clipboardActions();
    TAuActions actions;
    // A block that does not read whole pastes nothing.
    if (data.isEmpty() || !readActions(data, actions, m_messages) || actions.empty()) return;
    // Pasted actions go to the end of the table, and the last of them is selected.
    m_table.append(actions);
    markChanged();
    showRows(m_table.size() - 1);
}

void ActionEditor::selectPath() {
    const TAuAction* action = m_table.action(selectedRow());
    if (!action) return;
    const ParamRow row = panelRows(*action)[0];
    if (row.picker == Picker::None) return;
    // The picker starts from the field's current text.
    const QString chosen = pathPicker(row.picker, fieldText(*action, row.field));
    // Setting the edit text fires editTextChanged, so editRow stores the chosen path; a cancelled
    // picker returns empty and changes nothing.
    if (!chosen.isEmpty()) m_boxes[0]->setEditText(chosen);
}

bool DoEditActions(TAuActions& list, bool projectList, const QString& caption, const ActionNames& names,
                   MessageSink& messages, QWidget* parent) {
    ActionEditor dialog(list, projectList, names, messages, caption, parent);
    // Returns false, leaving the list as it was, when the dialog is cancelled or closed without a
    // change.
    if (dialog.exec() != QDialog::Accepted || !dialog.changed()) return false;
    list = dialog.list();
    return true;
}

bool DoEditPackedActions(QString& hint, const QString& caption, const ActionNames& names,
                         MessageSink& messages, QWidget* parent) {
    TAuActions list;
    // Messages from unpacking go to a quiet sink, so a hint that does not read is shown to the
    // user as an empty list without a warning.
    QuietMessageSink quiet;
    // A hint whose actions do not read is edited from an empty list.
    if (!UnpackActions(hint, list, quiet)) list.clear();
    if (!DoEditActions(list, false, caption, names, messages, parent)) return false;
    // A hint that holds no list yet is the item's name alone.
    const QString name = hint.contains(QChar(1)) ? GetPackedName(hint) : hint;
    // The name and the edited list are packed back into hint, and packing's result is the result.
    return PackActions(name, list, hint, messages);
}

} // namespace dovetrel
