#include "objects/QtMapping.h"
#include "support/GuiApp.h"

#include <gtest/gtest.h>

namespace dovetrel {
namespace {

// A font read back from Qt keeps its size in the unit it was stored in, and
// what Qt does not know (colour, character set) stays as it was.
TEST(QtMapping, FontsComeBackFromQtAsStored) {
    test::guiApp();
    const struct {
        int32_t size;
        uint8_t style;
    } cases[] = {{12, 1 | 2}, {-20, 4 | 8}, {9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TFontData font;
        font.Name = QStringLiteral("Serif");
        font.Size = c.size;
        font.Style = c.style;
        font.Color = 0x123456;
        font.Charset = 204;
        TFontData other;
        other.Color = font.Color;
        other.Charset = font.Charset;
        EXPECT_EQ(fromQFont(toQFont(font), other), font);
    }
    EXPECT_EQ(fromQColor(toQColor(0x123456)), TColor(0x123456));
}

} // namespace
} // namespace dovetrel
