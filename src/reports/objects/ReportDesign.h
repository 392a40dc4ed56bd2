// The designer's report operations that fill bands with a dataset's fields:
// AddDetailColumns on a report (labels in its column header band, data
// texts in its detail band) and AddColumns on a sub-detail band (data texts
// in the band). Questions and refusals go to the given sink; the fields are
// picked through the given chooser. The form's model changes; the caller
// refreshes its controls and keeps the undo step.
#pragma once

#include "model/Records.h"

#include <QStringList>
#include <functional>

namespace dovetrel {

class ActionForm;
class MessageSink;

// True with the chosen names, in the order given, when the user picked some.
using FieldChooser = std::function<bool(const QStringList& fields, QStringList& chosen)>;

// True when items were added.
bool AddDetailColumns(ActionForm& form, TAuObject& report, MessageSink& messages, const FieldChooser& choose);
bool AddColumns(ActionForm& form, TAuObject& band, MessageSink& messages, const FieldChooser& choose);

} // namespace dovetrel
