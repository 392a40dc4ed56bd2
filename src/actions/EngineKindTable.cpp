/*
 * Builds the per-kind engine table. Every kind starts with six header rows: visibility, enablement
 * and the four bounds. A family's EngineKindBuilder then appends or replaces rows, resolves stored
 * field paths against a sample block of the kind, and sets events, focus, file and dataset
 * details. engineKind builds the table on its first call, runs registerEngineKinds, and then
 * finish indexes every kind's rows by name; later calls only read it. BoundDataSetNames reads
 * dataset names out of an object's block through the kind's field list.
 */
#include "actions/EngineKindTable.h"

#include "model/KindTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace dovetrel {

namespace {

// --- the header: every kind ------------------------------------------------

template <bool TAuObject::*Flag> bool readFlag(PropertyContext& c, TAuValue& out) {
    // One instantiation per member pointer, so a single template serves both [Visible] and
    // [Enabled].
    out = TAuValue::boolean(c.object.*Flag);
    return true;
}

template <bool TAuObject::*Flag> void writeFlag(PropertyContext& c, const TAuValue& v) {
    c.object.*Flag = v.BooleanValue;
}

template <int32_t TAuObject::*Bound> bool readBound(PropertyContext& c, TAuValue& out) {
    // An aligned object's parent sized and placed it: its control knows where.
    const TAuObject& o = c.object;
    // Only an aligned object with a control that reports a placed rectangle reads from the
    // control; every other object reads its stored bound.
    const std::optional<QRect> placed = o.Align != 0 && o.Control ? o.Control->placedBounds() : std::nullopt;
    if (!placed) {
        out = TAuValue::integer(o.*Bound);
        return true;
    }
    // Each instantiation keeps only the branch for its own member; for &TAuObject::Width the
    // result is the placed rectangle's width.
    if constexpr (Bound == &TAuObject::Left) out = TAuValue::integer(placed->x());
    if constexpr (Bound == &TAuObject::Top) out = TAuValue::integer(placed->y());
    if constexpr (Bound == &TAuObject::Width) out = TAuValue::integer(placed->width());
    if constexpr (Bound == &TAuObject::Height) out = TAuValue::integer(placed->height());
    return true;
}

template <int32_t TAuObject::*Bound> void writeBound(PropertyContext& c, const TAuValue& v) {
    // A write always goes to the stored bound. An aligned object with a placed rectangle keeps
    // reading the control's value afterwards.
    c.object.*Bound = v.IntegerValue;
}

PropertyRow headerRow(const char* name, Accepts accepts, PropertyRead read, PropertyWrite write) {
    PropertyRow row;
    row.name = QLatin1String(name);
    row.accepts = accepts;
    row.read = read;
    row.write = write;
    // The header flag is what withoutBounds matches on, so a family row that happens to use a
    // bound's name is not removed.
    row.header = true;
    return row;
}

// Shared by headerRows and withoutBounds, so the rows that are removed match the rows that were
// created, text for text.
const char* const kBoundNames[] = {"[Left]", "[Top]", "[Width]", "[Height]"};

std::vector<PropertyRow> headerRows() {
    return {
        headerRow("[Visible]", Accepts::Boolean, readFlag<&TAuObject::Visible>,
                  writeFlag<&TAuObject::Visible>),
        headerRow("[Enabled]", Accepts::Boolean, readFlag<&TAuObject::Enable>, writeFlag<&TAuObject::Enable>),
        headerRow(kBoundNames[0], Accepts::Integer, readBound<&TAuObject::Left>,
                  writeBound<&TAuObject::Left>),
        headerRow(kBoundNames[1], Accepts::Integer, readBound<&TAuObject::Top>, writeBound<&TAuObject::Top>),
        headerRow(kBoundNames[2], Accepts::Integer, readBound<&TAuObject::Width>,
                  writeBound<&TAuObject::Width>),
        headerRow(kBoundNames[3], Accepts::Integer, readBound<&TAuObject::Height>,
                  writeBound<&TAuObject::Height>),
    };
}

void writePercent(PropertyContext& c, const TAuValue& v) {
    // Out-of-range values are pulled to the nearest end: 150 stores 100 and -5 stores 0.
    c.stored<int32_t>() = std::clamp(v.IntegerValue, 0, 100);
}

} // namespace

// --- building an entry ------------------------------------------------------

EngineKindBuilder::EngineKindBuilder(EngineKind& entry, TObjectType kind) : m_entry(entry), m_kind(kind) {}

// Same-name rows are matched by exact text. A registered "[Visible]" replaces header row 0 in
// place and keeps its position.
EngineKindBuilder& EngineKindBuilder::add(PropertyRow row) {
    std::vector<PropertyRow>& rows = m_entry.properties.rows;
    const auto same =
        std::find_if(rows.begin(), rows.end(), [&](const PropertyRow& r) { return r.name == row.name; });
    if (same != rows.end()) {
        *same = std::move(row);
        // m_last follows the row just added or replaced, so the chained modifiers (readAs,
        // accepts, fades...) change that row.
        m_last = size_t(same - rows.begin());
    } else {
        rows.push_back(std::move(row));
        m_last = rows.size() - 1;
    }
    return *this;
}

template <class F> EngineKindBuilder& EngineKindBuilder::last(F&& change) {
    // Before any add, m_last is 0, which is the header's "[Visible]" row.
    change(m_entry.properties.rows[m_last]);
    return *this;
}

int EngineKindBuilder::field(const char* path) {
    const QLatin1String name(path);
    FieldList& fields = m_entry.fields;
    // Paths already listed reuse their index, so two properties naming one path share a single
    // field entry.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.path(i) == name) return i;
    // The sample block is created at most once per builder and is only used to learn each field's
    // kind.
    if (!m_sample) m_sample = CreateObjectBlock(m_kind);
    const StoredField found = m_sample ? findStoredField(*m_sample, QString(name)) : StoredField{};
    if (!found) {
        std::fprintf(stderr, "engine kinds: %s has no stored field %s\n", kindInfo(m_kind).enumName, path);
        // A misspelt path ends the process at table build time, naming the kind and path on
        // stderr.
        std::abort();
    }
    return fields.add(QString(name), found.kind);
}

EngineKindBuilder& EngineKindBuilder::stored(const char* name, const char* path) {
    PropertyRow row;
    row.name = QLatin1String(name);
    row.fieldPath = QLatin1String(path);
    row.field = field(path);
    // The row's stored kind comes from the field list, and its accepted value kind is derived from
    // that stored kind.
    row.stored = m_entry.fields.kind(row.field);
    row.accepts = acceptsOfStored(row.stored);
    return add(std::move(row));
}

EngineKindBuilder& EngineKindBuilder::computed(const char* name, Accepts accepts, PropertyRead read,
                                               PropertyWrite write) {
    // A computed row has no field index; its read and write functions do all the work.
    PropertyRow row;
    row.name = QLatin1String(name);
    row.accepts = accepts;
    row.read = read;
    row.write = write;
    return add(std::move(row));
}

EngineKindBuilder& EngineKindBuilder::readAs(int32_t id) {
    return last([&](PropertyRow& r) { r.readId = id; });
}

EngineKindBuilder& EngineKindBuilder::accepts(Accepts a) {
    return last([&](PropertyRow& r) { r.accepts = a; });
}

EngineKindBuilder& EngineKindBuilder::writer(PropertyWrite write) {
    return last([&](PropertyRow& r) { r.write = write; });
}

EngineKindBuilder& EngineKindBuilder::fades() {
    return last([](PropertyRow& r) { r.fades = true; });
}

EngineKindBuilder& EngineKindBuilder::unseen() {
    return last([](PropertyRow& r) { r.shown = false; });
}

EngineKindBuilder& EngineKindBuilder::percent() {
    return last([](PropertyRow& r) { r.write = writePercent; });
}

EngineKindBuilder& EngineKindBuilder::withoutBounds() {
    std::vector<PropertyRow>& rows = m_entry.properties.rows;
    std::erase_if(rows, [](const PropertyRow& r) {
        return r.header && std::any_of(std::begin(kBoundNames), std::end(kBoundNames),
                                       [&](const char* bound) { return r.name == QLatin1String(bound); });
    });
    // Keeps m_last inside the shortened list after the bound rows are erased.
    m_last = std::min(m_last, rows.size() - 1);
    return *this;
}

EngineKindBuilder& EngineKindBuilder::datasetFields() {
    m_entry.properties.datasetFields = true;
    return *this;
}

EngineKindBuilder& EngineKindBuilder::raises(ObjectEvents events) {
    m_entry.events = events;
    return *this;
}

EngineKindBuilder& EngineKindBuilder::runsChangeActions() {
    m_entry.runsChangeActions = true;
    return *this;
}

EngineKindBuilder& EngineKindBuilder::takesFocus() {
    m_entry.takesFocus = true;
    return *this;
}

EngineKindBuilder& EngineKindBuilder::file(const char* property, const char* path) {
    m_entry.fileFields.push_back({QLatin1String(property), field(path)});
    return *this;
}

EngineKindBuilder& EngineKindBuilder::files(FileTransferFn transfer) {
    m_entry.fileTransfer = transfer;
    return *this;
}

EngineKindBuilder& EngineKindBuilder::boundTo(const char* dataSet, const char* listDataSet) {
    m_entry.dataSetField = field(dataSet);
    m_entry.listDataSetField = listDataSet ? field(listDataSet) : -1;
    return *this;
}

EngineKindBuilder& EngineKindBuilder::paramText(QString (*text)(ActionForm* form, TAuObject& object)) {
    m_entry.paramText = text;
    return *this;
}

// --- the table ----------------------------------------------------------------

EngineKindTable::EngineKindTable() {
    // Every kind gets an entry with header rows, even one that no family registers.
    for (int k = 0; k < kObjectTypeCount; ++k)
        add(TObjectType(k));
}

EngineKindBuilder EngineKindTable::add(TObjectType kind) {
    EngineKind& entry = m_kinds[size_t(kind)];
    // Assigning a fresh entry discards anything an earlier add for this kind registered.
    entry = EngineKind{};
    entry.properties.kind = kind;
    entry.properties.rows = headerRows();
    return EngineKindBuilder(entry, kind);
}

void EngineKindTable::finish() {
    // Indexing runs once, after all families have registered; rows changed later would not be
    // indexed.
    for (EngineKind& entry : m_kinds)
        entry.properties.index();
}

const EngineKind& engineKind(TObjectType kind) {
    // A function-local static is initialised once, even with concurrent first calls, so
    // registration and finish complete before any caller sees the table.
    static const std::unique_ptr<const EngineKindTable> table = [] {
        auto t = std::make_unique<EngineKindTable>();
        registerEngineKinds(*t);
        t->finish();
        return t;
    }();
    return table->get(kind);
}

std::optional<std::pair<QString, QString>> BoundDataSetNames(TAuObject& object) {
    const EngineKind& kind = engineKind(object.ObjectType);
    // Nothing means "not data-bound"; an empty pair means bound, but the block is missing or
    // belongs to another kind.
    if (kind.dataSetField < 0) return std::nullopt;
    if (!object.Block || object.Block->kind() != object.ObjectType) return std::pair<QString, QString>{};
    const auto name = [&](int f) {
        // An index of -1, a non-string field or a null address each give an empty name.
        const bool text = f >= 0 && kind.fields.kind(f) == StoredKind::String;
        void* address = text ? kind.fields.address(*object.Block, f) : nullptr;
        return address ? *static_cast<const QString*>(address) : QString();
    };
    return std::pair{name(kind.dataSetField), name(kind.listDataSetField)};
}

} // namespace dovetrel
