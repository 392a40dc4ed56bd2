// The shared fixture of the input widget tests: a shown host widget, a form
// that records the events controls raise, and sample blocks.
#pragma once

#include "objects/ObjectControl.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/TreeViewBlock.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace dovetrel::test {

// Records the events that controls raise, as "Name:Event".
class RecordingForm final : public FormContext {
  public:
    // Returned by designing(); a test can set it to make controls act as in design mode.
    bool design = false;
    // Each entry is "ObjectName:EventName", in the order events were raised.
    QStringList events;

    bool designing() const override { return design; }
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent*) override {
        // Indexed by int(event), so the names must follow the order of the ObjectEvent
        // enumerators.
        static const char* const kNames[] = {
            "Click",   "DblClick", "MouseEnter",     "MouseLeave",      "MouseDown",      "MouseMove",
            "MouseUp", "Change",   "ListViewChange", "ListViewKeyDown", "TreeViewChange", "FadeEnd"};
        // Hovering says nothing in these tests.
        if (event == ObjectEvent::MouseMove || event == ObjectEvent::MouseEnter ||
            event == ObjectEvent::MouseLeave)
            return;
        events << object.ObjectName + u':' + QLatin1String(kNames[int(event)]);
    }
    // Menu clicks are not recorded.
    void menuItemClicked(const TMenuItemData&) override {}
    MessageSink& messages() override { return test::stderrMessages(); }

    // Counts exact matches only, so "Edit1:Change" does not count another object's events.
    int count(const QString& event) const { return int(events.count(event)); }
};

// Builds the bytes of a solid-colour PNG, 4×4 by default, for use as an icon picture in sample
// blocks.
inline QByteArray pngOf(const QColor& color, QSize size = {4, 4}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline TListViewItem listItem(const QString& name, const QString& caption, const QString& subItems = {}) {
    TListViewItem item;
    item.Name = name;
    item.Caption = caption;
    item.SubItems = subItems;
    return item;
}

class InputWidgets : public ::testing::Test {
  protected:
    // The GUI application must exist before any widget of the suite is made.
    static void SetUpTestSuite() { guiApp(); }

    // Every added object becomes a child of root. The host is shown and waited on until exposed,
    // so grabbing, focus and simulated keys and clicks act on a real window.
    void SetUp() override {
        root = NewAuObject();
        root->ObjectName = QStringLiteral("Form");
        host.resize(640, 480);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Adds an object of `kind` to the form with its block set up by `setup`,
    // as if read from a stream, and creates its control on the host.
    template <class Block>
    TAuObject& add(const QString& name, const std::function<void(Block&)>& setup,
                   QRect bounds = {10, 10, 193, 193}) {
        // The block is set up before it moves into the object, so the control is built from the
        // finished values.
        auto block = std::make_unique<Block>();
        setup(*block);
        auto object = NewAuObject();
        // The object's kind is taken from the block so the two cannot disagree.
        object->ObjectType = block->kind();
        object->ObjectName = name;
        object->Block = std::move(block);
        object->Left = bounds.left();
        object->Top = bounds.top();
        object->Width = bounds.width();
        object->Height = bounds.height();
        // root takes ownership; the returned reference stays valid while root keeps the child.
        TAuObject* added = root->appendChild(std::move(object));
        // Creation must succeed, or the test records a failure.
        EXPECT_TRUE(CreateObjectControl(*added, &host, form, true));
        return *added;
    }

    template <class Control> Control& control(TAuObject& object) {
        // dynamic_cast checks that the object's control has the type the test asks for.
        auto* c = dynamic_cast<Control*>(controlOf(object));
        EXPECT_TRUE(c);
        return *c;
    }

    template <class Block> static Block& blockOf(TAuObject& object) {
        // The cast is unchecked, so the caller must name the block type that add created.
        return static_cast<Block&>(*object.Block);
    }

    static QPoint middle(const QWidget* w) { return w->rect().center(); }

    // Members are destroyed in reverse order: root first, then host, then form.
    RecordingForm form;
    QWidget host;
    std::unique_ptr<TAuObject> root;
};

// Two report columns, the second right-justified. The second item carries a blue PNG icon, and the
// list uses a yellow background (0x00FFFF with red in the low byte).
inline ListViewBlock sampleListView() {
    ListViewBlock view;
    ListColumnBlock name, size;
    name.Caption = QStringLiteral("Name");
    name.Width = 90;
    size.Caption = QStringLiteral("Size");
    size.Alignment = InputAlignment::taRightJustify;
    view.Columns = {name, size};
    view.Items = {listItem(QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("10")),
                  listItem(QStringLiteral("b"), QStringLiteral("Beta"), QStringLiteral("20"))};
    view.Items[1].Icon = {QStringLiteral("TPngImage"), pngOf(Qt::blue)};
    view.ViewStyle = ListViewBlock::vsReport;
    view.Color = 0x00FFFF; // yellow
    return view;
}

// Node "a" has children "a1" (with grandchild "a1x") and "a2"; "b" is a leaf. The tree names
// ListView1 as its associated list view.
inline TreeViewBlock sampleTree() {
    TreeViewBlock tree;
    TreeNodeData a, a1, a2, a1x, b;
    a.Item = listItem(QStringLiteral("a"), QStringLiteral("Animals"));
    a.Item.Icon = {QStringLiteral("TPngImage"), pngOf(Qt::green)};
    a1.Item = listItem(QStringLiteral("a1"), QStringLiteral("Cats"));
    a2.Item = listItem(QStringLiteral("a2"), QStringLiteral("Dogs"));
    a1x.Item = listItem(QStringLiteral("a1x"), QStringLiteral("Lions"));
    a1.Nodes = {a1x};
    a.Nodes = {a1, a2};
    // Three items: the first two stand for the children, the third for none.
    a.Item.ListViewItems = {listItem(QStringLiteral("i1"), QStringLiteral("ignored")),
                            listItem(QStringLiteral("i2"), QStringLiteral("ignored")),
                            listItem(QStringLiteral("i3"), QStringLiteral("Fish"), QStringLiteral("wet"))};
    b.Item = listItem(QStringLiteral("b"), QStringLiteral("Plants"));
    tree.Nodes = {a, b};
    tree.AssociatedListView = QStringLiteral("ListView1");
    return tree;
}

} // namespace dovetrel::test
