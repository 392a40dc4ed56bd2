#pragma once

#include "model/KindTable.h"

#include <memory>

namespace dovetrel {

// The stored block of a kind of this family; nullptr for the other kinds.
std::unique_ptr<ObjectBlock> makeDataBlock(TObjectType kind);

// The family's rows of the kind table.
void registerDataKinds(KindTable& table);

// otDBQuery and otDBTable: the kinds whose objects hold a dataset.
bool isDatasetKind(TObjectType kind);

} // namespace dovetrel
