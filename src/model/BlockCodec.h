// The binary form of property blocks, driven by each block's field list.
#pragma once

#include "model/ObjectBlock.h"
#include "model/Stream.h"

namespace dovetrel {

// Write and read a kind's block: version word, then the fields. Failures are
// reported with the kind's routine numbers and give false.
bool WriteObjectBlock(StreamWriter& s, ObjectBlock& block);
bool ReadObjectBlock(StreamReader& s, ObjectBlock& block);

// The same for a sub-block on its own (used by tests and the JSON form).
bool WriteSubBlock(StreamWriter& s, SubBlock& block);
bool ReadSubBlock(StreamReader& s, SubBlock& block);

} // namespace dovetrel
