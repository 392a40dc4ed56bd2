// The palette: one button per kind in palette order, each with an icon of its
// own, and the desktop-only buttons hidden while a web project is open.
#include "designer/DesignerFixture.h"
#include "designer/PaletteTable.h"
#include "model/KindTable.h"

#include <QAction>
#include <QImage>
#include <set>

using namespace dovetrel;
using namespace dovetrel::test;

// Walks the table in order: each position must equal its one-based index, each kind must be in the
// kind table, and the two sets reject any kind or icon seen before, since insert's second member
// is false on a repeat.
TEST(Palette, HoldsEveryPaletteKindOnceInOrderWithDistinctIcons) {
    guiApp();
    const std::vector<PaletteEntry>& entries = paletteTable().entries();
    ASSERT_EQ(entries.size(), 57u);
    std::set<int> kinds;
    std::set<QByteArray> pictures;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PaletteEntry& e = entries[i];
        EXPECT_EQ(e.position, int(i) + 1) << e.hint;
        EXPECT_NE(findKindInfo(e.kind), nullptr) << e.hint;
        EXPECT_TRUE(kinds.insert(e.kind).second) << e.hint;
        // Icons are compared by the raw bytes of a 24 by 24 rendering, so two icons that draw the
        // same pixels count as duplicates.
        const QImage image = kindIcon(e.kind).pixmap(24, 24).toImage();
        EXPECT_TRUE(
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()))
                .second)
            << e.hint;
    }
    EXPECT_STREQ(entries.front().hint, "Add Panel (Container)");
    EXPECT_STREQ(entries[7].hint, "Add Label (Variables and Custom Actions)");
    EXPECT_STREQ(entries.back().hint, "Add RepContainer (Report)");
    // otFadeButton is a kind without a palette entry, so the lookup yields nullptr.
    EXPECT_EQ(paletteEntry(otFadeButton), nullptr);
}

using PaletteWindow = DesignerFixture;

// Visibility follows each newProject: the web type hides Panel and Report but keeps StandardButton
// and DBGrid, and a normal project shows the hidden ones again.
TEST_F(PaletteWindow, WebProjectHidesDesktopOnlyButtonsUntilADesktopProjectOpens) {
    ASSERT_TRUE(window->paletteAction(otPanel)->isVisible());
    window->newProject(atWebStandAlone);
    EXPECT_FALSE(window->paletteAction(otPanel)->isVisible());
    EXPECT_FALSE(window->paletteAction(otReport)->isVisible());
    EXPECT_TRUE(window->paletteAction(otStandardButton)->isVisible());
    EXPECT_TRUE(window->paletteAction(otDBGrid)->isVisible());
    window->newProject(atNormal);
    EXPECT_TRUE(window->paletteAction(otPanel)->isVisible());
    EXPECT_TRUE(window->paletteAction(otReport)->isVisible());
}
