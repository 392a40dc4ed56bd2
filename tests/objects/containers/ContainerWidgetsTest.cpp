/*
 * Runs the container controls on real Qt widgets and checks what they draw, how they lay out their
 * children and which events they report. Object trees are built with makeObject and loaded through
 * the ContainerWidgets fixture onto a shown host window. They are then inspected through grabbed
 * images, the Qt widgets behind each control, and the (name, event) pairs a RecordingForm records.
 * Tests set RecordingForm::design before each load to choose designer or run-time behaviour. The
 * colour interpolation and gradient fill functions are tested on plain images, without the
 * fixture.
 */
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "model/Stream.h"
#include "objects/Drawing.h"
#include "objects/QtMapping.h"
#include "objects/containers/BoxWidgets.h"
#include "objects/containers/PanelWidget.h"
#include "objects/containers/TabNotebookWidget.h"

#include "support/GuiApp.h"
#include "support/TestSupport.h"
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include <gtest/gtest.h>

using namespace dovetrel;
using dovetrel::test::guiApp;

namespace {

// Form context that answers designing() from design and appends every object event to events as
// (object name, event), in arrival order. count gives how often one pair occurred.
class RecordingForm final : public FormContext {
  public:
    bool design = false;
    std::vector<std::pair<QString, ObjectEvent>> events;

    bool designing() const override { return design; }
    // The mouse event is ignored; only which object got which event is kept.
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent*) override {
        events.emplace_back(object.ObjectName, event);
    }
    void menuItemClicked(const TMenuItemData&) override {}
    // Messages go to the shared stderr sink.
    MessageSink& messages() override { return test::stderrMessages(); }
    int count(const QString& name, ObjectEvent event) const {
        return int(std::count(events.begin(), events.end(), std::make_pair(name, event)));
    }
};

// A detached object of the given kind with a fresh block, placed at bounds. With the default empty
// rectangle it sits at 0, 0 with no size.
TAuObjectPtr makeObject(TObjectType kind, const QString& name, QRect bounds = {}, uint8_t align = 0) {
    auto o = NewAuObject();
    o->ObjectType = kind;
    o->ObjectName = name;
    o->Block = CreateObjectBlock(kind);
    o->Left = bounds.x();
    o->Top = bounds.y();
    o->Width = bounds.width();
    o->Height = bounds.height();
    o->Align = align;
    return o;
}

// Uses static_cast, so the caller must name the block class of the object's kind; a wrong class is
// not detected.
template <class B> B& blockOf(TAuObject& o) {
    return static_cast<B&>(*o.Block);
}

// dynamic_cast on a reference throws std::bad_cast when the control has another class, which fails
// the test.
template <class C> C& controlAs(TAuObject& o) {
    return dynamic_cast<C&>(*controlOf(o));
}

// 0xRRGGBB as an image pixel shows it.
QRgb rgb(const QImage& image, int x, int y) {
    // Drops the alpha byte so colours compare as 0xRRGGBB.
    return image.pixel(x, y) & 0xFFFFFF;
}

// The stored colour 0x00BBGGRR as 0xRRGGBB.
QRgb rgbOf(TColor color) {
    return toQColor(color).rgb() & 0xFFFFFF;
}

// Encodes image in format (PNG or BMP) and stores the bytes with className as the picture's class
// string.
TPicture pictureOf(const QImage& image, const char* format, const char* className) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return TPicture{QString::fromLatin1(className), buffer.data()};
}

// A 30 x 20 blue picture with a red top-left pixel, to find where it lands.
QImage markedPicture(int width = 30, int height = 20) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

// Pixel values as rgb() returns them. A stored colour of 0x0000FF shows as kRed and 0xFF0000 as
// kBlue.
constexpr QRgb kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

class ContainerWidgets : private test::WithGuiApp, public ::testing::Test {
  protected:
    // Creates the controls of the tree as a form load does, on a shown window.
    QWidget* load(TAuObjectPtr root) {
        // The fixture keeps the tree in m_root; the assignment releases the previous root.
        m_root = std::move(root);
        // The root's control is created first, on the host, and then the controls of its children.
        EXPECT_TRUE(CreateObjectControl(*m_root, &m_host, m_form, true));
        EXPECT_TRUE(CreateChildControls(*m_root, m_form, true));
        // The host is sized to the root's right and bottom edges plus a 10-pixel margin, so the
        // whole root is on screen.
        m_host.resize(m_root->Left + m_root->Width + 10, m_root->Top + m_root->Height + 10);
        m_host.show();
        // Waiting for exposure and then processing events lets layout and painting settle before a
        // test grabs pixels.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_host));
        QApplication::processEvents();
        return controlOf(*m_root)->widget();
    }

    // A panel showing only its background: no caption, border or frame.
    static TAuObjectPtr plainPanel(int width, int height) {
        auto panel = makeObject(otPanel, "Panel1", QRect(0, 0, width, height));
        auto& b = blockOf<PanelBlock>(*panel);
        // A white background lets inkOf treat any non-white pixel as drawn.
        b.Color = clWhite;
        b.PanelBack.Caption.clear();
        b.PanelBack.Border = pbbNone;
        return panel;
    }

    RecordingForm m_form;
    QWidget m_host;
    TAuObjectPtr m_root;
};

// ---- InterpolateColor and GradientFillRect ----

TEST(InterpolateColor, RoundsEachChannelToEvenAndKeepsItsLowByte) {
    struct Case {
        TColor a, b;
        int steps, index;
        TColor expected;
    } cases[] = {
        {0x000000, 0x000001, 2, 1, 0x000000}, // 0.5 rounds down to even
        {0x000000, 0x000003, 2, 1, 0x000002}, // 1.5 rounds up to even
        {0xFFFFFF, 0x000000, 2, 1, 0x7F7F7F}, // -127.5 rounds to -128
        {0x0000FF, 0xFF0000, 4, 1, 0x4000BF}, // red and blue move apart
        {0x0000FF, 0x000000, 1, 2, 0x000001}, // 255 - 510 wraps to 1
        {0x000000, 0x00000A, 0, 1, 0x00000A}, // no steps counts as one
        {clBtnFace, clBlack, 1, 0, 0xF0F0F0}, // system colours resolve
        {clNone, clWhite, 1, 0, 0x000000},    // no colour is black
    };
    // Each channel moves from a to b by (b - a) * index / steps, rounded half to even, and keeps
    // only its low byte. For 0x0000FF to 0xFF0000 at step 1 of 4, red is 255 - 63.75 = 191.25,
    // giving BF, and blue is 63.75, giving 40.
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateColor(c.a, c.b, c.steps, c.index), c.expected)
            << std::hex << c.a << " " << c.b << " " << std::dec << c.steps << " " << c.index;
}

TEST(GradientFillRect, DrawsEachStyleOverItsLines) {
    guiApp();
    constexpr QRgb kOutside = 0x123456;
    // Rect (2, 3)-(12, 14): W 10, H 11, midX 7, midY 8; C1 white, C2 black.
    struct Point {
        int x, y;
        QRgb expected;
    };
    struct Case {
        int style;
        EdgeRect rect;
        std::vector<Point> points;
    };
    const EdgeRect r{2, 3, 12, 14};
    // Styles 1 and 3 step from C1 to C2 over H + 1 rows or W + 1 columns. Row 14 is step 11 of 12:
    // the change -255 * 11 / 12 = -233.75 rounds to -234, leaving 21 = 0x15. Row 9 is step 6:
    // -127.5 rounds to even -128, leaving 0x7F.
    const Case cases[] = {
        // n = H + 1 = 12: the bottom edge line itself is drawn, the right edge is not.
        {1, r, {{2, 3, kWhite}, {11, 9, 0x7F7F7F}, {2, 14, 0x151515}, {2, 15, kOutside}, {12, 5, kOutside}}},
        {2, r, {{2, 3, 0x000000}, {2, 14, 0xEAEAEA}, {1, 5, kOutside}}},
        {3, r, {{2, 3, kWhite}, {12, 3, 0x171717}, {13, 3, kOutside}, {5, 14, kOutside}}},
        {4, r, {{2, 3, 0x000000}, {12, 13, 0xE8E8E8}}},
        // Odd height: C1 exactly on the middle row, C2 on the last row, Bottom untouched.
        {5, r, {{2, 3, 0x000000}, {2, 7, 0xCCCCCC}, {2, 8, kWhite}, {11, 13, 0x000000}, {2, 14, kOutside}}},
        {6, r, {{2, 3, kWhite}, {2, 8, 0x000000}, {2, 13, kWhite}, {2, 14, kOutside}}},
        {7, r, {{2, 3, 0x000000}, {6, 3, 0xCCCCCC}, {7, 3, kWhite}, {11, 13, 0x333333}, {12, 3, kOutside}}},
        {8, r, {{6, 3, 0x000000}, {2, 3, 0xCCCCCC}, {7, 3, 0x000000}, {11, 13, 0xCCCCCC}, {12, 3, kOutside}}},
        {1, EdgeRect{12, 14, 2, 3}, {{2, 3, kWhite}, {2, 14, 0x151515}}}, // swapped edges are normalised
        {0, r, {{2, 3, kOutside}}},
        {9, r, {{2, 3, kOutside}}},
    };
    for (const Case& c : cases) {
        QImage image(20, 20, QImage::Format_RGB32);
        // Every pixel starts as kOutside, so any pixel a style must not touch still shows it.
        image.fill(kOutside);
        QPainter p(&image);
        GradientFillRect(p, c.style, clWhite, clBlack, c.rect);
        p.end();
        for (const Point& pt : c.points)
            EXPECT_EQ(rgb(image, pt.x, pt.y), pt.expected)
                << "style " << c.style << " at " << pt.x << "," << pt.y << std::hex << " got "
                << rgb(image, pt.x, pt.y);
    }
}

// ---- Panel background ----

TEST_F(ContainerWidgets, TopBottomGradientRowsFollowTheOneHundredAndOneSteps) {
    auto panel = plainPanel(60, 100);
    auto& b = blockOf<PanelBlock>(*panel);
    b.PanelBack.GradientStyle = gsTopBottom;
    b.PanelBack.GradientColor = clBlack;
    const QImage image = load(std::move(panel))->grab().toImage();
    ASSERT_EQ(image.height(), 100);
    EXPECT_EQ(rgb(image, 30, 0), kWhite);
    for (int y = 0; y < 100; ++y) {
        // Row y shows step y of 101 from white to black. Row 50 is 255 - round(126.24) = 129, and
        // row 99 is 255 - 250 = 5.
        const int v = 255 - int(std::lround(255.0 * y / 101));
        EXPECT_EQ(rgb(image, 30, y), QRgb(v << 16 | v << 8 | v)) << "row " << y;
    }
}

TEST_F(ContainerWidgets, MiddleGradientStylesPutTheirColoursWhereTheirNamesSay) {
    // The middle styles do not follow the enumeration's order in the fill styles.
    struct Case {
        uint8_t style;
        QPoint edge, middle;
        bool panelColourInMiddle;
    } cases[] = {
        {gsMiddleTopBottom, {10, 0}, {10, 50}, true},
        {gsTopBottomMiddle, {10, 0}, {10, 50}, false},
        {gsMiddleLeftRight, {0, 10}, {50, 10}, true},
        {gsLeftRightMiddle, {49, 10}, {49, 10}, false},
    };
    for (const Case& c : cases) {
        auto panel = plainPanel(100, 100);
        auto& b = blockOf<PanelBlock>(*panel);
        b.Color = clWhite;
        b.PanelBack.GradientColor = 0x0000FF; // red
        b.PanelBack.GradientStyle = c.style;
        const QImage image = load(std::move(panel))->grab().toImage();
        // For this style the edge and middle points would be the same pixel, so it is checked
        // apart: column 49 is red and column 0 nearly white, with green 250.
        if (c.style == gsLeftRightMiddle) {
            // Red just left of the middle, nearly white at the edges.
            EXPECT_EQ(rgb(image, 49, 10), kRed);
            EXPECT_EQ(qGreen(image.pixel(0, 10)), 250);
            continue;
        }
        // panelColourInMiddle decides which colour lands on the edge: the gradient colour red when
        // the panel colour is in the middle, and white otherwise.
        EXPECT_EQ(rgb(image, c.edge.x(), c.edge.y()), c.panelColourInMiddle ? kRed : kWhite) << int(c.style);
        EXPECT_EQ(rgb(image, c.middle.x(), c.middle.y()), c.panelColourInMiddle ? kWhite : kRed)
            << int(c.style);
    }
}

TEST_F(ContainerWidgets, PictureStylesPlaceThePicture) {
    struct Point {
        int x, y;
        QRgb expected;
    };
    struct Case {
        uint8_t style;
        std::vector<Point> points;
    } cases[] = {
        {psNormal, {{0, 0, kRed}, {29, 19, kBlue}, {30, 0, kWhite}, {0, 20, kWhite}}},
        // (100 - 30) div 2 = 35, (50 - 20) div 2 = 15
        {psCenter, {{35, 15, kRed}, {34, 15, kWhite}, {64, 34, kBlue}, {65, 34, kWhite}, {64, 35, kWhite}}},
        {psStretch, {{0, 0, kRed}, {1, 1, kRed}, {6, 6, kBlue}, {99, 49, kBlue}}},
        // Columns 0..100 div 30, rows 0..50 div 20.
        {psTile,
         {{0, 0, kRed}, {30, 0, kRed}, {90, 0, kRed}, {0, 40, kRed}, {90, 40, kRed}, {99, 49, kBlue}}},
        {psAutoSize, {{0, 0, kWhite}, {10, 10, kWhite}}},
    };
    for (const Case& c : cases) {
        auto panel = plainPanel(100, 50);
        auto& b = blockOf<PanelBlock>(*panel);
        // With the marked picture, each point shows whether the picture's corner (red), its body
        // (blue) or no picture (white) lies there. AutoSize leaves the panel white at the
        // picture's corner.
        b.PanelBack.Picture = pictureOf(markedPicture(), "PNG", "TPngImage");
        b.PanelBack.BackImageStyle = c.style;
        const QImage image = load(std::move(panel))->grab().toImage();
        for (const Point& pt : c.points)
            EXPECT_EQ(rgb(image, pt.x, pt.y), pt.expected)
                << "style " << int(c.style) << " at " << pt.x << "," << pt.y;
    }
}

TEST_F(ContainerWidgets, TilingAPictureWiderThanThePanelDrawsOneColumn) {
    PanelBlock block;
    block.Color = clWhite;
    block.PanelBack.Caption.clear();
    block.PanelBack.Border = pbbNone;
    block.PanelBack.BackImageStyle = psTile;
    block.PanelBack.Picture = pictureOf(markedPicture(300, 20), "PNG", "TPngImage");
    // The back is built straight from a block, without a widget. blockChanged is called after the
    // block is set and before painting.
    TPanelBack back(block);
    back.blockChanged();
    // Painting is not clipped here, so a second column would show at x = 300.
    QImage image(700, 50, QImage::Format_RGB32);
    image.fill(0);
    QPainter p(&image);
    // Painted as a 200 x 50 area on a 700-wide image. With a 300-wide picture, one column covers x
    // 0 to 299 and nothing is drawn from 300 on.
    back.paint(p, QSize(200, 50), nullptr);
    p.end();
    EXPECT_EQ(rgb(image, 0, 0), kRed);
    EXPECT_EQ(rgb(image, 0, 40), kRed);
    EXPECT_EQ(rgb(image, 299, 0), kBlue);
    EXPECT_EQ(rgb(image, 300, 0), 0u);
    EXPECT_EQ(rgb(image, 300, 20), 0u);
}

TEST_F(ContainerWidgets, BordersDrawTheirLinesAndBlendedCorners) {
    constexpr QRgb M = 0x7F007F; // the average of red and blue
    struct Point {
        int x, y;
        QRgb expected;
    };
    struct Case {
        uint8_t border, style;
        std::vector<Point> points;
    } cases[] = {
        {pbbNone, pbbsRaised, {{0, 0, kWhite}, {19, 19, kWhite}}},
        {pbbBox,
         pbbsRaised,
         {{0, 5, kRed},
          {5, 0, kRed},
          {0, 0, kRed},
          {19, 5, kBlue},
          {5, 19, kBlue},
          {19, 19, kBlue},
          {0, 19, M},
          {19, 0, M},
          {1, 1, kWhite}}},
        {pbbBox, pbbsLowered, {{0, 5, kBlue}, {19, 5, kRed}, {0, 19, M}}},
        {pbbBox, pbbsFlat, {{0, 5, kRed}, {19, 5, kRed}, {0, 19, kRed}}},
        // Flat: one rectangle, offset one pixel right and down.
        {pbbFrame,
         pbbsFlat,
         {{0, 0, kWhite},
          {1, 1, kRed},
          {19, 19, kRed},
          {19, 1, kRed},
          {1, 19, kRed},
          {18, 18, kWhite},
          {0, 19, kWhite},
          {19, 0, kWhite}}},
        {pbbFrame,
         pbbsRaised,
         {{0, 0, kRed}, {18, 18, kRed}, {1, 1, kBlue}, {19, 19, kBlue}, {2, 2, kWhite}}},
        {pbbLeftLine, pbbsRaised, {{0, 5, kRed}, {1, 5, kBlue}, {1, 0, M}, {0, 19, M}, {2, 5, kWhite}}},
        {pbbLeftLine, pbbsFlat, {{0, 5, kRed}, {1, 5, kWhite}, {0, 19, kRed}}},
        {pbbTopLine, pbbsRaised, {{5, 0, kRed}, {5, 1, kBlue}, {0, 1, M}, {19, 0, M}, {5, 2, kWhite}}},
        {pbbRightLine, pbbsRaised, {{18, 5, kRed}, {19, 5, kBlue}, {19, 0, M}, {18, 19, M}, {17, 5, kWhite}}},
        {pbbBottomLine,
         pbbsLowered,
         {{5, 18, kBlue}, {5, 19, kRed}, {0, 19, M}, {19, 18, M}, {5, 17, kWhite}}},
    };
    for (const Case& c : cases) {
        auto panel = plainPanel(20, 20);
        auto& b = blockOf<PanelBlock>(*panel);
        b.PanelBack.Border = c.border;
        b.PanelBack.BorderStyle = c.style;
        // Highlight 0x0000FF shows red and shadow 0xFF0000 shows blue. Raised boxes have red top
        // and left edges and blue bottom and right edges, lowered ones swap them, and the two
        // corners where the colours meet get the blend M.
        b.PanelBack.HighlightColor = 0x0000FF;
        b.PanelBack.ShadowColor = 0xFF0000;
        const QImage image = load(std::move(panel))->grab().toImage();
        for (const Point& pt : c.points)
            EXPECT_EQ(rgb(image, pt.x, pt.y), pt.expected)
                << "border " << int(c.border) << " style " << int(c.style) << " at " << pt.x << "," << pt.y;
    }
}

// The bounding box of the pixels that are not white.
QRect inkOf(const QImage& image) {
    // QRect |= unites rectangles, so ink grows to cover every non-white pixel. An all-white image
    // gives an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rgb(image, x, y) != kWhite) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(ContainerWidgets, CaptionFollowsAlignmentAndLayout) {
    QRect ink[3][3];
    int textHeight = 0;
    for (uint8_t alignment = 0; alignment < 3; ++alignment)
        for (uint8_t layout = 0; layout < 3; ++layout) {
            auto panel = plainPanel(120, 80);
            auto& b = blockOf<PanelBlock>(*panel);
            b.Font.Size = 14;
            b.Font.Color = clBlack;
            b.PanelBack.Caption = QStringLiteral("Mg");
            b.PanelBack.Alignment = alignment;
            b.PanelBack.Layout = layout;
            QWidget* w = load(std::move(panel));
            // The text height is measured the way the caption is laid out: word wrap within the
            // panel's 120-pixel width.
            textHeight =
                QFontMetrics(toQFont(b.Font), w)
                    .boundingRect(QRect(0, 0, 120, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, "Mg")
                    .height();
            ink[alignment][layout] = inkOf(w->grab().toImage());
            ASSERT_FALSE(ink[alignment][layout].isEmpty());
        }
    // Vertically the text box moves by whole computed offsets from the top layout.
    for (int a = 0; a < 3; ++a) {
        // Layout 2 places the text box 80 - textHeight below layout 0. Layout 1 moves it by
        // -((textHeight - 80) / 2), with integer division toward zero, so a 21-pixel text moves
        // down 29 pixels.
        EXPECT_EQ(ink[a][2].top() - ink[a][0].top(), 80 - textHeight) << a;
        EXPECT_EQ(ink[a][1].top() - ink[a][0].top(), -((textHeight - 80) / 2)) << a;
    }
    for (int l = 0; l < 3; ++l) {
        // Alignment 0 keeps the ink at the left, 1 at the right edge, and 2 centred within 3
        // pixels.
        EXPECT_LE(ink[0][l].left(), 3);
        EXPECT_GE(ink[1][l].right(), 116);
        EXPECT_LE(std::abs(ink[2][l].left() - (119 - ink[2][l].right())), 3);
    }
}

TEST_F(ContainerWidgets, CaptionWrapsWords) {
    auto panel = plainPanel(50, 120);
    auto& b = blockOf<PanelBlock>(*panel);
    b.Font.Color = clBlack;
    b.Font.Size = 10;
    b.PanelBack.Caption = QStringLiteral("aaa bbb ccc ddd");
    b.PanelBack.Layout = 0;
    QWidget* w = load(std::move(panel));
    const int lineHeight = QFontMetrics(toQFont(b.Font), w).height();
    // Ink more than two lines tall shows that the four words wrapped within the 50-pixel width.
    EXPECT_GT(inkOf(w->grab().toImage()).height(), 2 * lineHeight);
}

TEST_F(ContainerWidgets, GridModeDrawsDotsInsteadOfCaptionAndBorder) {
    auto panel = plainPanel(40, 40);
    auto& b = blockOf<PanelBlock>(*panel);
    b.PanelBack.Caption = QStringLiteral("XX");
    b.Font.Color = clBlack;
    b.PanelBack.Border = pbbBox;
    b.PanelBack.HighlightColor = 0x0000FF;
    b.PanelBack.ShadowColor = 0xFF0000;
    QWidget* w = load(std::move(panel));
    auto& control = controlAs<TAuPanel>(*m_root);
    DesignGrid grid;
    control.setDesignGrid(&grid);
    // Counts the pixels that differ from the grid: black where x and y are both multiples of 8,
    // and background elsewhere. Caption and border must not show.
    auto onlyDots = [&](QRgb background) {
        const QImage image = w->grab().toImage();
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                wrong += rgb(image, x, y) != (x % 8 == 0 && y % 8 == 0 ? 0u : background);
        return wrong;
    };
    EXPECT_EQ(onlyDots(kWhite), 0);

    // While the designer drags, the last grid picture is shown unchanged.
    grid.dragging = true;
    // 0xFF0000 shows as blue. While dragging, the grid picture must keep the old white.
    b.Color = 0xFF0000;
    control.applyBlock();
    EXPECT_EQ(onlyDots(kWhite), 0);
    grid.dragging = false;
    // Once dragging ends, the grid is drawn over the new blue colour.
    EXPECT_EQ(onlyDots(kBlue), 0);

    control.setDesignGrid(nullptr);
    const QImage normal = w->grab().toImage();
    // Without the grid, the box border returns (red highlight on the left edge) and so does the
    // caption's ink inside it.
    EXPECT_EQ(rgb(normal, 0, 5), kRed);
    EXPECT_NE(inkOf(normal.copy(4, 4, 32, 32)), QRect());
}

TEST_F(ContainerWidgets, PanelClicksBelongToThePanelUnderTheMouse) {
    auto outer = plainPanel(100, 100);
    outer->appendChild(makeObject(otPanel, "Inner", QRect(50, 50, 40, 40)));
    QWidget* w = load(std::move(outer));
    QWidget* inner = controlOf(*m_root->Objects[0])->widget();
    // A click inside the inner panel is reported only for Inner.
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m_form.count("Inner", ObjectEvent::Click), 1);
    EXPECT_EQ(m_form.count("Panel1", ObjectEvent::Click), 0);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    // A click on the outer panel gives MouseDown, MouseUp and Click once each.
    EXPECT_EQ(m_form.count("Panel1", ObjectEvent::Click), 1);
    EXPECT_EQ(m_form.count("Panel1", ObjectEvent::MouseDown), 1);
    EXPECT_EQ(m_form.count("Panel1", ObjectEvent::MouseUp), 1);
}

// ---- Tab notebook ----

TAuObjectPtr notebookWithSheets(const QStringList& captions, int activePage) {
    // A 289 x 193 notebook whose sheets are named and captioned from captions, in order, and whose
    // stored active page is activePage.
    auto book = makeObject(otTabNotebook, "Book", QRect(0, 0, 289, 193));
    blockOf<TabNotebookBlock>(*book).DefaultActivePageIndex = activePage;
    for (const QString& caption : captions) {
        auto sheet = makeObject(otTabSheet, caption, QRect(0, 0, 100, 100));
        blockOf<TabSheetBlock>(*sheet).Caption = caption;
        book->appendChild(std::move(sheet));
    }
    return book;
}

// Writes the tree and reads it back, as a saved form comes back.
TAuObjectPtr throughStream(TAuObject& object) {
    // WriteAuObject writes the tree and ReadAuObject rebuilds it into a new object, so the copy
    // holds only what the stream keeps.
    StderrMessageSink err;
    StreamWriter w(err);
    EXPECT_TRUE(WriteAuObject(w, object));
    const QByteArray data = w.takeData();
    StreamReader r(data, err);
    auto copy = NewAuObject();
    EXPECT_TRUE(ReadAuObject(r, *copy));
    return copy;
}

TEST_F(ContainerWidgets, NotebookShowsItsStoredActivePageAfterLoading) {
    for (int active : {2, 0}) {
        auto stored = notebookWithSheets({"One", "Two", "Three"}, active);
        load(throughStream(*stored));
        auto& book = controlAs<TAuTabNotebook>(*m_root);
        QTabWidget* pages = book.pageControl();
        ASSERT_EQ(pages->count(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each page of the QTabWidget is the widget of the sheet at the same position, with
            // the sheet's name on its tab. Only the active page is visible.
            EXPECT_EQ(pages->widget(i), controlOf(*m_root->Objects[size_t(i)])->widget());
            EXPECT_EQ(pages->tabText(i), m_root->Objects[size_t(i)]->ObjectName);
            EXPECT_EQ(pages->widget(i)->isVisible(), i == active) << i;
        }
        EXPECT_EQ(book.activePageIndex(), active);
        // The current page fills the area its parent gives it.
        EXPECT_EQ(pages->currentWidget()->geometry().size(), pages->currentWidget()->parentWidget()->size());
        // Loading is no user's page change.
        EXPECT_EQ(m_form.count("Book", ObjectEvent::Change), 0);
    }
}

TEST_F(ContainerWidgets, NotebookTabSettingsCameWithVersionOne) {
    TabNotebookBlock stored;
    stored.TabPosition = TabNotebookBlock::tpBottom;
    stored.TabWidth = 80;
    stored.TabHeight = 30;
    StderrMessageSink err;
    StreamWriter w(err);
    ASSERT_TRUE(WriteObjectBlock(w, stored));
    // v1 is the full version 1 block. v0 below puts four zero version bytes in front of v1's bytes
    // from 13 on, which is the same notebook as version 0 stores it.
    const QByteArray v1 = w.takeData();
    // Version 0 has no tab position, width and height (1 + 4 + 4 bytes).
    QByteArray v0 = QByteArray(4, '\0') + v1.mid(4 + 9);

    QSize defaultTab;
    for (const QByteArray& data : {v1, v0}) {
        auto book = notebookWithSheets({"One"}, 0);
        book->Block = CreateObjectBlock(otTabNotebook);
        StreamReader r(data, err);
        ASSERT_TRUE(ReadObjectBlock(r, *book->Block));
        load(std::move(book));
        QTabWidget* pages = controlAs<TAuTabNotebook>(*m_root).pageControl();
        // The version 1 block sets the tabs at the bottom, sized 80 x 30. The version 0 block
        // leaves the defaults, and its tab size is kept for the last check.
        if (data == v1) {
            EXPECT_EQ(pages->tabPosition(), QTabWidget::South);
            EXPECT_EQ(pages->tabBar()->tabRect(0).size(), QSize(80, 30));
        } else {
            EXPECT_EQ(pages->tabPosition(), QTabWidget::North);
            defaultTab = pages->tabBar()->tabRect(0).size();
        }
    }
    // A notebook of the current version with default settings has the same tabs.
    load(notebookWithSheets({"One"}, 0));
    EXPECT_EQ(controlAs<TAuTabNotebook>(*m_root).pageControl()->tabBar()->tabRect(0).size(), defaultTab);
}

TEST_F(ContainerWidgets, TabIconsAreStretchedOverWhiteAndBitmapsMaskTheirCorner) {
    auto book = notebookWithSheets({"Png", "None", "Bitmap", "Alpha"}, 0);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    blockOf<TabSheetBlock>(*book->Objects[0]).Icon = pictureOf(red, "PNG", "TPngImage");
    // A bitmap whose bottom-left pixel is green: green is its transparent colour.
    QImage bmp(2, 2, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    bmp.setPixel(0, 1, qRgb(0, 255, 0));
    blockOf<TabSheetBlock>(*book->Objects[2]).Icon = pictureOf(bmp, "BMP", "TBitmap");
    // A picture with its own transparency keeps white where it is clear.
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(255, 0, 0, 255));
    alpha.setPixel(1, 0, qRgba(0, 0, 0, 0));
    blockOf<TabSheetBlock>(*book->Objects[3]).Icon = pictureOf(alpha, "PNG", "TPngImage");
    load(std::move(book));
    QTabWidget* pages = controlAs<TAuTabNotebook>(*m_root).pageControl();
    // Each icon as a 16 x 16 image, the icon size the page control reports.
    auto iconOf = [&](int i) { return pages->tabIcon(i).pixmap(QSize(16, 16)).toImage(); };

    EXPECT_EQ(pages->iconSize(), QSize(16, 16));
    // The 4 x 4 red picture is stretched to fill the icon.
    EXPECT_EQ(iconOf(0).pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_TRUE(pages->tabIcon(1).isNull());
    const QImage masked = iconOf(2);
    // Green at the bitmap's bottom-left makes the lower-left area clear, while the top-right stays
    // red.
    EXPECT_EQ(qAlpha(masked.pixel(2, 14)), 0);
    EXPECT_EQ(masked.pixel(14, 2), qRgb(255, 0, 0));
    const QImage clear = iconOf(3);
    EXPECT_EQ(clear.pixel(2, 8), qRgb(255, 0, 0));
    // The clear right half of the 2 x 1 picture becomes white, and the opaque left half stays red.
    EXPECT_EQ(clear.pixel(14, 8), qRgb(255, 255, 255));
}

TEST_F(ContainerWidgets, OnlyAUsersPageChangeRaisesChangeAtRunTime) {
    for (bool designing : {false, true}) {
        m_form.design = designing;
        m_form.events.clear();
        load(notebookWithSheets({"One", "Two", "Three"}, 0));
        auto& book = controlAs<TAuTabNotebook>(*m_root);
        QTabBar* bar = book.pageControl()->tabBar();
        // Clicking tab 1 raises Change only at run time, and Click in both modes.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_EQ(book.activePageIndex(), 1);
        EXPECT_EQ(m_form.count("Book", ObjectEvent::Change), designing ? 0 : 1);
        EXPECT_EQ(m_form.count("Book", ObjectEvent::Click), 1);
        // The block keeps the page shown, for saving and for reading by name.
        auto& stored = blockOf<TabNotebookBlock>(*m_root);
        // The shown page is written back to the block.
        EXPECT_EQ(stored.DefaultActivePageIndex, 1);
        // A page set by name or by the program is no user's change.
        stored.DefaultActivePageIndex = 0;
        // applyBlock shows the page the block names, and setActivePageIndex updates the block.
        // Neither raises Change.
        book.applyBlock();
        EXPECT_EQ(book.activePageIndex(), 0);
        book.setActivePageIndex(2);
        EXPECT_EQ(stored.DefaultActivePageIndex, 2);
        EXPECT_EQ(m_form.count("Book", ObjectEvent::Change), designing ? 0 : 1);
        // A click on a page is the sheet's, not the notebook's.
        QTest::mouseClick(book.pageControl()->currentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        // The click goes to sheet Three, the current page, and the book's Click count stays at 1.
        EXPECT_EQ(m_form.count("Three", ObjectEvent::Click), 1);
        EXPECT_EQ(m_form.count("Book", ObjectEvent::Click), 1);
    }
}

TEST_F(ContainerWidgets, SheetsJoinAndLeaveThePageControlInTheirOrder) {
    load(notebookWithSheets({"One", "Three"}, 1));
    auto& book = controlAs<TAuTabNotebook>(*m_root);
    // A sheet inserted between the two (as the designer does) is placed by its
    // object's order; the icons are rebuilt after it.
    auto sheet = makeObject(otTabSheet, "Two");
    blockOf<TabSheetBlock>(*sheet).Caption = QStringLiteral("Two");
    // The new sheet is inserted at position 1 by hand, with Parent set, before its control is
    // created under book.childParent().
    sheet->Parent = m_root.get();
    m_root->Objects.insert(m_root->Objects.begin() + 1, std::move(sheet));
    TAuObject& two = *m_root->Objects[1];
    ASSERT_TRUE(CreateObjectControl(two, book.childParent(), m_form, false));
    book.rebuildIcons();
    QTabWidget* pages = book.pageControl();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(1), "Two");
    // Three, now at position 2, stays the current page, and the new sheet stays hidden.
    EXPECT_EQ(pages->currentWidget(), controlOf(*m_root->Objects[2])->widget());
    EXPECT_FALSE(controlOf(two)->widget()->isVisible());

    // A renamed caption shows on its tab.
    blockOf<TabSheetBlock>(two).Caption = QStringLiteral("Second");
    // applyBlock on the sheet updates its tab text.
    controlOf(two)->applyBlock();
    EXPECT_EQ(pages->tabText(1), "Second");

    // Freeing the current sheet takes its page away without a change event.
    auto removed = m_root->takeChild(2);
    // Resetting the taken object destroys it, and its page goes with it.
    removed.reset();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), "Second");
    EXPECT_EQ(m_form.count("Book", ObjectEvent::Change), 0);
}

// ---- Group box, scroll box, splitter ----

TEST_F(ContainerWidgets, GroupBoxDesignLookIsTheClassicFrame) {
    m_form.design = true;
    auto box = makeObject(otGroupBox, "Group", QRect(0, 0, 100, 60));
    blockOf<GroupBoxBlock>(*box).Caption.clear();
    QWidget* w = load(std::move(box));
    // The frame line runs at half the font height, through the middle of the caption.
    const int top = w->fontMetrics().height() / 2;
    const QImage image = w->grab().toImage();
    // Shadow is on the outer line and highlight one pixel right and below it; clBtnFace shows
    // inside the frame and above it.
    EXPECT_EQ(rgb(image, 0, top), rgbOf(clBtnShadow));
    EXPECT_EQ(rgb(image, 98, 58), rgbOf(clBtnShadow));
    EXPECT_EQ(rgb(image, 1, top + 1), rgbOf(clBtnHighlight));
    EXPECT_EQ(rgb(image, 99, 59), rgbOf(clBtnHighlight));
    EXPECT_EQ(rgb(image, 50, 30), rgbOf(clBtnFace));
    EXPECT_EQ(rgb(image, 50, top - 1), rgbOf(clBtnFace));

    // The caption interrupts the frame line from x = 8.
    blockOf<GroupBoxBlock>(*m_root).Caption = QStringLiteral("WWWW");
    controlOf(*m_root)->applyBlock();
    const QImage titled = w->grab().toImage();
    EXPECT_EQ(rgb(titled, 7, top), rgbOf(clBtnShadow));
    int frameUnderCaption = 0;
    // Across the caption's width from x = 8, fewer than 4 pixels may still show the frame line.
    for (int x = 8; x < 8 + w->fontMetrics().horizontalAdvance("WWWW"); ++x)
        frameUnderCaption += rgb(titled, x, top) == rgbOf(clBtnShadow);
    EXPECT_LT(frameUnderCaption, 4);
}

TEST_F(ContainerWidgets, GroupBoxAlignsChildrenBelowItsCaption) {
    auto box = makeObject(otGroupBox, "Group", QRect(0, 0, 100, 60));
    // The child, aligned with value 5, must sit below the caption, 2 pixels in from the left, with
    // its bottom at 57 of the box's 60.
    box->appendChild(makeObject(otPanel, "Client", QRect(0, 0, 10, 10), 5));
    QWidget* w = load(std::move(box));
    const QRect client = controlOf(*m_root->Objects[0])->widget()->geometry();
    EXPECT_GT(client.top(), w->fontMetrics().height());
    EXPECT_EQ(client.left(), 2);
    EXPECT_EQ(client.bottom(), 57);
}

TEST_F(ContainerWidgets, ScrollBoxScrollsOnlyAtRunTime) {
    for (bool designing : {false, true}) {
        m_form.design = designing;
        auto box = makeObject(otScrollBox, "Scroll", QRect(0, 0, 120, 80));
        // The child spans x 150 to 200, past the box's 120-pixel width.
        box->appendChild(makeObject(otPanel, "Far", QRect(150, 10, 50, 30)));
        load(std::move(box));
        QScrollArea* area = controlAs<TAuScrollBox>(*m_root).scrollArea();
        QApplication::processEvents();
        EXPECT_EQ(area->horizontalScrollBar()->isVisible(), !designing);
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        // At run time the scrolled content widens to reach the child. In the designer neither bar
        // shows and the content does not grow.
        EXPECT_EQ(area->widget()->width() >= 200, !designing);
        if (designing) continue;
        // Moving the child back inside takes the scroll bar away.
        controlOf(*m_root->Objects[0])->widget()->move(20, 10);
        QApplication::processEvents();
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    }
}

class SplitterDrag : public ContainerWidgets {
  protected:
    // A group box with a left panel of 50, the splitter and a client panel.
    void build(uint8_t resizeStyle, bool autoSnap) {
        // The group box's client area starts at x = 2, so the 50-wide left panel ends at 52, where
        // the 5-wide splitter begins. Rest takes what remains.
        auto box = makeObject(otGroupBox, "Group", QRect(0, 0, 200, 100));
        box->appendChild(makeObject(otPanel, "Left", QRect(0, 0, 50, 10), 3));
        auto splitter = makeObject(otSplitter, "Splitter", QRect(0, 0, 5, 10), 3);
        blockOf<SplitterBlock>(*splitter).ResizeStyle = resizeStyle;
        blockOf<SplitterBlock>(*splitter).AutoSnap = autoSnap;
        box->appendChild(std::move(splitter));
        box->appendChild(makeObject(otPanel, "Rest", QRect(0, 0, 10, 10), 5));
        load(std::move(box));
    }
    QWidget* widgetOf(int child) { return controlOf(*m_root->Objects[size_t(child)])->widget(); }
    // Presses on the splitter, moves by dx in two steps; returns the left
    // panel's width before the release.
    int drag(int dx) {
        QWidget* s = widgetOf(1);
        const QPoint start = s->mapToGlobal(QPoint(2, 20));
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(2, 20));
        QTest::mouseMove(s, s->mapFromGlobal(start + QPoint(dx / 2, 0)));
        QTest::mouseMove(s, s->mapFromGlobal(start + QPoint(dx, 0)));
        // Read before the release, this shows whether the style resizes during the drag.
        const int during = widgetOf(0)->width();
        QTest::mouseRelease(s, Qt::LeftButton, {}, s->mapFromGlobal(start + QPoint(dx, 0)));
        return during;
    }
};

TEST_F(SplitterDrag, ResizesItsNeighbourWithinLimits) {
    // The group box's client area is 196 wide from x = 2: the left panel may
    // grow to 198 - 2 - 5 - MinSize.
    struct Case {
        uint8_t style;
        bool autoSnap;
        int dx, during, after;
    } cases[] = {
        {SplitterBlock::rsUpdate, true, 20, 70, 70},    {SplitterBlock::rsLine, true, 20, 50, 70},
        {SplitterBlock::rsPattern, true, 20, 50, 70},   {SplitterBlock::rsNone, true, -20, 50, 30},
        {SplitterBlock::rsUpdate, true, -80, 0, 0},     {SplitterBlock::rsUpdate, false, -80, 1, 1},
        {SplitterBlock::rsUpdate, true, 400, 190, 190},
    };
    // rsUpdate resizes while dragging, while rsLine, rsPattern and rsNone leave 50 until release.
    // Dragging 80 left goes below MinSize: with AutoSnap the panel snaps to 0, and without it
    // stops at 1. Dragging 400 right stops at 198 - 2 - 5 - 1 = 190.
    for (const Case& c : cases) {
        build(c.style, c.autoSnap);
        ASSERT_EQ(widgetOf(1)->x(), 52);
        EXPECT_EQ(drag(c.dx), c.during) << int(c.style) << " " << c.dx;
        EXPECT_EQ(widgetOf(0)->width(), c.after) << int(c.style) << " " << c.dx;
        // The object's stored Width follows the widget, so the new size is what gets saved.
        EXPECT_EQ(m_root->Objects[0]->Width, c.after);
        // The splitter and the client panel follow the left panel's new right edge.
        EXPECT_EQ(widgetOf(1)->x(), 2 + c.after);
        EXPECT_EQ(widgetOf(2)->x(), 2 + c.after + 5);
    }
}

TEST_F(ContainerWidgets, SplitterShowsTheDesignOutlineOnlyInTheDesigner) {
    for (bool designing : {true, false}) {
        m_form.design = designing;
        auto box = makeObject(otScrollBox, "Scroll", QRect(0, 0, 100, 100));
        box->appendChild(makeObject(otSplitter, "Splitter", QRect(0, 0, 5, 10), 3));
        load(std::move(box));
        QWidget* s = controlOf(*m_root->Objects[0])->widget();
        // The horizontal split cursor shows in both modes.
        EXPECT_EQ(s->cursor().shape(), Qt::SplitHCursor);
        const QImage image = s->grab().toImage();
        // Only the designer draws the gray outline at the corner. At run time the corner is
        // clBtnFace, like the middle.
        EXPECT_EQ(rgb(image, 0, 0), designing ? 0x808080u : rgbOf(clBtnFace));
        EXPECT_EQ(rgb(image, 2, 5), rgbOf(clBtnFace));
    }
}

} // namespace
