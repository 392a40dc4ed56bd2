#include "objects/inputs/InputBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "model/StreamPrimitives.h"
#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/MemoBlocks.h"
#include "objects/inputs/RangeBlocks.h"
#include "objects/inputs/TimerBlock.h"
#include "objects/inputs/TreeViewBlock.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

const TObjectType kInputKinds[] = {otStandardButton, otEdit,     otCheckBox,  otRadioButton, otListBox,
                                   otComboBox,       otMemo,     otMaskEdit,  otSpinEdit,    otDateTimePicker,
                                   otRichText,       otTimer,    otScrollBar, otTrackBar,    otProgressBar,
                                   otMonthCalendar,  otColorBox, otListView,  otTreeView};

const QString kVersionRefused = QStringLiteral("Data Error: Invalid data, maybe software version problem.");

// A stored string: Int32 count of UTF-16 code units, then the units, low byte first.
QByteArray str(const char16_t* text) {
    const std::u16string s(text);
    QByteArray b = test::bytes({int(s.size() & 0xFF), int(s.size() >> 8), 0, 0});
    for (char16_t c : s)
        b += test::bytes({c & 0xFF, c >> 8});
    return b;
}

QByteArray defaultFont() {
    return str(u"Tahoma") + test::bytes({8, 0, 0, 0x80, // colour clWindowText
                                         8, 0, 0, 0,    // size
                                         1,             // charset
                                         0});           // style
}

TListViewItem item(const QString& name, const QString& caption) {
    TListViewItem it;
    it.Name = name;
    it.Caption = caption;
    return it;
}

// A list view with one report column and one selected item that carries one nested item.
ListViewBlock sampleListView() {
    ListViewBlock view;
    ListColumnBlock column;
    column.Caption = QStringLiteral("C");
    column.Width = 80;
    view.Columns.push_back(column);
    TListViewItem a = item(QStringLiteral("a"), QStringLiteral("A"));
    a.Selected = true;
    a.SubItems = QStringLiteral("x");
    a.ListViewItems.push_back(item(QStringLiteral("b"), QString()));
    view.Items.push_back(a);
    view.ViewStyle = ListViewBlock::vsReport;
    return view;
}

// Two root nodes; the first has a child with a grandchild, and both the first
// root and the child carry list view items of their own.
TreeViewBlock sampleTree() {
    TreeViewBlock tree;
    tree.IconTransparentColor = clWhite;
    tree.ShowLines = false;
    tree.ExpandLevels = 2;
    tree.AssociatedListView = QStringLiteral("ListView1");

    TreeNodeData root;
    root.Item = item(QStringLiteral("r"), QStringLiteral("Root"));
    root.Item.Icon = TPicture{QStringLiteral("TPngImage"), QByteArray("\x89PNG", 4)};
    root.Item.ListViewItems = {item(QStringLiteral("i1"), QStringLiteral("One")),
                               item(QStringLiteral("i2"), QStringLiteral("Two"))};
    root.Item.ListViewItems[1].SubItems = QStringLiteral("p\r\nq");
    TAuAction action;
    action.Command = ctShowForm;
    action.Param1 = QStringLiteral("Form2");
    root.Item.ObjectItemActions = {action};

    TreeNodeData child;
    child.Item = item(QStringLiteral("c"), QStringLiteral("Child"));
    child.Item.ListViewItems = {item(QStringLiteral("i3"), QStringLiteral("Three"))};
    TreeNodeData grandchild;
    grandchild.Item = item(QStringLiteral("g"), QStringLiteral("Grandchild"));
    grandchild.Item.Selected = true;
    child.Nodes = {grandchild};
    root.Nodes = {child};

    TreeNodeData second;
    second.Item = item(QStringLiteral("s"), QStringLiteral("Second"));
    tree.Nodes = {root, second};
    return tree;
}

} // namespace

TEST(InputBlocks, FactoryMakesEveryInputKindAndNothingElse) {
    for (TObjectType kind : kInputKinds) {
        auto block = makeInputBlock(kind);
        ASSERT_TRUE(block) << kindInfo(kind).enumName;
        EXPECT_EQ(block->kind(), kind);
    }
    EXPECT_FALSE(makeInputBlock(otPanel));
    EXPECT_FALSE(makeInputBlock(otDBEdit));
    EXPECT_FALSE(makeInputBlock(otImageButton));
}

TEST(InputBlocks, NonDefaultValuesRoundTripAndReadExactlyWhatWasWritten) {
    const QByteArray trailer = test::bytes({0x5A, 0xA5, 0x5A});
    for (TObjectType kind : kInputKinds) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        auto fresh = CreateObjectBlock(kind);
        auto block = CreateObjectBlock(kind);
        // The tree is built by hand: nodes three levels deep, with list items on more than one.
        if (kind == otTreeView)
            *static_cast<TreeViewBlock*>(block.get()) = sampleTree();
        else
            test::fillNonDefault(*block, 2);
        QByteArray first;
        EXPECT_TRUE(test::roundTripsExactly(*block, &first));
        EXPECT_NE(first, test::blockBytes(*fresh));

        // A reader stops at the block's end even when more data follows.
        auto back = CreateObjectBlock(kind);
        StderrMessageSink err;
        StreamReader r(first + trailer, err);
        ASSERT_TRUE(ReadObjectBlock(r, *back));
        EXPECT_EQ(r.pos(), first.size());
    }
}

TEST(InputBlocks, GoldenBytesOfAnEdit) {
    EditBlock edit;
    edit.Text = QStringLiteral("E");
    edit.CharCase = InputCharCase::ecUpperCase;
    edit.PasswordChar = '*';
    edit.MaxLength = 5;
    edit.AllowRetry = 3;
    QByteArray expected = test::bytes({0, 0, 0, 0}); // version
    expected += str(u"E");
    expected += defaultFont();
    expected += test::bytes({
        1,             // auto size
        1,             // char case upper
        '*', 0,        // password char, one UTF-16 unit
        5, 0, 0, 0,    // max length
        5, 0, 0, 0x80, // colour clWindow
        1,             // border style single
        1,             // tab stop
        3, 0, 0, 0,    // allowed retries
    });
    expected += str(u"Invalid text, please retry.") + str(u"Invalid") + str(u"Invalid text, can not retry.") +
                str(u"Invalid") + str(u""); // messages, captions, expected text
    EXPECT_EQ(test::hex(test::blockBytes(edit)), test::hex(expected));

    EditBlock back;
    StderrMessageSink err;
    StreamReader r(expected, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back.PasswordChar, u'*');
    EXPECT_EQ(back.AllowRetry, 3);
    EXPECT_EQ(back.CanNotRetryMessage, QStringLiteral("Invalid text, can not retry."));
}

TEST(InputBlocks, GoldenBytesOfAListViewWithColumnsAndNestedItems) {
    ListViewBlock view = sampleListView();
    QByteArray expected = test::bytes({
        0, 0, 0, 0,             // version
        0xFF, 0xFF, 0xFF, 0x1F, // icon transparent colour: none
    });
    expected += defaultFont();
    expected += test::bytes({
        1,              // border style single
        5,  0, 0, 0x80, // colour clWindow
        32, 0, 0, 0,    // icon width
        32, 0, 0, 0,    // icon height
        0,              // hot track
        5,              // hot-track styles: hand point, underline hot
        1,  0, 0, 0,    // one column
        0,  0, 0, 0,    //   column version
        0,              //   alignment left
        0,              //   auto size
    });
    expected += str(u"C");
    expected += test::bytes({
        0xFF, 0xFF, 0xFF, 0xFF, //   image index -1
        0,    0,    0,    0,    //   max width
        0,    0,    0,    0,    //   min width
        0,    0,    0,    0,    //   tag
        80,   0,    0,    0,    //   width
        1,    0,    0,    0,    // one item
        0,    0,    0,    0,    //   item version
    });
    expected += str(u"a") + str(u"A");
    expected += test::bytes({
        0, 0, 0, 0, //   no icon
        1,          //   selected
    });
    expected += str(u"x");
    expected += test::bytes({
        0, 0, 0, 0, //   no actions
        1, 0, 0, 0, //   one nested item
        0, 0, 0, 0, //     nested item version
    });
    expected += str(u"b") + str(u"");
    expected += test::bytes({
        0, 0, 0, 0, //     no icon
        0,          //     not selected
        0, 0, 0, 0, //     no sub-items
        0, 0, 0, 0, //     no actions
        0, 0, 0, 0, //     no nested items
        0,          // column click
        0,          // grid lines
        0,          // hide selection
        0,          // row select
        1,          // show column headers
        0,          // sort type none
        3,          // view style report
        1,          // tab stop
    });
    EXPECT_EQ(test::hex(test::blockBytes(view)), test::hex(expected));

    ListViewBlock back;
    back.Items = {item(QStringLiteral("old"), QStringLiteral("Old")), TListViewItem{}};
    StderrMessageSink err;
    StreamReader r(expected, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    EXPECT_TRUE(r.atEnd());
    ASSERT_EQ(back.Columns.size(), 1u);
    EXPECT_EQ(back.Columns[0].Caption, QStringLiteral("C"));
    EXPECT_EQ(back.Columns[0].Width, 80);
    // Reading replaces the items that were there.
    EXPECT_EQ(back.Items, view.Items);
    EXPECT_EQ(back.ViewStyle, ListViewBlock::vsReport);
}

TEST(InputBlocks, TreeNodesAndTheirListItemsReadBackUnchanged) {
    TreeViewBlock tree = sampleTree();
    QByteArray bytes = test::blockBytes(tree);

    // The nodes follow the associated list view's name: a count, then each
    // node's item directly followed by its own child count.
    const QByteArray head = test::bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) + defaultFont() +
                            test::bytes({1, 5, 0, 0, 0x80, 18, 0, 0, 0, 18, 0, 0, 0, // border .. icon size
                                         1, 1, 1, 0, 1,                              // hot track .. tab stop
                                         2, 0, 0, 0}) +                              // expand levels
                            str(u"ListView1") +
                            test::bytes({2, 0, 0, 0, 0, 0, 0, 0}) + str(u"r");
    EXPECT_EQ(test::hex(bytes.left(head.size())), test::hex(head));
    const QByteArray leaf = str(u"Second") + test::bytes({0, 0, 0, 0,   // no icon
                                                          0,            // not selected
                                                          0, 0, 0, 0,   // no sub-items
                                                          0, 0, 0, 0,   // no actions
                                                          0, 0, 0, 0,   // no list items
                                                          0, 0, 0, 0}); // no child nodes
    EXPECT_TRUE(bytes.endsWith(leaf));

    TreeViewBlock back;
    back.Nodes = {TreeNodeData{}, TreeNodeData{}, TreeNodeData{}};
    StderrMessageSink err;
    StreamReader r(bytes, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back.Nodes, tree.Nodes);
    EXPECT_EQ(back.AssociatedListView, QStringLiteral("ListView1"));
    EXPECT_EQ(back.ExpandLevels, 2);
    EXPECT_FALSE(back.ShowLines);
}

TEST(InputBlocks, OnlyVersionZeroBlocksAndSubBlocksAreRead) {
    EXPECT_EQ(test::readBlockFailure(otEdit, test::bytes({1, 0, 0, 0}) +
                                                 test::blockBytes(*CreateObjectBlock(otEdit)).mid(4)),
              kVersionRefused);
    EXPECT_EQ(test::readBlockFailure(otTimer, test::bytes({2, 0, 0, 0, 0xE8, 3, 0, 0, 1})), kVersionRefused);

    // A column or an item of another version fails the whole list view.
    ListViewBlock view = sampleListView();
    const QByteArray good = test::blockBytes(view);
    const qsizetype columnVersion = 4 + 4 + defaultFont().size() + 1 + 4 + 4 + 4 + 1 + 1 + 4;
    const qsizetype itemVersion = columnVersion + 4 + 1 + 1 + str(u"C").size() + 5 * 4 + 4;
    for (qsizetype at : {columnVersion, itemVersion}) {
        QByteArray bad = good;
        ASSERT_EQ(bad[at], 0);
        bad[at] = 1;
        EXPECT_EQ(test::readBlockFailure(otListView, bad), kVersionRefused) << at;
    }
}

TEST(InputBlocks, CutBlocksAreReportedByTheInnermostRoutine) {
    EditBlock edit;
    const QByteArray editBytes = test::blockBytes(edit);
    const qsizetype allowRetry = 4 + 4 + defaultFont().size() + 1 + 1 + 2 + 4 + 4 + 1 + 1;

    // A list's count is checked against the bytes left, so a cut inside a
    // column or an item shows only in the second one of two.
    ListViewBlock view = sampleListView();
    view.Columns.push_back(view.Columns[0]);
    view.Items.push_back(item(QStringLiteral("s"), QStringLiteral("S")));
    const QByteArray viewBytes = test::blockBytes(view);
    const qsizetype columns = 4 + 4 + defaultFont().size() + 1 + 4 + 4 + 4 + 1 + 1;
    const qsizetype column = test::subBlockBytes(view.Columns[0]).size();
    StderrMessageSink err;
    StreamWriter firstItem(err);
    ASSERT_TRUE(WriteRecord(firstItem, view.Items[0]));
    const qsizetype secondItem = columns + 4 + 2 * column + 4 + firstItem.data().size();

    TreeViewBlock tree = sampleTree();
    const QByteArray treeBytes = test::blockBytes(tree);
    // The last node: name "s", caption "Second" and 21 bytes more.
    const qsizetype lastNodeName = treeBytes.size() - 21 - str(u"Second").size() - str(u"s").size();
    TimerBlock timer;
    SpinEditBlock spin;
    CheckBoxBlock check;
    const struct {
        TObjectType kind;
        QByteArray data;
        const char* routine;
    } cases[] = {
        {otEdit, editBytes.left(allowRetry + 2), "/4130)."},                   // inside AllowRetry
        {otEdit, editBytes.left(allowRetry + 8), "/5210)."},                   // inside a message
        {otSpinEdit, test::blockBytes(spin).chopped(3), "/4118)."},            // inside MinValue
        {otCheckBox, test::blockBytes(check).chopped(1), "/4128)."},           // without NeedCheck
        {otTimer, test::blockBytes(timer).chopped(1), "/0)."},                 // without Enabled
        {otListView, viewBytes.left(columns + 2), "/5448)."},                  // inside the column count
        {otListView, viewBytes.left(columns + 4 + 2 * column - 2), "/5446)."}, // inside a column's width
        {otListView, viewBytes.left(secondItem + 4 + 5), "/5444)."},           // inside an item's name
        {otListView, viewBytes.chopped(2), "/5448)."},                         // without view style
        {otTreeView, treeBytes.left(20), "/5208)."},                           // inside the font
        {otTreeView, treeBytes.left(40), "/5452)."},                           // inside the icon width
        {otTreeView, treeBytes.left(lastNodeName + 5), "/5444)."},             // inside a node's item
    };
    for (const auto& c : cases) {
        const QString message = test::readBlockFailure(c.kind, c.data);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error: "))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QLatin1String(c.routine))) << message.toStdString();
    }
}

TEST(InputBlocks, ImpossibleCountsAreRefusedBeforeAnythingIsBuilt) {
    ListViewBlock view;
    QByteArray columnCount = test::blockBytes(view);
    const qsizetype at = 4 + 4 + defaultFont().size() + 1 + 4 + 4 + 4 + 1 + 1;
    columnCount.replace(at, 4, test::bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_TRUE(test::readBlockFailure(otListView, columnCount).endsWith(QLatin1String("/5448).")));

    TreeViewBlock tree;
    QByteArray nodeCount = test::blockBytes(tree);
    nodeCount.replace(nodeCount.size() - 4, 4, test::bytes({0, 0, 0, 0x40}));
    EXPECT_TRUE(test::readBlockFailure(otTreeView, nodeCount).endsWith(QLatin1String("/5452).")));
}

TEST(InputBlocks, NewObjectsTakeTheirNameWhereTheKindShowsAText) {
    const QString name = QStringLiteral("Name1");
    for (TObjectType kind : kInputKinds) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        auto block = CreateObjectBlock(kind);
        const QByteArray before = test::blockBytes(*block);
        block->initNew(name);
        ObjectBlock* b = block.get();
        if (auto* edit = dynamic_cast<EditBlock*>(b))
            EXPECT_EQ(edit->Text, name);
        else if (auto* mask = dynamic_cast<MaskEditBlock*>(b))
            EXPECT_EQ(mask->Text, name);
        else if (auto* button = dynamic_cast<StandardButtonBlock*>(b))
            EXPECT_EQ(button->Caption, name);
        else if (auto* check = dynamic_cast<CheckBoxBlock*>(b))
            EXPECT_EQ(check->Caption, name);
        else if (auto* radio = dynamic_cast<RadioButtonBlock*>(b))
            EXPECT_EQ(radio->Caption, name);
        else if (auto* memo = dynamic_cast<MemoBlock*>(b))
            EXPECT_EQ(memo->Lines, QStringList{name});
        else if (auto* picker = dynamic_cast<DateTimePickerBlock*>(b))
            EXPECT_NEAR(picker->DateTime, nowAsDateTime(), 1.0 / 24 / 60);
        else
            EXPECT_EQ(test::blockBytes(*block), before);
    }
}

TEST(InputBlocks, StoredDateTimesCountDaysFromTheEndOf1899) {
    const double today = todayAsDateTime();
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(today)), QDate::currentDate());
    EXPECT_GE(nowAsDateTime(), today);
    EXPECT_LT(nowAsDateTime(), today + 1);
    // A new calendar shows today.
    EXPECT_EQ(MonthCalendarBlock{}.Date, today);
}
