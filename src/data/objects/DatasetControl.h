// The control of otDBQuery and otDBTable objects: a small placeholder that
// only the designer shows, holding the object's live dataset.
#pragma once

#include "data/engine/LiveDataSet.h"
#include "objects/ObjectControl.h"

namespace dovetrel::data {

class DatasetControl final : public ObjectControl, public LiveDataSet {
  public:
    DatasetControl(TAuObject& object, FormContext& form, DataContext context);
    void applyBlock() override {}
};

// Gives a top-level dataset object its dataset control, unless it has one
// already; the placeholder takes the place of whatever control it had.
DatasetObject& EnsureDatasetControl(TAuObject& object, FormContext& form, const DataContext& context);

} // namespace dovetrel::data
