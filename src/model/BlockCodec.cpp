#include "model/BlockCodec.h"

#include "model/KindTable.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

namespace dovetrel {

namespace {

class BinaryWriter final : public FieldVisitor {
  public:
    BinaryWriter(StreamWriter& s, int version) : m_s(s), m_version(version) {}

    int version() const override { return m_version; }
    void i32(const char*, int32_t& v) override { m_s.writeI32(v); }
    void u32(const char*, uint32_t& v) override { m_s.writeU32(v); }
    void i16(const char*, int16_t& v) override { m_s.writeI16(v); }
    void u8(const char*, uint8_t& v, const EnumNames*) override { m_s.writeU8(v); }
    void boolean(const char*, bool& v) override { m_s.writeBool(v); }
    void color(const char*, TColor& v) override { m_s.writeI32(v); }
    void f64(const char*, double& v) override { m_s.writeF64(v); }
    void dateTime(const char*, double& v) override { m_s.writeF64(v); }
    void string(const char*, QString& v) override { must(WriteStreamString(m_s, v)); }
    void lines(const char*, QStringList& v) override { must(WriteStreamStrings(m_s, v)); }
    void font(const char*, TFontData& v) override { must(WriteStreamFont(m_s, v)); }
    void picture(const char*, TPicture& v) override { must(WriteStreamPicture(m_s, v)); }
    void actions(const char*, TAuActions& v) override { must(WriteActionList(m_s, v)); }
    void bytes(const char*, QByteArray& v) override {
        m_s.writeI32(int32_t(v.size()));
        m_s.writeBytes(v);
    }
    void sub(const char*, SubBlock& v) override { must(WriteSubBlock(m_s, v)); }
    void listItem(const char*, TListViewItem& v) override { must(WriteListItem(m_s, v)); }
    void menuItem(const char*, TMenuItemData& v) override { must(WriteMenuItem(m_s, v)); }
    void list(const char*, int32_t& count, qint64, const std::function<void(int)>&,
              const std::function<void(FieldVisitor&, int)>& element) override {
        m_s.writeI32(count);
        for (int i = 0; i < count; ++i)
            element(*this, i);
    }

  private:
    StreamWriter& m_s;
    int m_version;
};

class BinaryReader final : public FieldVisitor {
  public:
    BinaryReader(StreamReader& s, int version) : m_s(s), m_version(version) {}

    int version() const override { return m_version; }
    void i32(const char*, int32_t& v) override { v = m_s.readI32(); }
    void u32(const char*, uint32_t& v) override { v = m_s.readU32(); }
    void i16(const char*, int16_t& v) override { v = m_s.readI16(); }
    void u8(const char*, uint8_t& v, const EnumNames*) override { v = m_s.readU8(); }
    void boolean(const char*, bool& v) override { v = m_s.readBool(); }
    void color(const char*, TColor& v) override { v = m_s.readI32(); }
    void f64(const char*, double& v) override { v = m_s.readF64(); }
    void dateTime(const char*, double& v) override { v = m_s.readF64(); }
    void string(const char*, QString& v) override { must(ReadStreamString(m_s, v)); }
    void lines(const char*, QStringList& v) override { must(ReadStreamStrings(m_s, v)); }
    void font(const char*, TFontData& v) override { must(ReadStreamFont(m_s, v)); }
    void picture(const char*, TPicture& v) override { must(ReadStreamPicture(m_s, v)); }
    void actions(const char*, TAuActions& v) override { must(ReadActionList(m_s, v)); }
    void bytes(const char*, QByteArray& v) override { v = m_s.readBytes(m_s.readI32()); }
    void sub(const char*, SubBlock& v) override { must(ReadSubBlock(m_s, v)); }
    void listItem(const char*, TListViewItem& v) override { must(ReadListItem(m_s, v)); }
    void menuItem(const char*, TMenuItemData& v) override { must(ReadMenuItem(m_s, &v)); }
    void list(const char*, int32_t& count, qint64 minBytes, const std::function<void(int)>& resize,
              const std::function<void(FieldVisitor&, int)>& element) override {
        NestingGuard nest(m_s.depth);
        count = m_s.readCount(minBytes);
        resize(count);
        for (int i = 0; i < count; ++i)
            element(*this, i);
    }

  private:
    StreamReader& m_s;
    int m_version;
};

} // namespace

bool WriteObjectBlock(StreamWriter& s, ObjectBlock& block) {
    const KindInfo& k = kindInfo(block.kind());
    return runRoutine(s, k.writeRoutine, [&] {
        s.writeI32(k.currentVersion);
        BinaryWriter w(s, k.currentVersion);
        block.fields(w);
    });
}

bool ReadObjectBlock(StreamReader& s, ObjectBlock& block) {
    const KindInfo& k = kindInfo(block.kind());
    return runRoutine(s, k.readRoutine, [&] {
        const int32_t version = s.readI32();
        checkVersion(version, k.currentVersion);
        BinaryReader r(s, version);
        block.fields(r);
    });
}

bool WriteSubBlock(StreamWriter& s, SubBlock& block) {
    return runRoutine(s, block.writeRoutine(), [&] {
        if (block.hasVersion()) s.writeI32(block.currentVersion());
        BinaryWriter w(s, block.currentVersion());
        block.fields(w);
    });
}

bool ReadSubBlock(StreamReader& s, SubBlock& block) {
    return runRoutine(s, block.readRoutine(), [&] {
        NestingGuard nest(s.depth);
        const int32_t version = block.hasVersion() ? s.readI32() : block.currentVersion();
        checkVersion(version, block.currentVersion());
        BinaryReader r(s, version);
        block.fields(r);
    });
}

} // namespace dovetrel
