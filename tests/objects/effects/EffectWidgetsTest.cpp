// The fade machinery and the effect kinds' controls, run on a hand-stepped
// clock: fades, transitions, mouse opacities, the text animation, the fade
// button's body and the scrolling text.
#include "actions/PropertyTable.h"
#include "model/KindTable.h"
#include "objects/effects/FadeButtonWidget.h"
#include "objects/effects/FadeState.h"
#include "objects/effects/FadeTextWidgets.h"
#include "objects/effects/ScrollTextWidget.h"

#include "support/GuiApp.h"
#include "support/ManualTicks.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// A fade state on the clock that records every opacity it shows.
struct FadeRig {
    // The tests change these fields after construction, and later ticks follow the new values, as
    // the FadeInStep and Fade changes below show.
    FadeParamBlock param;
    // Timers made from this clock fire only when advance is called, so each test decides exactly
    // how many ticks pass.
    ManualClock clock;
    // Every alpha handed to the show callback, in order, so a test can compare the whole fade path
    // at once.
    std::vector<int> shown;
    // Declared after param, clock and shown, so member order builds those first and fade can
    // safely take them in its initialiser.
    FadeState fade{param, clock.make(), [this](int alpha) { shown.push_back(alpha); }};
    // Counts onFadeOver calls; only transitions raise it, never a plain fade.
    int fadeOvers = 0;

    // Sets the resting opacity, then clears shown, so a test sees only what its own calls cause.
    explicit FadeRig(int restingAlpha) {
        fade.onFadeOver = [this] { ++fadeOvers; };
        fade.restAt(restingAlpha);
        shown.clear();
    }
    // Advances by whole tick intervals; the tests expect one interval to be 25 ms.
    void ticks(int count) { clock.advance(FadeState::kTickInterval * count); }
};

// With Fade off, setAlpha clamps into 0..100 and shows the value at once, with no timer.
TEST(FadeState, AlphaIsLimitedAndShownAtOnceWithoutFade) {
    FadeRig rig(100);
    rig.param.Fade = false;
    // syncFade makes the state take up the changed Fade flag; setting the field alone is not
    // enough.
    rig.fade.syncFade();
    // 150 is clamped to 100, -5 to 0, and 40 is kept as given.
    for (auto [given, kept] : {std::pair{150, 100}, {-5, 0}, {40, 40}}) {
        rig.fade.setAlpha(given);
        EXPECT_EQ(rig.fade.alpha(), kept);
        EXPECT_EQ(rig.fade.fadeAlpha(), kept);
        EXPECT_EQ(rig.shown.back(), kept);
    }
    EXPECT_FALSE(rig.fade.timer().isActive());
}

// With the default steps, alpha drops 10 per tick, and the last step stops on the target instead
// of passing it.
TEST(FadeState, FadesDownInStepsNeverPastTheTarget) {
    FadeRig rig(100);
    // With fade on, the timer already runs while the state rests.
    EXPECT_TRUE(rig.fade.timer().isActive());
    EXPECT_EQ(rig.fade.timer().interval(), 25);
    rig.fade.setAlpha(25);
    EXPECT_TRUE(rig.shown.empty()); // nothing changes before the first tick
    // Seven ticks take 100 down to 30; the eighth would reach 20, so it stops at 25.
    rig.ticks(8);
    EXPECT_EQ(rig.shown, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 25}));
    // Once at the target, further ticks show nothing new.
    rig.ticks(5);
    EXPECT_EQ(rig.shown.size(), 8u);
    EXPECT_EQ(rig.fadeOvers, 0);
    // Up again with the fade-in step.
    rig.param.FadeInStep = 30;
    // Up from 25 by 30: 55, then 85, then 115 is held to 100.
    rig.fade.setAlpha(100);
    rig.ticks(3);
    EXPECT_EQ(rig.shown, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 25, 55, 85, 100}));
}

// doFadeCirculate fades to 0, raises the fade-over, then fades back to the resting opacity.
TEST(FadeState, TransitionFadesOutRaisesFadeOverOnceAndFadesBackIn) {
    FadeRig rig(60);
    rig.fade.doFadeCirculate(false);
    // Six steps of 10 take 60 down to 0.
    rig.ticks(6);
    EXPECT_EQ(rig.shown, (std::vector<int>{50, 40, 30, 20, 10, 0}));
    EXPECT_EQ(rig.fadeOvers, 0);
    // The fade-over comes on the tick after 0 is reached, not on the tick that reaches it.
    rig.ticks(1);
    EXPECT_EQ(rig.fadeOvers, 1);
    // The way back needs six steps of 10 to reach 60; the ticks after that change nothing and
    // raise no second fade-over.
    rig.ticks(20);
    EXPECT_EQ(rig.fadeOvers, 1);
    EXPECT_EQ(rig.shown, (std::vector<int>{50, 40, 30, 20, 10, 0, 10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(rig.fade.fadeTarget(), 60);
}

// An object resting invisible, or one whose steps are 0, still ends its
// transition, so the waiting change is never lost.
TEST(FadeState, TransitionEndsAtRestingOpacityZeroAndWithZeroSteps) {
    // Already at 0, so the first tick raises the fade-over.
    FadeRig invisible(0);
    invisible.fade.doFadeCirculate(false);
    invisible.ticks(1);
    EXPECT_EQ(invisible.fadeOvers, 1);

    FadeRig stalled(10);
    // A zero step never lowers the alpha, yet the fade-over still arrives within 20 ticks.
    stalled.param.FadeOutStep = 0;
    stalled.fade.doFadeCirculate(false);
    stalled.ticks(20);
    EXPECT_EQ(stalled.fadeOvers, 1);
}

// Turning fade off partway jumps to the target, not to the value the fade had reached.
TEST(FadeState, SwitchingFadeOffShowsTheRestingOpacityAtOnce) {
    FadeRig rig(100);
    rig.fade.setAlpha(20);
    // Two ticks show 90 and 80.
    rig.ticks(2);
    rig.param.Fade = false;
    rig.fade.syncFade();
    EXPECT_EQ(rig.shown.back(), 20);
    EXPECT_EQ(rig.fade.fadeAlpha(), 20);
    EXPECT_FALSE(rig.fade.timer().isActive());
}

// Fade is off so each opacity shows at once; the mouse opacities apply only after
// MouseAlphaEnabled is set.
TEST(FadeState, MouseOpacitiesOnlyWhenEnabled) {
    FadeRig rig(100);
    rig.param.Fade = false;
    rig.fade.syncFade();
    rig.param.NormalAlpha = 40;
    rig.param.MouseOverAlpha = 80;
    rig.param.MouseDownAlpha = 10;
    // With mouse opacities disabled, entering leaves the alpha at 100.
    rig.fade.mouseEnter();
    EXPECT_EQ(rig.fade.alpha(), 100);
    rig.param.MouseAlphaEnabled = true;
    // Pairs a pointer to a mouse handler with the alpha expected after calling it.
    struct Step {
        void (FadeState::*event)();
        int alpha;
    };
    // Enter gives 80, down 10, up while inside 80 again, leave gives NormalAlpha 40, and a release
    // after leaving stays at 40.
    for (auto [event, alpha] :
         {Step{&FadeState::mouseEnter, 80}, Step{&FadeState::mouseDown, 10}, Step{&FadeState::mouseUp, 80},
          Step{&FadeState::mouseLeave, 40}, Step{&FadeState::mouseUp, 40}}) {
        (rig.fade.*event)();
        EXPECT_EQ(rig.fade.alpha(), alpha);
    }
}

// Each pixel's alpha is scaled by percent/100 with integer division, the percent is held to
// 0..100, and the colour channels are kept.
TEST(FadeImage, AlphaIsScaledWithIntegerDivision) {
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(10, 20, 30, 255));
    source.setPixel(1, 0, qRgba(40, 50, 60, 99));
    const QImage out = ScaleImageAlpha(source, 25);
    // 255 * 25 / 100 = 63.75, truncated to 63.
    EXPECT_EQ(out.pixel(0, 0), qRgba(10, 20, 30, 63));
    // 99 * 25 / 100 = 24.75, truncated to 24.
    EXPECT_EQ(out.pixel(1, 0), qRgba(40, 50, 60, 24));
    // 130 is treated as 100, so the alpha stays 99.
    EXPECT_EQ(ScaleImageAlpha(source, 130).pixel(1, 0), qRgba(40, 50, 60, 99));
    // A negative percent is treated as 0.
    EXPECT_EQ(qAlpha(ScaleImageAlpha(source, -3).pixel(0, 0)), 0);
}

// Expected by hand: ring alpha 100, corner table, frame at x/y = 1 and W-2/H-2.
TEST(FadeButtonBody, FrameCornersAndAlpha) {
    // With the bytes stored as BGR, back 0x204060 shows as red 0x60, green 0x40, blue 0x20.
    const TColor back = 0x204060, border = 0x6080A0; // stored as BGR
    const QImage body = FadeButtonBody(10, 8, back, border);
    // mid is the channel average of back and frame: (0x60+0xA0)/2 = 0x80, (0x40+0x80)/2 = 0x60,
    // (0x20+0x60)/2 = 0x40.
    const QRgb b = qRgb(0x60, 0x40, 0x20), f = qRgb(0xA0, 0x80, 0x60), mid = qRgb(0x80, 0x60, 0x40);
    struct Case {
        int x, y;
        QRgb color;
        int alpha;
    };
    // For a 10 by 8 body the frame lies at x 1 and 8, y 1 and 6: (0,0) and (9,7) are clear
    // corners, (5,0) and (9,4) are the outer ring, (8,4) and (4,6) are frame, and (4,4) is the
    // opaque inside.
    for (const Case& c : {Case{0, 0, b, 0}, Case{1, 0, b, 45}, Case{2, 0, b, 80}, Case{5, 0, b, 100},
                          Case{1, 1, f, 150}, Case{2, 1, f, 210}, Case{2, 2, mid, 230}, Case{5, 1, f, 255},
                          Case{8, 4, f, 255}, Case{9, 4, b, 100}, Case{7, 5, mid, 230}, Case{9, 7, b, 0},
                          Case{4, 4, b, 255}, Case{4, 6, f, 255}}) {
        const QRgb p = body.pixel(c.x, c.y);
        // Masking off the top byte compares colour only; alpha is checked separately.
        EXPECT_EQ(p & 0xFFFFFF, c.color & 0xFFFFFF) << c.x << "," << c.y;
        EXPECT_EQ(qAlpha(p), c.alpha) << c.x << "," << c.y;
    }
    // Too small for the corner colour pixels; the alpha rules still hold.
    const QImage tiny = FadeButtonBody(4, 4, back, border);
    EXPECT_EQ(tiny.pixel(2, 2) & 0xFFFFFF, f & 0xFFFFFF);
    EXPECT_EQ(qAlpha(tiny.pixel(1, 1)), 150);
    EXPECT_EQ(qAlpha(tiny.pixel(2, 2)), 150);
    EXPECT_EQ(qAlpha(tiny.pixel(0, 3)), 0);
}

// Each test builds one object and its control in a shown host, under a ClockForm whose clock
// drives every control timer.
class EffectControls : public ::testing::Test, public WithGuiApp {
  protected:
    // Shown, so that size changes reach the controls at once.
    void SetUp() override {
        host.resize(320, 240);
        host.show();
    }
    // Makes a fresh form and object of the given kind and size, and returns its block cast to
    // Block, which must match the kind. Block fields set before create() are what the control
    // reads.
    template <class Block> Block& add(TObjectType kind, int width, int height, bool designing = false) {
        form = std::make_unique<ClockForm>(designing);
        object = NewAuObject();
        object->ObjectType = kind;
        object->Block = CreateObjectBlock(kind);
        object->Width = width;
        object->Height = height;
        return static_cast<Block&>(*object->Block);
    }
    // Builds the control into host and returns its widget as Widget, which must be the widget type
    // the kind creates.
    template <class Widget> Widget& create() {
        EXPECT_TRUE(CreateObjectControl(*object, &host, *form, true));
        return *dynamic_cast<Widget*>(controlOf(*object)->widget());
    }
    // Releases the object first, while its form and host still exist.
    void TearDown() override { object.reset(); }

    QWidget host;
    std::unique_ptr<ClockForm> form;
    std::unique_ptr<TAuObject> object;
};

// Delivers the event synchronously at (5,5), so its effects are in place before the next line
// runs.
void send(QWidget& w, QEvent::Type type) {
    if (type == QEvent::Enter) {
        // Enter needs a QEnterEvent carrying positions, not a plain QEvent.
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&w, &e);
    } else if (type == QEvent::Leave) {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(&w, &e);
    } else {
        // A press reports the left button as held; a release reports no buttons held.
        QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
}

// The button rests at 20, goes to 50 under the mouse, to 30 while pressed, back to 50 on release,
// and to 20 after leaving.
TEST_F(EffectControls, FadeButtonRestsFaintAndBrightensUnderTheMouse) {
    add<FadeButtonBlock>(otFadeButton, 60, 30);
    auto& button = create<TAuFadeButton>();
    EXPECT_EQ(button.alphaBlend(), 20); // at once after the read
    // The centre pixel's alpha is 255 * 20 / 100 = 51.
    EXPECT_EQ(qAlpha(button.displayImage().pixel(30, 15)), 255 * 20 / 100);
    for (auto [event, alpha] : {std::pair{QEvent::Enter, 50},
                                {QEvent::MouseButtonPress, 30},
                                {QEvent::MouseButtonRelease, 50},
                                {QEvent::Leave, 20}}) {
        send(button, event);
        // 1000 ms is 40 ticks of 25, enough for any of these fades to end.
        form->clock.advance(1000);
        EXPECT_EQ(button.alphaBlend(), alpha);
        EXPECT_EQ(qAlpha(button.displayImage().pixel(30, 15)), 255 * alpha / 100);
    }
    // The body's size follows the control.
    button.resize(80, 40);
    // A resize builds a new body at the new size.
    EXPECT_EQ(button.displayImage().size(), QSize(80, 40));
}

// In a designing form the mouse events leave the resting alpha at 20.
TEST_F(EffectControls, DesignedFadeButtonIgnoresTheMouse) {
    add<FadeButtonBlock>(otFadeButton, 60, 30, true);
    auto& button = create<TAuFadeButton>();
    send(button, QEvent::Enter);
    form->clock.advance(1000);
    EXPECT_EQ(button.alphaBlend(), 20);
}

// Property assignment leaves the new caption pending; it appears once the
// label has faded out, the form hears of the fade end, and it fades back in.
TEST_F(EffectControls, CaptionChangesWhileTheLabelIsInvisible) {
    // With NormalAlpha 50 the label rests at 50.
    auto& block = add<LabelBlock>(otLabel, 120, 30);
    block.FadeParam.NormalAlpha = 50;
    auto& label = create<TAuLabel>();
    EXPECT_EQ(block.TextEffect.Alpha, 50);
    ASSERT_EQ(WriteProperty(nullptr, *object, QStringLiteral("[Caption]"),
                            TAuValue::string(QStringLiteral("Next"))),
              WriteResult::Done);
    // Right after the write, the old caption is still shown.
    EXPECT_EQ(block.Caption, QStringLiteral("New Label"));
    // Five ticks of 10 take 50 down to 0.
    form->clock.advance(25 * 5);
    EXPECT_EQ(block.TextEffect.Alpha, 0);
    EXPECT_EQ(block.Caption, QStringLiteral("New Label"));
    // The tick after 0 applies the pending caption and raises FadeEnd.
    form->clock.advance(25);
    EXPECT_EQ(block.Caption, QStringLiteral("Next"));
    EXPECT_EQ(form->count(ObjectEvent::FadeEnd), 1);
    // Five of these ten ticks bring it back to 50; the rest change nothing and raise no second
    // FadeEnd.
    form->clock.advance(25 * 10);
    EXPECT_EQ(block.TextEffect.Alpha, 50);
    EXPECT_EQ(form->count(ObjectEvent::FadeEnd), 1);
    EXPECT_EQ(label.fade().fadeAlpha(), 50);
}

// With Fade off, writing the caption replaces it at once.
TEST_F(EffectControls, WithoutFadeTheCaptionChangesAtOnce) {
    auto& block = add<LabelBlock>(otLabel, 120, 30);
    block.FadeParam.Fade = false;
    create<TAuLabel>();
    WriteProperty(nullptr, *object, QStringLiteral("[Caption]"), TAuValue::string(QStringLiteral("Now")));
    EXPECT_EQ(block.Caption, QStringLiteral("Now"));
}

TEST_F(EffectControls, AlphaPropertyFadesTheTextToTheNewOpacity) {
    auto& block = add<TextBlock>(otText, 120, 60);
    create<TAuText>();
    WriteProperty(nullptr, *object, QStringLiteral("[Alpha]"), TAuValue::integer(70));
    // The write starts a fade; the alpha has not moved yet.
    EXPECT_EQ(block.TextEffect.Alpha, 100);
    form->clock.advance(25);
    // After five more ticks it reaches 70 and stays there.
    EXPECT_EQ(block.TextEffect.Alpha, 90);
    form->clock.advance(25 * 5);
    EXPECT_EQ(block.TextEffect.Alpha, 70);
}

// The run in grows the font from 1 to the block's size 9 in steps of 2; the run out shrinks it
// toward 4 in steps of 5.
TEST_F(EffectControls, FontSizeAnimationRunsInThenPausesBeforeTheWayOut) {
    auto& block = add<LabelBlock>(otLabel, 120, 40);
    block.Font.Size = 9;
    block.Anim.AnimActive = true;
    block.Anim.AnimInStyle = tavFontSize;
    block.Anim.AnimInFromValue = 1;
    block.Anim.AnimInStep = 2;
    block.Anim.AnimOutStyle = tavFontSize;
    block.Anim.AnimOutToValue = 4;
    block.Anim.AnimOutStep = 5;
    block.Anim.AnimRepeatCount = 1;
    auto& label = create<TAuLabel>();
    // Creating the control puts the font at AnimInFromValue and starts a 2000 ms pause before the
    // run in.
    EXPECT_EQ(block.Font.Size, 1);
    EXPECT_EQ(label.animation().state(), TextAnimation::PauseBeforeIn);
    EXPECT_EQ(label.animation().timer().interval(), 2000);
    std::vector<int> sizes;
    // The end of the pause leaves the size at 1; each 25 ms tick then adds 2 (3, 5, 7, 9) until it
    // reaches the original 9.
    form->clock.advance(2000);
    sizes.push_back(block.Font.Size);
    for (int i = 0; i < 4; ++i) {
        form->clock.advance(25);
        sizes.push_back(block.Font.Size);
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(label.animation().state(), TextAnimation::PauseBeforeOut);
    EXPECT_EQ(label.animation().timer().interval(), 2000);
    // The way out: 9 towards 4 in steps of 5, then the pause before a run
    // that the repeat count no longer allows.
    form->clock.advance(2000);
    EXPECT_EQ(block.Font.Size, 9);
    // One step, 9 - 5 = 4, reaches the out value and ends the run out.
    form->clock.advance(25);
    EXPECT_EQ(block.Font.Size, 4);
    EXPECT_EQ(label.animation().state(), TextAnimation::PauseBeforeIn);
    form->clock.advance(10000);
    EXPECT_EQ(block.Font.Size, 4);
    // One run in and one run out counted; with AnimRepeatCount 1 no further run starts.
    EXPECT_EQ(label.animation().count(), 2);
}

// In the designer the animation never starts: the size is untouched and the timer stays stopped.
TEST_F(EffectControls, AnimationWaitsInTheDesigner) {
    auto& block = add<TextBlock>(otText, 120, 40, true);
    block.Anim.AnimActive = true;
    block.Font.Size = 9;
    auto& text = create<TAuText>();
    EXPECT_EQ(block.Font.Size, 9);
    EXPECT_FALSE(text.animation().timer().isActive());
}

// The effect text is drawn, and its alpha, not the widget, carries the opacity.
TEST_F(EffectControls, EffectTextPaintsAtItsAlpha) {
    auto& block = add<LabelBlock>(otLabel, 120, 40);
    block.Caption = QStringLiteral("HHHH");
    block.Font.Size = 20;
    // Stored as BGR, so 0x0000FF shows as red.
    block.Font.Color = 0x0000FF; // red
    block.TextEffect.ShadowEnabled = false;
    block.TextEffect.TextureEnabled = false;
    auto& label = create<TAuLabel>();
    // Renders the label onto white and counts strongly red pixels; the thresholds tolerate the
    // antialiased edges.
    const auto redPixels = [&] {
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        return count;
    };
    EXPECT_GT(redPixels(), 50);
    // Alpha 0 with 1000 ms of fading leaves the text fully transparent, so no red pixel remains.
    WriteProperty(nullptr, *object, QStringLiteral("[Alpha]"), TAuValue::integer(0));
    form->clock.advance(1000);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(EffectControls, ScrollTextMovesUpAndKeepsItsFadeHeight) {
    auto& block = add<ScrollTextBlock>(otScrollText, 100, 80);
    block.Text = QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    block.FadeHeight = 30;
    block.ScrollStep = 4;
    block.ScrollDelay = 50;
    block.RepeatCount = 1;
    auto& scroll = create<TAuScrollText>();
    // Outside the designer, creating the control turns the scroll on.
    EXPECT_TRUE(block.Active);
    // The height is held at FadeHeight or more, so 10 becomes 30.
    scroll.resize(100, 10);
    EXPECT_EQ(scroll.height(), 30);
    scroll.resize(100, 80);
    // The text starts just below the control, at its bottom edge.
    EXPECT_EQ(scroll.textTop(), 80);
    // Three delays of 50 ms at 4 px each: 80 - 12 = 68.
    form->clock.advance(50 * 3);
    EXPECT_EQ(scroll.textTop(), 68);
    // Off the top after enough steps; one run only.
    form->clock.advance(50 * 200);
    EXPECT_EQ(scroll.runs(), 1);
    EXPECT_FALSE(scroll.timer().isActive());
    EXPECT_LE(scroll.textTop() + scroll.contentHeight(), 0);
}

// In the designer Active is cleared, the timer stays stopped and the text sits at the top.
TEST_F(EffectControls, ScrollTextStandsStillInTheDesigner) {
    auto& block = add<ScrollTextBlock>(otScrollText, 100, 80, true);
    block.Active = true;
    auto& scroll = create<TAuScrollText>();
    EXPECT_FALSE(block.Active);
    EXPECT_FALSE(scroll.timer().isActive());
    EXPECT_EQ(scroll.textTop(), 0);
}

} // namespace
