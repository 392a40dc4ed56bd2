/*
 * Stores each kind's inspector rows and its web-disabled captions in two maps keyed by kind, and
 * builds the one shared table on first call by handing a fresh table to registerInspectorKinds.
 * Lookups never insert, so a kind nobody registered has empty rows and nothing disabled.
 */
#include "designer/InspectorTable.h"

namespace dovetrel {

void InspectorTable::add(TObjectType kind, std::initializer_list<InspectorRow> rows) {
    m_rows[kind] = rows;
}

void InspectorTable::add(TObjectType kind, std::vector<InspectorRow> rows) {
    m_rows[kind] = std::move(rows);
}

std::vector<InspectorRow> operator+(std::vector<InspectorRow> rows, const std::vector<InspectorRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

const std::vector<InspectorRow>& InspectorTable::rows(TObjectType kind) const {
    // A function-local static, so the returned reference stays valid after the call for kinds that
    // have no rows.
    static const std::vector<InspectorRow> none;
    const auto found = m_rows.find(kind);
    return found == m_rows.end() ? none : found->second;
}

void InspectorTable::disableOnWeb(TObjectType kind, std::initializer_list<const char*> captions) {
    // operator[] creates the kind's list on first use, so a second call for the same kind appends
    // its captions rather than replacing them.
    QStringList& list = m_webDisabled[kind];
    for (const char* caption : captions)
        list << QString::fromLatin1(caption);
}

bool InspectorTable::disabledOnWeb(TObjectType kind, const QString& caption) const {
    const auto found = m_webDisabled.find(kind);
    return found != m_webDisabled.end() && found->second.contains(caption);
}

const InspectorTable& inspectorTable() {
    static const InspectorTable table = [] {
        InspectorTable t;
        registerInspectorKinds(t);
        return t;
    }();
    return table;
}

} // namespace dovetrel
