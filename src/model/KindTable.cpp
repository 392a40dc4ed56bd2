/*
 * Holds the kind table and the queries over it. Rows are indexed by kind number, with a presence
 * flag per row. kinds() builds the single table on its first call through registerCoreKinds. Every
 * lookup goes through find, which refuses numbers outside the known kinds.
 */
#include "model/KindTable.h"

namespace dovetrel {

void KindTable::add(std::initializer_list<KindInfo> rows) {
    for (const KindInfo& info : rows) {
        // Rows for kinds outside the known range are dropped without notice.
        if (!isKnownObjectType(info.kind)) continue;
        m_rows[size_t(info.kind)] = info;
        m_present[size_t(info.kind)] = true;
    }
}

const KindInfo* KindTable::find(int kind) const {
    return isKnownObjectType(kind) && m_present[size_t(kind)] ? &m_rows[size_t(kind)] : nullptr;
}

namespace {

const KindTable& kinds() {
    static const KindTable table = [] {
        KindTable t;
        registerCoreKinds(t);
        return t;
    }();
    return table;
}

} // namespace

const KindInfo* findKindInfo(int kind) {
    return kinds().find(kind);
}

const KindInfo& kindInfo(TObjectType kind) {
    // The result of find is dereferenced without a check.
    return *kinds().find(kind);
}

QString KindDisplayName(int kind) {
    const KindInfo* k = findKindInfo(kind);
    return k ? QString::fromLatin1(k->displayName) : QStringLiteral("Unknow");
}

int kindFromEnumName(const QString& name) {
    // A linear search over every kind number, returning the first registered kind whose name
    // matches.
    for (int kind = 0; kind < kObjectTypeCount; ++kind)
        if (const KindInfo* k = findKindInfo(kind); k && name == QLatin1String(k->enumName)) return kind;
    return -1;
}

bool isContainerKind(TObjectType kind) {
    const KindInfo* k = findKindInfo(kind);
    return k && k->container;
}

bool isReportItemKind(TObjectType kind) {
    // Relies on the report item kinds being consecutive in TObjectType, from otRepLabel through
    // otRepContainer.
    return kind >= otRepLabel && kind <= otRepContainer;
}

std::unique_ptr<ObjectBlock> CreateObjectBlock(TObjectType kind) {
    const KindInfo* k = findKindInfo(kind);
    // Also nullptr for a registered kind that has no factory.
    return k && k->createBlock ? k->createBlock(kind) : nullptr;
}

} // namespace dovetrel
