// Pieces the dataset definition dialogs and the grid dialogs share: the
// closing buttons, the drop-downs filled on demand, and the two shapes the
// definition dialogs come in.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QVBoxLayout;

namespace dovetrel {
class MessageSink;
}

namespace dovetrel::data {

// A drop-down whose list is built each time it is about to open, as the
// designer builds its field lists: reading them may ask to open a connection.
// The text typed or chosen stays as it was.
class OnDemandComboBox final : public QComboBox {
  public:
    // Fills the names; false (after its message) leaves the list empty and closed.
    using Fill = std::function<bool(QStringList& names)>;

    // A failure to fill is told to `messages`.
    OnDemandComboBox(Fill fill, MessageSink& messages, QWidget* parent = nullptr);
    void showPopup() override;

  private:
    Fill m_fill;
    MessageSink& m_messages;
};

// A push button added to a layout, running `clicked`.
QAbstractButton* addButton(QBoxLayout* layout, const QString& text, std::function<void()> clicked);

// Sets a combo box's text (the item of that text in a fixed list) without
// raising its change signals.
void setComboText(QComboBox* box, const QString& text);

// Runs a step of the designer's that raises its failure (connections and
// datasets in the raising mode); the failure is shown in the application's
// error box. False when it failed.
bool RunShowingFailure(MessageSink& messages, const std::function<void()>& step);

// Asks a Yes/No question whose default is Yes; true when the answer was Yes.
bool confirmed(MessageSink& messages, const QString& caption, const QString& question);

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// Ends `row` with "&OK", the default button, and "&Cancel", pushed to its far
// end; they accept and reject `dialog` (its own accept() where it has one).
DialogButtons addOkCancel(QDialog& dialog, QBoxLayout* row);

// What the definition dialogs below have in common: buttons that add,
// delete and clear entries, "&OK" and "&Cancel", and whether an entry changed.
class DefinitionListForm : public QDialog {
  public:
    bool changed() const { return m_changed; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

  protected:
    // The dialog's questions go to `messages`.
    DefinitionListForm(MessageSink& messages, QWidget* parent) : QDialog(parent), m_messages(messages) {}
    MessageSink& messages() const { return m_messages; }

    // The add, delete and clear buttons with their texts, at the end of `row`.
    void addListButtons(QBoxLayout* row, const QString& addText, const QString& deleteText,
                        const QString& clearText);
    void addClosingButtons(QBoxLayout* row);
    void markChanged() { m_changed = true; }

    virtual void add() = 0;
    virtual void remove() = 0;
    virtual void clearAll() = 0;

  private:
    MessageSink& m_messages;
    bool m_changed = false;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_ok;
    QAbstractButton* m_cancel;
};

// "Lookup Fields" and "Calculated Fields": the definitions by name in a list
// with "Add...", "Delete" and "Clear...", and beside it the "Properties" of
// the selected one, led by "Field Name:", "Data Type:" and "Field Size:".
// The dialog edits copies; "&OK" with changes writes them back in list order.
template <class Field> class FieldDefinitionsForm : public DefinitionListForm {
  public:
    const std::vector<Field>& fields() const { return m_fields; }
    void accept() override;

    QListWidget* list() const { return m_list; }
    QGroupBox* properties() const { return m_properties; }
    QLineEdit* fieldNameEdit() const { return m_fieldName; }
    QComboBox* dataTypeBox() const { return m_dataType; }
    QSpinBox* fieldSizeEdit() const { return m_fieldSize; }

  protected:
    using NewField = Field (*)(const std::vector<Field>& fields);
    // The properties keep their own height beside the list, or take the
    // dialog's width and height with it.
    enum class Size { Natural, Fill };

    // The dialog of its own shows the first state with showEntry() once its
    // editors exist.
    FieldDefinitionsForm(MessageSink& messages, const QString& title, std::vector<Field>& target,
                         NewField newField, const QStringList& typeNames, Size size, QWidget* parent);

    // The rows after the three every definition has, and the group's layout below them.
    QFormLayout* propertyRows() const { return m_rows; }
    QVBoxLayout* propertiesLayout() const { return m_propertiesLayout; }

    Field* selected();
    // Applies an edit to the selected definition.
    template <class F> void edit(F&& change) {
        if (Field* f = selected()) {
            change(*f);
            markChanged();
        }
    }
    void showEntry();

    // The selected definition's own properties; nullptr when none is selected.
    virtual void showOwnProperties(Field* field) = 0;
    // The position of a type in the type list; -1 for a type it does not offer.
    virtual int typeIndex(uint8_t type) const;
    virtual void typeChanged(Field&) {}
    // Lets go of anything pointing into the definitions before they change.
    virtual void release() {}

  private:
    void add() override;
    void remove() override;
    void clearAll() override;

    std::vector<Field>& m_target;
    std::vector<Field> m_fields;
    NewField m_newField;
    QListWidget* m_list;
    QGroupBox* m_properties;
    QVBoxLayout* m_propertiesLayout;
    QFormLayout* m_rows;
    QLineEdit* m_fieldName;
    QComboBox* m_dataType;
    QSpinBox* m_fieldSize;
};

// What sets one entry table dialog apart from the other.
template <class Entry> struct EntryTableShape {
    QString title;
    // Header and width of each column.
    std::vector<std::pair<QString, int>> columns;
    QString addText, deleteText, clearText;
    QString clearCaption, clearQuestion;
    // After a delete the next entry is selected, else none is.
    bool selectNextAfterDelete;
    QStringList (*rowTexts)(const Entry& entry);
    Entry (*newEntry)(const std::vector<Entry>& entries);
};

// "SQL Parameters" and "Field Formats": the entries as the rows of a report
// list, the selected one's editors under it, and a row of add, delete and
// clear buttons that ends with "&OK" and "&Cancel". The dialog edits copies;
// "&OK" with changes writes them back in list order.
template <class Entry> class EntryTableForm : public DefinitionListForm {
  public:
    void accept() override;

    QTreeWidget* list() const { return m_list; }

  protected:
    // The dialog of its own adds its editors, then shows the first state with showEntry().
    EntryTableForm(MessageSink& messages, const EntryTableShape<Entry>& shape, std::vector<Entry>& target,
                   QWidget* parent);

    const std::vector<Entry>& entries() const { return m_entries; }
    // A labelled editor row under the list, enabled while an entry is selected.
    QLabel* addEditor(const QString& label, QWidget* editor);
    void addBelowEditors(QWidget* widget);

    // The selected entry, -1 when none is.
    int current() const;
    void select(int index);
    void showEntry();
    // Applies an edit to the selected entry.
    template <class F> void edit(F&& change) {
        const int index = current();
        if (index < 0) return;
        change(m_entries[size_t(index)]);
        showRow(index);
        markChanged();
    }

    // The editors show `entry` (a blank one when none is selected).
    virtual void showOwnEntry(const Entry& entry, bool selected) = 0;
    // Asked before the selected entry is deleted.
    virtual bool deleteConfirmed(const Entry&) { return true; }

  private:
    void showRow(int index);
    void add() override;
    void remove() override;
    void clearAll() override;

    EntryTableShape<Entry> m_shape;
    std::vector<Entry>& m_target;
    std::vector<Entry> m_entries;
    QTreeWidget* m_list;
    QGridLayout* m_editors;
    QVBoxLayout* m_layout;
    std::vector<QWidget*> m_editorWidgets;
};

} // namespace dovetrel::data
