// The project's stored records (the project record, form settings, object
// records, menu items, fonts, actions, status panels, list items, connections,
// and the project file's form headers and object indexes) each list their
// fields once, in Record<T>::fields, the way a kind's block lists its own.
// That one list drives the binary reader and writer (BlockCodec) and the JSON
// form (JsonCodec).
//
// Contract of a field list:
// - it visits every stored field exactly once, in stream order, under the
//   name the JSON form gives it;
// - a condition depends only on the record's version or on fields visited
//   before it;
// - it never gives a field a value other than the stored one: what a reader
//   read is what the model keeps, so a record read and written again is
//   unchanged.
#pragma once

#include "model/FieldVisitor.h"
#include "model/FormStream.h"
#include "model/Records.h"
#include "model/StreamPrimitives.h"

#include <cstring>

namespace dovetrel {

// How the binary form frames a record.
struct RecordType {
    static constexpr int kNoVersion = -1;

    int writeRoutine = 0;
    int readRoutine = 0;
    // The version word written; readers accept 0 up to it.
    int version = 0;
    // Every record is one level of the readers' nesting bound.
    bool nested = false;
    // Strings are read by the string routine, which reports their failures
    // under its own number; otherwise the record's routine reports them.
    bool stringRoutine = false;
    // The least bytes one record takes: counts are checked against it.
    qint64 minBytes = 0;

    bool hasVersion() const { return version != kNoVersion; }
    // The version writers and the JSON form visit the fields with.
    int currentVersion() const { return hasVersion() ? version : 0; }
};

// A place in the binary stream that a caller asks for: where the mark of
// that name is visited, the stream's position is stored in *position.
struct StreamMark {
    const char* name = nullptr;
    qint64* position = nullptr;
    bool matches(const char* mark) const { return position && std::strcmp(name, mark) == 0; }
};

template <class T> struct Record;

// The values a record holds beyond those of a block.
class RecordVisitor : public FieldVisitor {
  public:
    using Fields = std::function<void(RecordVisitor& v)>;

    // Up to eight flags stored as one byte (font styles, border icons).
    virtual void set(const char* name, uint8_t& value, const EnumNames& names) = 0;
    // A menu item's hint, which may carry a packed name and click actions.
    virtual void menuHint(const char* name, QString& value) = 0;
    // One record of the given type, visited by `fields`.
    virtual void record(const char* name, const RecordType& type, const Fields& fields) = 0;
    // An Int32 count followed by that many records of one type, each visited
    // by `element`. Unlike list(), the list is no nesting level of its own.
    virtual void recordList(const char* name, const RecordType& type, int32_t& count,
                            const std::function<void(int count)>& resize,
                            const std::function<void(RecordVisitor& v, int index)>& element) = 0;

    // The parts of an object record that follow from its kind: the kind
    // byte, the kind's property block (readers check the kind read into
    // `kind`, then set the object's kind and make its block) and the
    // children.
    virtual void kind(const char* name, uint8_t& kind) = 0;
    virtual void block(const char* name, TAuObject& object, uint8_t kind) = 0;
    virtual void children(const char* name, TAuObject& object) = 0;

    // A place a caller may ask for (see StreamMark); stores nothing.
    virtual void mark(const char* name) = 0;

    template <class T> void record(const char* name, T& value) {
        record(name, Record<T>::type, [&](RecordVisitor& v) { Record<T>::fields(v, value); });
    }
    template <class T> void recordList(const char* name, std::vector<T>& items) {
        int32_t count = int32_t(items.size());
        recordList(
            name, Record<T>::type, count,
            [&](int n) {
                items.clear();
                items.resize(size_t(n));
            },
            [&](RecordVisitor& v, int i) { Record<T>::fields(v, items[size_t(i)]); });
    }
};

template <> struct Record<TFontData> {
    static constexpr RecordType type{.writeRoutine = routine::WriteFont,
                                     .readRoutine = routine::ReadFont,
                                     .version = RecordType::kNoVersion,
                                     .minBytes = 4 + 4 + 4 + 1 + 1};
    static void fields(RecordVisitor& v, TFontData& font);
};

template <> struct Record<TAuAction> {
    static constexpr RecordType type{.writeRoutine = routine::WriteAction,
                                     .readRoutine = routine::ReadAction,
                                     .nested = true,
                                     .minBytes = kMinActionBytes};
    static void fields(RecordVisitor& v, TAuAction& action);
};

template <> struct Record<TMenuItemData> {
    static constexpr RecordType type{.writeRoutine = routine::WriteMenuItem,
                                     .readRoutine = routine::ReadMenuItem,
                                     .nested = true,
                                     .minBytes = kMinMenuItemBytes};
    static void fields(RecordVisitor& v, TMenuItemData& item);
};

template <> struct Record<TStatusPanelData> {
    static constexpr RecordType type{.writeRoutine = routine::WriteStatusPanel,
                                     .readRoutine = routine::ReadStatusPanel,
                                     .minBytes = 4 + 1 + 4 + 4};
    static void fields(RecordVisitor& v, TStatusPanelData& panel);
};

template <> struct Record<TListViewItem> {
    static constexpr RecordType type{.writeRoutine = routine::WriteListItem,
                                     .readRoutine = routine::ReadListItem,
                                     .nested = true,
                                     .minBytes = kMinListItemBytes};
    static void fields(RecordVisitor& v, TListViewItem& item);
};

template <> struct Record<TDBConnectionData> {
    static constexpr RecordType type{.writeRoutine = routine::WriteConnection,
                                     .readRoutine = routine::ReadConnection,
                                     .minBytes = 4 + 4 + 4 + 1 + 4 + 2};
    static void fields(RecordVisitor& v, TDBConnectionData& connection);
};

// An object record: header, six action lists, popup menu, the kind's block,
// then the children (the mark "objects" is where their count starts).
template <> struct Record<TAuObject> {
    static constexpr RecordType type{.writeRoutine = routine::WriteAuObject,
                                     .readRoutine = routine::ReadAuObject,
                                     .nested = true,
                                     .stringRoutine = true,
                                     .minBytes = kMinObjectBytes};
    static void fields(RecordVisitor& v, TAuObject& object);
};

// A form's settings; the form stream follows them with the root object. The
// mark "actions" is where the form's action lists start.
template <> struct Record<TFormSettings> {
    static constexpr RecordType type{
        .writeRoutine = routine::WriteForm, .readRoutine = routine::ReadForm, .stringRoutine = true};
    static void fields(RecordVisitor& v, TFormSettings& settings);
};

// The project record's own fields and connections; the project file follows
// them with the forms. The mark "connections" is where the connection count
// starts.
template <> struct Record<TAutoRunProject> {
    static constexpr RecordType type{.writeRoutine = routine::WriteProjectRecord,
                                     .readRoutine = routine::ReadProjectRecord,
                                     .version = 1,
                                     .stringRoutine = true};
    static void fields(RecordVisitor& v, TAutoRunProject& project);
};

// Kept by the project file only: the JSON form leaves out what the file derives.
template <> struct Record<TFormData> {
    static constexpr RecordType type{.writeRoutine = routine::WriteFormHeader,
                                     .readRoutine = routine::ReadFormHeader,
                                     .stringRoutine = true,
                                     .minBytes = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4};
    static void fields(RecordVisitor& v, TFormData& header);
};

template <> struct Record<TObjectInfo> {
    static constexpr RecordType type{.writeRoutine = routine::WriteObjectInfo,
                                     .readRoutine = routine::ReadObjectInfo,
                                     .nested = true,
                                     .minBytes = kMinObjectInfoBytes};
    static void fields(RecordVisitor& v, TObjectInfo& info);
};

} // namespace dovetrel
