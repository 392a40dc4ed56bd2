// Three-way merges of project versions: clean merges give what making both
// changes by hand gives; conflicts keep ours and are listed by path.
#include "model/diff/ProjectMerge.h"

#include "model/FieldAccess.h"
#include "model/KindTable.h"
#include "model/ProjectOps.h"
#include "support/ProjectDrafts.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;
using Source = diff::MergedForm::Source;

namespace {

// Form names used to look up forms in a draft. Form2 is the draft's last form: popping the back of
// d.forms removes Form2, as the expected conflict for that case shows.
const QString kForm1 = QStringLiteral("Form1");
const QString kForm2 = QStringLiteral("Form2");

// Flattens a version into one JSON object: the project's own fields plus a "forms" array holding
// each form's JSON in order. It serves as the expected value, so it must match the shape
// mergedJson builds.
QJsonObject wholeJson(const diff::ProjectVersion& version) {
    QJsonObject json = version.project;
    QJsonArray forms;
    for (const diff::FormVersion& form : version.forms)
        forms.append(*form.json);
    json.insert(QStringLiteral("forms"), forms);
    return json;
}

// Builds the merged project in the same shape as wholeJson. A form marked Source::Merged carries
// its own JSON, while Ours and Theirs carry only an index into that side's forms, resolved here.
// For example, {Source::Theirs, 1} takes theirs.forms[1]; the index is never read against the
// other side.
QJsonObject mergedJson(const diff::MergeResult& result, const diff::ProjectVersion& ours,
                       const diff::ProjectVersion& theirs) {
    QJsonObject json = result.project;
    QJsonArray forms;
    for (const diff::MergedForm& form : result.forms)
        forms.append(form.source == Source::Merged ? form.json
                     : form.source == Source::Ours ? *ours.forms[form.index].json
                                                   : *theirs.forms[form.index].json);
    json.insert(QStringLiteral("forms"), forms);
    return json;
}

// Describes each conflict as one text line, keeping the result's order, so a clean merge compares
// equal to an empty list.
QStringList conflictLines(const diff::MergeResult& result) {
    QStringList lines;
    for (const diff::Conflict& conflict : result.conflicts)
        lines << diff::describeConflict(conflict);
    return lines;
}

// Object paths are slash-separated from the form's root, so Panel1/Edit1 is Edit1 inside Panel1 on
// Form1.
TAuObject& edit1(Draft& d) {
    return d.object(kForm1, QStringLiteral("Panel1/Edit1"));
}

TAuObject& button1(Draft& d) {
    return d.object(kForm1, QStringLiteral("Panel1/Button1"));
}

TAuObject& panel1(Draft& d) {
    return d.object(kForm1, QStringLiteral("Panel1"));
}

// Gives the object another kind with that kind's new-object values.
void changeKind(TAuObject& o, TObjectType kind) {
    o.ObjectType = kind;
    // A block of the new kind replaces the old one, so no field of the old kind survives. initNew
    // is then given the object's name, as for a newly created object.
    o.Block = CreateObjectBlock(kind);
    o.Block->initNew(o.ObjectName);
}

// Lets an edit change one member of the block's stored Font in place, so the two sides can change
// different members of the same font.
void setFont(TAuObject& o, const std::function<void(TFontData&)>& change) {
    change(*storedFieldAs<TFontData>(*o.Block, u"Font", StoredKind::Font));
}

// One clean-merge case: each edit is applied to its own fresh draft to make that side's version.
struct MergeCase {
    const char* name;
    Edit ours;
    Edit theirs;
};

TEST(ProjectMergeTest, CleanMergesEqualBothChangesMadeByHand) {
    const MergeCase cases[] = {
        {"objects added to different forms",
         [](Draft& d) { d.add(panel1(d), otEdit, QStringLiteral("Edit2")); },
         [](Draft& d) { d.add(*d.form(kForm2).Root, otNote, QStringLiteral("Note2")); }},
        {"different properties of one object",
         [](Draft& d) {
             // Ours and theirs both touch Edit1 and its font, but different members (Left and
             // Font.Name here, Text and Font.Size below). The merge must therefore compare inside
             // the font rather than treat it as one value.
             edit1(d).Left = 20;
             setFont(edit1(d), [](TFontData& f) { f.Name = QStringLiteral("Arial"); });
         },
         [](Draft& d) {
             d.setText(edit1(d), QStringLiteral("Text"), QStringLiteral("Hello"));
             setFont(edit1(d), [](TFontData& f) { f.Size = 12; });
         }},
        {"different action lists of one object",
         [](Draft& d) { button1(d).OnClickActions.push_back(action(ctExit)); },
         [](Draft& d) { button1(d).OnEnterActions.push_back(action(ctMessage, QStringLiteral("Hi"))); }},
        {"the same change on both sides", [](Draft& d) { edit1(d).Left = 20; },
         [](Draft& d) { edit1(d).Left = 20; }},
        {"a change on one side only",
         [](Draft& d) { d.form(kForm1).Settings.Caption = QStringLiteral("Main"); }, [](Draft&) {}},
        {"kind changed on one side, moved on the other",
         [](Draft& d) { d.object(kForm1, QStringLiteral("Label1")).Left = 50; },
         [](Draft& d) { changeKind(d.object(kForm1, QStringLiteral("Label1")), otEdit); }},
        {"a form removed, another added", [](Draft& d) { d.forms.pop_back(); },
         [](Draft& d) {
             // Ours drops the last form while theirs appends Form3, so the merged project lists
             // Form1 and Form3.
             d.forms.emplace_back(QStringLiteral("Form3"), InitForm(QStringLiteral("Form3"), false));
         }},
        {"connections added and changed",
         [](Draft& d) {
             // Ours appends a second connection named Remote while theirs edits the first one, so
             // both the new entry and the changed string must appear.
             d.project.Connections.push_back({QStringLiteral("Remote"), {}, dctString, 15, false, false});
         },
         [](Draft& d) { d.project.Connections[0].DBConnectionString = QStringLiteral("orders.db"); }},
        {"reordered on one side, added to on the other",
         [](Draft& d) { d.add(panel1(d), otEdit, QStringLiteral("Edit2")); },
         [](Draft& d) { MoveAuObject(panel1(d), 0, 1); }},
        {"an object removed on one side, another changed on the other",
         [](Draft& d) { d.object(kForm1, QStringLiteral("Panel1")).takeChild(1); },
         [](Draft& d) { edit1(d).Top = 40; }},
    };
    // One base serves all cases. Each case builds its two sides from fresh drafts, so no case sees
    // another's edits.
    const diff::ProjectVersion base = draftVersion();
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const diff::ProjectVersion ours = draftVersion({c.ours});
        const diff::ProjectVersion theirs = draftVersion({c.theirs});
        const diff::MergeResult result = diff::mergeProjects(base, ours, theirs);
        // A clean merge reports nothing.
        EXPECT_EQ(conflictLines(result), QStringList());
        // The expected project applies both edits to one draft, ours first and then theirs, which
        // is the same as making the two changes by hand.
        EXPECT_EQ(mergedJson(result, ours, theirs), wholeJson(draftVersion({c.ours, c.theirs})));
    }
}

// A form only one side changed is taken as its stream, not rebuilt.
TEST(ProjectMergeTest, FormsOneSideChangedAreTakenWhole) {
    const diff::ProjectVersion base = draftVersion();
    const diff::ProjectVersion ours = draftVersion({[](Draft& d) { edit1(d).Left = 20; }});
    const diff::ProjectVersion theirs = draftVersion({[](Draft& d) { d.form(kForm2).Settings.Width = 300; }});
    const diff::MergeResult result = diff::mergeProjects(base, ours, theirs);
    // Ours changed only Form1 and theirs only Form2, so neither form needs rebuilding. Each is
    // taken from the side that changed it, and index is that form's position within the chosen
    // side.
    ASSERT_EQ(result.forms.size(), 2u);
    EXPECT_EQ(result.forms[0].source, Source::Ours);
    EXPECT_EQ(result.forms[0].index, 0u);
    EXPECT_EQ(result.forms[1].source, Source::Theirs);
    EXPECT_EQ(result.forms[1].index, 1u);
}

// Each case's setup runs on all three versions, so the base already holds what the edits need.
// Every case must give exactly one conflict line and a merged project equal to ours.
TEST(ProjectMergeTest, ConflictsKeepOursAndAreListedByPath) {
    struct Case {
        const char* name;
        Edit setup;
        Edit ours;
        Edit theirs;
        QString expected;
    };
    // No-op setup for cases the plain draft already serves.
    const Edit none = [](Draft&) {};
    // JSON text of one ctShowForm action with %1 as Param1. The base's first OnClick action has
    // Param1 Form2, ours changes it to Form1 and theirs clears the list, so the conflict prints
    // all three lists.
    const QString showForm =
        QStringLiteral(R"({"Actions1":[],"Actions2":[],"Command":"ctShowForm","OptionBool":false,)"
                       R"("OptionInt":0,"Param1":"%1","Param2":"","Param3":"","Param4":""})");
    const Case cases[] = {
        {"one property changed two ways", none,
         [](Draft& d) { d.setText(edit1(d), QStringLiteral("Text"), QStringLiteral("A")); },
         [](Draft& d) { d.setText(edit1(d), QStringLiteral("Text"), QStringLiteral("B")); },
         R"(conflict in object Form1/Panel1/Edit1: properties.Text: ours "A", theirs "B", base "Edit1"; kept ours)"},
        {"changed here, removed there", none, [](Draft& d) { edit1(d).Left = 20; },
         [](Draft& d) { panel1(d).takeChild(0); },
         "conflict in object Form1/Panel1/Edit1: changed in ours, removed in theirs; kept ours"},
        {"removed here, changed there", none, [](Draft& d) { panel1(d).takeChild(0); },
         [](Draft& d) { edit1(d).Left = 20; },
         "conflict in object Form1/Panel1/Edit1: removed in ours, changed in theirs; kept ours (removed)"},
        {"a child changed under a removed parent", none, [](Draft& d) { d.form(kForm1).Root->takeChild(0); },
         [](Draft& d) { edit1(d).Left = 20; },
         "conflict in object Form1/Panel1: removed in ours, changed in theirs; kept ours (removed)"},
        {"one path added twice", none, [](Draft& d) { d.add(panel1(d), otEdit, QStringLiteral("Edit2")); },
         [](Draft& d) { d.add(panel1(d), otMemo, QStringLiteral("Edit2")); },
         "conflict in object Form1/Panel1/Edit2: added in both, differently; kept ours"},
        {"one action list edited two ways", none,
         [](Draft& d) { button1(d).OnClickActions[0].Param1 = QStringLiteral("Form1"); },
         [](Draft& d) { button1(d).OnClickActions.clear(); },
         QStringLiteral(
             "conflict in object Form1/Panel1/Button1: OnClickActions: ours [%1], theirs [], base [%2]; "
             "kept ours")
             .arg(showForm.arg("Form1"), showForm.arg("Form2"))},
        {"kind changed two ways", none,
         [](Draft& d) { changeKind(d.object(kForm1, QStringLiteral("Label1")), otEdit); },
         [](Draft& d) { changeKind(d.object(kForm1, QStringLiteral("Label1")), otMemo); },
         R"(conflict in object Form1/Label1: ObjectType: ours "otEdit", theirs "otMemo", base "otSimpleText"; kept ours)"},
        {"a form changed here, removed there", none,
         [](Draft& d) { d.form(kForm2).Settings.Caption = QStringLiteral("Notes"); },
         [](Draft& d) { d.forms.pop_back(); },
         "conflict in form Form2: changed in ours, removed in theirs; kept ours"},
        {"a connection changed two ways", none,
         [](Draft& d) { d.project.Connections[0].DBConnectionString = QStringLiteral("a.db"); },
         [](Draft& d) { d.project.Connections[0].DBConnectionString = QStringLiteral("b.db"); },
         R"(conflict in connection Main: DBConnectionString: ours "a.db", theirs "b.db", base "shop.db"; kept ours)"},
        {"objects reordered two ways",
         [](Draft& d) {
             // Panel1 gets two more children so that index 3 exists. Ours moves the child at 0 to
             // 3 and theirs the child at 3 to 0, giving two different orders of the same children.
             d.add(panel1(d), otEdit, QStringLiteral("Edit2"));
             d.add(panel1(d), otEdit, QStringLiteral("Edit3"));
         },
         [](Draft& d) { MoveAuObject(panel1(d), 0, 3); }, [](Draft& d) { MoveAuObject(panel1(d), 3, 0); },
         "conflict in object Form1/Panel1: order of objects changed in both; kept ours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const diff::ProjectVersion base = draftVersion({c.setup});
        const diff::ProjectVersion ours = draftVersion({c.setup, c.ours});
        const diff::ProjectVersion theirs = draftVersion({c.setup, c.theirs});
        const diff::MergeResult result = diff::mergeProjects(base, ours, theirs);
        // On failure every conflict line is printed, one per line.
        EXPECT_EQ(conflictLines(result), QStringList{c.expected})
            << conflictLines(result).join(u'\n').toStdString();
        // Conflicts keep ours and nothing else changed, so the merged project must equal ours
        // exactly, including any removal ours made.
        EXPECT_EQ(mergedJson(result, ours, theirs), wholeJson(ours));
    }
}

// Ours and theirs conflict twice, on Edit1's Text and on the project's AppTitle. Each side also
// makes one clean change: Edit1.Left on ours and Form2's caption on theirs.
TEST(ProjectMergeTest, EveryConflictIsListedAndTheRestStillCombines) {
    const Edit ours = [](Draft& d) {
        d.setText(edit1(d), QStringLiteral("Text"), QStringLiteral("A"));
        edit1(d).Left = 20;
        d.project.AppTitle = QStringLiteral("Shop");
    };
    const Edit theirs = [](Draft& d) {
        d.setText(edit1(d), QStringLiteral("Text"), QStringLiteral("B"));
        d.form(kForm2).Settings.Caption = QStringLiteral("Notes");
        d.project.AppTitle = QStringLiteral("Store");
    };
    const diff::ProjectVersion o = draftVersion({ours});
    const diff::ProjectVersion t = draftVersion({theirs});
    const diff::MergeResult result = diff::mergeProjects(draftVersion(), o, t);
    // Both conflicts are listed, the project-level one before the object one.
    EXPECT_EQ(conflictLines(result),
              QStringList(
                  {R"(conflict in project: AppTitle: ours "Shop", theirs "Store", base "Orders"; kept ours)",
                   R"(conflict in object Form1/Panel1/Edit1: properties.Text: ours "A", theirs "B", base )"
                   R"("Edit1"; kept ours)"}));
    // The expected project is ours plus theirs' only clean change. Both conflicting values come
    // from ours, while Form2's caption comes from theirs.
    EXPECT_EQ(mergedJson(result, o, t),
              wholeJson(draftVersion(
                  {ours, [](Draft& d) { d.form(kForm2).Settings.Caption = QStringLiteral("Notes"); }})));
}

} // namespace
