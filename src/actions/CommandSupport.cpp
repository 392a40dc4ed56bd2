/*
 * Helpers the command families share; each reads the form or the global role state and returns a
 * lookup or a path, and none keeps state of its own.
 */
#include "actions/CommandSupport.h"

#include "actions/ActionHost.h"
#include "actions/RunContext.h"
#include "model/RoleState.h"
#include "platform/ProjectPaths.h"

namespace dovetrel {

SimpleTextBlock* variableBlock(ActionForm* form, const QString& name) {
    TAuObject* object = form ? form->findObject(name) : nullptr;
    // Both the object's type and its block's kind must be otSimpleText, which makes the
    // static_cast below match the block's real type.
    if (!object || object->ObjectType != otSimpleText || !object->Block ||
        object->Block->kind() != otSimpleText)
        return nullptr;
    return static_cast<SimpleTextBlock*>(object->Block.get());
}

ActionHost* hostOf(ActionForm* form) {
    return form ? &form->host() : nullptr;
}

bool runsOrPreviews() {
    return !roleState().DesignerRole || roleState().Preview;
}

QString resolvedPath(RunContext& run, const QString& path) {
    return IsProjectRelativePath(path) ? JoinProjectPath(GetProjectFolder(&run.messages()), path) : path;
}

QString resolvedPath(ActionForm& form, const QString& path) {
    return resolvedPath(form.run(), path);
}

} // namespace dovetrel
