// The three-way merge of project versions, by identity (ProjectVersion.h).
// Changes made on one side are taken; changes to different connections,
// forms, objects or fields combine; a field changed to the same value on both
// sides is taken once. Records (fonts, property blocks) merge field by field;
// arrays (action lists, menus, status panels) are values of their own, so an
// action list edited on both sides differently is a conflict. An object whose
// kind changed takes its kind and property block together from one side.
//
// A conflict keeps ours: our value of the field, our object or form where it
// was changed on one side and removed on the other (so it stays removed when
// we removed it), our object where both added one path with different
// content, our order where both reordered a list differently.
//
// The order of a list is ours, or theirs where only they reordered it; what
// the other side added goes before the element it preceded there, or last.
#pragma once

#include "model/diff/ProjectVersion.h"

#include <QJsonValue>
#include <QString>
#include <vector>

namespace dovetrel::diff {

struct Conflict {
    enum class Kind {
        ChangedBoth,    // a field set to different values by the two sides
        ChangedRemoved, // changed in ours, removed in theirs
        RemovedChanged, // removed in ours, changed in theirs
        AddedBoth,      // added by both sides with different content
        ReorderedBoth,  // a list reordered by both sides differently
    };
    Kind kind = Kind::ChangedBoth;
    // As in Change: "object Form1/Panel1/Edit1" and a field inside it, or
    // empty; for a reordering, the list ("objects").
    QString where;
    QString field;
    QJsonValue base, ours, theirs;
};

struct MergedForm {
    enum class Source { Ours, Theirs, Merged };
    Source source = Source::Merged;
    // The form's index in ours or theirs: taken from there as it is.
    size_t index = 0;
    // The merged form's JSON, for Source::Merged.
    QJsonObject json;
};

struct MergeResult {
    // The merged project's JSON without "forms".
    QJsonObject project;
    std::vector<MergedForm> forms;
    std::vector<Conflict> conflicts;
};

// The three versions' forms whose streams differ must carry their JSON
// (formsToDecode).
MergeResult mergeProjects(const ProjectVersion& base, const ProjectVersion& ours,
                          const ProjectVersion& theirs);

// One line: "conflict in object Form1/Edit1: properties.Caption: ours \"A\",
// theirs \"B\", base \"C\"; kept ours".
QString describeConflict(const Conflict& conflict);

} // namespace dovetrel::diff
