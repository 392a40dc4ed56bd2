// Memos, rich texts and their RTF reader and writer.
#include "objects/inputs/MemoWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/EditWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/RangeWidgets.h"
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

// Checks memos, rich-text controls and the RTF reader and writer they use. The memo tests build a
// MemoBlock, read the QPlainTextEdit made from it, and check that typing reaches Lines with one
// Change per edit, or is ignored when read-only. The RTF tests parse one shared sample into a
// QTextDocument, then write and reread it to compare text and formats. The rich-text test checks
// that the stored Document bytes stay untouched until an edit, which stores them again as RTF, or
// as code page 1252 text once PlainText is set.
TEST_F(InputWidgets, MemoShowsItsLinesAlignedAndWritesTypingBack) {
    TAuObject& object = add<MemoBlock>(QStringLiteral("Memo1"), [](MemoBlock& b) {
        b.Lines = {QStringLiteral("WW"), QStringLiteral("b")};
        b.Alignment = InputAlignment::taRightJustify;
        b.Font.Color = 0x0000FF;
        b.ScrollBars = InputScrollBars::ssNone;
    });
    QPlainTextEdit* edit = control<AuMemo>(object).edit();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("WW\nb"));
    // The viewport shows the plain arrow cursor for this memo, not the text I-beam.
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::ArrowCursor);
    // Right aligned: the red text sits in the right half.
    const QImage shot = edit->viewport()->grab().toImage();
    // Starts past the right edge so any strongly red pixel lowers it; red above 200 with green
    // below 80 is taken as text in the block's font colour.
    int leftmostRed = shot.width();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80)
                leftmostRed = std::min(leftmostRed, x);
    EXPECT_GT(leftmostRed, shot.width() / 2);

    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(blockOf<MemoBlock>(object).Lines,
              QStringList({QStringLiteral("WW"), QStringLiteral("b"), QStringLiteral("c")}));
    // Two edits, two Changes: the Return and the typed c each raise one.
    EXPECT_EQ(form.count("Memo1:Change"), 2);
}

TEST_F(InputWidgets, ReadOnlyMemoIgnoresTyping) {
    TAuObject& object = add<MemoBlock>(QStringLiteral("Memo1"), [](MemoBlock& b) {
        b.ReadOnly = true;
        b.Lines = {QStringLiteral("fixed")};
    });
    QPlainTextEdit* edit = control<AuMemo>(object).edit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    EXPECT_EQ(blockOf<MemoBlock>(object).Lines, QStringList({QStringLiteral("fixed")}));
    EXPECT_EQ(form.count("Memo1:Change"), 0);
}

const QByteArray kSampleRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
    "{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\r\n"
    "\\pard\\qc\\f0\\fs20 Plain \\b bold\\b0  \\cf1\\i red\\i0\\cf0  caf\\'e9 "
    "\\u8364?\\par\r\n"
    "\\pard\\f1\\fs32\\ul big\\ulnone\\tab x\\line y{\\pict\\wmetafile8 0a0b}\\par\r\n"
    "}\r\n";

TEST(Rtf, ReaderTakesTextParagraphsAndCharacterFormats) {
    QTextDocument document;
    readRtf(kSampleRtf, document);
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("Plain bold red café €\nbig\tx\ny"));

    const QTextBlock first = document.begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    std::map<QString, QTextCharFormat> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs[it.fragment().text().trimmed()] = it.fragment().charFormat();
    EXPECT_EQ(runs["bold"].fontWeight(), QFont::Bold);
    EXPECT_EQ(runs["Plain"].fontWeight(), QFont::Normal);
    EXPECT_TRUE(runs["red"].fontItalic());
    EXPECT_EQ(runs["red"].foreground().color(), QColor(255, 0, 0));
    // RTF sizes are half points: \fs20 gives 10 points and \fs32 gives 16.
    EXPECT_EQ(runs["Plain"].fontPointSize(), 10);
    EXPECT_TRUE(runs["big"].fontUnderline());
    EXPECT_EQ(runs["big"].fontPointSize(), 16);
    EXPECT_EQ(runs["big"].fontFamilies().toStringList(), QStringList({QStringLiteral("Times New Roman")}));
}

TEST(Rtf, WrittenDocumentsReadBackWithTheSameTextAndFormats) {
    QTextDocument original;
    readRtf(kSampleRtf, original);
    const QByteArray written = writeRtf(original);
    EXPECT_TRUE(isRtf(written));
    QTextDocument again;
    readRtf(written, again);
    EXPECT_EQ(again.toPlainText(), original.toPlainText());
    // Writing the reread document gives the same bytes again, so the writer's output is stable
    // after one round trip.
    EXPECT_EQ(writeRtf(again), written);
    for (QTextBlock a = original.begin(), b = again.begin(); a.isValid() && b.isValid();
         a = a.next(), b = b.next()) {
        EXPECT_EQ(a.blockFormat().alignment(), b.blockFormat().alignment());
        auto fa = a.begin(), fb = b.begin();
        for (; !fa.atEnd() && !fb.atEnd(); ++fa, ++fb) {
            const QTextCharFormat x = fa.fragment().charFormat(), y = fb.fragment().charFormat();
            EXPECT_EQ(fa.fragment().text(), fb.fragment().text());
            EXPECT_EQ(x.fontWeight(), y.fontWeight());
            EXPECT_EQ(x.fontItalic(), y.fontItalic());
            EXPECT_EQ(x.fontUnderline(), y.fontUnderline());
            EXPECT_EQ(x.foreground().color(), y.foreground().color());
            EXPECT_EQ(x.fontPointSize(), y.fontPointSize());
        }
        // Both blocks must run out of fragments together, so an extra or missing run fails here.
        EXPECT_TRUE(fa.atEnd() && fb.atEnd());
    }
}

TEST(Rtf, CodePagesAndPlainTextStreams) {
    QTextDocument document;
    // A Cyrillic font reads its bytes in code page 1251; braces and backslashes are escaped.
    readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'cf\\'f0\\'e8 \\{\\\\\\}}", document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("При {\\}"));
    // Data that is no rich text is plain text in code page 1252.
    readRtf("one\r\ntwo \x80\r\n", document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf8("one\ntwo €"));
    // The input's trailing line break is not kept, and writing joins lines with CR LF and turns €
    // back into its single code page 1252 byte.
    EXPECT_EQ(writePlainText(document), QByteArray("one\r\ntwo \x80"));
}

TEST_F(InputWidgets, RichTextLeavesItsStoredBytesAloneUntilEditedAndRaisesNothing) {
    TAuObject& object =
        add<RichTextBlock>(QStringLiteral("Rich1"), [](RichTextBlock& b) { b.Document = kSampleRtf; });
    AuRichText& rich = control<AuRichText>(object);
    QTextEdit* edit = rich.edit();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toPlainText(), QString::fromUtf8("Plain bold red café €\nbig\tx\ny"));
    rich.applyBlock();
    // Applying the block without an edit must leave the stored bytes exactly as loaded, not
    // rewritten by the writer.
    EXPECT_EQ(blockOf<RichTextBlock>(object).Document, kSampleRtf);

    edit->setReadOnly(false);
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    QTest::keyClicks(edit, QStringLiteral("New "));
    const QByteArray stored = blockOf<RichTextBlock>(object).Document;
    EXPECT_TRUE(isRtf(stored));
    QTextDocument reread;
    readRtf(stored, reread);
    EXPECT_EQ(reread.toPlainText(), QString::fromUtf8("New Plain bold red café €\nbig\tx\ny"));
    EXPECT_FALSE(form.events.join(u' ').contains(QStringLiteral("Change")));

    // Edited plain text stays plain text.
    blockOf<RichTextBlock>(object).PlainText = true;
    QTest::keyClicks(edit, QStringLiteral("!"));
    // With PlainText set the next edit stores code page 1252 bytes with CR LF line ends, including
    // for the line break inside the second paragraph.
    EXPECT_EQ(blockOf<RichTextBlock>(object).Document,
              QByteArray("New !Plain bold red caf\xe9 \x80\r\nbig\tx\r\ny"));
}

} // namespace
