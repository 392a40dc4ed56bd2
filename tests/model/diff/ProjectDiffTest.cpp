// Changes between project versions, one kind of change per case.
#include "model/diff/ProjectDiff.h"

#include "model/FieldAccess.h"
#include "model/ProjectOps.h"
#include "support/ProjectDrafts.h"

#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Describes each change that diffProjects reports from a to b as one line, in the returned order,
// so tests compare whole outputs as string lists.
QStringList lines(const diff::ProjectVersion& a, const diff::ProjectVersion& b) {
    QStringList result;
    for (const diff::Change& change : diff::diffProjects(a, b))
        result << diff::describeChange(change);
    return result;
}

// Each case applies one edit to a fresh draft and lists the exact lines expected against the
// unedited draft. The lines fix the base values: AppTitle "Orders", connection Main on "shop.db",
// and Form1 width 689. Form1's Panel1 holds Edit1 at Left 10, then Button1, whose first click
// action has Param1 "Form2".
TEST(ProjectDiffTest, EachKindOfChangeByPath) {
    struct Case {
        const char* name;
        Edit edit;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing", [](Draft&) {}, {}},
        {"project field",
         [](Draft& d) { d.project.AppTitle = QStringLiteral("Shop"); },
         {R"(changed project: AppTitle: "Orders" -> "Shop")"}},
        {"connection added",
         [](Draft& d) {
             // The whole added connection is reported as one line naming it, not field by field.
             d.project.Connections.push_back({QStringLiteral("Remote"), {}, dctString, 15, false, false});
         },
         {"added connection Remote"}},
        {"connection removed", [](Draft& d) { d.project.Connections.clear(); }, {"removed connection Main"}},
        {"connection changed",
         [](Draft& d) { d.project.Connections[0].DBConnectionString = QStringLiteral("orders.db"); },
         {R"(changed connection Main: DBConnectionString: "shop.db" -> "orders.db")"}},
        {"form added",
         [](Draft& d) {
             d.forms.emplace_back(QStringLiteral("Form3"), InitForm(QStringLiteral("Form3"), false));
         },
         {"added form Form3"}},
        {"form removed", [](Draft& d) { d.forms.pop_back(); }, {"removed form Form2"}},
        {"form field",
         [](Draft& d) { d.form(QStringLiteral("Form1")).Settings.Caption = QStringLiteral("Main"); },
         {R"(changed form Form1: Caption: "Form1" -> "Main")"}},
        {"forms reordered",
         [](Draft& d) { std::swap(d.forms[0], d.forms[1]); },
         {"changed project: order of forms"}},
        {"object added",
         [](Draft& d) {
             d.add(d.object(QStringLiteral("Form1"), QStringLiteral("Panel1")), otEdit,
                   QStringLiteral("Edit2"));
         },
         {"added object Form1/Panel1/Edit2"}},
        {"object with a name met twice",
         [](Draft& d) {
             // A second Edit1 under the same panel gets a #2 suffix on the later object's path.
             d.add(d.object(QStringLiteral("Form1"), QStringLiteral("Panel1")), otEdit,
                   QStringLiteral("Edit1"));
         },
         {"added object Form1/Panel1/Edit1#2"}},
        {"names that look counted",
         [](Draft& d) {
             // A name that already looks counted keeps its own path Edit1#2, so the plain Edit1
             // added next moves on to #3.
             TAuObject& panel = d.object(QStringLiteral("Form1"), QStringLiteral("Panel1"));
             d.add(panel, otEdit, QStringLiteral("Edit1#2"));
             d.add(panel, otEdit, QStringLiteral("Edit1"));
         },
         {"added object Form1/Panel1/Edit1#2", "added object Form1/Panel1/Edit1#3"}},
        {"object removed",
         [](Draft& d) { d.object(QStringLiteral("Form1"), QStringLiteral("Panel1")).takeChild(0); },
         {"removed object Form1/Panel1/Edit1"}},
        {"object renamed",
         [](Draft& d) {
             // Objects are matched by name, so a rename shows as removal of the old path plus
             // addition of the new one.
             d.object(QStringLiteral("Form1"), QStringLiteral("Label1")).ObjectName = QStringLiteral("Title");
         },
         {"removed object Form1/Label1", "added object Form1/Title"}},
        {"objects reordered",
         [](Draft& d) { MoveAuObject(d.object(QStringLiteral("Form1"), QStringLiteral("Panel1")), 0, 1); },
         {"changed object Form1/Panel1: order of objects"}},
        {"header field",
         [](Draft& d) { d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Edit1")).Left = 20; },
         {"changed object Form1/Panel1/Edit1: Left: 10 -> 20"}},
        {"property",
         [](Draft& d) {
             d.setText(d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Edit1")),
                       QStringLiteral("Text"), QStringLiteral("Hello"));
         },
         {R"(changed object Form1/Panel1/Edit1: properties.Text: "Edit1" -> "Hello")"}},
        {"property inside a record",
         [](Draft& d) {
             TAuObject& edit = d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Edit1"));
             // Fields inside a stored record appear as dotted paths under properties, here
             // Font.Size going from 8 to 12.
             storedFieldAs<TFontData>(*edit.Block, u"Font", StoredKind::Font)->Size = 12;
         },
         {"changed object Form1/Panel1/Edit1: properties.Font.Size: 8 -> 12"}},
        {"long value summed up",
         [](Draft& d) {
             // A long value is summed up as its first 40 characters, then "..." and its full
             // length. The 300 x's become 40 x's followed by (300 characters).
             d.setText(d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Edit1")),
                       QStringLiteral("Text"), QString(300, u'x'));
         },
         {R"(changed object Form1/Panel1/Edit1: properties.Text: "Edit1" -> ")" + QString(40, u'x') +
          R"(..." (300 characters))"}},
        {"action added",
         [](Draft& d) {
             // The new action is reported at index 1, after the existing one at 0. It is written
             // out whole as JSON with its keys in alphabetical order.
             d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Button1"))
                 .OnClickActions.push_back(action(ctExit));
         },
         {R"(changed object Form1/Panel1/Button1: OnClickActions[1]: added {"Actions1":[],"Actions2":[],)"
          R"("Command":"ctExit","OptionBool":false,"OptionInt":0,"Param1":"","Param2":"","Param3":"","Param4":""})"}},
        {"action changed",
         [](Draft& d) {
             d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Button1")).OnClickActions[0].Param1 =
                 QStringLiteral("Form1");
         },
         {R"(changed object Form1/Panel1/Button1: OnClickActions[0].Param1: "Form2" -> "Form1")"}},
        {"inside a new form nothing more",
         [](Draft& d) {
             // An object inside an added form gets no line of its own; only the form's addition is
             // listed.
             TFormModel form = InitForm(QStringLiteral("Form3"), false);
             d.add(*form.Root, otEdit, QStringLiteral("Edit1"));
             d.forms.emplace_back(QStringLiteral("Form3"), std::move(form));
         },
         {"added form Form3"}},
    };
    // The base version is built once, and each case builds its own edited version, so edits never
    // carry over between cases.
    const diff::ProjectVersion base = draftVersion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const diff::ProjectVersion changed = draftVersion({c.edit});
        EXPECT_EQ(lines(base, changed), c.expected) << lines(base, changed).join(u'\n').toStdString();
        // The other way round, what was added is removed.
        EXPECT_EQ(diff::diffProjects(changed, base).size(), c.expected.size());
    }
}

TEST(ProjectDiffTest, ChangesComeInTreeOrder) {
    const diff::ProjectVersion base = draftVersion();
    // The edits are made in scrambled order. The expected output lists project fields, then
    // connections, then forms, then objects with Form1's before Form2's.
    const diff::ProjectVersion changed = draftVersion({[](Draft& d) {
        d.object(QStringLiteral("Form2"), QStringLiteral("Note1")).Top = 5;
        d.object(QStringLiteral("Form1"), QStringLiteral("Panel1")).takeChild(1);
        d.object(QStringLiteral("Form1"), QStringLiteral("Panel1/Edit1")).Left = 20;
        d.form(QStringLiteral("Form1")).Settings.Width = 700;
        d.project.Connections[0].LoginPrompt = true;
        d.project.AppTitle = QStringLiteral("Shop");
    }});
    EXPECT_EQ(lines(base, changed), QStringList({
                                        R"(changed project: AppTitle: "Orders" -> "Shop")",
                                        "changed connection Main: LoginPrompt: false -> true",
                                        "changed form Form1: Width: 689 -> 700",
                                        "removed object Form1/Panel1/Button1",
                                        "changed object Form1/Panel1/Edit1: Left: 10 -> 20",
                                        "changed object Form2/Note1: Top: 0 -> 5",
                                    }));
}

// Streams laid out differently are compared by what they hold.
TEST(ProjectDiffTest, FormsWithOtherBytesButTheSameContentAreTheSame) {
    const diff::ProjectVersion base = draftVersion();
    diff::ProjectVersion relaid = base;
    // An extra trailing zero byte changes only the raw stream, and no difference is expected.
    relaid.forms[0].stream.append('\0');
    EXPECT_TRUE(diff::diffProjects(base, relaid).empty());
    // Editing the parsed json copy is reported, so the comparison reads that parsed content rather
    // than the bytes.
    relaid.forms[0].json->insert(QStringLiteral("Width"), 1);
    EXPECT_EQ(lines(base, relaid), QStringList({"changed form Form1: Width: 689 -> 1"}));
}

} // namespace
