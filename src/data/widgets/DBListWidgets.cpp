/*
 * Data-bound list controls: a list box and a combo box that write the chosen text to the bound
 * field, and lookup list and combo boxes that show rows of a list dataset and write the chosen
 * row's key. The lookup kinds share LookupControl, which reads the list dataset whole into
 * LookupRows, finds the row of the field's current key and handles the null value key. Each
 * control rebuilds its items in showBlock, the lookup kinds through showList, then selects from
 * the field's value in showData; a write the field refuses is undone by showing the field's value
 * again.
 */
#include "data/widgets/DBListWidgets.h"

#include "data/objects/DBListBlocks.h"
#include "data/widgets/DataControls.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ViewDelegateWidget.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

namespace dovetrel {

using namespace inputs;

using data::Dataset;
using data::Field;

namespace {

// ---- list box and combo box -----------------------------------------------

class AuDBListBox final : public DataFieldControl<DBListBoxBlock> {
  public:
    AuDBListBox(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_list = new QListWidget);
        relayMouse(m_list, MouseEventSet::All);
        QObject::connect(m_list, &QListWidget::currentTextChanged, receiver(), [this](const QString& text) {
            // A read-only list box writes nothing.
            if (applying() || readOnly()) return;
            if (!writeText(block().DataField, text)) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    void showBlock() override {
        const DBListBoxBlock& b = block();
        applyBorder(m_list, b.BorderStyle);
        applyColor(m_list, b.Color, QPalette::Base);
        applyFont(m_list, b.Font);
        m_list->clear();
        m_list->addItems(b.Items);
        applyTabStop(m_list, b.TabStop);
        showData();
    }
    void showData() override {
        const QList<QListWidgetItem*> found =
            boundField() ? m_list->findItems(shownText(false), Qt::MatchExactly) : QList<QListWidgetItem*>();
        m_list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    QListWidget* m_list;
};

class AuDBComboBox final : public DataFieldControl<DBComboBoxBlock> {
  public:
    AuDBComboBox(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_combo = new QComboBox);
        relayMouse(m_combo, MouseEventSet::All);
        // In an editable box this signal also follows typing, so each edit of the text is written
        // to the field.
        QObject::connect(m_combo, &QComboBox::currentTextChanged, receiver(), [this](const QString& text) {
            if (applying()) return;
            if (!writeText(block().DataField, text)) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    void showBlock() override {
        const DBComboBoxBlock& b = block();
        // csDropDown and csSimple let the user type text not in the list; other styles only pick.
        m_combo->setEditable(b.Style == data::csDropDown || b.Style == data::csSimple);
        applyColor(m_combo, b.Color, QPalette::Base);
        applyFont(m_combo, b.Font);
        m_combo->setMaxVisibleItems(qMax(1, b.DropDownCount));
        m_combo->clear();
        m_combo->addItems(b.Items);
        applyTabStop(m_combo, b.TabStop);
        showData();
    }
    void showData() override {
        const QString text = shownText(false);
        // findText matches exactly and case-sensitively by default; no match gives -1, which
        // leaves nothing selected.
        const int index = boundField() ? m_combo->findText(text) : -1;
        m_combo->setCurrentIndex(index);
        // An editable box shows the field's text even when no item has it.
        if (m_combo->isEditable()) m_combo->setEditText(boundField() ? text : QString());
        // Disabled only when read-only with a dataset.
        m_combo->setEnabled(!readOnly() || !dataset());
    }
    QComboBox* m_combo;
};

// ---- lookup list box and combo box ----------------------------------------

// The keys and shown texts of the list dataset's rows.
struct LookupRows {
    QVariantList keys;
    QStringList texts;

    void read(Dataset* list, const QString& keyField, const QString& listField, int listFieldIndex) {
        keys.clear();
        texts.clear();
        if (!list || !list->active()) return;
        const Field* key = list->findField(keyField);
        const QStringList shown = listField.split(u';', Qt::SkipEmptyParts);
        const Field* text = list->findField(
            shown.isEmpty() ? keyField : shown.value(qBound(0, listFieldIndex, int(shown.size()) - 1)));
        // A missing key or text field leaves both lists empty.
        if (!key || !text) return;
        // A list shows all its choices: read the list dataset to its end.
        for (qint64 before = -1; list->loadedRowCount() > before;) {
            before = list->loadedRowCount();
            list->fetchMore(1024);
        }
        for (qint64 row = 0; row < list->loadedRowCount(); ++row) {
            // keys and texts stay parallel: index i of each describes list row i.
            keys << list->valueAt(row, *key);
            texts << list->displayTextAt(row, *text);
        }
    }
    int indexOf(const QVariant& key) const {
        for (int i = 0; i < keys.size(); ++i)
            if (!key.isNull() && keys[i] == key) return i;
        return -1;
    }
};

// What the two lookup kinds share: the choices read from the list dataset,
// and the null value key, which clears the field to null.
template <class Block> class LookupControl : public DataFieldControl<Block> {
  protected:
    using DataFieldControl<Block>::DataFieldControl;
    using DataFieldControl<Block>::block;

    void watchNullKey(QWidget* widget) {
        watchKeys(widget, [this](const QKeyEvent& event) { return pressNullKey(event); });
    }
    void readRows() {
        const Block& b = block();
        m_rows.read(this->listDataset(), b.KeyField, b.ListField, b.ListFieldIndex);
    }
    // The row of the field's key; -1 for none.
    int currentRow() const {
        const Field* f = this->boundField();
        // The field's current value is looked up among the keys.
        return f ? m_rows.indexOf(f->value()) : -1;
    }
    // The user chose a row.
    void choose(int row) {
        // A row outside the keys gives an invalid QVariant as the key.
        if (!this->writeValue(block().DataField, m_rows.keys.value(row)))
            this->quietly([this] { this->showData(); });
        this->raise(ObjectEvent::Change);
    }

    LookupRows m_rows;

  private:
    bool pressNullKey(const QKeyEvent& event) {
        const QKeySequence nullKey = toKeySequence(block().NullValueKey);
        // The keypad flag is dropped, so a key on the keypad matches the same key on the main
        // keyboard.
        const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
        // With no null value key, another key or a read-only control, the key goes on to the
        // widget.
        if (nullKey.isEmpty() || QKeySequence(pressed) != nullKey || this->readOnly()) return false;
        // A null QVariant clears the field; Change is raised only when the write succeeds, but the
        // field's value is shown again either way.
        if (this->writeValue(block().DataField, QVariant())) this->raise(ObjectEvent::Change);
        this->quietly([this] { this->showData(); });
        return true;
    }
};

class AuDBLookupListBox final : public LookupControl<DBLookupListBoxBlock> {
  public:
    AuDBLookupListBox(TAuObject& object, FormContext& form) : LookupControl(object, form) {
        setWidget(m_list = new QListWidget);
        relayMouse(m_list, MouseEventSet::All);
        QObject::connect(m_list, &QListWidget::currentRowChanged, receiver(), [this](int row) {
            if (!applying() && row >= 0 && !readOnly()) choose(row);
        });
        watchNullKey(m_list);
    }

  private:
    void showBlock() override {
        const DBLookupListBoxBlock& b = block();
        applyBorder(m_list, b.BorderStyle);
        applyColor(m_list, b.Color, QPalette::Base);
        applyFont(m_list, b.Font);
        applyTabStop(m_list, b.TabStop);
        showList();
        showData();
    }
    void showList() override {
        // The list dataset is read again each time the list is shown.
        readRows();
        m_list->clear();
        m_list->addItems(m_rows.texts);
    }
    // A currentRow of -1 leaves no row current.
    void showData() override { m_list->setCurrentRow(currentRow()); }
    QListWidget* m_list;
};

// A combo box whose list drops down at a width of its own (0: the box's
// width), aligned to the box's left or right edge or centred under it.
class DropDownComboBox final : public QComboBox {
  public:
    int dropDownWidth = 0;
    uint8_t dropDownAlign = data::daLeft;

    void showPopup() override {
        // The base class places the popup first; only its width and left edge change, its top and
        // height are kept.
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        const int width = dropDownWidth > 0 ? dropDownWidth : this->width();
        int left = mapToGlobal(QPoint(0, 0)).x();
        if (dropDownAlign == data::daRight)
            left += this->width() - width;
        else if (dropDownAlign == data::daCenter)
            left += (this->width() - width) / 2;
        popup->setGeometry(left, popup->y(), width, popup->height());
    }
};

class AuDBLookupComboBox final : public LookupControl<DBLookupComboBoxBlock> {
  public:
    AuDBLookupComboBox(TAuObject& object, FormContext& form) : LookupControl(object, form) {
        setWidget(m_combo = new DropDownComboBox);
        relayMouse(m_combo, MouseEventSet::All);
        QObject::connect(m_combo, &QComboBox::currentIndexChanged, receiver(), [this](int row) {
            // Index -1 comes when the list is cleared or no key matches, and writes nothing.
            if (!applying() && row >= 0) choose(row);
        });
        watchNullKey(m_combo);
    }

  private:
    void showBlock() override {
        const DBLookupComboBoxBlock& b = block();
        applyColor(m_combo, b.Color, QPalette::Base);
        applyFont(m_combo, b.Font);
        // At least one row is shown in the drop-down.
        m_combo->setMaxVisibleItems(qMax(1, b.DropDownRows));
        m_combo->dropDownWidth = b.DropDownWidth;
        m_combo->dropDownAlign = b.DropDownAlign;
        applyTabStop(m_combo, b.TabStop);
        showList();
        showData();
    }
    void showList() override {
        readRows();
        m_combo->clear();
        m_combo->addItems(m_rows.texts);
    }
    void showData() override {
        m_combo->setCurrentIndex(currentRow());
        m_combo->setEnabled(!readOnly() || !dataset());
    }
    DropDownComboBox* m_combo;
};

} // namespace

ControlPtr makeDBListBoxControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBListBox>(object, form);
}

ControlPtr makeDBComboBoxControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBComboBox>(object, form);
}

ControlPtr makeDBLookupListBoxControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBLookupListBox>(object, form);
}

ControlPtr makeDBLookupComboBoxControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBLookupComboBox>(object, form);
}

} // namespace dovetrel
