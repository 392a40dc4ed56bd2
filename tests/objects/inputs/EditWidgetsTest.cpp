// Edits, mask edits and spin edits.
#include "objects/inputs/EditWidgets.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonWidgets.h"
#include "objects/inputs/DateWidgets.h"
#include "objects/inputs/InputWidgetFixture.h"
#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListViewWidget.h"
#include "objects/inputs/ListWidgets.h"
#include "objects/inputs/MemoWidgets.h"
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

TEST_F(InputWidgets, EditShowsItsBlockAndWritesTypedTextBack) {
    TAuObject& object = add<EditBlock>(QStringLiteral("Edit1"),
                                       [](EditBlock& b) {
                                           b.Text = QStringLiteral("abc");
                                           b.CharCase = InputCharCase::ecUpperCase;
                                           b.MaxLength = 5;
                                           b.Color = 0x0000FF; // red
                                       },
                                       {10, 10, 97, 21});
    QLineEdit* edit = control<AuEdit>(object).lineEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("ABC"));
    EXPECT_EQ(edit->maxLength(), 5);
    EXPECT_EQ(blockOf<EditBlock>(object).Text, QStringLiteral("abc"));
    // The pixel is sampled near the right edge, past the text, so it shows the background colour
    // and not a glyph.
    EXPECT_EQ(edit->grab().toImage().pixelColor(edit->width() - 4, edit->height() / 2), QColor(255, 0, 0));
    EXPECT_TRUE(form.events.isEmpty());

    edit->setFocus();
    // Moves the cursor to the end without selecting, so typing appends to "ABC".
    edit->end(false);
    // With MaxLength 5, only "de" fits after "ABC" and is upper-cased to "DE". The line edit
    // refuses "xyz", so two Change events are raised, one for each accepted key.
    QTest::keyClicks(edit, QStringLiteral("dexyz"));
    EXPECT_EQ(blockOf<EditBlock>(object).Text, QStringLiteral("ABCDE"));
    EXPECT_EQ(form.count("Edit1:Change"), 2);
}

// Six characters of "secret" must display as six '#', the block's own password character.
TEST_F(InputWidgets, EditHidesAPasswordWithItsOwnCharacterAndDropsItsFrame) {
    TAuObject& object = add<EditBlock>(QStringLiteral("Edit1"),
                                       [](EditBlock& b) {
                                           b.Text = QStringLiteral("secret");
                                           b.PasswordChar = u'#';
                                           b.BorderStyle = InputBorder::bsNone;
                                       },
                                       {10, 10, 97, 21});
    QLineEdit* edit = control<AuEdit>(object).lineEdit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->displayText(), QStringLiteral("######"));
    // BorderStyle bsNone maps to a line edit without a frame.
    EXPECT_FALSE(edit->hasFrame());
}

TEST(EditMasks, PlatformMasksReadAsQtInputMasks) {
    struct Case {
        const char16_t* mask;
        const char16_t* qt;
        bool saveLiterals;
        char16_t blank;
    };
    // Each row gives a platform mask, the Qt mask expected from it, whether stored text keeps the
    // literals, and the blank character. The fields after the first and second ';' set the save
    // flag and the blank, and the blank defaults to '_' when they are absent. From the table, the
    // platform's '9' becomes Qt's '0' and '0' becomes '9'. Likewise L→A, l→a, C→X, c→x, A→N, a→n,
    // and "<>" becomes '!'.
    const Case cases[] = {
        {u"!99/99/00;1;_", u"00/00/99;_", true, u'_'},
        {u"(999)000-0000;0;*", u"(000)999-9999;*", false, u'*'},
        {u">LL<ll", u">AA<aa;_", true, u'_'},
        {u"<>CcAa#", u"!XxNn#;_", true, u'_'},
        {u"\\A0:00", u"\\A9:99;_", true, u'_'},
        {u"\\L0", u"L9;_", true, u'_'},
        {u"HN_0", u"\\H\\N 9;_", true, u'_'},
        {u"0\\;0", u"", true, u'_'}, // a literal ';' ends a Qt mask
        {u"", u"", true, u'_'},
    };
    for (const Case& c : cases) {
        const EditMask mask = EditMask::parse(QString::fromUtf16(c.mask));
        // The source mask is streamed into the failure message so a failing row can be told apart.
        EXPECT_EQ(mask.qtMask, QString::fromUtf16(c.qt)) << QString::fromUtf16(c.mask).toStdString();
        EXPECT_EQ(mask.saveLiterals, c.saveLiterals);
        EXPECT_EQ(mask.blank, QChar(c.blank));
    }
}

TEST_F(InputWidgets, MaskEditStoresTypedTextWithOrWithoutItsLiterals) {
    // The same mask is run once with literals saved ("1") and once without ("0"), each under its
    // own object name.
    for (const char* save : {"1", "0"}) {
        TAuObject& object = add<MaskEditBlock>(
            QStringLiteral("Mask%1").arg(save),
            [&](MaskEditBlock& b) { b.EditMask = QStringLiteral("(999)000-0000;%1;_").arg(save); },
            {10, 10, 150, 21});
        QLineEdit* edit = control<AuMaskEdit>(object).lineEdit();
        // An empty mask shows the blank '_' in every digit position and keeps the literals.
        EXPECT_EQ(edit->displayText(), QStringLiteral("(___)___-____"));
        edit->setFocus();
        edit->home(false);
        QTest::keyClicks(edit, QStringLiteral("55512"));
        // Unfilled positions are stored as spaces, not as the blank. With literals the text keeps
        // "(", ")" and "-" in place, giving 13 characters; without them only the 10 digit
        // positions remain.
        EXPECT_EQ(blockOf<MaskEditBlock>(object).Text,
                  save[0] == '1' ? QStringLiteral("(555)12 -    ") : QStringLiteral("55512     "));
        QTest::keyClicks(edit, QStringLiteral("34567"));
        EXPECT_EQ(blockOf<MaskEditBlock>(object).Text,
                  save[0] == '1' ? QStringLiteral("(555)123-4567") : QStringLiteral("5551234567"));
        // Ten digits typed in all, one Change event per digit.
        EXPECT_EQ(form.count(QStringLiteral("Mask%1:Change").arg(save)), 10);
    }
}

// Stored text without literals is spread over the mask's digit positions: "123456" fills 000-000
// as "123-456".
TEST_F(InputWidgets, MaskEditShowsStoredTextWithoutLiterals) {
    TAuObject& object = add<MaskEditBlock>(QStringLiteral("Mask1"),
                                           [](MaskEditBlock& b) {
                                               b.EditMask = QStringLiteral("000-000;0;_");
                                               b.Text = QStringLiteral("123456");
                                           },
                                           {10, 10, 97, 21});
    EXPECT_EQ(control<AuMaskEdit>(object).lineEdit()->displayText(), QStringLiteral("123-456"));
}

TEST_F(InputWidgets, SpinEditKeepsAValueOutsideItsLimitsAndWritesTypingBack) {
    TAuObject& outside = add<SpinEditBlock>(QStringLiteral("Spin1"),
                                            [](SpinEditBlock& b) {
                                                b.Value = 50;
                                                b.MinValue = 0;
                                                b.MaxValue = 10;
                                            },
                                            {10, 10, 97, 21});
    // A value outside MinValue..MaxValue is shown as is, not clamped to 10.
    EXPECT_EQ(control<AuSpinEdit>(outside).spinBox()->value(), 50);

    TAuObject& object =
        add<SpinEditBlock>(QStringLiteral("Spin2"), [](SpinEditBlock& b) { b.Value = 7; }, {10, 40, 97, 21});
    QSpinBox* spin = control<AuSpinEdit>(object).spinBox();
    // Equal limits are none.
    EXPECT_EQ(spin->minimum(), INT_MIN);
    EXPECT_EQ(spin->maximum(), INT_MAX);
    spin->setFocus();
    // Selecting all makes the typed text replace the shown 7.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("-42"));
    // Typing updates both Value and Text of the block.
    EXPECT_EQ(blockOf<SpinEditBlock>(object).Value, -42);
    EXPECT_EQ(blockOf<SpinEditBlock>(object).Text, QStringLiteral("-42"));
    // The up arrow steps by one, -42 to -41, and raises the third Change after the ones for '4'
    // and '2'.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(blockOf<SpinEditBlock>(object).Value, -41);
    // "-" alone is no number yet and changes nothing.
    EXPECT_EQ(form.count("Spin2:Change"), 3);
}

} // namespace
