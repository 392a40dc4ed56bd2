// The grid options dialog: thirteen check boxes over bits 0 to 12; the two
// bits it does not show come back as they went in.
#include "data/dialogs/DBGridOptionsDialog.h"
#include "data/dialogs/GridDialogTestSupport.h"
#include "data/objects/DBGridBlock.h"
#include "support/GuiApp.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Tests drive the options form both directly and through EditDBGridOptions. An options value is a
// bit set: check(bit) reaches the box for bits 0 to 12 in label order, and options() rebuilds the
// value from those boxes together with the dgTitleClick and dgTitleHotTrack bits the form was
// given.
class GridOptions : public test::WithGuiApp, public ::testing::Test {};

// Matches the text exactly, so a mnemonic's & must be included, as in &OK; returns null when no
// button matches.
QPushButton* buttonOf(QWidget& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST_F(GridOptions, BoxesFollowTheBitsInOrder) {
    const char* texts[] = {"Editing",       "Always Show Editor",    "Titles",         "Indicator",
                           "Column Resize", "Column Lines",          "Row Lines",      "Tabs",
                           "Row Select",    "Always Show Selection", "Confirm Delete", "Cancel On Exit",
                           "Multi Select"};
    // Whatever the default value holds, each box must mirror its bit, and an untouched form must
    // return the value unchanged.
    const int16_t options = data::kDefaultGridOptions;
    DBGridOptionsForm form(options);
    EXPECT_EQ(form.windowTitle(), "DBGrid Options");
    EXPECT_EQ(form.findChildren<QCheckBox*>().size(), DBGridOptionsForm::kOptionCount);
    for (int bit = 0; bit < DBGridOptionsForm::kOptionCount; ++bit) {
        EXPECT_EQ(form.check(bit)->text(), QString::fromLatin1(texts[bit]));
        EXPECT_EQ(form.check(bit)->isChecked(), bool(options & (1 << bit))) << bit;
    }
    EXPECT_EQ(form.options(), options);
}

TEST_F(GridOptions, HiddenBitsSurviveWhateverIsChecked) {
    // All four combinations of the two hidden bits, from none to both.
    const int16_t hidden[] = {0, 1 << data::dgTitleClick, 1 << data::dgTitleHotTrack,
                              int16_t((1 << data::dgTitleClick) | (1 << data::dgTitleHotTrack))};
    for (int16_t high : hidden) {
        // Editing and multi-select start set; clicking editing clears it and clicking row select
        // sets it, so only high, row select and multi-select remain.
        const int16_t options = int16_t(high | (1 << data::dgEditing) | (1 << data::dgMultiSelect));
        DBGridOptionsForm form(options);
        QTest::mouseClick(form.check(data::dgEditing), Qt::LeftButton);
        QTest::mouseClick(form.check(data::dgRowSelect), Qt::LeftButton);
        EXPECT_EQ(form.options(), int16_t(high | (1 << data::dgRowSelect) | (1 << data::dgMultiSelect)))
            << high;
    }
}

TEST_F(GridOptions, OkWritesBackAndCancelLeavesAlone) {
    const int16_t start =
        int16_t((1 << data::dgTitleClick) | (1 << data::dgTitleHotTrack) | (1 << data::dgTabs));
    for (bool ok : {true, false}) {
        int16_t options = start;
        bool ran = false;
        // The modal form clears tabs and sets indicator, then presses OK or Cancel;
        // EditDBGridOptions returns whether OK was pressed and writes the value only in that case.
        gridtest::whenModal<DBGridOptionsForm>(
            [ok](DBGridOptionsForm& form) {
                form.check(data::dgTabs)->setChecked(false);
                form.check(data::dgIndicator)->setChecked(true);
                QTest::mouseClick(buttonOf(form, ok ? "&OK" : "&Cancel"), Qt::LeftButton);
            },
            &ran);
        EXPECT_EQ(EditDBGridOptions(options, nullptr), ok);
        EXPECT_TRUE(ran);
        EXPECT_EQ(options, ok ? int16_t((1 << data::dgTitleClick) | (1 << data::dgTitleHotTrack) |
                                        (1 << data::dgIndicator))
                              : start);
    }
}

} // namespace
