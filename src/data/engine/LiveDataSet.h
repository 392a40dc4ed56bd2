// The live dataset of an otDBQuery or otDBTable object as actions see it:
// the object's dataset with its fields read and written by the value engine.
#pragma once

#include "actions/ActionField.h"
#include "data/engine/DatasetObject.h"

#include <memory>
#include <vector>

namespace dovetrel::data {

class LiveDataSet : public ActionDataSet {
  public:
    LiveDataSet(TAuObject& object, DataContext context);
    ~LiveDataSet() override;

    DatasetObject& datasetObject() { return m_object; }
    Dataset& dataset() { return m_object.dataset(); }

    // ActionDataSet
    bool isActive() const override;
    int32_t recordCount() override;
    bool isFirstRecord() override;
    bool isLastRecord() override;
    ActionField* findField(const QString& name) override;
    void edit() override;
    void setFilter(const QString& filter) override;

  private:
    friend QVariant fieldVariant(const ActionField& field);
    class FieldAdapter;
    DatasetObject m_object;
    // One adapter per field object; rebuilt when the dataset's fields change.
    std::vector<std::unique_ptr<FieldAdapter>> m_adapters;
};

// The dataset object of an otDBQuery or otDBTable object, or nullptr.
DatasetObject* datasetObjectOf(const TAuObject& object);

// A field's value as the engine holds it (another kind of field: its text; null stays null).
QVariant fieldVariant(const ActionField& field);

} // namespace dovetrel::data
