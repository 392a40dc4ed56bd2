// otDBListBox and otDBComboBox, choosing a field's text among their items,
// and otDBLookupListBox and otDBLookupComboBox, choosing its key among the
// rows of a list dataset.
#pragma once

#include "objects/WidgetKindTable.h"

namespace dovetrel {

ControlPtr makeDBListBoxControl(TAuObject& object, FormContext& form);
ControlPtr makeDBComboBoxControl(TAuObject& object, FormContext& form);
ControlPtr makeDBLookupListBoxControl(TAuObject& object, FormContext& form);
ControlPtr makeDBLookupComboBoxControl(TAuObject& object, FormContext& form);

} // namespace dovetrel
