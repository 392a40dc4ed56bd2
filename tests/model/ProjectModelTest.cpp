/*
 * Exercises the project-tree helpers on small hand-built object trees. Covered here are path
 * lookup and name lists over a sample tree, reordering of children inside their type groups,
 * choice of a free name, the defaults that a project reset sets, and the flat object index built
 * from a tree. Each test builds its own tree through the add helper, which appends children in
 * call order. The expected name lists and indices below depend on that insertion order.
 */
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "model/ProjectOps.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Creates a fresh object with the given name and type and gives ownership to parent through
// appendChild. The returned raw pointer stays usable while the parent owns the child, so callers
// can nest further children under it.
TAuObject* add(TAuObject& parent, const char* name, TObjectType kind) {
    auto o = NewAuObject();
    o->ObjectName = QString::fromLatin1(name);
    o->ObjectType = kind;
    return parent.appendChild(std::move(o));
}

// Collects only the direct children's names in their current order, so tests can check ordering
// without walking deeper.
QStringList childNames(const TAuObject& parent) {
    QStringList names;
    for (const auto& c : parent.Objects)
        names << c->ObjectName;
    return names;
}

// Root with Panel1{Edit1, GroupBox1{Edit1}}, Label1, DBGrid1, Image1, Report1.
std::unique_ptr<TAuObject> sampleTree() {
    // Two objects named Edit1 sit at different depths, one under Panel1 and one under GroupBox1,
    // so only a full dotted path can tell them apart.
    auto root = NewAuObject();
    TAuObject* panel = add(*root, "Panel1", otPanel);
    add(*panel, "Edit1", otEdit);
    TAuObject* group = add(*panel, "GroupBox1", otGroupBox);
    add(*group, "Edit1", otEdit);
    add(*root, "Label1", otSimpleText);
    add(*root, "DBGrid1", otDBGrid);
    add(*root, "DBImage1", otDBImage);
    add(*root, "Report1", otReport);
    return root;
}

} // namespace

TEST(ObjectPaths, LookupIsExactAndFollowsTheTree) {
    auto root = sampleTree();
    // Each case pairs a lookup path with the path that the found object reports, and a null found
    // means the lookup must fail. The cases expect case-sensitive matching ("panel1"), no search
    // below the root for a bare child name ("Edit1"), and no result for a trailing dot or an empty
    // path.
    const struct {
        const char* path;
        const char* found; // path of the object found, or null
    } cases[] = {
        {"Panel1.Edit1", "Panel1.Edit1"},
        {"Panel1.GroupBox1.Edit1", "Panel1.GroupBox1.Edit1"},
        {"Edit1", nullptr},
        {"panel1.Edit1", nullptr},
        {"Panel1.", nullptr},
        {"", nullptr},
        {"Report1", "Report1"},
    };
    for (const auto& c : cases) {
        TAuObject* hit = GetAuObjectFromName(*root, QString::fromLatin1(c.path));
        if (!c.found) {
            EXPECT_EQ(hit, nullptr) << c.path;
        } else {
            // ASSERT rather than EXPECT, so a failed lookup ends the case before objectPath
            // dereferences a null pointer.
            ASSERT_NE(hit, nullptr) << c.path;
            EXPECT_EQ(objectPath(*hit), QString::fromLatin1(c.found));
        }
    }
}

TEST(ObjectPaths, NameListsWalkDepthFirstAndHonourTheWebRule) {
    auto root = sampleTree();
    QStringList names;
    // Only the two edits qualify as SQL parameters. Each is given as its full dotted path, and
    // Panel1's own Edit1 comes before the group's because the walk goes depth first in child
    // order.
    GetObjectNames(*root, NameList::SQLParam, false, names);
    EXPECT_EQ(names, QStringList({"Panel1.Edit1", "Panel1.GroupBox1.Edit1"}));

    names.clear();
    // SaveObject lists Report1 while LoadObject leaves it out, so each list kind applies its own
    // type filter.
    GetObjectNames(*root, NameList::SaveObject, false, names);
    EXPECT_TRUE(names.contains("Report1"));
    names.clear();
    GetObjectNames(*root, NameList::LoadObject, false, names);
    EXPECT_FALSE(names.contains("Report1"));

    names.clear();
    // Passing true as the flag drops the data grid and the data image from the SetFocus list; with
    // false both appear.
    GetObjectNames(*root, NameList::SetFocus, true, names);
    EXPECT_FALSE(names.contains("DBGrid1"));
    EXPECT_FALSE(names.contains("DBImage1"));
    names.clear();
    GetObjectNames(*root, NameList::SetFocus, false, names);
    EXPECT_TRUE(names.contains("DBGrid1"));
    EXPECT_TRUE(names.contains("DBImage1"));
}

TEST(ChildOrder, MovesStayInsideTheirGroup) {
    auto root = NewAuObject();
    add(*root, "Label1", otSimpleText);
    add(*root, "Timer1", otTimer);
    add(*root, "Button1", otStandardButton);
    add(*root, "Image1", otImage);
    // The children were added as Label, Timer, Button, Image. After the reset, the two graphic
    // objects come first in insertion order, then the button, then the timer.
    ReSetObjectsOrder(*root);
    EXPECT_EQ(childNames(*root), QStringList({"Label1", "Image1", "Button1", "Timer1"}));

    MoveAuObject(*root, 2, 0); // the button cannot pass the graphic group
    EXPECT_EQ(childNames(*root), QStringList({"Label1", "Image1", "Button1", "Timer1"}));
    // Inside the graphic group the move from 1 to 0 is allowed and swaps Image1 and Label1.
    MoveAuObject(*root, 1, 0);
    EXPECT_EQ(childNames(*root), QStringList({"Image1", "Label1", "Button1", "Timer1"}));
    MoveAuObject(*root, 0, 9); // outside the list: nothing
    // A negative source index is also refused, so the order stays as after the last real move.
    MoveAuObject(*root, -1, 0);
    EXPECT_EQ(childNames(*root), QStringList({"Image1", "Label1", "Button1", "Timer1"}));
}

TEST(Naming, TakesTheSmallestFreeNumber) {
    auto root = NewAuObject();
    // With Panel1 and Panel3 taken, 2 is the lowest free number, so the result is Panel2 rather
    // than Panel4.
    add(*root, "Panel1", otPanel);
    add(*root, "Panel3", otPanel);
    EXPECT_EQ(FreeObjectName(root.get(), otPanel), QStringLiteral("Panel2"));
    // The name base need not be the type name: otRepExpr numbers from RepSUM.
    EXPECT_EQ(FreeObjectName(root.get(), otRepExpr), QStringLiteral("RepSUM1"));
    EXPECT_EQ(FreeObjectName(nullptr, otPanel), QStringLiteral("UnKnowObject"));

    auto pasted = NewAuObject();
    pasted->ObjectName = QStringLiteral("Panel1");
    // The pasted Panel1 collides with the existing one and takes the lowest free number, giving
    // Panel2.
    MakeNameUnique(*root, *pasted);
    EXPECT_EQ(pasted->ObjectName, QStringLiteral("Panel2"));
    pasted->ObjectName = QStringLiteral("panel1"); // other case is another name
    MakeNameUnique(*root, *pasted);
    EXPECT_EQ(pasted->ObjectName, QStringLiteral("panel1"));
}

TEST(ResetProject, WebProjectWithAFirstForm) {
    StderrMessageSink messages;
    TAutoRunProject project;
    // The first flag asks for a web project and the second for a first form. The expectations fix
    // the resulting defaults, such as port 8888 and a white form colour.
    ResetProject(project, true, true, messages);
    const TAutoRunProject& p = project;
    ASSERT_EQ(p.Forms.size(), 1u);
    EXPECT_EQ(p.Forms[0]->FormName, QStringLiteral("Form1"));
    EXPECT_EQ(p.AppTitle, QStringLiteral("Web Application"));
    EXPECT_EQ(p.WebPort, 8888u);
    EXPECT_EQ(p.WebSessionTimeout, 10);
    EXPECT_TRUE(p.Forms[0]->FormInfoData.has_value());
    EXPECT_EQ(p.Forms[0]->WebFormColor, clWhite);
    // The same project object is reset in place, and its forms and web title are dropped.
    ResetProject(project, false, false, messages);
    EXPECT_TRUE(project.Forms.empty());
    EXPECT_EQ(project.AppTitle, QStringLiteral("Application"));
}

TEST(ObjectIndex, MirrorsTheTree) {
    auto root = sampleTree();
    TObjectInfo info;
    // countObjects counts every object below the root: Panel1, its Edit1, GroupBox1, the group's
    // Edit1, Label1, DBGrid1, DBImage1 and Report1, which makes 8. info.Objects holds only the
    // five top-level children, in order.
    BuildObjectInfo(root.get(), &info);
    EXPECT_EQ(countObjects(info), 8);
    ASSERT_EQ(info.Objects.size(), 5u);
    EXPECT_EQ(info.Objects[0]->ObjectName, QStringLiteral("Panel1"));
    EXPECT_EQ(info.Objects[0]->Objects[1]->ObjectType, otGroupBox);
    // A null source leaves the previously built index untouched.
    BuildObjectInfo(nullptr, &info); // nothing happens
    EXPECT_EQ(countObjects(info), 8);
}
