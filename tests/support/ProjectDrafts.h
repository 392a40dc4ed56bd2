// Versions of one small project for the diff, merge and git tests: each is the
// same base with edits applied, so that what differs is only what the edits
// changed (the base's forms are built once, and new objects' time stamps
// with them).
//
// The base: project "Orders" with connection "Main" (shop.db); Form1 holding
// Panel1 (Edit1, Button1 with one OnClick action) and Label1; Form2 holding
// Note1.
#pragma once

#include "model/FormStream.h"
#include "model/Records.h"
#include "model/diff/ProjectVersion.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace dovetrel::test {

struct Draft {
    TAutoRunProject& project;
    std::vector<std::pair<QString, TFormModel>> forms;

    TFormModel& form(const QString& name);
    // An object by its path of names below its form's root: "Panel1/Edit1".
    TAuObject& object(const QString& formName, const QString& path);
    // Adds an object of the kind with its new-object values, last among the
    // parent's children.
    TAuObject& add(TAuObject& parent, TObjectType kind, const QString& name);
    // Sets a stored property (FieldAccess path) of the object's block.
    void setText(TAuObject& object, const QString& field, const QString& value);
    void setInt(TAuObject& object, const QString& field, int32_t value);
};

using Edit = std::function<void(Draft&)>;

TAuAction action(TCommandType command, const QString& param1 = {});

// The base with the edits applied, every form stream in memory.
TAutoRunProject draftProject(const std::vector<Edit>& edits = {});
// The same, as diff and merge take it: every form with its JSON.
diff::ProjectVersion draftVersion(const std::vector<Edit>& edits = {});

} // namespace dovetrel::test
