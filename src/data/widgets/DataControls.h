// What the controls of the data-bound kinds share, one file per group of
// kinds beside this one. Each control follows the dataset it is bound to
// through the dataset's observer list: it shows the current record, and a
// user's change puts the dataset into the edit state on the first keystroke
// and writes the field. Leaving a control keeps the record in its edit state:
// navigation, Post or the program posts it.
#pragma once

#include "data/engine/Dataset.h"
#include "data/objects/DBControlBlocks.h"
#include "objects/inputs/InputWidgets.h"

namespace dovetrel {

// A control of a data-bound kind. Unbound, it shows nothing. The form that
// binds it unbinds it (or destroys it) before it destroys the dataset.
class DataControl : public InputControlBase, public data::DatasetObserver {
  public:
    ~DataControl() override;

    void bind(data::Dataset* dataset, data::Dataset* listDataset);
    data::Dataset* dataset() const { return m_dataset; }
    data::Dataset* listDataset() const { return m_listDataset; }

    void datasetEvent(data::Dataset& dataset, data::DatasetEvent event) final;
    // A dataset that goes before its controls leaves them unbound.
    void datasetGone(data::Dataset& dataset) final;

  protected:
    using InputControlBase::InputControlBase;

    // Shows the dataset's current state (also after binding and unbinding).
    virtual void showData() = 0;
    // Follows one event of the bound dataset; the field kinds show the data again.
    virtual void follow(data::DatasetEvent) { showData(); }
    // The list dataset changed: the lookup kinds read their choices again.
    virtual void showList() {}
    // The bound field: nullptr while unbound, closed or when there is no such field.
    data::Field* field(const QString& name) const;
    // Writes the user's text into the field, starting the edit state first;
    // false when the dataset refuses.
    bool writeText(const QString& fieldName, const QString& text);
    bool writeValue(const QString& fieldName, const QVariant& value);
    // How a dataset's refusal of the edit state reaches the user: the
    // control's own commands show the dataset's error, actions raise it to
    // the action engine.
    enum class Refusal { Show, Raise };
    // Puts the bound dataset (when there is one) into the edit state.
    bool editDataset(Refusal refusal);
    bool readOnlyField(const QString& fieldName, bool blockReadOnly) const;

  private:
    bool startEdit(data::Field* f);

    data::Dataset* m_dataset = nullptr;
    data::Dataset* m_listDataset = nullptr;
    // The control's own change (starting the edit state, setting the field)
    // echoes back from the dataset: not shown again over what the user typed.
    bool m_writing = false;
};

// A control that shows one field of its dataset, named by its block.
template <class Block> class DataFieldControl : public DataControl {
  public:
    Block& block() const { return static_cast<Block&>(*object().Block); }

  protected:
    using DataControl::DataControl;
    data::Field* boundField() const { return field(block().DataField); }
    QString shownText(bool display) const {
        const data::Field* f = boundField();
        if (!f) return {};
        return display ? f->displayText() : f->text();
    }
    // The control's own flag, or a field or dataset that cannot be written.
    bool readOnly() const { return readOnlyField(block().DataField, block().ReadOnly); }
};

// The box of a dataset's refusal (a failed post, delete or edit), under the
// application's title.
void ShowDatasetError(MessageSink& messages, const data::Dataset& dataset);
// A field alignment (taLeftJustify, taRightJustify, taCenter), vertically centred.
Qt::Alignment fieldAlignment(uint8_t alignment);
// Asks before a record is deleted; true to go on.
bool ConfirmRecordDelete(MessageSink& messages);

// Binds a control of a data-bound kind to its dataset and, for the lookup
// kinds, its list dataset; nullptr unbinds. False for controls of other kinds.
bool bindDataControl(ObjectControl& control, data::Dataset* dataset, data::Dataset* listDataset);

// The family's entries of the widgets' kind table.
void registerDataControls(WidgetKindTable& table);

} // namespace dovetrel
