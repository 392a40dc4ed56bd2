/*
 * Drives the splash's alpha by calling step() directly and checks each value it reaches. After
 * start() the alpha rises by 30 per step and stops at 255. mainWindowShown() starts the stay,
 * during which the alpha holds at 255. Only beginFadeOut() makes it fall by 20 per step to 0,
 * after which the widget is gone once posted deferred-delete events are delivered. The drawing
 * tests grab the widget offscreen and check its pixels, both against colour thresholds and against
 * a splash built without an icon.
 */
#include "designer/DesignerSplash.h"
#include "support/GuiApp.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <vector>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Calls step() the given number of times and records the alpha after each one, so a whole stretch
// of the timeline can be compared in one expectation. With ticks 0 it returns an empty vector.
std::vector<int> stepUntil(DesignerSplash& splash, int ticks) {
    std::vector<int> seen;
    for (int i = 0; i < ticks; ++i) {
        splash.step();
        seen.push_back(splash.alpha());
    }
    return seen;
}

} // namespace

TEST(DesignerSplash, FadesInBy30ThenStaysOpaqueUntilTheStayEndsThenFadesOutBy20AndGoes) {
    guiApp();
    // The splash is created with new and the test never deletes it, so the QPointer turning null
    // later proves that the splash removed itself.
    QPointer<DesignerSplash> splash = new DesignerSplash(QStringLiteral("Quellmaker"), QIcon());
    splash->start();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->alpha(), 0);
    // Eight steps of 30 reach 240; the ninth would give 270 and is capped at 255, and the tenth
    // stays there.
    EXPECT_EQ(stepUntil(*splash, 10), (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 255, 255}));

    // The main window showing starts the stay; only its end starts the fade-out.
    splash->mainWindowShown();
    EXPECT_EQ(stepUntil(*splash, 2), (std::vector<int>{255, 255}));
    EXPECT_FALSE(splash->fadingOut());
    splash->beginFadeOut();
    // Starting from 255, each step takes 20 off: 235, 215 and so on down to 15. The thirteenth
    // step would give -5 and stops at 0.
    EXPECT_EQ(stepUntil(*splash, 13),
              (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 0}));
    // Delivers every pending deferred delete, so the splash's own deletion takes effect before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST(DesignerSplash, TheMainWindowMayShowBeforeTheFadeInEnds) {
    guiApp();
    QPointer<DesignerSplash> splash = new DesignerSplash(QStringLiteral("Quellmaker"), QIcon());
    splash->start();
    splash->step();
    // The stay starts after a single step, at alpha 30. The next eight steps still climb (30 + 8 ×
    // 30 capped) to 255, so an early stay does not cut the fade-in short.
    splash->mainWindowShown();
    EXPECT_EQ(stepUntil(*splash, 8).back(), 255);
    splash->beginFadeOut();
    // Thirteen steps are enough to take 255 down to 0, as in the first test.
    stepUntil(*splash, 13);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST(DesignerSplash, DrawsTheTitleInWhiteOverADarkeningBanner) {
    guiApp();
    DesignerSplash splash(QStringLiteral("Quellmaker"), QIcon());
    // The splash is never shown; grab() renders it offscreen at its own size.
    const QImage shot = splash.grab().toImage();
    const QColor top = shot.pixelColor(2, 2);
    // Both samples sit two pixels in from the left edge, near the top and near the bottom, so they
    // read the two ends of the vertical gradient.
    const QColor bottom = shot.pixelColor(2, shot.height() - 3);
    EXPECT_GT(top.lightness(), bottom.lightness()) << "the gradient runs from light at the top to dark";
    EXPECT_GT(top.blue(), top.red()) << "a blue banner";
    int white = 0;
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Each bool adds 0 or 1, so the sums count the near-white and near-black pixels over
            // the whole image.
            white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
            black += c.red() < 16 && c.green() < 16 && c.blue() < 16;
        }
    EXPECT_GT(white, 300) << "the white title";
    EXPECT_GT(black, 100) << "its outline and shadow";
}

TEST(DesignerSplash, ShowsTheProgramsIconBesideTheTitle) {
    guiApp();
    const QIcon icon(QStringLiteral(":/designer/quellmaker.svg"));
    ASSERT_FALSE(icon.pixmap(64, 64).isNull());
    DesignerSplash with(QStringLiteral("Quellmaker"), icon);
    DesignerSplash without(QStringLiteral("Quellmaker"), QIcon());
    const QImage a = with.grab().toImage();
    const QImage b = without.grab().toImage();
    int differing = 0;
    // Compares the 64×64 square from (24,43) to (87,106), where the icon is drawn, pixel by pixel
    // against the same square of a splash that has no icon.
    for (int y = 43; y < 107; ++y)
        for (int x = 24; x < 88; ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_GT(differing, 500) << "the icon's square differs from the bare banner";
}
