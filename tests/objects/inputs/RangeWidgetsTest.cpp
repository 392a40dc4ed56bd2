// Scroll bars, track bars and progress bars.
#include "objects/inputs/RangeWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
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

// Checks the scroll bar, track bar and progress bar. Each test builds a block, reads the Qt widget
// made from it and compares its range, value and look, then drives it and checks what is written
// back and which events are raised. The scroll bar and track bar write Position back and raise
// Change but never Click, while the progress bar raises nothing. The track bar and progress bar
// checks count pixels of grabbed images, so they depend on the colours these controls paint with.
TEST_F(InputWidgets, ScrollBarKeepsTheLowBitsOfItsChangesAndCountsThePage) {
    TAuObject& object = add<ScrollBarBlock>(QStringLiteral("Scroll1"),
                                            [](ScrollBarBlock& b) {
                                                b.Kind = ScrollBarBlock::sbVertical;
                                                b.LargeChange = 0x1000A;
                                                b.PageSize = 10;
                                                b.Position = 20;
                                            },
                                            {10, 10, 17, 193});
    QScrollBar* bar = control<AuScrollBar>(object).scrollBar();
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    // LargeChange 0x1000A without its bit 16 is 10, the same as PageSize, so the page step is 10
    // either way.
    EXPECT_EQ(bar->pageStep(), 10);
    // A Qt maximum is the highest value the top of the page can take, so 91 already has the page
    // counted off the range.
    EXPECT_EQ(bar->maximum(), 91);
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(bar->geometry(), controlOf(object)->widget()->rect());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page step from 20 gives 30 and the first Change.
    EXPECT_EQ(blockOf<ScrollBarBlock>(object).Position, 30);
    // A click at y 180, near the bottom of the 193-pixel bar and below the handle, pages again for
    // the second Change; neither action raises Click.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 180));
    EXPECT_EQ(form.count("Scroll1:Change"), 2);
    EXPECT_EQ(form.count("Scroll1:Click"), 0);
}

TEST_F(InputWidgets, TrackBarShowsItsRangeAndSelectionAndRaisesOnlyChange) {
    TAuObject& object = add<TrackBarBlock>(QStringLiteral("Track1"),
                                           [](TrackBarBlock& b) {
                                               b.Position = 3;
                                               b.SelStart = 2;
                                               b.SelEnd = 8;
                                               b.TickStyle = TrackBarBlock::tsNone;
                                           },
                                           {10, 10, 193, 33});
    QSlider* slider = control<AuTrackBar>(object).slider();
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    const QColor highlight = slider->palette().color(QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage shot = slider->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == highlight;
        return count;
    };
    const int withSelection = highlighted();
    blockOf<TrackBarBlock>(object).SelEnd = 0;
    controlOf(object)->applyBlock();
    // Clearing SelEnd and applying the block again removes the selection band, so more than 100
    // highlight-coloured pixels vanish from the grab.
    EXPECT_GT(withSelection - highlighted(), 100);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(blockOf<TrackBarBlock>(object).Position, 4);
    QTest::mouseClick(slider, Qt::LeftButton, {}, middle(slider));
    EXPECT_EQ(form.count("Track1:Click"), 0);
    EXPECT_EQ(form.count("Track1:MouseDown"), 0);
    // How far a middle click moves the thumb depends on the style, so only at least one Change is
    // required; mouse events are not raised for the track bar.
    EXPECT_GE(form.count("Track1:Change"), 1);
}

TEST_F(InputWidgets, ProgressBarFillsFromItsMinimumInBlocksUnlessSmooth) {
    const QColor fill = toQColor(clHighlight);
    const QColor face = toQColor(clBtnFace);
    for (bool smooth : {false, true}) {
        // Each pass gets its own name, so both bars sit in the form side by side.
        TAuObject& object = add<ProgressBarBlock>(QStringLiteral("Progress%1").arg(smooth),
                                                  [&](ProgressBarBlock& b) {
                                                      b.Position = 50;
                                                      b.Smooth = smooth;
                                                  },
                                                  {10, 10, 193, 17});
        const QImage shot = control<AuProgressBar>(object).progressBar()->grab().toImage();
        const int y = shot.height() / 2;
        EXPECT_EQ(shot.pixelColor(5, y), fill);
        EXPECT_EQ(shot.pixelColor(150, y), face);
        int gaps = 0;
        // A face pixel right after a fill pixel marks a gap between blocks; only the non-smooth
        // bar should have any.
        for (int x = 3; x < 90; ++x)
            gaps += shot.pixelColor(x, y) == face && shot.pixelColor(x - 1, y) == fill;
        EXPECT_EQ(gaps > 0, !smooth);
    }
    TAuObject& vertical = add<ProgressBarBlock>(QStringLiteral("Upright"),
                                                [](ProgressBarBlock& b) {
                                                    b.Orientation = ProgressBarBlock::pbVertical;
                                                    b.Position = 30;
                                                    b.Smooth = true;
                                                },
                                                {300, 10, 17, 100});
    const QImage shot = control<AuProgressBar>(vertical).progressBar()->grab().toImage();
    // A vertical bar fills from the bottom: at Position 30, y 90 in the 100-pixel bar is filled
    // and y 10 is not.
    EXPECT_EQ(shot.pixelColor(8, 90), fill);
    EXPECT_EQ(shot.pixelColor(8, 10), face);
    EXPECT_TRUE(form.events.isEmpty());
}

} // namespace
