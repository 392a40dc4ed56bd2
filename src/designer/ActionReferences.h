// Where actions name an object: the parameters that the editor fills from
// an object list. A rename finds them here and changes them with it; "Find
// Usages" lists the actions holding them.
#pragma once

#include "model/Records.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace dovetrel {

// Whether the parameter names the object of path `name` or one of its
// children (the path followed by ".").
bool namesReference(const QString& parameter, const QString& name);

// Counts the parameters of the list (nested lists included) that name
// `name`, and with `replacement` renames them, keeping a child's rest of path.
int renameReferences(TAuActions& list, const QString& name, const QString* replacement);

// The same for the parameters that name the form `name` (ShowForm's form).
int renameFormReferences(TAuActions& list, const QString& name, const QString* replacement);

// The inspector's name of an object's list 0 to 5 (OnClick ... AfterScroll).
QString actionListName(TObjectType kind, int list);

// Calls `found` for each action of the list (nested lists included) with a
// parameter that names `name`.
void findReferences(const TAuActions& list, const QString& name,
                    const std::function<void(const TAuAction&)>& found);

// The action lists of a form: every object's six, the form's own two and
// those packed into menu items (main menu and pop-up menus). `visit` gets
// the list's owner ("[Form]" or an object's path), its name, and the list;
// a menu item's list is packed again when `visit` returns true.
using ActionListVisit = std::function<bool(const QString& owner, const QString& list, TAuActions& actions)>;
struct TFormSettings;
void forEachFormActionList(TFormSettings& settings, TAuObject& root, const ActionListVisit& visit);

} // namespace dovetrel
