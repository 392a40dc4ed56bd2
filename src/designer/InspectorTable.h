// The kinds' own rows of the property inspector. Each row names a stored
// field of the kind's block by its field-list path, so the editor, the shown
// value and the stored value all come from the one field list. Each kind
// family registers its rows from its folder; the families are listed once,
// in designer/InspectorKinds.cpp. The table is built on first use and
// read-only afterwards.
#pragma once

#include "model/ObjectType.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace dovetrel {

struct InspectorRow {
    const char* caption; // the row's name in the grid
    const char* field;   // the block's field-list path ("PanelBack.Caption")
    // The words an enumeration offers, in the order of its values; without
    // them the field's own member names are offered.
    std::vector<const char*> choices = {};
};

class InspectorTable {
  public:
    // The kind's rows in grid order; a second call for a kind replaces them.
    void add(TObjectType kind, std::initializer_list<InspectorRow> rows);
    // The kind's rows; empty for a kind without any.
    const std::vector<InspectorRow>& rows(TObjectType kind) const;

  private:
    std::map<TObjectType, std::vector<InspectorRow>> m_rows;
};

// Fills the table with every family's rows; defined in InspectorKinds.cpp.
void registerInspectorKinds(InspectorTable& table);

const InspectorTable& inspectorTable();

} // namespace dovetrel
