// What every input control shares: mouse events relayed once.
#include "objects/inputs/InputWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/ListViewWidget.h"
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

// A click on the inner widget of each compound control must reach the form as exactly one
// MouseDown, MouseUp and Click. The press must never propagate to the host.
TEST_F(InputWidgets, CompoundControlsRaiseEachMouseEventOnceAndKeepItFromTheirParent) {
    struct Case {
        // make adds the object to the form; target finds the inner widget that receives the click.
        std::function<TAuObject&()> make;
        std::function<QWidget*(TAuObject&)> target;
    };
    std::vector<Case> cases = {
        {[&]() -> TAuObject& {
             // The spin box's own line edit is clicked, not the spin box.
             return add<SpinEditBlock>(QStringLiteral("X"), [](SpinEditBlock&) {}, {10, 10, 97, 21});
         },
         [&](TAuObject& o) -> QWidget* { return control<AuSpinEdit>(o).spinBox()->findChild<QLineEdit*>(); }},
        {[&]() -> TAuObject& { return add<MemoBlock>(QStringLiteral("X"), [](MemoBlock&) {}); },
         [&](TAuObject& o) -> QWidget* { return control<AuMemo>(o).edit()->viewport(); }},
        {[&]() -> TAuObject& {
             return add<DateTimePickerBlock>(QStringLiteral("X"), [](DateTimePickerBlock&) {},
                                             {10, 10, 150, 21});
         },
         [&](TAuObject& o) -> QWidget* {
             return control<AuDateTimePicker>(o).edit()->findChild<QLineEdit*>();
         }},
        {[&]() -> TAuObject& { return add<RichTextBlock>(QStringLiteral("X"), [](RichTextBlock&) {}); },
         [&](TAuObject& o) -> QWidget* { return control<AuRichText>(o).edit()->viewport(); }},
    };
    // Counts mouse presses that reach the host.
    int seen = 0;
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++*count;
            // Returning false lets every event go on to the host unchanged; the filter only
            // counts.
            return false;
        }
    } counter;
    counter.count = &seen;
    // A filter on the host sees only events delivered to the host itself, including presses that a
    // child passed up.
    host.installEventFilter(&counter);
    for (Case& c : cases) {
        // Cleared per case so each expectation sees only that control's events.
        form.events.clear();
        TAuObject& object = c.make();
        QWidget* target = c.target(object);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(form.events, QStringList({"X:MouseDown", "X:MouseUp", "X:Click"}))
            << form.events.join(u' ').toStdString();
        // Removes the object before the next case, so only one control named X exists at a time.
        root->takeChild(0);
    }
    // No press reached the host in any of the four cases.
    EXPECT_EQ(seen, 0);
}

} // namespace
