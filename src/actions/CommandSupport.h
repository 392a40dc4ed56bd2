// Pieces the command families share: variables, the host of a run, the
// role checks and project-relative paths.
#pragma once

#include "actions/ActionForm.h"
#include "objects/pictures/SimpleTextBlocks.h"

namespace dovetrel {

class ActionHost;
class RunContext;

// The variable named on the form: an otSimpleText object's block, or
// nullptr when the name finds no object or one of another kind.
SimpleTextBlock* variableBlock(ActionForm* form, const QString& name);

// The host that serves the form; nullptr without a form.
ActionHost* hostOf(ActionForm* form);

// A built application, or the designer while it previews a form.
bool runsOrPreviews();

// A path beginning with "\" lies below the project folder; where the
// designer has no folder yet, the run's sink hears of it.
QString resolvedPath(ActionForm& form, const QString& path);
QString resolvedPath(RunContext& run, const QString& path);

} // namespace dovetrel
