// The changes between two versions of a project, by path: connections, forms
// and objects added or removed, and the fields that changed inside them. Form
// streams that are equal are not looked into; the others must carry their
// JSON (formsToDecode).
#pragma once

#include "model/diff/ProjectVersion.h"

#include <QJsonValue>
#include <QString>
#include <vector>

namespace dovetrel::diff {

struct Change {
    enum class Kind { Added, Removed, Changed, Reordered };
    Kind kind = Kind::Changed;
    // What changed: "project", "connection NAME", "form NAME", "object FORM/PATH".
    QString where;
    // The field inside it ("properties.Font.Size", "OnClickActions[1]"); empty
    // when the whole connection, form or object was added or removed. For a
    // reordering, the list whose order changed ("forms", "objects").
    QString field;
    QJsonValue before;
    QJsonValue after;
};

// Changes from `a` to `b`: the project's fields, then connections, then forms
// with their objects depth first. Within a list, removals come first, then the
// list in `b`'s order. Array fields (action lists, menus) are compared element
// by element after their common start and end.
std::vector<Change> diffProjects(const ProjectVersion& a, const ProjectVersion& b);

// One line: "added object Form1/Panel1/Edit1",
// "changed object Form1/Edit1: properties.Font.Size: 8 -> 10",
// "changed form Form1: order of objects".
QString describeChange(const Change& change);

} // namespace dovetrel::diff
