// Fixtures for block tests: fill every field of a block with values that
// differ from the defaults, and encode blocks to bytes.
#pragma once

#include "model/ObjectBlock.h"

#include <QByteArray>

namespace dovetrel::test {

// Sets every listed field to a non-default value derived from `seed`; lists
// get two elements each, pictures a PNG class name with some bytes, action
// lists one nested action.
void fillNonDefault(ObjectBlock& block, int seed = 1);
void fillNonDefault(SubBlock& block, int seed = 1);

// The block's binary form (version word included); empty on failure.
QByteArray blockBytes(ObjectBlock& block);
QByteArray subBlockBytes(SubBlock& block);

// Writes, reads back into a fresh block of the same kind, writes again and
// returns true when both byte forms are identical.
bool roundTripsExactly(ObjectBlock& block, QByteArray* first = nullptr, QByteArray* second = nullptr);

// A block of `kind` filled with non-default values (from `seed`) round-trips
// exactly, the reader stops at its end, and its bytes differ from a new block's.
void expectNonDefaultRoundTrip(TObjectType kind, int seed = 1);

// Reads `data` as a block of `kind`, expecting the read to fail with exactly
// one box, and gives that box's "caption: text".
QString readBlockFailure(TObjectType kind, const QByteArray& data);

} // namespace dovetrel::test
