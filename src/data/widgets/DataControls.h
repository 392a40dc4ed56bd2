// The data-bound kinds as Qt widgets. Each control follows the dataset it is
// bound to through the dataset's observer list: it shows the current record,
// and a user's change puts the dataset into the edit state on the first
// keystroke and posts the record when the control loses the focus.
#pragma once

#include "data/engine/Dataset.h"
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
    // Posts a record the control's changes put into the edit state.
    void postOnLeave(QWidget* editor);
    bool readOnlyField(const QString& fieldName, bool blockReadOnly) const;

  private:
    bool startEdit(data::Field* f);

    data::Dataset* m_dataset = nullptr;
    data::Dataset* m_listDataset = nullptr;
    // The control's own change (starting the edit state, setting the field)
    // echoes back from the dataset: not shown again over what the user typed.
    bool m_writing = false;
};

// Binds a control of a data-bound kind to its dataset and, for the lookup
// kinds, its list dataset; nullptr unbinds. False for controls of other kinds.
bool bindDataControl(ObjectControl& control, data::Dataset* dataset, data::Dataset* listDataset);

} // namespace dovetrel
