/*
 * Data-bound check box and radio group: each shows its bound field's value and, when the user
 * changes it, writes the chosen value back to the field and raises the object's Change event.
 * Changes made while applying() is set are ignored, and a write the field refuses is undone by
 * showing the field's value again. The check box writes a bool to boolean fields and text to all
 * others; the radio group writes text only.
 */
#include "data/widgets/DBCheckWidgets.h"

#include "data/objects/DBListBlocks.h"
#include "data/widgets/DataControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dovetrel {

using namespace inputs;

using data::Field;

namespace {

class AuDBCheckBox final : public DataFieldControl<DBCheckBoxBlock> {
  public:
    AuDBCheckBox(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_box = new QCheckBox);
        relayMouse(m_box, MouseEventSet::All);
        QObject::connect(m_box, &QCheckBox::toggled, receiver(), [this](bool checked) {
            if (applying()) return;
            const Field* f = boundField();
            // Boolean fields take the bool itself; any other field takes the first checked or
            // unchecked value, so with ValueChecked "Yes;Y" checking writes "Yes".
            const bool ok = f && f->dataType() == data::ftBoolean
                                ? writeValue(block().DataField, checked)
                                : writeText(block().DataField, checked ? checkedValue() : uncheckedValue());
            if (!ok) quietly([this] { showData(); });
            // Raised even when the write failed.
            raise(ObjectEvent::Change);
        });
    }

  private:
    // The first of the values separated by ';' is the one written.
    QString checkedValue() const { return block().ValueChecked.section(u';', 0, 0); }
    QString uncheckedValue() const { return block().ValueUnchecked.section(u';', 0, 0); }

    void showBlock() override {
        const DBCheckBoxBlock& b = block();
        m_box->setText(b.Caption);
        // Left justification puts the caption on the box's left, which Qt gets by reversing the
        // layout direction.
        m_box->setLayoutDirection(b.Alignment == data::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
        applyBackground(m_box, b.Color);
        applyFont(m_box, b.Font);
        applyTabStop(m_box, b.TabStop);
        showData();
    }
    void showData() override {
        const Field* f = boundField();
        bool checked = false;
        // A null or missing field leaves the box unchecked.
        if (f && !f->isNull()) {
            if (f->dataType() == data::ftBoolean)
                checked = f->asBoolean();
            else
                checked = block().ValueChecked.split(u';').contains(f->text(), Qt::CaseInsensitive);
        }
        m_box->setChecked(checked);
        // Disabled only when read-only with a dataset; read-only also lets mouse clicks pass
        // through so they cannot toggle it.
        m_box->setEnabled(!readOnly() || !dataset());
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly());
    }
    QCheckBox* m_box;
};

class AuDBRadioGroup final : public DataFieldControl<DBRadioGroupBlock> {
  public:
    AuDBRadioGroup(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_group = new QGroupBox);
        new QVBoxLayout(m_group);
        m_buttons = new QButtonGroup(m_group);
        relayMouse(m_group, MouseEventSet::ClickHover);
        QObject::connect(m_buttons, &QButtonGroup::idClicked, receiver(), [this](int id) {
            if (applying()) return;
            if (!writeText(block().DataField, valueOf(id))) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    QString valueOf(int item) const {
        const DBRadioGroupBlock& b = block();
        // Values pairs with Items by index; an item past the end of Values stands for its own
        // caption, so with Items {"Red","Green"} and Values {"R"} item 1 writes "Green". An index
        // past Items gives an empty string.
        return item < b.Values.size() ? b.Values[item] : b.Items.value(item);
    }

    void showBlock() override {
        const DBRadioGroupBlock& b = block();
        m_group->setTitle(b.Caption);
        applyBackground(m_group, b.Color);
        applyFont(m_group, b.Font);
        // Deleted buttons leave the group and the layout, so ids again run from 0 with the new
        // items.
        for (QAbstractButton* button : m_buttons->buttons())
            delete button;
        for (int i = 0; i < b.Items.size(); ++i) {
            auto* button = new QRadioButton(b.Items[i], m_group);
            applyTabStop(button, b.TabStop);
            m_group->layout()->addWidget(button);
            m_buttons->addButton(button, i);
        }
        showData();
    }
    void showData() override {
        const QString text = shownText(false);
        int checked = -1;
        if (boundField())
            for (int i = 0; i < block().Items.size() && checked < 0; ++i)
                if (valueOf(i) == text) checked = i;
        // An exclusive group will not uncheck its checked button, so exclusivity is lifted while
        // each button is set, letting all of them end unchecked.
        m_buttons->setExclusive(false);
        for (QAbstractButton* button : m_buttons->buttons())
            button->setChecked(m_buttons->id(button) == checked);
        m_buttons->setExclusive(true);
        for (QAbstractButton* button : m_buttons->buttons())
            button->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly());
    }
    QGroupBox* m_group;
    QButtonGroup* m_buttons;
};

} // namespace

ControlPtr makeDBCheckBoxControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBCheckBox>(object, form);
}

ControlPtr makeDBRadioGroupControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBRadioGroup>(object, form);
}

} // namespace dovetrel
