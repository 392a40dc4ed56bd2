/*
 * Draws picture-group controls (images, image buttons, labels, multiline text and bevels) on a
 * host widget and checks the resulting pixels. The fixture builds a TAuObject, lets the test fill
 * its block, then has CreateObjectControl place the widget at the host's origin. It grabs just the
 * object's rectangle from a host painted in kHostColor, so untouched pixels read as that colour.
 * Encoders build PNG/BMP pictures, a looping GIF, a multi-size icon and a bare metafile. inkBounds
 * and its variants reduce a shot to a bounding box for comparison. RecordingForm keeps the object
 * events in order.
 */
#include "model/BlockCodec.h"
#include "model/KindTable.h"
#include "model/Messages.h"
#include "objects/ObjectControl.h"
#include "objects/PictureGraphic.h"
#include "objects/QtMapping.h"
#include "objects/pictures/BevelBlock.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/ImageButtonBlock.h"
#include "objects/pictures/ImageButtonWidget.h"
#include "objects/pictures/ImageWidget.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "objects/pictures/TextWidgets.h"

#include "support/BlockFixtures.h"

#include "support/GuiApp.h"
#include "support/TestSupport.h"
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <set>

using namespace dovetrel;
using dovetrel::test::guiApp;

namespace {

// A form that records every object event as an (object, event) pair, ignores menu clicks and sends
// messages to the standard error sink. designing() returns whatever the constructor was given.
class RecordingForm final : public FormContext {
  public:
    explicit RecordingForm(bool designing = false) : m_designing(designing) {}
    bool designing() const override { return m_designing; }
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent*) override {
        events.push_back({&object, event});
    }
    void menuItemClicked(const TMenuItemData&) override {}
    MessageSink& messages() override { return test::stderrMessages(); }
    std::vector<std::pair<TAuObject*, ObjectEvent>> events;

  private:
    bool m_designing;
};

const QRgb kHostColor = qRgb(0xC0, 0xD0, 0xE0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);

// A white form area holding one object's control at (0, 0).
class PictureWidgets : public ::testing::Test {
  protected:
    // The host is filled from its palette with kHostColor. Any pixel a control leaves unpainted
    // therefore reads exactly kHostColor in a shot.
    void SetUp() override {
        host.resize(320, 240);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(kHostColor));
        host.setPalette(palette);
        host.show();
    }

    // Replaces the form and the object with new ones, which destroys the previous object, and
    // creates the block for the kind. The caller must name a Block type that matches the kind,
    // because the cast is unchecked.
    template <class Block> Block& add(TObjectType kind, int width, int height, bool designing = false) {
        form = std::make_unique<RecordingForm>(designing);
        object = NewAuObject();
        object->ObjectType = kind;
        object->Block = CreateObjectBlock(kind);
        object->Width = width;
        object->Height = height;
        return static_cast<Block&>(*object->Block);
    }
    // Creates the control once the block holds the values under test.
    QWidget* create() {
        // The control is made only here, so everything set on the block before this call is what
        // the widget shows at first.
        EXPECT_TRUE(CreateObjectControl(*object, &host, *form, true));
        return controlOf(*object)->widget();
    }
    // Only the object's own width and height are grabbed from (0, 0). Bounds found in a shot are
    // therefore in control coordinates.
    QImage shot() { return host.grab(QRect(0, 0, object->Width, object->Height)).toImage(); }
    void TearDown() override { object.reset(); }

    // Members are initialised in declaration order, so this first member creates the application
    // before host, a QWidget, is constructed.
    QApplication& app = guiApp(); // before the first widget
    QWidget host;
    std::unique_ptr<RecordingForm> form;
    std::unique_ptr<TAuObject> object;
};

QImage solid(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Encodes the image with Qt's writer in the given format and pairs the bytes with a graphic class
// name. The class name, not the bytes, is what the decoder is later chosen by.
TPicture pictureOf(const QImage& image, const char* format, const char* className) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return {QString::fromLatin1(className), buffer.data()};
}

// The bounding box of the pixels for which `ink` holds.
QRect inkBounds(const QImage& image, const std::function<bool(QRgb)>& ink) {
    // Each matching pixel is united in as a 1×1 rectangle. When nothing matches, the result stays
    // a null QRect, which is what the checks for "nothing drawn" compare with.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect colorBounds(const QImage& image, QRgb color) {
    // The mask compares only the RGB bytes, so a pixel matches whatever its alpha.
    return inkBounds(image, [color](QRgb p) { return (p & 0xFFFFFF) == (color & 0xFFFFFF); });
}

// Dark grey text pixels, anti-aliased edges included.
QRect textBounds(const QImage& image) {
    // A pixel counts as text when it is dark and close to grey. Red has a spread of 255 and
    // kHostColor has a grey of 205, so neither is counted, while anti-aliased dark grey edges are.
    return inkBounds(image, [](QRgb p) {
        const int spread =
            std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
        return qGray(p) < 160 && spread < 60;
    });
}

// A GIF of same-sized frames in a four-colour table (white, red, blue,
// green), each frame one colour index, shown 20 ms, looping for ever. The
// pixel codes are written with a clear code after every second pixel, so
// the code width stays at 3 bits.
QByteArray gifBytes(int width, int height, const std::vector<int>& frames) {
    QByteArray gif("GIF89a");
    // Writes the low byte first, as GIF stores its 16-bit numbers.
    auto put16 = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char(v >> 8));
    };
    put16(width);
    put16(height);
    gif.append(char(0xF1)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : {kHostColor, kRed, kBlue, kGreen}) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // Every frame gets the same control extension and an image descriptor that covers the whole
    // canvas at (0, 0), followed by its coded pixels.
    for (int index : frames) {
        gif.append("\x21\xF9\x04\x04", 4);
        put16(2);
        gif.append("\x00\x00", 2);
        gif.append(char(0x2C));
        put16(0);
        put16(0);
        put16(width);
        put16(height);
        gif.append(char(0));
        gif.append(char(2)); // minimum code size
        QByteArray data;
        uint32_t bits = 0;
        int count = 0;
        // Codes are packed lowest bit first. Each code adds 3 bits, and whole bytes are moved to
        // data as soon as 8 bits are waiting. For example, codes 4, 1, 1 make 9 bits: one byte
        // goes out and 1 bit remains.
        auto code = [&](int c) {
            bits |= uint32_t(c) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int i = 0; i < width * height; ++i) {
            if (i % 2 == 0) code(4);
            code(index);
        }
        // With a minimum code size of 2, the GIF scheme uses 4 as the clear code and 5 as the end
        // code.
        code(5);
        // Any bits left over are padded out into one final byte.
        if (count > 0) data.append(char(bits & 0xFF));
        // The coded data is cut into sub-blocks of at most 255 bytes, each preceded by its length;
        // the zero byte after them ends the frame's data.
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray chunk = data.mid(at, 255);
            gif.append(char(chunk.size()));
            gif.append(chunk);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3B));
    return gif;
}

// An icon file holding one image per size, each written by Qt's icon
// writer and gathered under one directory.
QByteArray iconBytes(const std::vector<std::pair<int, QRgb>>& sizes) {
    QByteArray directory, images;
    // The combined file has a six-byte header and one 16-byte entry per image, so image data
    // starts after them. For three sizes that is 6 + 48 = 54.
    const int dataStart = 6 + 16 * int(sizes.size());
    for (auto [size, color] : sizes) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        EXPECT_TRUE(writer.write(solid(size, size, color).convertToFormat(QImage::Format_ARGB32)));
        const QByteArray single = buffer.data();
        // Each single-image file holds one directory entry at offset 6. The entry's data offset
        // field, at byte 12 of the entry, is rewritten to where this image lands in the combined
        // file: 54 for the first image, then 54 plus the first image's length, and so on.
        QByteArray entry = single.mid(6, 16);
        const int32_t offset = dataStart + int(images.size());
        entry.replace(12, 4, QByteArray(reinterpret_cast<const char*>(&offset), 4));
        directory.append(entry);
        images.append(single.mid(6 + 16));
    }
    QByteArray ico("\x00\x00\x01\x00", 4);
    // The image count is a single byte, so this helper holds at most 255 sizes.
    ico.append(char(sizes.size()));
    ico.append(char(0));
    return ico + directory + images;
}

// The opening of an enhanced metafile: a header record and the end record.
QByteArray metafileBytes() {
    QByteArray emf(108, '\0');
    emf[0] = 1;   // header record
    emf[4] = 108; // its size
    emf.replace(40, 4, " EMF");
    emf.append(QByteArray("\x0E\x00\x00\x00\x14\x00\x00\x00", 8));
    emf.append(QByteArray(12, '\0'));
    return emf;
}

} // namespace

// The decoder is chosen by class name in any letter case. A GIF gives its first frame and an icon
// its largest image. A WIC image is decoded when Qt recognises the bytes. A metafile, unreadable
// WIC bytes and an empty picture all give a 0×0 image.
TEST(PictureDecoding, ReadsEveryGraphicClassQtHasAPluginFor) {
    guiApp();
    const QImage red = solid(6, 4, kRed);
    struct Case {
        const char* name;
        TPicture picture;
        QSize size;
    };
    const Case cases[] = {
        {"png", pictureOf(red, "PNG", "TPngImage"), {6, 4}},
        {"class name in any case", pictureOf(red, "PNG", "tpngimage"), {6, 4}},
        {"jpeg", pictureOf(red, "JPEG", "TJPEGImage"), {6, 4}},
        {"bitmap", pictureOf(red, "BMP", "TBitmap"), {6, 4}},
        {"gif, first frame", {"TGIFImage", gifBytes(5, 3, {1, 2})}, {5, 3}},
        {"icon, largest image", {"TIcon", iconBytes({{16, kRed}, {32, kBlue}, {24, kGreen}})}, {32, 32}},
        {"WIC image holding a PNG", pictureOf(red, "PNG", "TWICImage"), {6, 4}},
        {"metafile", {"TMetafile", metafileBytes()}, {0, 0}},
        {"WIC image Qt cannot read", {"TWICImage", QByteArray("II*\0garbage", 11)}, {0, 0}},
        {"no graphic", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = decodePicture(c.picture);
        EXPECT_EQ(image.size(), c.size);
    }
    const QImage icon = decodePicture({"TIcon", iconBytes({{16, kRed}, {32, kBlue}, {24, kGreen}})});
    // Checking a pixel confirms the size came from the blue 32-pixel image, not from scaling
    // another size.
    EXPECT_EQ(icon.pixel(10, 10) & 0xFFFFFF, kBlue & 0xFFFFFF);
}

// The GIF runs on its own timers, so the check waits until all three frame colours have been seen
// at one pixel. frameChanged must have fired more than once on the way.
TEST(PictureDecoding, GifAnimatesThroughItsFrames) {
    guiApp();
    PictureGraphic graphic;
    int changes = 0;
    QObject::connect(&graphic, &PictureGraphic::frameChanged, [&] { ++changes; });
    graphic.setPicture({"TGIFImage", gifBytes(4, 4, {1, 2, 3})});
    ASSERT_TRUE(graphic.isAnimated());
    EXPECT_EQ(graphic.frameCount(), 3);
    std::set<QRgb> seen;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        seen.insert(graphic.image().pixel(1, 1) & 0xFFFFFF);
        return seen.size() == 3;
    }));
    EXPECT_GT(changes, 1);

    // A still GIF and a GIF kept under another class name do not run.
    graphic.setPicture({"TGIFImage", gifBytes(4, 4, {1})});
    EXPECT_FALSE(graphic.isAnimated());
    EXPECT_EQ(graphic.frameCount(), 1);
    graphic.setPicture({"TWICImage", gifBytes(4, 4, {1, 2})});
    EXPECT_FALSE(graphic.isAnimated());
    EXPECT_FALSE(graphic.isEmpty());
}

// The control is 100×100. For the wide picture made proportional and stretched, the scale is
// 100/40 = 2.5, giving 100×50; centred, y = (100 − 50)/2 = 25. Shrinking 300×200 gives 100×66,
// because 66.7 is cut down. Centring 40×20 puts it at ((100 − 40)/2, (100 − 20)/2) = (30, 40).
TEST_F(PictureWidgets, ImageLayoutsPlaceThePicture) {
    struct Case {
        const char* name;
        QSize picture;
        bool stretch, proportional, center;
        QRect dest;
    };
    const Case cases[] = {
        {"plain", {40, 20}, false, false, false, {0, 0, 40, 20}},
        {"centred", {40, 20}, false, false, true, {30, 40, 40, 20}},
        {"stretched", {40, 20}, true, false, false, {0, 0, 100, 100}},
        {"proportional picture that fits stays", {40, 20}, false, true, false, {0, 0, 40, 20}},
        {"proportional stretched, wide", {40, 20}, true, true, false, {0, 0, 100, 50}},
        {"proportional stretched, wide, centred", {40, 20}, true, true, true, {0, 25, 100, 50}},
        {"proportional stretched, tall, centred", {20, 40}, true, true, true, {25, 0, 50, 100}},
        {"proportional shrinks a big picture", {300, 200}, false, true, false, {0, 0, 100, 66}},
        {"big picture is clipped", {300, 200}, false, false, true, {-100, -50, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& block = add<ImageBlock>(otImage, 100, 100);
        block.Picture = pictureOf(solid(c.picture.width(), c.picture.height(), kRed), "PNG", "TPngImage");
        block.Stretch = c.stretch;
        block.Proportional = c.proportional;
        block.Center = c.center;
        create();
        // The shot covers only the control, so the expected rectangle is clipped to it first; the
        // clipped big picture then fills the whole control.
        EXPECT_EQ(colorBounds(shot(), kRed), c.dest & QRect(0, 0, 100, 100));
    }
}

// The green border includes the bottom-left pixel, so with Transparent set every green pixel shows
// the host colour while the blue square stays.
TEST_F(PictureWidgets, TransparentBitmapDropsItsBottomLeftColour) {
    QImage bitmap = solid(20, 20, kGreen);
    QPainter(&bitmap).fillRect(5, 5, 10, 10, QColor(kBlue));
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        auto& block = add<ImageBlock>(otImage, 20, 20);
        block.Picture = pictureOf(bitmap, "BMP", "TBitmap");
        block.Transparent = transparent;
        create();
        const QImage image = shot();
        EXPECT_EQ(image.pixel(1, 1), transparent ? kHostColor : kGreen);
        EXPECT_EQ(image.pixel(10, 10), kBlue);
    }
}

// AutoSize gives the control the picture's 40×20. An alignment keeps the size along its edge:
// width 150 for top alignment, height 90 for left. With no picture, the designer keeps 150×90
// while run time shrinks the control to 1×1.
TEST_F(PictureWidgets, AutoSizeFollowsThePicture) {
    struct Case {
        const char* name;
        bool designing;
        uint8_t align; // 0 none, 1 top, 3 left
        bool picture;
        QSize size;
    };
    const Case cases[] = {
        {"run time", false, 0, true, {40, 20}},
        {"designer", true, 0, true, {40, 20}},
        {"aligned to the top keeps its width", false, 1, true, {150, 20}},
        {"aligned to the left keeps its height", false, 3, true, {40, 90}},
        {"empty picture in the designer keeps the size", true, 0, false, {150, 90}},
        {"empty picture at run time shrinks", false, 0, false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& block = add<ImageBlock>(otImage, 150, 90, c.designing);
        object->Align = c.align;
        block.AutoSize = true;
        if (c.picture) block.Picture = pictureOf(solid(40, 20, kRed), "PNG", "TPngImage");
        EXPECT_EQ(create()->size(), c.size);
    }
}

// The GIF goes through a write and a read of the block before the control is made, so animation is
// checked on data read back. Frames 1 and 2 are the red and blue entries of the colour table.
TEST_F(PictureWidgets, GifImageReadBackAnimatesOnTheForm) {
    ImageBlock stored;
    stored.Picture = {"TGIFImage", gifBytes(8, 8, {1, 2})};
    const QByteArray bytes = test::blockBytes(stored);
    StderrMessageSink err;
    StreamReader reader(bytes, err);
    ASSERT_TRUE(ReadObjectBlock(reader, add<ImageBlock>(otImage, 8, 8)));
    auto* image = static_cast<TImageEx*>(create());
    ASSERT_TRUE(image->graphic().isAnimated());
    EXPECT_EQ(image->graphic().frameCount(), 2);
    std::set<QRgb> seen;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        seen.insert(shot().pixel(4, 4));
        return seen.size() == 2;
    }));
    EXPECT_EQ(seen, (std::set<QRgb>{kRed, kBlue}));
}

// The metafile cannot be painted, so the graphic is empty and every pixel keeps the host colour.
// Its bytes must still survive unchanged in the block and in the block's written form.
TEST_F(PictureWidgets, MetafileKeepsItsBytesAndPaintsNothing) {
    auto& block = add<ImageBlock>(otImage, 60, 60);
    block.Stretch = true;
    block.Picture = {"TMetafile", metafileBytes()};
    const QByteArray before = test::blockBytes(block);
    auto* image = static_cast<TImageEx*>(create());
    EXPECT_TRUE(image->graphic().isEmpty());
    EXPECT_EQ(block.Picture.Data, metafileBytes());
    EXPECT_EQ(test::blockBytes(block), before);
    EXPECT_TRUE(before.contains(metafileBytes()));
    EXPECT_EQ(inkBounds(shot(), [](QRgb p) { return p != kHostColor; }), QRect());
}

// In the designer, an image is marked in grey at its corner while its inside stays unpainted. A
// report image instead draws black corner marks 4 pixels long. In the lower-right quarter that
// mark covers x 16–19 and y 11–14 of the 20×15 copy, which means it reaches the control's last
// pixel.
TEST_F(PictureWidgets, DesignerMarksImagesAndReportImages) {
    add<ImageBlock>(otImage, 40, 30, true);
    create();
    QImage image = shot();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(20, 15), kHostColor);

    // A report image draws black corner marks, each leg ending one short.
    TImageEx report(true, &host);
    report.setIsRepImage(true);
    report.setGeometry(0, 0, 40, 30);
    report.show();
    image = report.grab().toImage();
    EXPECT_EQ(colorBounds(image.copy(0, 0, 20, 15), qRgb(0, 0, 0)), QRect(0, 0, 4, 4));
    EXPECT_EQ(colorBounds(image.copy(20, 15, 20, 15), qRgb(0, 0, 0)), QRect(20 - 5 + 1, 15 - 5 + 1, 4, 4));
}

// M is the margin and S the space between picture and caption. A left layout starts the caption at
// 10 + 5 = 15. A right-laid caption wider than the button falls back to the margin, 10. A centred
// caption sits S lower than the true vertical centre.
TEST_F(PictureWidgets, ImageButtonPlacesCaptionWithoutPicture) {
    struct Case {
        const char* name;
        uint8_t layout;
        QString caption;
        int width;
        // The caption's top-left corner from the text size and the button size.
        std::function<QPoint(QSize text, QSize button)> at;
    };
    const int M = 10, S = 5;
    const Case cases[] = {
        {"left", ilLeft, "Go", 200,
         [](QSize t, QSize b) { return QPoint(M + S, (b.height() - t.height()) / 2); }},
        {"top", ilTop, "Go", 200,
         [](QSize t, QSize b) { return QPoint((b.width() - t.width()) / 2, M + S); }},
        {"right", ilRight, "Go", 200,
         [](QSize t, QSize b) {
             return QPoint(b.width() - M - S - t.width(), (b.height() - t.height()) / 2);
         }},
        {"right, wider than the button, starts at the margin", ilRight, "A caption far too wide", 60,
         [](QSize t, QSize b) { return QPoint(M, (b.height() - t.height()) / 2); }},
        {"centre", ilCenter, "Go", 200,
         [](QSize t, QSize b) {
             return QPoint((b.width() - t.width()) / 2, (b.height() - t.height()) / 2 + S);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& block = add<ImageButtonBlock>(otImageButton, c.width, 50);
        block.FButtonStyle = bsTransparent;
        block.FImageLayout = c.layout;
        block.Caption = c.caption;
        block.Font = {"DejaVu Sans", clBlack, 10, 1, 0};
        create();
        const QFontMetrics metrics(toQFont(block.Font));
        // The expected text box comes from the block's own font, so the positions follow the
        // font's metrics rather than fixed pixel values.
        const QSize text(metrics.horizontalAdvance(c.caption), metrics.height());
        const QPoint at = c.at(text, {c.width, 50});
        const QRect ink = textBounds(shot());
        // Glyph side bearings can move the first ink up to 2 pixels right of the caption's origin.
        // Vertically, the ink must lie within the line's height.
        EXPECT_GE(ink.left(), at.x());
        EXPECT_LE(ink.left(), at.x() + 2);
        EXPECT_GE(ink.top(), at.y());
        EXPECT_LE(ink.bottom(), at.y() + text.height());
    }
}

// The picture is G = 16 square on a 200×60 button. Left: (10, 22), with the caption at 10 + 16 + 5
// = 31. Top: ((200 − 16)/2, 10) = (92, 10). Right: x = 200 − 10 − 16 = 174. Bottom: y = 60 − 10 −
// 16 = 34. Centre stretched fills the 180×40 area inside the margins.
TEST_F(PictureWidgets, ImageButtonPlacesPictureAndCaption) {
    const int W = 200, H = 60, M = 10, S = 5, G = 16;
    struct Case {
        const char* name;
        uint8_t layout;
        QRect picture;
        int textLeft; // -1: not checked
    };
    const Case cases[] = {
        {"left", ilLeft, {M, (H - G) / 2, G, G}, M + G + S},
        {"top", ilTop, {(W - G) / 2, M, G, G}, -1},
        {"right", ilRight, {W - M - G, (H - G) / 2, G, G}, -1},
        {"bottom", ilBottom, {(W - G) / 2, H - M - G, G, G}, -1},
        {"centre", ilCenter, {(W - G) / 2, (H - G) / 2, G, G}, -1},
        {"centre stretched", ilCenterStretch, {M, M, W - 2 * M, H - 2 * M}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& block = add<ImageButtonBlock>(otImageButton, W, H);
        block.FButtonStyle = bsTransparent;
        block.FImageLayout = c.layout;
        // The caption is checked beside the picture only; elsewhere it could cover it.
        block.Caption = c.textLeft >= 0 ? "Go" : "";
        block.Font = {"DejaVu Sans", clBlack, 10, 1, 0};
        block.FImage = pictureOf(solid(G, G, kRed), "PNG", "TPngImage");
        create();
        const QImage image = shot();
        EXPECT_EQ(colorBounds(image, kRed), c.picture);
        if (c.textLeft >= 0) {
            const QRect ink = textBounds(image);
            EXPECT_GE(ink.left(), c.textLeft);
            EXPECT_LE(ink.left(), c.textLeft + 2);
        }
    }
}

// The picture sits at (10, 12): the margin of 10, and (40 − 16)/2 vertically. Hovering swaps in
// the over picture. Pressing shows the normal picture moved 2 pixels right and down while FSlide
// is on, and not moved once it is off. Two press and release pairs must give exactly two Click
// events.
TEST_F(PictureWidgets, ImageButtonTracksMouseOverAndPress) {
    auto& block = add<ImageButtonBlock>(otImageButton, 100, 40);
    block.FButtonStyle = bsTransparent;
    block.Caption.clear();
    block.FImage = pictureOf(solid(16, 16, kRed), "PNG", "TPngImage");
    block.FImageOver = pictureOf(solid(16, 16, kBlue), "PNG", "TPngImage");
    auto* button = static_cast<TAuImageButton*>(create());
    const QRect normal(10, 12, 16, 16);
    EXPECT_EQ(colorBounds(shot(), kRed), normal);

    QEnterEvent enter(QPointF(50, 20), QPointF(50, 20), QPointF(50, 20));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->isMouseInControl());
    EXPECT_EQ(colorBounds(shot(), kBlue), normal);

    // Pressed: the normal picture, slid by 2 pixels.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(colorBounds(shot(), kRed), normal.translated(2, 2));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(colorBounds(shot(), kBlue), normal);

    block.FSlide = false;
    // applyBlock makes the existing control pick up the changed block without being created again.
    controlOf(*object)->applyBlock();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(colorBounds(shot(), kRed), normal);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 20));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isMouseInControl());
    EXPECT_EQ(colorBounds(shot(), kRed), normal);

    std::vector<ObjectEvent> events;
    // Mouse moves are dropped because their number is not fixed, which leaves the enter, the
    // clicks and the leave in order.
    for (auto [source, event] : form->events)
        if (event != ObjectEvent::MouseMove) events.push_back(event);
    EXPECT_EQ(events.front(), ObjectEvent::MouseEnter);
    EXPECT_EQ(events.back(), ObjectEvent::MouseLeave);
    EXPECT_EQ(std::count(events.begin(), events.end(), ObjectEvent::Click), 2);
}

TEST_F(PictureWidgets, ImageButtonOverFontColoursTheCaption) {
    auto& block = add<ImageButtonBlock>(otImageButton, 120, 40);
    block.FButtonStyle = bsTransparent;
    block.Caption = "Over";
    block.Font = {"DejaVu Sans", clBlack, 12, 1, 1};
    // In TColor the low byte is red and the high byte blue, as the blue here and the yellow in the
    // label test show.
    block.FFontOver = {"DejaVu Sans", 0xFF0000, 12, 1, 1}; // blue
    QWidget* button = create();
    auto bluish = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 100 && qGreen(p) < 100; };
    // Before the mouse enters, the black normal font leaves no bluish pixel at all.
    EXPECT_EQ(inkBounds(shot(), bluish), QRect());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_FALSE(inkBounds(shot(), bluish).isEmpty());
}

// The normal style paints a raised frame at once: its bottom-right pixel is system colour 21 and
// its middle is the button face. The flat style leaves the host colour until the mouse enters,
// then shows a highlight at the top left and a shadow at the bottom right.
TEST_F(PictureWidgets, ImageButtonFramesByStyle) {
    // Classic styles: a raised push frame, and a flat one only while hot.
    auto& block = add<ImageButtonBlock>(otImageButton, 60, 30);
    block.FButtonStyle = bsNormal;
    block.Caption.clear();
    create();
    QImage image = shot();
    EXPECT_EQ(image.pixel(59, 29), toQColor(systemColor(21)).rgb()); // 3-D dark shadow
    EXPECT_EQ(image.pixel(30, 15), toQColor(clBtnFace).rgb());

    auto& flat = add<ImageButtonBlock>(otImageButton, 60, 30);
    flat.FButtonStyle = bsNormalFlat;
    flat.Caption.clear();
    QWidget* button = create();
    EXPECT_EQ(shot().pixel(0, 0), kHostColor);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    image = shot();
    EXPECT_EQ(image.pixel(0, 0), toQColor(clBtnHighlight).rgb());
    EXPECT_EQ(image.pixel(59, 29), toQColor(clBtnShadow).rgb());
}

// Each row only checks the side the alignment and layout push the caption to, with a few pixels of
// slack for bearings. The text's measured size serves as the reference for bottom and middle.
TEST_F(PictureWidgets, LabelPlacesItsCaption) {
    struct Case {
        const char* name;
        uint8_t alignment, layout;
        std::function<bool(QRect ink, QSize text)> placed;
    };
    const int W = 200, H = 60;
    const Case cases[] = {
        {"left top", taLeftJustify, tlTop,
         [](QRect ink, QSize) { return ink.left() <= 2 && ink.top() <= 4; }},
        {"right", taRightJustify, tlTop, [](QRect ink, QSize) { return ink.right() >= W - 3; }},
        {"centre", taCenter, tlTop,
         [](QRect ink, QSize) { return std::abs((ink.left() + ink.right()) / 2 - W / 2) <= 2; }},
        {"bottom", taLeftJustify, tlBottom, [](QRect ink, QSize t) { return ink.top() >= H - t.height(); }},
        {"middle", taLeftJustify, tlCenter,
         [](QRect ink, QSize t) {
             return ink.top() >= (H - t.height()) / 2 && ink.bottom() < (H + t.height()) / 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& block = add<SimpleTextBlock>(otSimpleText, W, H);
        block.Caption = "Label & text";
        block.Font = {"DejaVu Sans", clBlack, 10, 1, 0};
        block.Alignment = c.alignment;
        block.Layout = c.layout;
        create();
        const QFontMetrics metrics(toQFont(block.Font));
        const QRect ink = textBounds(shot());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(c.placed(ink, {metrics.horizontalAdvance(block.Caption), metrics.height()}))
            << ink.left() << "," << ink.top();
    }
}

// The caption is much wider than 80 pixels, so word wrapping must give more than two lines of ink.
// An opaque label fills the whole control with its Color, as the far corner shows.
TEST_F(PictureWidgets, LabelFillsUnlessTransparentAndWrapsWords) {
    auto& block = add<SimpleTextBlock>(otSimpleText, 80, 80);
    block.Caption = "one two three four five";
    block.Font = {"DejaVu Sans", clBlack, 10, 1, 0};
    block.Transparent = false;
    block.Color = 0x00FFFF; // yellow
    create();
    const QImage image = shot();
    EXPECT_EQ(image.pixel(79, 79), qRgb(255, 255, 0));
    const QFontMetrics metrics(toQFont(block.Font));
    EXPECT_GT(textBounds(image).height(), 2 * metrics.height());
}

// A disabled label draws its text embossed, in the button shadow and highlight colours, so both
// appear even on black.
TEST_F(PictureWidgets, DisabledLabelIsEmbossed) {
    auto& block = add<SimpleTextBlock>(otSimpleText, 100, 30);
    block.Caption = "Off";
    block.Font = {"DejaVu Sans", clBlack, 14, 1, 1};
    block.Transparent = false;
    block.Color = clBlack;
    object->Enable = false;
    create();
    const QImage image = shot();
    EXPECT_FALSE(colorBounds(image, toQColor(clBtnShadow).rgb()).isEmpty());
    EXPECT_FALSE(colorBounds(image, toQColor(clBtnHighlight).rgb()).isEmpty());
}

// The block is left at its defaults for every kind. The single click and the double click must
// give exactly one Click and one DblClick, all raised for this object.
TEST_F(PictureWidgets, ClicksRaiseTheObjectsEvents) {
    for (TObjectType kind : {otSimpleText, otMultilineText, otImage, otImageButton, otBevel}) {
        SCOPED_TRACE(kindInfo(kind).enumName);
        add<ObjectBlock>(kind, 80, 30);
        QWidget* widget = create();
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
        std::vector<ObjectEvent> events;
        for (auto [source, event] : form->events) {
            EXPECT_EQ(source, object.get());
            if (event == ObjectEvent::Click || event == ObjectEvent::DblClick) events.push_back(event);
        }
        EXPECT_EQ(std::count(events.begin(), events.end(), ObjectEvent::Click), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), ObjectEvent::DblClick), 1);
    }
}

// TColor 0x000080 maps to red 0x80 and 0x008000 to green 0x80, so shadow and light are easy to
// tell apart. In a lowered box the left and top edges are shadow and the right and bottom are
// light, with the left edge winning at the bottom-left corner. A frame doubles each edge with a
// line of the other colour inside it. The line shapes are two pixels thick, and a spacer draws
// nothing at run time.
TEST_F(PictureWidgets, BevelDrawsItsShapes) {
    const QRgb shadow = qRgb(0x80, 0, 0), light = qRgb(0, 0x80, 0);
    struct Case {
        const char* name;
        uint8_t style, shape;
        std::vector<std::pair<QPoint, QRgb>> pixels;
    };
    const int W = 40, H = 30;
    const Case cases[] = {
        {"lowered box",
         bsLowered,
         bsBox,
         {{{0, 10}, shadow},
          {{10, 0}, shadow},
          {{0, H - 1}, shadow},
          {{W - 1, 0}, light},
          {{W - 1, 10}, light},
          {{10, H - 1}, light},
          {{10, 10}, kHostColor}}},
        {"raised box", bsRaised, bsBox, {{{0, 10}, light}, {{10, 0}, light}, {{W - 1, 10}, shadow}}},
        {"lowered frame",
         bsLowered,
         bsFrame,
         {{{0, 10}, shadow},
          {{W - 2, 10}, shadow},
          {{1, 10}, light},
          {{W - 1, 10}, light},
          {{10, H - 1}, light}}},
        {"top line",
         bsLowered,
         bsTopLine,
         {{{0, 0}, shadow}, {{W - 1, 0}, shadow}, {{W - 1, 1}, light}, {{5, 2}, kHostColor}}},
        {"bottom line",
         bsLowered,
         bsBottomLine,
         {{{5, H - 2}, shadow}, {{5, H - 1}, light}, {{5, H - 3}, kHostColor}}},
        {"left line", bsRaised, bsLeftLine, {{{0, 5}, light}, {{1, H - 1}, shadow}, {{2, 5}, kHostColor}}},
        {"right line",
         bsLowered,
         bsRightLine,
         {{{W - 2, 5}, shadow}, {{W - 1, 5}, light}, {{W - 3, 5}, kHostColor}}},
        {"spacer", bsLowered, bsSpacer, {{{0, 0}, kHostColor}, {{W - 1, H - 1}, kHostColor}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& block = add<BevelBlock>(otBevel, W, H);
        block.Style = c.style;
        block.Shape = c.shape;
        block.ShadowColor = TColor(0x000080);
        block.HighlightColor = TColor(0x008000);
        create();
        const QImage image = shot();
        for (auto [at, color] : c.pixels)
            EXPECT_EQ(image.pixel(at), color) << at.x() << "," << at.y();
    }
}

// At run time a spacer draws nothing; the designer still marks it in grey, so it can be found.
TEST_F(PictureWidgets, SpacerBevelShowsOnlyInTheDesigner) {
    add<BevelBlock>(otBevel, 40, 30, true);
    static_cast<BevelBlock&>(*object->Block).Shape = bsSpacer;
    create();
    EXPECT_EQ(shot().pixel(0, 0), qRgb(0x80, 0x80, 0x80));
}

class MultilineAnimation : public PictureWidgets {
  protected:
    // The run tick is AnimInterval (4000) and the pause is AnimDelay (5000). The timer's interval
    // switches between the two, but the tests call tick() by hand. Each run tick moves the
    // animation by AnimStep = 2.
    TAuMultilineText* text(int style, int repeatCount, bool fromBottom, bool designing = false) {
        auto& block = add<MultilineTextBlock>(otMultilineText, 120, 60, designing);
        block.Text = "Typed in";
        block.Font = {"DejaVu Sans", clBlack, 10, 1, 0};
        block.AnimActive = true;
        block.AnimStyle = style;
        block.AnimStep = 2;
        block.AnimRepeatCount = repeatCount;
        block.AnimFromBottom = fromBottom;
        block.AnimDelay = 5000;
        block.AnimInterval = 4000;
        return static_cast<TAuMultilineText*>(create());
    }
    // Ticks at least once, then stops as soon as the state leaves asRunning. The cap of 1000 ends
    // the loop if the animation never pauses.
    static int ticksUntilPause(TAuMultilineText* t) {
        int ticks = 0;
        do {
            t->tick();
            ++ticks;
        } while (t->animState() == asRunning && ticks < 1000);
        return ticks;
    }
};

// The first tick ends the opening pause and sets the run interval. The second types 2 characters.
// Positions 4, 6 and 8 take three more ticks, and the tick that reaches 8 already returns to the
// pause. With one repeat, later ticks keep all 8 characters shown.
TEST_F(MultilineAnimation, TypewriterWithOneRepeatTypesOnceThenStaysComplete) {
    TAuMultilineText* t = text(tasTypewriter, 1, false);
    EXPECT_EQ(t->animState(), asPausingBeforeRun);
    EXPECT_TRUE(t->timer().isActive());
    EXPECT_EQ(t->timer().interval(), 5000);
    EXPECT_EQ(textBounds(shot()), QRect()); // nothing typed yet

    t->tick();
    EXPECT_EQ(t->animState(), asRunning);
    EXPECT_EQ(t->timer().interval(), 4000);
    t->tick();
    EXPECT_EQ(t->animPosition(), 2);
    const QRect partial = textBounds(shot());

    // "Typed in" is 8 characters: three more ticks of 2 complete it.
    EXPECT_EQ(ticksUntilPause(t), 3);
    EXPECT_EQ(t->animState(), asPausingBeforeRun);
    EXPECT_EQ(t->timer().interval(), 5000);
    const QRect complete = textBounds(shot());
    EXPECT_GT(complete.width(), partial.width());
    EXPECT_EQ(complete.left(), partial.left());

    for (int i = 0; i < 5; ++i) {
        t->tick();
        EXPECT_EQ(t->animPosition(), 8);
    }
    EXPECT_EQ(t->animCount(), 2);
    EXPECT_EQ(textBounds(shot()), complete);
}

// A repeat count of 0 never stops: after the pause, the next tick starts a new run at position 0
// with the count reset. From the bottom, the first typed line sits at the control's lower edge.
TEST_F(MultilineAnimation, EndlessTypewriterStartsOverAndTypesFromTheBottom) {
    TAuMultilineText* t = text(tasTypewriter, 0, true);
    t->tick();
    t->tick();
    EXPECT_GE(textBounds(shot()).bottom(), 60 - 6); // at the bottom edge
    ticksUntilPause(t);
    t->tick();
    EXPECT_EQ(t->animState(), asRunning);
    EXPECT_EQ(t->animPosition(), 0);
    EXPECT_EQ(t->animCount(), 0);
}

// Each run tick lifts the text by the step of 2 pixels until it has left the control. From the
// bottom, the run then pauses before the next run. From the top, it first pauses before showing
// the text again in place.
TEST_F(MultilineAnimation, ScrollLeavesUpwardsThenPauses) {
    for (bool fromBottom : {true, false}) {
        SCOPED_TRACE(fromBottom);
        TAuMultilineText* t = text(tasScroll, 0, fromBottom);
        // Into full view: from the bottom the text starts below the control.
        for (int i = 0; i < (fromBottom ? 16 : 1); ++i)
            t->tick();
        const QRect first = textBounds(shot());
        ASSERT_FALSE(first.isEmpty());
        t->tick();
        EXPECT_EQ(textBounds(shot()), first.translated(0, -2));
        ticksUntilPause(t);
        EXPECT_EQ(textBounds(shot()), QRect());
        EXPECT_EQ(t->animState(), fromBottom ? asPausingBeforeRun : asPausingBeforeShow);
        if (!fromBottom) {
            // The text shows again in place before the next run.
            t->tick();
            EXPECT_EQ(t->animState(), asPausingBeforeRun);
            EXPECT_EQ(t->animPosition(), 0);
            EXPECT_LE(textBounds(shot()).top(), 4);
        }
    }
}

// In the designer the timer is never started and the whole text is drawn at the top, even though
// an animation from the bottom is set.
TEST_F(MultilineAnimation, DesignerShowsTheWholeTextAndRunsNoTimer) {
    TAuMultilineText* t = text(tasTypewriter, 0, true, true);
    EXPECT_FALSE(t->timer().isActive());
    const QRect ink = textBounds(shot());
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.top(), 4);
}
