// Tree views, and a tree driving a list in a running form.
#include "objects/inputs/TreeViewWidget.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
#include "objects/inputs/RangeWidgets.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"
#include "objects/inputs/TimerWidget.h"
#include "runtime/RuntimeTestSupport.h"
#include "support/TestSupport.h"
#include <QBuffer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Checks the tree view alone and then with a list view in a running form. The first tests build
// the control from sampleTree, check nodes, expansion and icons, and check that a clicked node is
// written to the block with one TreeViewChange while a selection set on the block is shown without
// one. The form test loads a form whose tree names the list as its associated list view, then
// clicks nodes and rows and reads the probe log to see which actions run and in which order.
TEST_F(InputWidgets, TreeViewShowsNodesExpandedToItsLevelWithInsetIcons) {
    TAuObject& object =
        add<TreeViewBlock>(QStringLiteral("Tree1"), [](TreeViewBlock& b) { b = sampleTree(); });
    AuTreeView& tree = control<AuTreeView>(object);
    QTreeWidget* widget = tree.tree();
    ASSERT_EQ(widget->topLevelItemCount(), 2);
    QTreeWidgetItem* animals = widget->topLevelItem(0);
    EXPECT_EQ(animals->text(0), QStringLiteral("Animals"));
    EXPECT_EQ(animals->child(1)->text(0), QStringLiteral("Dogs"));
    EXPECT_TRUE(animals->isExpanded());
    // Only the top level is open: Animals is expanded but its first child, Cats, is not.
    EXPECT_FALSE(animals->child(0)->isExpanded());
    // nodeImage counts nodes in tree order, so index 0 is Animals and index 2 is Lions, the child
    // of Cats.
    const QImage icon = tree.nodeImage(0);
    EXPECT_EQ(icon.size(), QSize(18, 18));
    // The icon is inset in the 18 by 18 image: the outer pixel is transparent and the centre takes
    // the node's icon colour.
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(9, 9), QColor(0, 255, 0));
    EXPECT_EQ(tree.nodeImage(2).pixelColor(1, 1), QColor(0, 0, 0)); // Lions: no icon, outlined
    EXPECT_TRUE(form.events.isEmpty());
}

TEST_F(InputWidgets, TreeViewWritesTheChosenNodeAndShowsTheBlocksSelection) {
    TAuObject& object =
        add<TreeViewBlock>(QStringLiteral("Tree1"), [](TreeViewBlock& b) { b = sampleTree(); });
    QTreeWidget* tree = control<AuTreeView>(object).tree();
    TreeViewBlock& b = blockOf<TreeViewBlock>(object);
    QTreeWidgetItem* dogs = tree->topLevelItem(0)->child(1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dogs).center());
    EXPECT_TRUE(b.Nodes[0].Nodes[1].Item.Selected);
    EXPECT_EQ(form.count("Tree1:TreeViewChange"), 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(dogs).center());
    // Clicking the node that is already current raises no second change.
    EXPECT_EQ(form.count("Tree1:TreeViewChange"), 1);

    // The form selects a node on the block: the tree follows, keeping its
    // expansion, and raises nothing.
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    b.Nodes[0].Nodes[1].Item.Selected = false;
    b.Nodes[0].Nodes[0].Nodes[0].Item.Selected = true;
    // modelChanged rereads the Selected flags; the manual expansion of Cats above must survive it.
    controlOf(object)->modelChanged();
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Lions"));
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(form.count("Tree1:TreeViewChange"), 1);
}

// The list and tree views in a running form: the form fills the list from
// the tree and runs the item actions; the views show and report.
class InputWidgetsInAForm : public ::testing::Test {
  protected:
    test::RuntimeFixture fixture;
    test::RecordingSink& sink = fixture.sink;
};

TEST_F(InputWidgetsInAForm, TreeDrivesTheListAndTheListLeadsBackToTheTree) {
    TFormModel model = test::newForm(QStringLiteral("Browse"));
    TAuObject* treeObject =
        test::addObject(*model.Root, otTreeView, QStringLiteral("Tree"), {0, 0, 150, 200});
    TAuObject* listObject =
        test::addObject(*model.Root, otListView, QStringLiteral("List"), {160, 0, 250, 200});
    treeObject->OnMouseUpActions = {test::say(QStringLiteral("tree change"))};
    listObject->OnMouseUpActions = {test::say(QStringLiteral("list change"))};
    TreeViewBlock tree = sampleTree();
    tree.AssociatedListView = QStringLiteral("List");
    tree.Nodes[0].Item.ObjectItemActions = {test::say(QStringLiteral("animals node"))};
    tree.Nodes[0].Nodes[0].Item.ObjectItemActions = {test::say(QStringLiteral("cats node"))};
    tree.Nodes[0].Item.ListViewItems[2].ObjectItemActions = {test::say(QStringLiteral("fish item"))};
    // Assigning through the object's base Block replaces the tree that addObject created with the
    // configured one.
    static_cast<TreeViewBlock&>(*treeObject->Block) = tree;
    auto& list = static_cast<ListViewBlock&>(*listObject->Block);
    list.Columns.resize(2);
    list.ViewStyle = ListViewBlock::vsReport;
    test::addProjectForm(fixture.project, QStringLiteral("Browse"), model);

    TAutoRunForm form(fixture.run);
    ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    form.show();
    auto& listView =
        dynamic_cast<AuListView&>(*controlOf(*form.session().findObject(QStringLiteral("List"))));
    QTreeWidget* treeWidget =
        dynamic_cast<AuTreeView&>(*controlOf(*form.session().findObject(QStringLiteral("Tree")))).tree();
    // The list takes its report style only once the form has shown it, so the report view is read
    // after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listView.viewStyle() == ListViewBlock::vsReport; }));
    QTableView* report = listView.reportView();
    const auto clickRow = [&](int row) {
        QTest::mouseClick(report->viewport(), Qt::LeftButton, {},
                          report->visualRect(report->model()->index(row, 0)).center());
    };

    // Once shown, the form selects the first node.
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeWidget->currentItem() == treeWidget->topLevelItem(0); }));
    const auto clickNode = [&](int index) {
        QTest::mouseClick(treeWidget->viewport(), Qt::LeftButton, {},
                          treeWidget->visualItemRect(treeWidget->topLevelItem(index)).center());
    };
    test::probeLog().clear();
    clickNode(1);
    // The second top node has no list items, so only the tree's mouse-up action runs and the list
    // stays empty.
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:tree change"}));
    EXPECT_EQ(report->model()->rowCount(), 0);
    test::probeLog().clear();
    clickNode(0);
    // The tree's action runs first, then the node's item action; Animals fills three rows, each
    // with a second column since the list has two columns.
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:tree change", "Browse:animals node"}));
    ASSERT_EQ(report->model()->rowCount(), 3);
    EXPECT_EQ(report->model()->index(0, 0).data().toString(), QStringLiteral("Cats"));
    EXPECT_EQ(report->model()->index(2, 0).data().toString(), QStringLiteral("Fish"));
    EXPECT_EQ(report->model()->index(2, 1).data().toString(), QStringLiteral("wet"));

    test::probeLog().clear();
    clickRow(2);
    // A row click runs the list's mouse-up action and then the item's action; clicking the same
    // row again runs neither.
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:list change", "Browse:fish item"}));
    test::probeLog().clear();
    clickRow(2);
    EXPECT_TRUE(test::probeLog().isEmpty());

    // Double-clicking an item that stands for a node selects that node,
    // which fills the list from it.
    clickRow(0);
    // Row 0 is selected first and the log cleared, so only following the item to its node is
    // logged.
    test::probeLog().clear();
    QTest::mouseDClick(report->viewport(), Qt::LeftButton, {},
                       report->visualRect(report->model()->index(0, 0)).center());
    // Following the Cats item selects the Cats node, which runs the tree's action then that node's
    // action and refills the list from it.
    EXPECT_EQ(test::probeLog(), QStringList({"Browse:tree change", "Browse:cats node"}));
    EXPECT_EQ(treeWidget->currentItem()->text(0), QStringLiteral("Cats"));
    EXPECT_EQ(report->model()->rowCount(), 0); // Cats has no items of its own
    form.close();
}

} // namespace
