// The pictures of shapes, balloons and notes checked pixel by pixel against
// the figures' geometry, and the shape animation on a hand-stepped clock.
#include "actions/PropertyTable.h"
#include "model/KindTable.h"
#include "objects/shapes/BalloonPicture.h"
#include "objects/shapes/NotePicture.h"
#include "objects/shapes/ShapePicture.h"
#include "objects/shapes/ShapeWidget.h"

#include "support/GuiApp.h"
#include "support/ManualTicks.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// The bounding box of the pixels with any alpha.
QRect opaqueBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

QImage shape(int figure, int border, int fill = ShapeFill::Solid, QSize size = {100, 60}) {
    ShapeBlock b;
    b.FShape = figure;
    b.FBorderWidth = border;
    b.FGradient = fill;
    return RenderShapePicture(b, size, EdgeRect{0, 0, size.width(), size.height()});
}

struct Probe {
    int x, y;
    bool inside;
};

struct FigureCase {
    const char* name;
    int figure, border;
    std::vector<Probe> probes;
};

// Points worked out from the figure table for a 100 x 60 shape.
TEST(ShapePicture, FiguresCoverTheirGeometry) {
    const std::vector<FigureCase> cases = {
        // Corner pair (0, 0)-(101, 61) without pen: the whole control.
        {"Rectangle", ShapeFigure::Rectangle, 0, {{0, 0, true}, {99, 59, true}}},
        // Ellipse (1, 1)-(99, 59): the edges' middles are just inside.
        {"Ellipse",
         ShapeFigure::Ellipse,
         0,
         {{0, 30, false},
          {2, 30, true},
          {50, 0, false},
          {50, 2, true},
          {96, 30, true},
          {99, 30, false},
          {3, 3, false}}},
        // Triangle1: (0, 59), (50, 0), (99, 59).
        {"Triangle1",
         ShapeFigure::Triangle1,
         0,
         {{50, 5, true}, {10, 10, false}, {90, 10, false}, {50, 57, true}, {5, 57, true}}},
        // RightTriangle1: (0, 59), (99, 59), (0, 0).
        {"RightTriangle1", ShapeFigure::RightTriangle1, 0, {{5, 50, true}, {90, 5, false}, {40, 50, true}}},
        // Diamond: (0, 30), (50, 0), (99, 30), (50, 59).
        {"Diamond",
         ShapeFigure::Diamond,
         0,
         {{50, 30, true}, {5, 5, false}, {95, 55, false}, {10, 30, true}, {50, 52, true}}},
        // RightArrow: shaft from x 0 between y 15 and 45, head from x 50.
        {"RightArrow",
         ShapeFigure::RightArrow,
         0,
         {{5, 30, true}, {5, 10, false}, {60, 10, true}, {95, 30, true}, {95, 10, false}}},
        // FivePointStar: centre inside, corners and the notch below the top point outside.
        {"FivePointStar",
         ShapeFigure::FivePointStar,
         0,
         {{50, 30, true}, {2, 2, false}, {97, 57, false}, {50, 3, true}, {20, 8, false}}},
        // HorizontalLine width 3 at cy = 30.
        {"HorizontalLine",
         ShapeFigure::HorizontalLine,
         3,
         {{50, 30, true}, {50, 20, false}, {50, 40, false}}},
        // 23 to 33 are no figure.
        {"NoFigure", 25, 2, {{50, 30, false}, {0, 0, false}}},
    };
    for (const FigureCase& c : cases) {
        const QImage image = shape(c.figure, c.border);
        for (const Probe& p : c.probes)
            EXPECT_EQ(alphaAt(image, p.x, p.y) == 255, p.inside) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(ShapePicture, RectangleOutlineReachesTheEdgesForEvenAndOddWidths) {
    for (int border : {1, 2, 3}) {
        ShapeBlock b;
        b.FBorderWidth = border;
        b.FBorderColor = 0xFF0000; // blue
        b.Color = 0x00FF00;        // green
        b.FGradient = ShapeFill::Solid;
        const QImage image = RenderShapePicture(b, {100, 60}, EdgeRect{0, 0, 100, 60});
        EXPECT_EQ(opaqueBounds(image), QRect(0, 0, 100, 60)) << border;
        EXPECT_EQ(image.pixel(50, 30), qRgba(0, 255, 0, 255)) << border;
        EXPECT_EQ(image.pixel(0, 30) & 0xFFFFFF, 0x0000FFu) << border;
    }
}

TEST(ShapePicture, NoFillShowsOnlyTheOutlineAndHidesPictureAndText) {
    guiApp(); // the caption is laid out with the application's fonts
    ShapeBlock b;
    b.FGradient = ShapeFill::NoFill;
    b.FBorderWidth = 2;
    b.Caption = QStringLiteral("Hidden");
    const QImage image = RenderShapePicture(b, {100, 60}, EdgeRect{0, 0, 100, 60});
    EXPECT_EQ(alphaAt(image, 50, 30), 0);
    EXPECT_EQ(alphaAt(image, 0, 30), 255);
    EXPECT_EQ(alphaAt(image, 50, 3), 0);
}

// Figure -1 takes its outline from a PNG's alpha; another picture fills the
// whole shape rectangle.
TEST(ShapePicture, PictureOutlineFollowsThePngAlpha) {
    QImage half(10, 10, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            half.setPixel(x, y, qRgba(0, 0, 255, 255));
    const auto encoded = [&](const char* format) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(half.save(&buffer, format));
        return buffer.data();
    };
    ShapeBlock b;
    b.FShape = ShapeFigure::PictureOutline;
    b.FBorderWidth = 0;
    b.FPicture = {QStringLiteral("TPngImage"), encoded("PNG")};
    QImage image = RenderShapePicture(b, {100, 60}, EdgeRect{0, 0, 100, 60});
    EXPECT_EQ(image.pixel(20, 30), qRgba(0, 0, 255, 255)); // the picture shows where it is opaque
    EXPECT_EQ(alphaAt(image, 80, 30), 0);
    b.FPicture = {QStringLiteral("TBitmap"), encoded("BMP")};
    image = RenderShapePicture(b, {100, 60}, EdgeRect{0, 0, 100, 60});
    EXPECT_EQ(opaqueBounds(image), QRect(0, 0, 100, 60));
    b.FPicture = {};
    EXPECT_TRUE(opaqueBounds(RenderShapePicture(b, {100, 60}, EdgeRect{0, 0, 100, 60})).isEmpty());
}

TEST(ShapePicture, GradientRunsFromColorToGradientColor) {
    ShapeBlock b;
    b.FGradient = 1;
    b.FBorderWidth = 0;
    b.Color = 0x0000FF;          // red
    b.FGradientColor = 0xFF0000; // blue
    const QImage image = RenderShapePicture(b, {100, 60}, EdgeRect{0, 0, 100, 60});
    EXPECT_EQ(image.pixel(50, 0), qRgba(255, 0, 0, 255));
    EXPECT_GT(qBlue(image.pixel(50, 59)), 240);
    EXPECT_LT(qRed(image.pixel(50, 59)), 15);
}

TEST(ShapeAnimationFrame, EdgesOfTheWaysInAndOut) {
    ShapeBlock b;
    const EdgeRect client{0, 0, 100, 60};
    // Zoom with no margins ends its way in at once.
    b.AnimInStyle = ShapeAnimIn::Zoom;
    ShapeFrame frame = ShapeAnimationFrame(b, client, saWayIn, 1);
    EXPECT_EQ(frame.nextState, std::optional<int>(saPauseBeforeOut));
    // Moving out to the left without margin ends past a position of 100.
    b.AnimOutStyle = ShapeAnimOut::MoveToLeft;
    frame = ShapeAnimationFrame(b, client, saWayOut, 100);
    EXPECT_FALSE(frame.nextState);
    EXPECT_EQ(frame.rect->Left, -100);
    frame = ShapeAnimationFrame(b, client, saWayOut, 101);
    EXPECT_EQ(frame.nextState, std::optional<int>(saPauseBeforeIn));
    EXPECT_EQ(frame.rect->Left, -100);
    // Waiting to move in from outside, the shape is invisible.
    b.AnimInStyle = ShapeAnimIn::MoveFromLeft;
    EXPECT_FALSE(ShapeAnimationFrame(b, client, saPauseBeforeIn, 0).rect);
    b.AnimInFromMargin = true;
    b.LeftMargin = 20;
    frame = ShapeAnimationFrame(b, client, saPauseBeforeIn, 0);
    ASSERT_TRUE(frame.rect);
    EXPECT_EQ(frame.rect->Left, 0);
    EXPECT_EQ(frame.rect->Right, 80);
}

class ShapeControls : public ::testing::Test, public WithGuiApp {
  protected:
    // Shown, so that size changes reach the controls at once.
    void SetUp() override {
        host.resize(320, 240);
        host.show();
    }
    template <class Block> Block& add(TObjectType kind, int width, int height) {
        object = NewAuObject();
        object->ObjectType = kind;
        object->Block = CreateObjectBlock(kind);
        object->Width = width;
        object->Height = height;
        return static_cast<Block&>(*object->Block);
    }
    template <class Widget> Widget& create() {
        EXPECT_TRUE(CreateObjectControl(*object, &host, form, true));
        return *dynamic_cast<Widget*>(controlOf(*object)->widget());
    }
    void TearDown() override { object.reset(); }

    QWidget host;
    ClockForm form;
    std::unique_ptr<TAuObject> object;
};

TEST_F(ShapeControls, ShapeMovesInFromTheLeftAfterItsDelay) {
    auto& b = add<ShapeBlock>(otShape, 100, 60);
    b.AnimActive = true;
    b.AnimInStyle = ShapeAnimIn::MoveFromLeft;
    b.AnimInStep = 25;
    b.AnimOutStyle = ShapeAnimOut::None;
    b.FBorderWidth = 0;
    b.FGradient = ShapeFill::Solid;
    auto& shape = create<TAuShape>();
    EXPECT_TRUE(opaqueBounds(shape.pngObject()).isEmpty()); // invisible while pausing
    form.clock.advance(2000);
    EXPECT_EQ(shape.animState(), saWayIn);
    EXPECT_TRUE(opaqueBounds(shape.pngObject()).isEmpty()); // fully outside at position 0
    std::vector<int> rights;
    for (int i = 0; i < 4; ++i) {
        form.clock.advance(25);
        rights.push_back(opaqueBounds(shape.pngObject()).right());
    }
    EXPECT_EQ(rights, (std::vector<int>{24, 49, 74, 99}));
    EXPECT_EQ(shape.animState(), saPauseBeforeOut);
    EXPECT_EQ(shape.animationTimer().interval(), 2000);
}

TEST_F(ShapeControls, TextChangesThroughTheFadeTransition) {
    auto& b = add<ShapeBlock>(otShape, 100, 60);
    b.Caption = QStringLiteral("Old");
    auto& shape = create<TAuShape>();
    WriteProperty(nullptr, *object, QStringLiteral("[Text]"), TAuValue::string(QStringLiteral("New")));
    EXPECT_EQ(b.Caption, QStringLiteral("Old"));
    form.clock.advance(25 * 11);
    EXPECT_EQ(b.Caption, QStringLiteral("New"));
    EXPECT_EQ(form.count(ObjectEvent::FadeEnd), 1);
    EXPECT_EQ(shape.alphaBlend(), 0);
    form.clock.advance(25 * 20);
    EXPECT_EQ(shape.alphaBlend(), 100);
}

TEST(BalloonPicture, PaletteDarkensLightensAndBorders) {
    // K = (253, 197, 2): red of 192 or more lightens by half steps.
    const auto palette = BalloonPalette(clBlack, 0x02C5FD);
    EXPECT_EQ(palette[0], qRgb(253, 197, 2));
    EXPECT_EQ(palette[2], qRgb(249, 193, 0));
    EXPECT_EQ(palette[125], qRgb(255, 227, 32));
    EXPECT_EQ(palette[200], qRgb(0, 0, 0));
    // A dark red channel doubles the steps.
    EXPECT_EQ(BalloonPalette(clBlack, 0x102030)[70], qRgb(0x30 + 12, 0x20 + 12, 0x10 + 12));
}

TEST(BalloonPicture, BodyLinesAndTransparentRing) {
    BalloonBlock b;
    b.FArrow = BalloonArrow::None;
    b.Caption.clear();
    const QImage image = RenderBalloonPicture(b, {120, 60});
    const auto palette = BalloonPalette(b.FBorderColor, b.Color);
    // Body (0, 0, 119, 59): border at L + 1, lit line at L + 2, body colour
    // inside, border at R - 2, transparent at L and from R - 1.
    EXPECT_EQ(alphaAt(image, 0, 30), 0);
    EXPECT_EQ(image.pixel(1, 30), palette[128] | 0xFF000000u);
    EXPECT_EQ(image.pixel(2, 30), palette[125] | 0xFF000000u);
    EXPECT_EQ(image.pixel(60, 30), palette[0] | 0xFF000000u);
    EXPECT_EQ(image.pixel(116, 30), palette[38] | 0xFF000000u);
    EXPECT_EQ(image.pixel(117, 30), palette[128] | 0xFF000000u);
    EXPECT_EQ(alphaAt(image, 118, 30), 0);
    EXPECT_EQ(alphaAt(image, 60, 57), 255);
    EXPECT_EQ(alphaAt(image, 60, 58), 0);
    // The corners are rounded off.
    EXPECT_EQ(alphaAt(image, 1, 1), 0);
    EXPECT_EQ(alphaAt(image, 117, 57), 0);
}

TEST(BalloonPicture, ArrowsStandOutOfTheBody) {
    struct Case {
        int arrow;
        QRect outside; // the strip beside the body
        QRect arrowArea;
    };
    const QSize size(120, 80);
    for (const Case& c : {Case{BalloonArrow::TopLeft, {0, 0, 120, 18}, {12, 2, 18, 16}},
                          Case{BalloonArrow::BottomRight, {0, 61, 120, 19}, {89, 61, 18, 16}},
                          Case{BalloonArrow::LeftDown, {0, 0, 18, 80}, {2, 49, 16, 18}},
                          Case{BalloonArrow::RightUp, {101, 0, 19, 80}, {101, 12, 16, 18}}}) {
        BalloonBlock b;
        b.FArrow = c.arrow;
        b.Caption.clear();
        const QImage image = RenderBalloonPicture(b, size);
        QRect drawn;
        for (int y = c.outside.top(); y <= c.outside.bottom(); ++y)
            for (int x = c.outside.left(); x <= c.outside.right(); ++x)
                if (alphaAt(image, x, y) > 0) drawn |= QRect(x, y, 1, 1);
        EXPECT_FALSE(drawn.isEmpty()) << c.arrow;
        EXPECT_TRUE(c.arrowArea.contains(drawn)) << c.arrow;
    }
    // The text keeps clear of the arrow's side.
    EXPECT_EQ(BalloonTextRect(BalloonArrow::TopLeft, 12, size), QRect(12, 30, 96, 38));
    EXPECT_EQ(BalloonTextRect(BalloonArrow::None, 12, size), QRect(12, 12, 96, 56));
    EXPECT_EQ(BalloonBodyRect(BalloonArrow::TopLeft, size).Top, 18);
}

TEST(NotePicture, PlainNoteIsInsetFiveOnEverySide) {
    NoteBlock b;
    b.FGraphic = NoteGraphic::None;
    b.FFlat = true;
    b.FShadow = false;
    b.FRound = 0;
    b.Text.clear();
    const QImage image = RenderNotePicture(b, {80, 60});
    EXPECT_EQ(opaqueBounds(image), QRect(5, 5, 70, 50));
    EXPECT_EQ(image.pixel(40, 30), qRgba(0x00, 0x3E, 0xFF, 255));
}

TEST(NotePicture, ShadowRingsAndRim) {
    NoteBlock b;
    b.FGraphic = NoteGraphic::None;
    b.FRound = 0;
    b.Text.clear();
    const QImage image = RenderNotePicture(b, {80, 60});
    // The shadow lies 4 down and right: its rings end at 79, 78, 77, 76.
    EXPECT_EQ(alphaAt(image, 79, 30), 0);
    EXPECT_EQ(alphaAt(image, 78, 30), 0x20);
    EXPECT_EQ(alphaAt(image, 77, 30), 0x40);
    EXPECT_EQ(alphaAt(image, 76, 30), 0x60);
    EXPECT_EQ(image.pixel(78, 30) & 0xFFFFFF, 0u);
    // Rim from the outside: tone -10, tone 50, tone 25, then the note colour.
    // K = (0, 62, 255); tone(x, p) = x + p * (255 - x) / 100.
    const QRgb rim[] = {qRgba(0, 43, 255, 255), qRgba(127, 158, 255, 255), qRgba(63, 110, 255, 255),
                        qRgba(0, 62, 255, 255)};
    for (int ring = 0; ring < 4; ++ring)
        EXPECT_EQ(image.pixel(5 + ring, 30), rim[ring]) << ring;
}

TEST(NotePicture, ArrowPointsAndTextPlaces) {
    // A 30 x 30 note: q = 15, s = 19.
    EXPECT_EQ(NoteArrow(NoteGraphic::ArrowLeftTopCorner, {30, 30}, 0),
              QPolygon({{15, 15}, {23, 19}, {19, 23}}));
    EXPECT_EQ(NoteArrow(NoteGraphic::ArrowLeftTopCorner, {30, 30}, 2),
              QPolygon({{19, 19}, {27, 23}, {23, 27}}));
    EXPECT_EQ(NoteArrow(NoteGraphic::ArrowBottomLeft, {100, 80}, 1),
              QPolygon({{16, 73}, {16, 34}, {55, 34}}));
    EXPECT_TRUE(NoteArrow(NoteGraphic::Bind, {30, 30}, 0).isEmpty());
    EXPECT_EQ(NoteTextRect(NoteGraphic::Bind, 20, {193, 193}), QRect(20, 37, 153, 136));
    EXPECT_EQ(NoteTextRect(NoteGraphic::ArrowLeftBottomCorner, 20, {193, 193}), QRect(37, 20, 136, 136));
    EXPECT_EQ(NoteInsets(NoteGraphic::ArrowRightTop), QMargins(5, 5, 22, 5));
}

TEST(NotePicture, ArrowAndBindPictureAreOpaque) {
    NoteBlock b;
    b.FGraphic = NoteGraphic::ArrowLeftTop;
    b.FShadow = false;
    b.Text.clear();
    QImage image = RenderNotePicture(b, {120, 120});
    // ArrowLeftTop points to (5, 15) left of the body, which starts at x = 22.
    EXPECT_EQ(alphaAt(image, 10, 17), 255);
    EXPECT_EQ(alphaAt(image, 10, 40), 0);
    b.FGraphic = NoteGraphic::Bind;
    image = RenderNotePicture(b, {120, 120});
    ASSERT_EQ(NoteBindPicture().size(), QSize(60, 37));
    ASSERT_EQ(NotePadPicture().size(), QSize(70, 33));
    // Above the body (top inset 22) only the clip is drawn, centred.
    const QRect clip = opaqueBounds(image.copy(0, 0, 120, 21));
    EXPECT_FALSE(clip.isEmpty());
    EXPECT_GE(clip.left(), 30);
    EXPECT_LE(clip.right(), 89);
}

} // namespace
