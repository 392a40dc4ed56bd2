/*
 * Provides shared widgets and helpers for the definition dialogs, plus two list-editing form
 * templates built on DefinitionListForm. OnDemandComboBox fetches its items only when its popup
 * opens. addButton, addOkCancel and setComboText wire up buttons and combo boxes, and
 * RunShowingFailure turns an ActionError into an error message. FieldDefinitionsForm and
 * EntryTableForm edit m_fields or m_entries next to a list widget whose row i mirrors entry i.
 * Add, delete and clear keep the two in step with list signals blocked, then call showEntry to
 * load the editors, and accept assigns the edited vector to the caller's target only when
 * changed() reports an edit.
 */
#include "data/dialogs/DefinitionDialogs.h"

#include "actions/Dispatcher.h"
#include "data/engine/DefinitionLists.h"
#include "data/objects/DatasetBlocks.h"
#include "model/Messages.h"
#include "model/RoleState.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>

namespace dovetrel::data {

OnDemandComboBox::OnDemandComboBox(Fill fill, MessageSink& messages, QWidget* parent)
    : QComboBox(parent), m_fill(std::move(fill)), m_messages(messages) {
    // The box is editable with NoInsert, so typed text is kept as edit text and never appended as
    // an item.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

// Runs the fill callback through RunShowingFailure, so an ActionError shows a message and leaves
// filled false. The item list is then replaced under a signal blocker, with no item selected and
// the typed text restored, so the refill does not change what the user sees. The popup opens only
// when the fill reported success.
void OnDemandComboBox::showPopup() {
    QStringList names;
    bool filled = false;
    // Opening the connection runs in the designer's mode, where a failure
    // reaches the caller.
    RunShowingFailure(m_messages, [&] { filled = m_fill(names); });
    const QString text = currentText();
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(names);
        setCurrentIndex(-1);
        setEditText(text);
    }
    if (filled) QComboBox::showPopup();
}

// Creates the button without a parent; adding it to the layout reparents it once the layout is
// installed on a widget. The button is also the connection's context, so the moved-in callback
// lives exactly as long as the button.
QAbstractButton* addButton(QBoxLayout* layout, const QString& text, std::function<void()> clicked) {
    auto* button = new QPushButton(text);
    QObject::connect(button, &QPushButton::clicked, button, [clicked = std::move(clicked)] { clicked(); });
    layout->addWidget(button);
    return button;
}

// Sets the value silently, without emitting change signals. An editable box takes the text as is;
// otherwise the item must match exactly and case-sensitively, and findText's -1 for no match
// leaves nothing selected.
void setComboText(QComboBox* box, const QString& text) {
    const QSignalBlocker blocker(box);
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Only ActionError is caught and reported under the application title; other exceptions propagate
// to the caller.
bool RunShowingFailure(MessageSink& messages, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const ActionError& error) {
        showMessage(messages, roleState().ApplicationTitle, error.message, MessageIcon::Error);
        return false;
    }
}

// Asks a Yes/No question with Yes as the default answer; only Yes counts as confirmation.
bool confirmed(MessageSink& messages, const QString& caption, const QString& question) {
    return showMessage(messages, caption, question, MessageIcon::Question, MessageButtons::YesNo,
                       MessageAnswer::Yes) == MessageAnswer::Yes;
}

DialogButtons addOkCancel(QDialog& dialog, QBoxLayout* row) {
    // Made as the dialog's children, so that the default button is the dialog's at once.
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    // OK goes through accept(), so a form's accept override decides whether the dialog closes and
    // what is committed.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.accept(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

// Keeps the buttons so a form can enable or disable them; each one calls the form's add, remove or
// clearAll.
void DefinitionListForm::addListButtons(QBoxLayout* row, const QString& addText, const QString& deleteText,
                                        const QString& clearText) {
    m_add = data::addButton(row, addText, [this] { add(); });
    m_delete = data::addButton(row, deleteText, [this] { remove(); });
    m_clear = data::addButton(row, clearText, [this] { clearAll(); });
}

void DefinitionListForm::addClosingButtons(QBoxLayout* row) {
    const DialogButtons closing = addOkCancel(*this, row);
    m_ok = closing.ok;
    m_cancel = closing.cancel;
}

// ---------------------------------------------------------------- field definitions

template <class Field>
FieldDefinitionsForm<Field>::FieldDefinitionsForm(MessageSink& messages, const QString& title,
                                                  std::vector<Field>& target, NewField newField,
                                                  const QStringList& typeNames, Size size, QWidget* parent)
    : DefinitionListForm(messages, parent), m_target(target), m_fields(target), m_newField(newField) {
    setWindowTitle(title);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_list = new QListWidget;
    left->addWidget(m_list);
    auto* listButtons = new QHBoxLayout;
    addListButtons(listButtons, QStringLiteral("Add..."), QStringLiteral("Delete"),
                   QStringLiteral("Clear..."));
    left->addLayout(listButtons);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    m_properties = new QGroupBox(QStringLiteral("Properties"));
    m_propertiesLayout = new QVBoxLayout(m_properties);
    m_rows = new QFormLayout;
    m_fieldName = new QLineEdit;
    m_dataType = new QComboBox;
    m_dataType->addItems(typeNames);
    m_fieldSize = new QSpinBox;
    m_fieldSize->setRange(1, 99999);
    m_rows->addRow(QStringLiteral("Field Name:"), m_fieldName);
    m_rows->addRow(QStringLiteral("Data Type:"), m_dataType);
    m_rows->addRow(QStringLiteral("Field Size:"), m_fieldSize);
    m_propertiesLayout->addLayout(m_rows);
    right->addWidget(m_properties);
    if (size == Size::Natural) right->addStretch();
    auto* buttons = new QHBoxLayout;
    addClosingButtons(buttons);
    right->addLayout(buttons);
    layout->addLayout(right, size == Size::Fill ? 1 : 0);

    for (const Field& f : m_fields)
        m_list->addItem(f.FieldName);
    // Both signals reload the editors, because the selection can be lost while the current row
    // stays the same, and selected() needs both.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showEntry(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { showEntry(); });
    // setText also emits textChanged, which is why showEntry blocks this editor while filling it.
    // Each change renames the entry and its list item together.
    connect(m_fieldName, &QLineEdit::textChanged, this, [this](const QString& text) {
        edit([&](Field& f) {
            f.FieldName = text;
            m_list->currentItem()->setText(text);
        });
    });
    connect(m_dataType, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        edit([&](Field& f) {
            // The combo box shows type names, so the name is mapped back to a type code before
            // typeChanged reacts to it.
            f.FieldType = FieldTypeByName(text);
            typeChanged(f);
        });
    });
    connect(m_fieldSize, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](Field& f) { f.FieldSize = value; }); });
}

// Returns an entry only when the current row exists and its item is actually selected.
template <class Field> Field* FieldDefinitionsForm<Field>::selected() {
    const int row = m_list->currentRow();
    return row >= 0 && m_list->currentItem()->isSelected() ? &m_fields[size_t(row)] : nullptr;
}

// Linear search from a type code to its combo box row, going through FieldTypeByName on each item
// text. It returns -1 when no item maps to the code, which leaves the combo box blank.
template <class Field> int FieldDefinitionsForm<Field>::typeIndex(uint8_t type) const {
    for (int i = 0; i < m_dataType->count(); ++i)
        if (FieldTypeByName(m_dataType->itemText(i)) == type) return i;
    return -1;
}

// Each editor is blocked before it is set, so loading a record does not write it back through the
// change handlers. Without a selection, a default-constructed Field supplies the size, and the
// properties group is disabled. showOwnProperties then fills whatever editors a specialised form
// adds.
template <class Field> void FieldDefinitionsForm<Field>::showEntry() {
    Field* f = selected();
    m_properties->setEnabled(f != nullptr);
    {
        const QSignalBlocker name(m_fieldName);
        m_fieldName->setText(f ? f->FieldName : QString());
        const QSignalBlocker type(m_dataType);
        m_dataType->setCurrentIndex(f ? typeIndex(f->FieldType) : -1);
        const QSignalBlocker size(m_fieldSize);
        m_fieldSize->setValue(f ? f->FieldSize : Field{}.FieldSize);
    }
    showOwnProperties(f);
}

// m_newField receives the existing fields, so it can choose a name that is not taken. Selecting
// the new last row shows its properties.
template <class Field> void FieldDefinitionsForm<Field>::add() {
    release();
    m_fields.push_back(m_newField(m_fields));
    m_list->addItem(m_fields.back().FieldName);
    markChanged();
    m_list->setCurrentRow(int(m_fields.size()) - 1);
    showEntry();
}

template <class Field> void FieldDefinitionsForm<Field>::remove() {
    if (!selected()) return;
    const int row = m_list->currentRow();
    release();
    {
        // The list must not show an entry while its rows and the definitions differ.
        const QSignalBlocker quiet(m_list);
        delete m_list->takeItem(row);
    }
    // The record is erased after the list item, at the same row, so list rows and entries line up
    // again before showEntry reads them.
    m_fields.erase(m_fields.begin() + row);
    markChanged();
    showEntry();
}

template <class Field> void FieldDefinitionsForm<Field>::clearAll() {
    // An empty list returns at once without asking for confirmation.
    if (m_fields.empty() || !confirmed(messages(), QStringLiteral("Confirm"),
                                       QStringLiteral("Are you sure you want to delete all the fields?")))
        return;
    release();
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
    }
    m_fields.clear();
    markChanged();
    showEntry();
}

template <class Field> void FieldDefinitionsForm<Field>::accept() {
    // Without a recorded change the target is left as it was.
    if (changed()) m_target = m_fields;
    QDialog::accept();
}

// The member definitions live in this file, so only these two field types can be used with the
// template.
template class FieldDefinitionsForm<TTableField>;
template class FieldDefinitionsForm<TTableCalField>;

// ---------------------------------------------------------------- entry tables

template <class Entry>
EntryTableForm<Entry>::EntryTableForm(MessageSink& messages, const EntryTableShape<Entry>& shape,
                                      std::vector<Entry>& target, QWidget* parent)
    : DefinitionListForm(messages, parent), m_shape(shape), m_target(target), m_entries(target) {
    // The shape supplies the title, column headers with their widths, button texts, row texts and
    // new entries.
    setWindowTitle(shape.title);
    m_layout = new QVBoxLayout(this);

    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers;
    for (const auto& column : shape.columns)
        headers << column.first;
    m_list->setHeaderLabels(headers);
    m_list->header()->setStretchLastSection(false);
    for (size_t i = 0; i < shape.columns.size(); ++i)
        m_list->setColumnWidth(int(i), shape.columns[i].second);
    m_layout->addWidget(m_list);

    m_editors = new QGridLayout;
    m_layout->addLayout(m_editors);

    auto* buttons = new QHBoxLayout;
    addListButtons(buttons, shape.addText, shape.deleteText, shape.clearText);
    addClosingButtons(buttons);
    m_layout->addLayout(buttons);

    // Creates one tree item per entry and fills its columns through showRow, so row i starts out
    // showing entry i.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        new QTreeWidgetItem(m_list);
        showRow(int(i));
    }
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { showEntry(); });
}

// Editors are laid out as label and widget pairs, two widgets per grid row; the third editor finds
// four widgets stored and goes into row 2. The label is returned so the caller can keep it.
template <class Entry> QLabel* EntryTableForm<Entry>::addEditor(const QString& label, QWidget* editor) {
    auto* labelWidget = new QLabel(label);
    const int row = int(m_editorWidgets.size() / 2);
    m_editors->addWidget(labelWidget, row, 0);
    m_editors->addWidget(editor, row, 1);
    m_editorWidgets.push_back(labelWidget);
    m_editorWidgets.push_back(editor);
    return labelWidget;
}

template <class Entry> void EntryTableForm<Entry>::addBelowEditors(QWidget* widget) {
    // Above the button row, which stays last.
    m_layout->insertWidget(m_layout->count() - 1, widget);
}

// Returns the index of the first selected top-level item, or -1 when nothing is selected.
template <class Entry> int EntryTableForm<Entry>::current() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

// Clears the selection first, so an index of -1 leaves nothing selected. Otherwise the item
// becomes both current and selected.
template <class Entry> void EntryTableForm<Entry>::select(int index) {
    m_list->clearSelection();
    if (index < 0) return;
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

// Editors are enabled only when an entry is selected; otherwise showOwnEntry gets a default Entry
// and false.
template <class Entry> void EntryTableForm<Entry>::showEntry() {
    const int index = current();
    for (QWidget* w : m_editorWidgets)
        w->setEnabled(index >= 0);
    showOwnEntry(index >= 0 ? m_entries[size_t(index)] : Entry{}, index >= 0);
}

// Writes the shape's texts into the item's columns; columns beyond the returned texts keep their
// old text.
template <class Entry> void EntryTableForm<Entry>::showRow(int index) {
    const QStringList texts = m_shape.rowTexts(m_entries[size_t(index)]);
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    for (int column = 0; column < texts.size(); ++column)
        item->setText(column, texts[column]);
}

// The item is created and filled before selection, so selecting it fires itemSelectionChanged and
// showEntry finds the new entry in place.
template <class Entry> void EntryTableForm<Entry>::add() {
    m_entries.push_back(m_shape.newEntry(m_entries));
    new QTreeWidgetItem(m_list);
    showRow(int(m_entries.size()) - 1);
    markChanged();
    select(int(m_entries.size()) - 1);
}

template <class Entry> void EntryTableForm<Entry>::remove() {
    const int index = current();
    // deleteConfirmed receives the entry, so a specialised form can ask about or refuse its
    // removal.
    if (index < 0 || !deleteConfirmed(m_entries[size_t(index)])) return;
    {
        const QSignalBlocker quiet(m_list);
        delete m_list->takeTopLevelItem(index);
    }
    m_entries.erase(m_entries.begin() + index);
    markChanged();
    // Picks the next entry, or the new last one. Deleting index 2 of three selects index 1, and
    // deleting the only entry gives min(0, -1) = -1, which selects nothing.
    if (m_shape.selectNextAfterDelete) select(std::min(index, int(m_entries.size()) - 1));
    // Called directly because the removal itself ran with list signals blocked.
    showEntry();
}

template <class Entry> void EntryTableForm<Entry>::clearAll() {
    // An empty list returns without asking; otherwise the shape's caption and question are used
    // for the confirmation.
    if (m_entries.empty() || !confirmed(messages(), m_shape.clearCaption, m_shape.clearQuestion)) return;
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
    }
    m_entries.clear();
    markChanged();
    showEntry();
}

template <class Entry> void EntryTableForm<Entry>::accept() {
    // Without a recorded change the target is left as it was.
    if (changed()) m_target = m_entries;
    QDialog::accept();
}

// As above, only these two entry types are instantiated in this file.
template class EntryTableForm<TSQLParam>;
template class EntryTableForm<TFieldFormat>;

} // namespace dovetrel::data
