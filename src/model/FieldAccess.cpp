#include "model/FieldAccess.h"

#include "model/KindTable.h"

namespace dovetrel {

namespace {

class FieldLocator final : public FieldVisitor {
  public:
    FieldLocator(QStringView path, int version) : m_path(path), m_version(version) {}

    StoredField found;

    int version() const override { return m_version; }
    void i32(const char* name, int32_t& v) override { match(name, &v, StoredKind::Int32); }
    void u32(const char*, uint32_t&) override {}
    void i16(const char* name, int16_t& v) override { match(name, &v, StoredKind::Int16); }
    void u8(const char* name, uint8_t& v, const EnumNames*) override { match(name, &v, StoredKind::Byte); }
    void boolean(const char* name, bool& v) override { match(name, &v, StoredKind::Boolean); }
    void color(const char* name, TColor& v) override { match(name, &v, StoredKind::Color); }
    void f64(const char* name, double& v) override { match(name, &v, StoredKind::Double); }
    void dateTime(const char* name, double& v) override { match(name, &v, StoredKind::DateTime); }
    void string(const char* name, QString& v) override { match(name, &v, StoredKind::String); }
    void lines(const char* name, QStringList& v) override { match(name, &v, StoredKind::Lines); }
    void font(const char* name, TFontData& v) override { match(name, &v, StoredKind::Font); }
    void picture(const char* name, TPicture& v) override { match(name, &v, StoredKind::Picture); }
    void actions(const char*, TAuActions&) override {}
    void bytes(const char* name, QByteArray& v) override { match(name, &v, StoredKind::Bytes); }
    void sub(const char* name, SubBlock& value) override {
        if (found || !name) return;
        const QLatin1String prefix(name);
        if (!m_path.startsWith(prefix) || m_path.size() <= prefix.size() || m_path[prefix.size()] != u'.')
            return;
        const QStringView outer = m_path;
        const int outerVersion = m_version;
        m_path = m_path.mid(prefix.size() + 1);
        m_version = value.currentVersion();
        value.fields(*this);
        m_path = outer;
        m_version = outerVersion;
    }
    void listItem(const char*, TListViewItem&) override {}
    void menuItem(const char*, TMenuItemData&) override {}
    void list(const char*, int32_t&, qint64, const std::function<void(int)>&,
              const std::function<void(FieldVisitor&, int)>&) override {}

  private:
    void match(const char* name, void* field, StoredKind k) {
        if (!found && name && m_path == QLatin1String(name)) found = {field, k};
    }

    QStringView m_path;
    int m_version;
};

} // namespace

StoredField findStoredField(ObjectBlock& block, QStringView path) {
    FieldLocator locator(path, kindInfo(block.kind()).currentVersion);
    block.fields(locator);
    return locator.found;
}

} // namespace dovetrel
