/*
 * Resolves dotted field paths to addresses inside a block by running a FieldLocator visitor over
 * the block's field list. The locator compares each visited field's name with the paths still
 * unmatched. It enters a nested record only when some path continues into it, and it uses that
 * record's version while inside. findStoredField resolves one path. FieldList resolves all of its
 * paths at once and keeps the addresses in the block's FoundFields, tagged with the list's id, so
 * FieldList::address searches again only for a block that has not seen the current list.
 */
#include "model/FieldAccess.h"

#include "model/KindTable.h"

#include <atomic>

namespace dovetrel {

namespace {

// Finds the fields of several paths in one pass over a block's field list.
class FieldLocator final : public FieldVisitor {
  public:
    // m_found starts with one empty StoredField per path, in the same order, so an unmatched path
    // stays empty. The given version drives since() for the top-level fields.
    FieldLocator(const std::vector<QStringView>& paths, int version)
        : m_paths(paths), m_found(paths.size()), m_version(version) {}

    const std::vector<StoredField>& found() const { return m_found; }

    int version() const override { return m_version; }
    void i32(const char* name, int32_t& v) override { match(name, &v, StoredKind::Int32); }
    // Unsigned words, actions, list items, menu items and lists are never matched, so a path
    // naming one of them finds nothing.
    void u32(const char*, uint32_t&) override {}
    void i16(const char* name, int16_t& v) override { match(name, &v, StoredKind::Int16); }
    void u8(const char* name, uint8_t& v, const EnumNames* names) override {
        match(name, &v, StoredKind::Byte, names);
    }
    void boolean(const char* name, bool& v) override { match(name, &v, StoredKind::Boolean); }
    void color(const char* name, TColor& v) override { match(name, &v, StoredKind::Color); }
    void f64(const char* name, double& v) override { match(name, &v, StoredKind::Double); }
    void extended(const char* name, TExtended& v) override { match(name, &v, StoredKind::Extended); }
    void dateTime(const char* name, double& v) override { match(name, &v, StoredKind::DateTime); }
    void string(const char* name, QString& v) override { match(name, &v, StoredKind::String); }
    void lines(const char* name, QStringList& v) override { match(name, &v, StoredKind::Lines); }
    void font(const char* name, TFontData& v) override { match(name, &v, StoredKind::Font); }
    void picture(const char* name, TPicture& v) override { match(name, &v, StoredKind::Picture); }
    void actions(const char*, TAuActions&) override {}
    void bytes(const char* name, QByteArray& v) override { match(name, &v, StoredKind::Bytes); }
    void sub(const char* name, SubBlock& value) override {
        // Unnamed records, such as list elements, are skipped.
        if (!name) return;
        const QLatin1String part(name);
        // Only a nested record that some path goes into is visited.
        bool inside = false;
        // Example: with prefix 0, "PanelBack.Caption" goes into "PanelBack" because it is longer
        // than 9 characters, starts with the name, and has '.' at index 9.
        for (QStringView path : m_paths)
            inside = inside || (within(path) && path.size() > m_prefix + part.size() &&
                                path.mid(m_prefix).startsWith(part) && path[m_prefix + part.size()] == u'.');
        if (!inside) return;
        // Scope, prefix and version are restored afterwards, so the fields after this record are
        // matched at the outer level with the outer version.
        const qsizetype outerPrefix = m_prefix;
        const QString outerScope = m_scope;
        const int outerVersion = m_version;
        m_scope = m_scope + part + u'.';
        m_prefix = m_scope.size();
        // The nested record's own version decides its conditional fields.
        m_version = value.currentVersion();
        value.fields(*this);
        m_scope = outerScope;
        m_prefix = outerPrefix;
        m_version = outerVersion;
    }
    void listItem(const char*, TListViewItem&) override {}
    void menuItem(const char*, TMenuItemData&) override {}
    void list(const char*, int32_t&, qint64, const std::function<void(int)>&,
              const std::function<void(FieldVisitor&, int)>&) override {}

  private:
    // The path lies in the nested record being visited.
    bool within(QStringView path) const { return path.startsWith(m_scope); }

    // A path keeps its first match, so when a name is visited twice, the earlier field wins.
    void match(const char* name, void* field, StoredKind k, const EnumNames* names = nullptr) {
        if (!name) return;
        const QLatin1String part(name);
        for (size_t i = 0; i < m_paths.size(); ++i) {
            const QStringView path = m_paths[i];
            // Exact match of the part after the current scope. Inside scope "PanelBack." (prefix
            // 10), "PanelBack.Caption" matches the field named "Caption".
            if (!m_found[i] && path.size() == m_prefix + part.size() && within(path) &&
                path.mid(m_prefix) == part)
                m_found[i] = {field, k, names};
        }
    }

    // A reference: the caller's vector must outlive the locator, as it does in locate.
    const std::vector<QStringView>& m_paths;
    std::vector<StoredField> m_found;
    QString m_scope; // "Title." while inside the record named Title
    qsizetype m_prefix = 0;
    int m_version;
};

std::vector<StoredField> locate(ObjectBlock& block, const std::vector<QStringView>& paths) {
    // kindInfo assumes that the block's kind is registered.
    FieldLocator locator(paths, kindInfo(block.kind()).currentVersion);
    block.fields(locator);
    return locator.found();
}

uint32_t newListId() {
    // One counter for all lists, starting after 0. The atomic increment gives concurrent calls
    // distinct ids.
    static std::atomic<uint32_t> last{0};
    return ++last;
}

} // namespace

StoredField findStoredField(ObjectBlock& block, QStringView path) {
    // locate returns one entry per path, so front() is the single path's result.
    return locate(block, {path}).front();
}

int FieldList::add(QStringView path, StoredKind kind) {
    // Each addition takes a new id, so every block cached under the old id searches again on its
    // next address() call.
    m_id = newListId();
    m_fields.emplace_back(path.toString(), kind);
    return int(m_fields.size()) - 1;
}

void FieldList::find(ObjectBlock& block) const {
    std::vector<QStringView> paths;
    paths.reserve(m_fields.size());
    for (const auto& field : m_fields)
        paths.push_back(field.first);
    const std::vector<StoredField> found = locate(block, paths);
    FoundFields& cache = block.m_found;
    cache.m_addresses.assign(found.size(), nullptr);
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i].kind == m_fields[i].second) cache.m_addresses[i] = found[i].address;
    // The id is set only after the addresses are filled.
    cache.m_list = m_id;
}

} // namespace dovetrel
