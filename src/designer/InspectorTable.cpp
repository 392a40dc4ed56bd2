#include "designer/InspectorTable.h"

namespace dovetrel {

void InspectorTable::add(TObjectType kind, std::initializer_list<InspectorRow> rows) {
    m_rows[kind] = rows;
}

const std::vector<InspectorRow>& InspectorTable::rows(TObjectType kind) const {
    static const std::vector<InspectorRow> none;
    const auto found = m_rows.find(kind);
    return found == m_rows.end() ? none : found->second;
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
