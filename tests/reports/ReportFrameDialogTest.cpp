// "Frame": the frame lines of a report object, with the pen style carried
// unchanged and a result that says whether anything changed.
#include "reports/dialogs/ReportFrameDialog.h"

#include "support/GuiApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Returns a new frame by value on each call, so a later call is the untouched baseline that
// results are compared against.
ReportFrame redBottom() {
    ReportFrame f;
    f.Color = 0x0000FF; // red
    f.DrawBottom = true;
    f.Style = ReportPenStyle::psDash;
    f.Width = 2;
    return f;
}

// Runs EditReportFrame, letting `edit` work on the dialog and then pressing OK.
bool editAndAccept(ReportFrame& frame, const std::function<void(ReportFrameForm&)>& edit) {
    // EditReportFrame runs the dialog modally and does not return until it closes, so the edit is
    // queued with a zero-delay timer; it fires inside the dialog's own event loop, while the form
    // is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<ReportFrameForm*>(QApplication::activeModalWidget());
        // ASSERT_TRUE returns only from this lambda, so without a form the edit and the OK click
        // are skipped.
        ASSERT_TRUE(form);
        edit(*form);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    // The frame is updated in place, and the result is true only when the accepted dialog changed
    // it, as OnlyAnAcceptedChangeIsReported checks.
    return EditReportFrame(frame, nullptr);
}

TEST(ReportFrameDialog, ShowsTheFrameAndGivesBackWhatWasSetWithTheStyleKept) {
    test::guiApp();
    ReportFrameForm form(redBottom());
    EXPECT_EQ(form.windowTitle(), "Frame");
    EXPECT_EQ(form.colorBox()->currentText(), "Red");
    EXPECT_EQ(form.widthBox()->value(), 2);
    EXPECT_EQ(form.widthBox()->maximum(), 9999);
    EXPECT_TRUE(form.drawBottom()->isChecked());
    EXPECT_FALSE(form.drawLeft()->isChecked());
    // The style list is hidden, yet frame() still returns psDash, so the style passes through
    // untouched.
    EXPECT_TRUE(form.styleList()->isHidden());
    EXPECT_EQ(form.frame(), redBottom()) << "nothing changed yet";

    form.widthBox()->setValue(3);
    QTest::mouseClick(form.drawLeft(), Qt::LeftButton);
    form.colorBox()->setCurrentIndex(form.colorBox()->findText(QStringLiteral("Navy")));
    const ReportFrame f = form.frame();
    EXPECT_EQ(f.Width, 3);
    EXPECT_TRUE(f.DrawLeft);
    // Navy is stored as 0x800000, with red in the low byte; the same order turns QColor(1, 2, 3)
    // into 0x030201 in the next test.
    EXPECT_EQ(f.Color, 0x800000u);
    EXPECT_EQ(f.Style, ReportPenStyle::psDash);
}

TEST(ReportFrameDialog, AColourWithoutANameIsTheCustomEntry) {
    test::guiApp();
    ReportFrame given = redBottom();
    given.Color = 0x123456;
    std::optional<QColor> answer = QColor(1, 2, 3);
    // The third argument is the colour picker the form calls when the Custom entry is activated;
    // it returns whatever `answer` holds at that moment.
    ReportFrameForm form(given, nullptr, [&](const QColor&) { return answer; });
    // 0x123456 matches no named entry, so index 0, the Custom entry, is selected while frame()
    // keeps the given value.
    EXPECT_EQ(form.colorBox()->currentIndex(), 0);
    EXPECT_EQ(form.colorBox()->currentText(), "Custom...");
    EXPECT_EQ(form.frame().Color, 0x123456u);
    // Declining the colour dialog keeps the colour; a choice replaces it.
    answer.reset();
    form.colorBox()->activated(0);
    EXPECT_EQ(form.frame().Color, 0x123456u);
    answer = QColor(1, 2, 3);
    form.colorBox()->activated(0);
    // QColor(1, 2, 3) packs as red 1 in the low byte and blue 3 in the high byte: 0x030201.
    EXPECT_EQ(form.frame().Color, 0x030201u);
}

TEST(ReportFrameDialog, OnlyAnAcceptedChangeIsReported) {
    test::guiApp();
    ReportFrame frame = redBottom();
    // Pressing OK with no edit returns false and leaves the frame equal to the baseline.
    EXPECT_FALSE(editAndAccept(frame, [](ReportFrameForm&) {}));
    EXPECT_EQ(frame, redBottom());
    // Only DrawTop is set, and the check on Style shows the hidden pen style survives the round
    // trip through the dialog.
    EXPECT_TRUE(editAndAccept(frame, [](ReportFrameForm& f) { f.drawTop()->setChecked(true); }));
    EXPECT_TRUE(frame.DrawTop);
    EXPECT_EQ(frame.Style, ReportPenStyle::psDash);
}

} // namespace
