/*
 * Encodes and decodes blocks and records through two mirrored visitors. BinaryWriter and
 * BinaryReader answer each field callback of a RecordVisitor in the same order, so the field list
 * of a block or record alone fixes the byte layout in both directions. The public functions wrap
 * each visit in runRoutine with the routine number of the kind, sub-block or record type. They put
 * or take the version word first and hand the visitor the version the fields should follow. Nested
 * records, blocks and child objects recurse back into these functions, and the reader reads list
 * counts with readCount and tracks nesting depth with NestingGuard.
 */
#include "model/BlockCodec.h"

#include "model/KindTable.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

#include <optional>

namespace dovetrel {

namespace {

// Reports the unknown kind to the stream's message sink and then unwinds with AlreadyReported; it
// never returns.
template <class Stream> [[noreturn]] void refuseKind(const Stream& s) {
    ShowUnknownKindError(s.messages());
    throw AlreadyReported{};
}

class BinaryWriter final : public RecordVisitor {
  public:
    // stringRoutine chooses between the stream's string routine and a bare length-prefixed UTF-16
    // form; mark names one point whose stream position is recorded.
    BinaryWriter(StreamWriter& s, int version, bool stringRoutine = true, StreamMark mark = {})
        : m_s(s), m_version(version), m_stringRoutine(stringRoutine), m_mark(mark) {}

    int version() const override { return m_version; }
    void i32(const char*, int32_t& v) override { m_s.writeI32(v); }
    void u32(const char*, uint32_t& v) override { m_s.writeU32(v); }
    void i16(const char*, int16_t& v) override { m_s.writeI16(v); }
    void u8(const char*, uint8_t& v, const EnumNames*) override { m_s.writeU8(v); }
    void boolean(const char*, bool& v) override { m_s.writeBool(v); }
    void color(const char*, TColor& v) override { m_s.writeI32(v); }
    void f64(const char*, double& v) override { m_s.writeF64(v); }
    void dateTime(const char*, double& v) override { m_s.writeF64(v); }
    // Without the string routine, a string is its UTF-16 unit count as a 32-bit integer followed
    // by those units; BinaryReader::string reads the same pair.
    void string(const char*, QString& v) override {
        if (m_stringRoutine) {
            must(WriteStreamString(m_s, v));
        } else {
            m_s.writeI32(int32_t(v.size()));
            m_s.writeUtf16(v);
        }
    }
    void lines(const char*, QStringList& v) override { must(WriteStreamStrings(m_s, v)); }
    void font(const char*, TFontData& v) override { must(WriteRecord(m_s, v)); }
    void picture(const char*, TPicture& v) override { must(WriteStreamPicture(m_s, v)); }
    void actions(const char*, TAuActions& v) override { must(WriteActionList(m_s, v)); }
    void bytes(const char*, QByteArray& v) override {
        m_s.writeI32(int32_t(v.size()));
        m_s.writeBytes(v);
    }
    void sub(const char*, SubBlock& v) override { must(WriteSubBlock(m_s, v)); }
    void listItem(const char*, TListViewItem& v) override { must(WriteRecord(m_s, v)); }
    void menuItem(const char*, TMenuItemData& v) override { must(WriteRecord(m_s, v)); }
    // The writer has no use for the minimum element size or the resize callback; it writes the
    // count and then visits each element with itself.
    void list(const char*, int32_t& count, qint64, const std::function<void(int)>&,
              const std::function<void(FieldVisitor&, int)>& element) override {
        m_s.writeI32(count);
        for (int i = 0; i < count; ++i)
            element(*this, i);
    }

    // Sets and menu hints take the same bytes as a plain byte and a plain string.
    void set(const char* name, uint8_t& v, const EnumNames&) override { u8(name, v, nullptr); }
    void menuHint(const char* name, QString& v) override { string(name, v); }
    void record(const char*, const RecordType& type, const Fields& fields) override {
        must(WriteRecord(m_s, type, fields));
    }
    void recordList(const char*, const RecordType& type, int32_t& count, const std::function<void(int)>&,
                    const std::function<void(RecordVisitor&, int)>& element) override {
        m_s.writeI32(count);
        // Each element is a record of its own, so it gets its own routine wrapper and, when the
        // type has one, its own version word.
        for (int i = 0; i < count; ++i)
            must(WriteRecord(m_s, type, [&](RecordVisitor& v) { element(v, i); }));
    }
    void kind(const char*, uint8_t& kind) override { m_s.writeU8(kind); }
    void block(const char*, TAuObject& object, uint8_t) override {
        // Refuses a missing block, or one whose kind disagrees with the object's type, so the
        // block's layout always matches object.ObjectType.
        if (!object.Block || object.Block->kind() != object.ObjectType) refuseKind(m_s);
        must(WriteObjectBlock(m_s, *object.Block));
    }
    void children(const char*, TAuObject& object) override {
        m_s.writeI32(int32_t(object.Objects.size()));
        for (auto& child : object.Objects)
            must(WriteRecord(m_s, *child));
    }
    void mark(const char* name) override {
        // Records the position reached at this point in the field sequence when the requested mark
        // has this name.
        if (m_mark.matches(name)) *m_mark.position = m_s.pos();
    }

  private:
    StreamWriter& m_s;
    int m_version;
    bool m_stringRoutine;
    StreamMark m_mark;
};

class BinaryReader final : public RecordVisitor {
  public:
    BinaryReader(StreamReader& s, int version, bool stringRoutine = true, StreamMark mark = {})
        : m_s(s), m_version(version), m_stringRoutine(stringRoutine), m_mark(mark) {}

    int version() const override { return m_version; }
    void i32(const char*, int32_t& v) override { v = m_s.readI32(); }
    void u32(const char*, uint32_t& v) override { v = m_s.readU32(); }
    void i16(const char*, int16_t& v) override { v = m_s.readI16(); }
    void u8(const char*, uint8_t& v, const EnumNames*) override { v = m_s.readU8(); }
    void boolean(const char*, bool& v) override { v = m_s.readBool(); }
    void color(const char*, TColor& v) override { v = m_s.readI32(); }
    void f64(const char*, double& v) override { v = m_s.readF64(); }
    void dateTime(const char*, double& v) override { v = m_s.readF64(); }
    void string(const char*, QString& v) override {
        if (m_stringRoutine)
            must(ReadStreamString(m_s, v));
        else
            v = m_s.readUtf16(m_s.readI32());
    }
    void lines(const char*, QStringList& v) override { must(ReadStreamStrings(m_s, v)); }
    void font(const char*, TFontData& v) override { must(ReadRecord(m_s, v)); }
    void picture(const char*, TPicture& v) override { must(ReadStreamPicture(m_s, v)); }
    void actions(const char*, TAuActions& v) override { must(ReadActionList(m_s, v)); }
    void bytes(const char*, QByteArray& v) override { v = m_s.readBytes(m_s.readI32()); }
    void sub(const char*, SubBlock& v) override { must(ReadSubBlock(m_s, v)); }
    void listItem(const char*, TListViewItem& v) override { must(ReadRecord(m_s, v)); }
    void menuItem(const char*, TMenuItemData& v) override { must(ReadRecord(m_s, v)); }
    void list(const char*, int32_t& count, qint64 minBytes, const std::function<void(int)>& resize,
              const std::function<void(FieldVisitor&, int)>& element) override {
        // Each list raises the nesting depth for as long as it is read. The count is read through
        // readCount with the minimum bytes per element, and resize runs before any element is
        // visited so that elements are filled in place.
        NestingGuard nest(m_s.depth);
        count = m_s.readCount(minBytes);
        resize(count);
        for (int i = 0; i < count; ++i)
            element(*this, i);
    }

    void set(const char* name, uint8_t& v, const EnumNames&) override { u8(name, v, nullptr); }
    void menuHint(const char* name, QString& v) override { string(name, v); }
    void record(const char*, const RecordType& type, const Fields& fields) override {
        must(ReadRecord(m_s, type, fields));
    }
    void recordList(const char*, const RecordType& type, int32_t& count,
                    const std::function<void(int)>& resize,
                    const std::function<void(RecordVisitor&, int)>& element) override {
        count = m_s.readCount(type.minBytes);
        resize(count);
        for (int i = 0; i < count; ++i)
            must(ReadRecord(m_s, type, [&](RecordVisitor& v) { element(v, i); }));
    }
    void kind(const char*, uint8_t& kind) override { kind = m_s.readU8(); }
    void block(const char*, TAuObject& object, uint8_t kind) override {
        // The old block is cleared first, so a refused kind leaves the object with no block rather
        // than with one of the former kind.
        object.Block.reset();
        if (!isKnownObjectType(kind)) refuseKind(m_s);
        object.ObjectType = TObjectType(kind);
        object.Block = CreateObjectBlock(object.ObjectType);
        // CreateObjectBlock can still give no block for a known kind, and that case is refused the
        // same way.
        if (!object.Block) refuseKind(m_s);
        must(ReadObjectBlock(m_s, *object.Block));
    }
    void children(const char*, TAuObject& object) override {
        const int32_t n = m_s.readCount(Record<TAuObject>::type.minBytes);
        // Existing children are dropped before reading; each new child is read fully and only then
        // attached with appendChild.
        object.Objects.clear();
        object.Objects.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            auto child = NewAuObject();
            must(ReadRecord(m_s, *child));
            object.appendChild(std::move(child));
        }
    }
    void mark(const char* name) override {
        if (m_mark.matches(name)) *m_mark.position = m_s.pos();
    }

  private:
    StreamReader& m_s;
    int m_version;
    bool m_stringRoutine;
    StreamMark m_mark;
};

} // namespace

bool WriteObjectBlock(StreamWriter& s, ObjectBlock& block) {
    const KindInfo& k = kindInfo(block.kind());
    return runRoutine(s, k.writeRoutine, [&] {
        // The block always carries the kind's current version, and the fields are visited under
        // that version.
        s.writeI32(k.currentVersion);
        BinaryWriter w(s, k.currentVersion);
        block.fields(w);
    });
}

bool ReadObjectBlock(StreamReader& s, ObjectBlock& block) {
    const KindInfo& k = kindInfo(block.kind());
    return runRoutine(s, k.readRoutine, [&] {
        const int32_t version = s.readI32();
        // The version read is checked against the current one and then handed to the reader, so
        // fields can follow an older layout.
        checkVersion(version, k.currentVersion);
        BinaryReader r(s, version);
        block.fields(r);
    });
}

bool WriteSubBlock(StreamWriter& s, SubBlock& block) {
    return runRoutine(s, block.writeRoutine(), [&] {
        // Sub-blocks without a version word still visit their fields as the current version.
        if (block.hasVersion()) s.writeI32(block.currentVersion());
        BinaryWriter w(s, block.currentVersion());
        block.fields(w);
    });
}

bool ReadSubBlock(StreamReader& s, SubBlock& block) {
    return runRoutine(s, block.readRoutine(), [&] {
        // Every sub-block counts toward the stream's nesting depth for its whole read.
        NestingGuard nest(s.depth);
        const int32_t version = block.hasVersion() ? s.readI32() : block.currentVersion();
        checkVersion(version, block.currentVersion());
        BinaryReader r(s, version);
        block.fields(r);
    });
}

bool WriteRecord(StreamWriter& s, const RecordType& type, const RecordVisitor::Fields& fields,
                 StreamMark mark) {
    return runRoutine(s, type.writeRoutine, [&] {
        // The word written is type.version, while the visitor is given type.currentVersion().
        if (type.hasVersion()) s.writeI32(type.version);
        BinaryWriter w(s, type.currentVersion(), type.stringRoutine, mark);
        fields(w);
    });
}

bool ReadRecord(StreamReader& s, const RecordType& type, const RecordVisitor::Fields& fields,
                StreamMark mark) {
    return runRoutine(s, type.readRoutine, [&] {
        std::optional<NestingGuard> nest;
        // Only types marked nested raise the depth; std::optional keeps the guard alive until the
        // lambda ends.
        if (type.nested) nest.emplace(s.depth);
        // Unversioned types read no word and use the current version.
        const int32_t version = type.hasVersion() ? s.readI32() : type.currentVersion();
        checkVersion(version, type.currentVersion());
        BinaryReader r(s, version, type.stringRoutine, mark);
        fields(r);
    });
}

} // namespace dovetrel
