// Where a page puts its objects: stored bounds, or along the page's edges
// for aligned ones, stacked as the desktop's parent stacks them.
#include "web/WebMarkup.h"

#include "model/ObjectRecord.h"

#include <gtest/gtest.h>

using namespace dovetrel;

// The expected styles show each align value's meaning: 0 keeps the stored left and top, 1 is top,
// 2 is bottom, 3 is left, 4 is right and 5 fills what remains.
TEST(WebMarkupTest, AlignedObjectsSitAlongThePageEdges) {
    auto root = NewAuObject();
    const struct {
        const char* name;
        uint8_t align;
        int width, height;
        bool visible;
        const char* style;
    } cases[] = {
        {"Plain", 0, 50, 20, true, "left:7px;top:9px;width:50px;height:20px;cursor:auto;"},
        {"Top", 1, 0, 20, true, "left:0;right:0;top:0px;height:20px;cursor:auto;"},
        {"Bottom", 2, 0, 15, true, "left:0;right:0;bottom:0px;height:15px;cursor:auto;"},
        {"Top2", 1, 0, 10, true, "left:0;right:0;top:20px;height:10px;cursor:auto;"},
        {"Left", 3, 30, 0, true, "top:30px;bottom:15px;left:0px;width:30px;cursor:auto;"},
        {"Right", 4, 40, 0, true, "top:30px;bottom:15px;right:0px;width:40px;cursor:auto;"},
        {"Client", 5, 0, 0, true, "top:30px;bottom:15px;left:30px;right:40px;cursor:auto;"},
        // A hidden object takes no room from the others.
        {"Hidden", 1, 0, 50, false, "left:0;right:0;top:30px;height:50px;cursor:auto;display:none;"},
    };
    // Every object gets Left 7 and Top 9, but only the unaligned Plain shows them. A width or
    // height of 0 is left out where a pair of edges sizes that side.
    for (const auto& c : cases) {
        auto object = NewAuObject();
        object->ObjectType = otSimpleText;
        object->ObjectName = QLatin1String(c.name);
        object->Align = c.align;
        object->Left = 7;
        object->Top = 9;
        object->Width = c.width;
        object->Height = c.height;
        object->Visible = c.visible;
        root->appendChild(std::move(object));
    }
    // The order of appending matters. Top2 sits at 20px, below Top's height of 20. Left, Right and
    // Client start at 30 = 20 + 10 and stop 15px above the bottom. Client runs between Left's 30px
    // and Right's 40px. Hidden still gets top:30px but moves nothing after it.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(web::boxStyle(*root->Objects[i]), QLatin1String(cases[i].style)) << cases[i].name;
}
