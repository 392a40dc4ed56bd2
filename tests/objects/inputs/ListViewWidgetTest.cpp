// List views.
#include "objects/inputs/ListViewWidget.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
#include "objects/inputs/RangeWidgets.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"
#include "objects/inputs/TimerWidget.h"
#include "objects/inputs/TreeViewWidget.h"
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

TEST_F(InputWidgets, ListViewTakesItsStoredStyleOnlyAfterTheFormIsLoaded) {
    TAuObject& object =
        add<ListViewBlock>(QStringLiteral("ListView1"), [](ListViewBlock& b) { b = sampleListView(); });
    AuListView& list = control<AuListView>(object);
    EXPECT_EQ(list.viewStyle(), ListViewBlock::vsIcon);
    EXPECT_EQ(list.view(), list.iconView());
    // The form shows every list view again once the whole form is loaded.
    list.modelChanged();
    EXPECT_EQ(list.viewStyle(), ListViewBlock::vsReport);
    QTableView* report = list.reportView();
    EXPECT_EQ(list.view(), report);
    EXPECT_EQ(report->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(report->columnWidth(0), 90);
    EXPECT_EQ(report->model()->index(1, 1).data().toString(), QStringLiteral("20"));
    EXPECT_EQ(report->model()->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    EXPECT_FALSE(report->horizontalHeader()->sectionsClickable());
    // Columns changed later are shown in the report at once.
    blockOf<ListViewBlock>(object).Columns[0].Width = 120;
    list.modelChanged();
    EXPECT_EQ(report->columnWidth(0), 120);
}

TEST_F(InputWidgets, ListViewItemIconsFollowThePainterRules) {
    TAuObject& object =
        add<ListViewBlock>(QStringLiteral("ListView1"), [](ListViewBlock& b) { b = sampleListView(); });
    AuListView& list = control<AuListView>(object);
    // No icon and no transparent colour: the view colour, outlined.
    const QImage bare = list.itemImage(0);
    EXPECT_EQ(bare.size(), QSize(32, 32));
    EXPECT_EQ(bare.pixelColor(16, 16), QColor(255, 255, 0));
    EXPECT_EQ(bare.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(bare.pixelColor(31, 31), QColor(0, 0, 0));
    // An icon of its own is stretched over the whole image.
    const QImage blue = list.itemImage(1);
    EXPECT_EQ(blue.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(blue.pixelColor(31, 31), QColor(0, 0, 255));

    // A plain transparent colour clears its pixels; the tree painter insets.
    const TPicture red{QStringLiteral("TBitmap"), pngOf(Qt::red)};
    const QImage cleared = paintItemIcon(red, {8, 8}, clWindow, 0x0000FF, false);
    EXPECT_EQ(cleared.pixelColor(4, 4).alpha(), 0);
    const QImage inset = paintItemIcon({}, {18, 18}, clWindow, clNone, true);
    EXPECT_EQ(inset.pixelColor(0, 0).alpha(), 0);       // the frame of the mask
    EXPECT_EQ(inset.pixelColor(1, 1), QColor(0, 0, 0)); // the outline, inset
    EXPECT_EQ(inset.pixelColor(9, 9), QColor(255, 255, 255));
}

TEST_F(InputWidgets, ListViewRaisesItsChangeOnlyWhenTheSelectionMovesToAnotherItem) {
    TAuObject& object =
        add<ListViewBlock>(QStringLiteral("ListView1"), [](ListViewBlock& b) { b = sampleListView(); });
    AuListView& list = control<AuListView>(object);
    list.modelChanged();
    QTableView* report = list.reportView();
    const std::vector<TListViewItem>& items = blockOf<ListViewBlock>(object).Items;
    const auto clickRow = [&](int row) {
        QTest::mouseClick(report->viewport(), Qt::LeftButton, {},
                          report->visualRect(report->model()->index(row, 0)).center());
    };
    clickRow(0);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 1);
    EXPECT_TRUE(items[0].Selected);

    clickRow(0);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 1);
    EXPECT_EQ(form.count("ListView1:Click"), 2);

    clickRow(1);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 2);
    EXPECT_FALSE(items[0].Selected);
    EXPECT_TRUE(items[1].Selected);

    // A selection set on the block is shown without a change.
    blockOf<ListViewBlock>(object).Items[1].Selected = false;
    blockOf<ListViewBlock>(object).Items[0].Selected = true;
    list.modelChanged();
    EXPECT_EQ(report->selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_EQ(form.count("ListView1:ListViewChange"), 2);
    // Enter and Space ask the form to follow the item to its tree node.
    report->setFocus();
    QTest::keyClick(report, Qt::Key_Return);
    QTest::keyClick(report, Qt::Key_A);
    EXPECT_EQ(form.count("ListView1:ListViewKeyDown"), 1);
}

} // namespace
