// The binary form of property blocks and records, driven by each block's and
// record's field list.
#pragma once

#include "model/ObjectBlock.h"
#include "model/RecordFields.h"
#include "model/Stream.h"

namespace dovetrel {

// Write and read a kind's block: version word, then the fields. Failures are
// reported with the kind's routine numbers and give false.
bool WriteObjectBlock(StreamWriter& s, ObjectBlock& block);
bool ReadObjectBlock(StreamReader& s, ObjectBlock& block);

// The same for a sub-block on its own (used by tests and the JSON form).
bool WriteSubBlock(StreamWriter& s, SubBlock& block);
bool ReadSubBlock(StreamReader& s, SubBlock& block);

// The same for a record of the given type, visited by `fields`; `mark` asks
// for the position of one of its marks.
bool WriteRecord(StreamWriter& s, const RecordType& type, const RecordVisitor::Fields& fields,
                 StreamMark mark = {});
bool ReadRecord(StreamReader& s, const RecordType& type, const RecordVisitor::Fields& fields,
                StreamMark mark = {});

template <class T> bool WriteRecord(StreamWriter& s, T& record, StreamMark mark = {}) {
    return WriteRecord(
        s, Record<T>::type, [&](RecordVisitor& v) { Record<T>::fields(v, record); }, mark);
}
template <class T> bool ReadRecord(StreamReader& s, T& record, StreamMark mark = {}) {
    return ReadRecord(
        s, Record<T>::type, [&](RecordVisitor& v) { Record<T>::fields(v, record); }, mark);
}

} // namespace dovetrel
