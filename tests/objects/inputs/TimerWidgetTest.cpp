// The timer.
#include "objects/inputs/TimerWidget.h"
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

// Checks the timer in both modes: at run time its widget stays hidden while a Qt timer runs at
// Interval and each tick raises Change; in the designer it shows a symbol and never starts.
TEST_F(InputWidgets, TimerTicksRaiseChangeAtRunTimeAndItShowsOnlyInTheDesigner) {
    TAuObject& object =
        add<TimerBlock>(QStringLiteral("Timer1"), [](TimerBlock& b) { b.Interval = 10; }, {10, 10, 40, 40});
    AuTimer& timer = control<AuTimer>(object);
    EXPECT_FALSE(timer.widget()->isVisible());
    // The widget is 24 by 24 whatever the block's 40 by 40 bounds.
    EXPECT_EQ(timer.widget()->size(), QSize(24, 24));
    EXPECT_TRUE(timer.timer()->isActive());
    QTest::qWait(60);
    // Sixty milliseconds at a 10 ms interval allow about six ticks; asking for two leaves room for
    // a busy event loop.
    EXPECT_GE(form.count("Timer1:Change"), 2);

    form.design = true;
    TAuObject& designed =
        add<TimerBlock>(QStringLiteral("Timer2"), [](TimerBlock& b) { b.Interval = 10; }, {60, 10, 24, 24});
    AuTimer& symbol = control<AuTimer>(designed);
    EXPECT_TRUE(symbol.widget()->isVisible());
    EXPECT_FALSE(symbol.timer()->isActive());
    const QImage shot = symbol.widget()->grab().toImage();
    // A pixel inside the symbol is white, which shows the symbol was painted.
    EXPECT_EQ(shot.pixelColor(12, 16), QColor(Qt::white));
    EXPECT_EQ(form.count("Timer2:Change"), 0);
}

} // namespace
