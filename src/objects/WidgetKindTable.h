// What each object kind has in the widgets layer: the control that shows its
// objects on a desktop form. Each kind family registers its own entries from
// its folder (the family's control registration); the families are listed
// once, in objects/WidgetKinds.cpp. The table is built on first use and
// read-only afterwards.
#pragma once

#include "objects/ObjectControl.h"

#include <array>
#include <memory>

namespace dovetrel {

using ControlPtr = std::unique_ptr<ObjectControl>;
// Makes the control of an object of the kind; nullptr when the object's block
// is not the kind's, and a plain control takes its place.
using ControlFactory = ControlPtr (*)(TAuObject& object, FormContext& form);

template <class Control> ControlPtr makeControl(TAuObject& object, FormContext& form) {
    return std::make_unique<Control>(object, form);
}

struct WidgetKind {
    ControlFactory control = nullptr;
};

class WidgetKindTable {
  public:
    // A second entry for a kind replaces the first.
    void add(TObjectType kind, WidgetKind entry) { m_kinds[size_t(kind)] = entry; }
    const WidgetKind& get(TObjectType kind) const { return m_kinds[size_t(kind)]; }

  private:
    std::array<WidgetKind, kObjectTypeCount> m_kinds{};
};

// Fills the table with every family's entries; defined where the families are.
void registerWidgetKinds(WidgetKindTable& table);

const WidgetKind& widgetKind(TObjectType kind);

// The control of the object's kind; kinds whose own widgets come later get a
// plain widget that keeps the object's place and bounds, so that forms
// holding them load and run.
ControlPtr makeObjectControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
