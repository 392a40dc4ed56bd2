// The design surface: adding from the palette with the container rules,
// selecting, moving and sizing with the mouse (snapped) and the keys, and
// undo and redo back to the identical form stream.
#include "designer/DesignerFixture.h"
#include "designer/FormSnapshot.h"
#include "designer/ProjectTree.h"
#include "objects/containers/TabNotebookWidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

QRect bounds(const TAuObject& o) {
    return QRect(o.Left, o.Top, o.Width, o.Height);
}

} // namespace

using Surface = DesignerFixture;

// A palette click at client point (43, 37) places a button whose corner lands on the 8-pixel grid
// at (40, 40), with the default 97 by 25 size. The new object ends up selected and current in the
// project tree, and the palette drops back to no kind (nullopt), so a second button needs the kind
// set again.
TEST_F(Surface, PaletteClickAddsANamedSnappedObjectAndReturnsToTheSelectTool) {
    window->setPaletteKind(otStandardButton);
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, onSurface({43, 37}));
    ASSERT_EQ(root().Objects.size(), 1u);
    const TAuObject& button = *root().Objects[0];
    EXPECT_EQ(button.ObjectName, "Button1");
    EXPECT_EQ(bounds(button), QRect(40, 40, 97, 25));
    EXPECT_TRUE(button.Selected);
    EXPECT_EQ(window->paletteKind(), std::nullopt);
    EXPECT_EQ(window->tree().selectedObject(), &button);
    EXPECT_EQ(window->tree().currentItem()->text(0), "Button1");

    window->setPaletteKind(otStandardButton);
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, onSurface({200, 100}));
    ASSERT_EQ(root().Objects.size(), 2u);
    // Names count up per kind on the same form, so the second standard button is Button2.
    EXPECT_EQ(root().Objects[1]->ObjectName, "Button2");
}

// Each refused add returns nullptr and records exactly one message in the sink, in the order the
// adds were tried. Nothing is added to the form.
TEST_F(Surface, ContainerRulesRefuseWithTheirMessages) {
    // A splitter dropped straight on the form is refused, because the form cannot hold one. The
    // same drop inside a group box is accepted further down.
    EXPECT_EQ(add(otSplitter, {40, 40}), nullptr);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_TRUE(
        sink.messages[0].startsWith("Add Splitter Object: Form or Panel object can not be container"));
    // RepBand and RepLabel need a report-family parent, and the bare form fails that check. The
    // full text is compared for these two, but only the start of the splitter message is checked.
    EXPECT_EQ(add(otRepBand, {40, 40}), nullptr);
    EXPECT_EQ(sink.messages.value(1),
              "Add RepBand object: Only the Report object can be container (parent) for "
              "RepBand object.");
    EXPECT_EQ(add(otRepLabel, {40, 40}), nullptr);
    EXPECT_EQ(sink.messages.value(2),
              "Add RepLabel object: Only the Report, RepBand or RepSubDetail object can be "
              "container (parent) for RepLabel object.");
    EXPECT_TRUE(root().Objects.empty());

    // Inside the group box, the drop point picks the group as the splitter's parent. The timer's
    // parent is the form even though it is dropped over the group.
    TAuObject* group = add(otGroupBox, {16, 16});
    ASSERT_NE(group, nullptr);
    TAuObject* splitter = add(otSplitter, {16 + 40, 16 + 40});
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->Parent, group);
    // A timer goes on the form wherever it is dropped.
    TAuObject* timer = add(otTimer, {16 + 60, 16 + 60});
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Parent, &root());
}

// With an 8-pixel grid, only whole grid steps of pointer travel move the object. A 5-pixel drag
// leaves Left at 80, and a 12-pixel drag gives 88.
TEST_F(Surface, DraggingSnapsToTheGridAndKeepsOneStepInsideTheParent) {
    TAuObject* edit = add(otEdit, {80, 80});
    ASSERT_NE(edit, nullptr);
    const QPoint start = onSurface({90, 90});
    QTest::mousePress(&surface(), Qt::LeftButton, {}, start);
    QTest::mouseMove(&surface(), start + QPoint(5, 0));
    EXPECT_EQ(edit->Left, 80);
    QTest::mouseMove(&surface(), start + QPoint(12, 0));
    EXPECT_EQ(edit->Left, 88);
    // The live widget follows the model during the drag, not only after the release.
    EXPECT_EQ(controlOf(*edit)->widget()->x(), 88);
    // A 5000-pixel drag is clamped so the edit starts one grid step (8) before the form's right
    // edge. The whole drag counts as a single undo step.
    QTest::mouseMove(&surface(), start + QPoint(5000, 0));
    QTest::mouseRelease(&surface(), Qt::LeftButton, {}, start + QPoint(5000, 0));
    const int parentWidth = controlOf(root())->widget()->width();
    EXPECT_EQ(edit->Left, parentWidth - 8);
    EXPECT_EQ(window->undoStack().count(), 2); // the add and the move
}

// Dragging the bottom-right handle 1000 pixels up and left keeps the top-left at (40, 40). Width
// and height both stop at one grid step, 8.
TEST_F(Surface, SizingByAHandleStopsAtOneGridStep) {
    TAuObject* memo = add(otMemo, {40, 40});
    ASSERT_NE(memo, nullptr);
    const QRect before = bounds(*memo);
    // Handle 5, the bottom-right corner, dragged far up and left.
    const QPoint corner = onSurface({40 + before.width(), 40 + before.height()});
    QTest::mousePress(&surface(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(&surface(), corner - QPoint(1000, 1000));
    QTest::mouseRelease(&surface(), Qt::LeftButton, {}, corner - QPoint(1000, 1000));
    EXPECT_EQ(bounds(*memo), QRect(40, 40, 8, 8));
}

// The keys act on the selection, here the new check box. Ctrl with Right and Down moves it by (1,
// 1). Shift with Down grows the height by 1, and Shift with Left shrinks the width by 1, so no
// grid snapping applies.
TEST_F(Surface, CtrlAndShiftArrowsMoveAndSizeByOnePixel) {
    TAuObject* box = add(otCheckBox, {40, 40});
    ASSERT_NE(box, nullptr);
    const QRect before = bounds(*box);
    QTest::keyClick(&surface(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&surface(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&surface(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&surface(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(bounds(*box), QRect(41, 41, before.width() - 1, before.height() + 1));
}

// The inner edit is dropped inside the panel, at client point (40, 40). A click at (46, 46)
// selects that innermost object rather than the panel that also contains the point.
TEST_F(Surface, ClickSelectsTheDeepestObjectAndARectangleOnlyTopLevelOnes) {
    TAuObject* panel = add(otPanel, {16, 16});
    ASSERT_NE(panel, nullptr);
    TAuObject* inner = add(otEdit, {16 + 24, 16 + 24});
    ASSERT_NE(inner, nullptr);
    TAuObject* outer = add(otEdit, {400, 16});
    ASSERT_NE(outer, nullptr);
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, onSurface({16 + 30, 16 + 30}));
    EXPECT_TRUE(inner->Selected);
    EXPECT_FALSE(panel->Selected);

    // A rubber band from (4, 4) to (600, 300) covers all three objects. It selects only the form's
    // direct children, so the inner edit ends up unselected even though it lies inside the band.
    const QPoint from = onSurface({4, 4});
    const QPoint to = onSurface({600, 300});
    QTest::mousePress(&surface(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&surface(), to);
    QTest::mouseRelease(&surface(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(panel->Selected);
    EXPECT_TRUE(outer->Selected);
    EXPECT_FALSE(inner->Selected);
}

// Snapshots are the serialized form stream. Equal byte arrays mean undo and redo restore every
// property, not just the visible geometry.
TEST_F(Surface, UndoAndRedoGiveBackTheIdenticalFormStream) {
    TAutoRunForm& form = window->workingForm();
    const QByteArray empty = takeSnapshot(form);
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    const QByteArray oneButton = takeSnapshot(form);
    QTest::keyClick(&surface(), Qt::Key_Right, Qt::ControlModifier);
    const QByteArray moved = takeSnapshot(form);
    QTest::keyClick(&surface(), Qt::Key_Delete);
    EXPECT_TRUE(root().Objects.empty());

    QUndoStack& undo = window->undoStack();
    // The first undo reverses the delete. It brings back both the model object and its live
    // control.
    undo.undo();
    EXPECT_EQ(takeSnapshot(form), moved);
    ASSERT_EQ(root().Objects.size(), 1u);
    EXPECT_NE(controlOf(*root().Objects[0]), nullptr);
    undo.undo();
    EXPECT_EQ(takeSnapshot(form), oneButton);
    undo.undo();
    EXPECT_EQ(takeSnapshot(form), empty);
    // Two redos replay the add and the Ctrl+Right move, giving Left 41 again.
    undo.redo();
    undo.redo();
    EXPECT_EQ(takeSnapshot(form), moved);
    EXPECT_EQ(root().Objects[0]->Left, 41);

    // Another project starts with no steps.
    window->newProject(atNormal);
    EXPECT_EQ(undo.count(), 0);
}

// After one copy, each paste steps 8 pixels further along the diagonal: 8, then 16, then 24.
// Pastes go into the group box, which is the selection at that point.
TEST_F(Surface, PastesAfterOneCopyCascadeByEightAndTakeFreeNames) {
    TAuObject* button = add(otStandardButton, {40, 48});
    ASSERT_NE(button, nullptr);
    surface().copySelection();
    TAuObject* group = add(otGroupBox, {200, 200});
    ASSERT_NE(group, nullptr);
    surface().paste();
    surface().paste();
    ASSERT_EQ(group->Objects.size(), 2u);
    // The copied group's corner lands 8, then 16 pixels into the target.
    EXPECT_EQ(QPoint(group->Objects[0]->Left, group->Objects[0]->Top), QPoint(8, 8));
    EXPECT_EQ(QPoint(group->Objects[1]->Left, group->Objects[1]->Top), QPoint(16, 16));
    // Inside the group the first paste keeps Button1. The second takes Button2, and only the
    // latest paste stays selected.
    EXPECT_EQ(group->Objects[0]->ObjectName, "Button1");
    EXPECT_EQ(group->Objects[1]->ObjectName, "Button2");
    EXPECT_TRUE(group->Objects[1]->Selected);
    EXPECT_FALSE(group->Objects[0]->Selected);
    EXPECT_NE(controlOf(*group->Objects[1]), nullptr);

    // Onto the form, where Button1 exists, the pasted one is renamed.
    surface().clearSelection();
    // With nothing selected, the paste lands on the form. The form already has Button1, so the
    // copy becomes Button2, placed at the next cascade step (24, 24).
    surface().paste();
    ASSERT_EQ(root().Objects.size(), 3u);
    EXPECT_EQ(root().Objects[2]->ObjectName, "Button2");
    EXPECT_EQ(QPoint(root().Objects[2]->Left, root().Objects[2]->Top), QPoint(24, 24));
}

// A duplicate is offset by one grid step on both axes, from (40, 40) to (48, 48), keeps the size
// and takes the next free name. It is a single undo step.
TEST_F(Surface, DuplicateLandsBesideTheOriginalAndUndoTakesItAway) {
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    surface().duplicateSelection();
    ASSERT_EQ(root().Objects.size(), 2u);
    const TAuObject& copy = *root().Objects[1];
    EXPECT_EQ(copy.ObjectName, "Edit2");
    EXPECT_EQ(QRect(copy.Left, copy.Top, copy.Width, copy.Height), QRect(48, 48, edit->Width, edit->Height));
    window->undoStack().undo();
    EXPECT_EQ(root().Objects.size(), 1u);
}

TEST_F(Surface, AlignsTheSelectedSiblingsWithTheFirstSelected) {
    TAuObject* a = add(otEdit, {40, 40});
    TAuObject* b = add(otMemo, {200, 120});
    ASSERT_TRUE(a && b);
    // Selected is set on the model directly, without going through select().
    b->Selected = true;
    a->Selected = true; // the first selected is the last child: b
    ASSERT_EQ(surface().selectedObject(), b);
    // Left alignment copies b's Left (200) to a. Bottom alignment makes the bottom edges equal.
    // Center puts a's horizontal middle on b's, using integer halves of both widths.
    surface().alignSelection(DesignSurface::Align::Left);
    EXPECT_EQ(a->Left, 200);
    surface().alignSelection(DesignSurface::Align::Bottom);
    EXPECT_EQ(a->Top + a->Height, b->Top + b->Height);
    surface().alignSelection(DesignSurface::Align::Center);
    EXPECT_EQ(a->Left, b->Left + b->Width / 2 - a->Width / 2);
    // Snapping to the grid rounds 13 to 16 and 21 to 24.
    a->Left = 13;
    a->Top = 21;
    surface().select(a);
    surface().alignSelection(DesignSurface::Align::ToGrid);
    EXPECT_EQ(QPoint(a->Left, a->Top), QPoint(16, 24));
}

// Reordering changes a's position in the parent's child list, moving it to the back and then the
// front. Two adds and two reorders make four undo steps.
TEST_F(Surface, BringToFrontAndSendToBackChangeTheChildOrder) {
    TAuObject* a = add(otPanel, {16, 16});
    surface().clearSelection();
    TAuObject* b = add(otEdit, {400, 16});
    ASSERT_TRUE(a && b);
    surface().select(a);
    surface().bringToFront();
    EXPECT_EQ(root().Objects.back().get(), a);
    surface().sendToBack();
    EXPECT_EQ(root().Objects.front().get(), a);
    EXPECT_EQ(window->undoStack().count(), 4);
}

TEST_F(Surface, ARightClickSelectsAndThePopUpMenuOffersTheEditCommands) {
    // Clearing the clipboard is what leaves Paste disabled in the menu.
    QGuiApplication::clipboard()->clear();
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    surface().clearSelection();
    QTest::mouseClick(&surface(), Qt::RightButton, {}, onSurface({45, 45}));
    EXPECT_TRUE(edit->Selected);
    // The captions list only visible, non-separator actions, with " (off)" marking disabled ones.
    // With a single object selected, Align to Grid stays enabled but every sibling alignment is
    // off. Hidden commands such as New TabSheet do not appear.
    QStringList captions;
    for (const QAction* action : surface().actions())
        if (!action->isSeparator() && action->isVisible())
            captions << action->text() + (action->isEnabled() ? "" : " (off)");
    EXPECT_EQ(captions,
              QStringList({"Cut", "Copy", "Paste (off)", "Duplicate", "Delete", "Align to Grid",
                           "Align Left (off)", "Align Center (off)", "Align Right (off)", "Align Top (off)",
                           "Align Center (off)", "Align Bottom (off)", "Bring to Front", "Send to Back"}));
    // A move afterwards drags nothing: the menu took the release.
    QTest::mouseMove(&surface(), onSurface({145, 145}));
    EXPECT_EQ(edit->Left, 40);
}

// The scripted answers are used in order. The first report gets No and stays bare, and the second
// gets Yes and receives the six bands. That is why the question checked is message index 1.
TEST_F(Surface, ANewReportOffersItsBandsWithATitle) {
    sink.answers = {MessageAnswer::No, MessageAnswer::Yes};
    TAuObject* bare = add(otReport, {16, 16});
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->Objects.empty());
    TAuObject* report = add(otReport, {16, 300});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(sink.messages.value(1),
              "Report: Add RepBand objects (Header, Title, Column Header, Detail, Summary "
              "and Footer) to the report object?");
    QStringList bands;
    for (const auto& band : report->Objects)
        bands << band->ObjectName;
    EXPECT_EQ(bands, QStringList({"HeaderBand", "TitleBand", "ColumnHeader", "ColumnDetail", "Summary",
                                  "FooterBand"}));
    // The title band, at index 1, is 60 high. It holds a single label named Title at (0, 16), 400
    // wide, which already has a live control.
    const TAuObject& titleBand = *report->Objects[1];
    EXPECT_EQ(titleBand.Height, 60);
    ASSERT_EQ(titleBand.Objects.size(), 1u);
    const TAuObject& title = *titleBand.Objects[0];
    EXPECT_EQ(title.ObjectName, "Title");
    EXPECT_EQ(QRect(title.Left, title.Top, title.Width, title.Height).topLeft(), QPoint(0, 16));
    EXPECT_EQ(title.Width, 400);
    EXPECT_NE(controlOf(title), nullptr);
    // The tree shows the bands and the title below the report.
    EXPECT_EQ(window->tree().formItem(0)->child(1)->child(1)->child(0)->text(0), "Title");
}

// The command is found by its caption. It stays hidden until a tab notebook is on the form.
TEST_F(Surface, NewTabSheetAddsPagesAndAClickedTabTakesTheObjectsDroppedOnIt) {
    QAction* command = nullptr;
    for (QAction* action : surface().actions())
        if (action->text() == "New TabSheet") command = action;
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->isVisible());
    TAuObject* book = add(otTabNotebook, {16, 16});
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(command->isVisible());
    const QByteArray empty = takeSnapshot(window->workingForm());

    // Triggering the command with the notebook selected adds the first sheet. While that new sheet
    // is selected, another call adds to the same notebook, and the page control shows a tab for
    // each sheet.
    command->trigger();
    ASSERT_EQ(book->Objects.size(), 1u);
    // A selected sheet adds to its notebook.
    EXPECT_TRUE(command->isVisible());
    ASSERT_NE(surface().newTabSheet(), nullptr);
    ASSERT_EQ(book->Objects.size(), 2u);
    EXPECT_EQ(book->Objects[0]->ObjectName, "TabSheet1");
    EXPECT_EQ(book->Objects[1]->ObjectName, "TabSheet2");
    EXPECT_TRUE(book->Objects[1]->Selected);
    QTabWidget* pages = static_cast<TAuTabNotebook*>(controlOf(*book))->pageControl();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), "TabSheet2");
    const QByteArray twoSheets = takeSnapshot(window->workingForm());

    // A click on the other tab shows its sheet.
    const int other = 1 - pages->currentIndex();
    const QTabBar* bar = pages->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // Points given to the surface are in the working form's coordinates, which onSurface also maps
    // to. The tab rectangle's center is mapped the same way.
    QTest::mouseClick(&surface(), Qt::LeftButton, {},
                      bar->mapTo(&window->workingForm(), bar->tabRect(other).center()));
    EXPECT_EQ(pages->currentIndex(), other);
    // The page being shown is part of the form stream, so switching tabs changes the snapshot and
    // is its own undo step.
    const QByteArray shown = takeSnapshot(window->workingForm());
    EXPECT_NE(shown, twoSheets);

    window->setPaletteKind(otEdit);
    QTest::mouseClick(&surface(), Qt::LeftButton, {},
                      pages->widget(other)->mapTo(&window->workingForm(), QPoint(20, 20)));
    ASSERT_EQ(book->Objects[size_t(other)]->Objects.size(), 1u);
    EXPECT_EQ(book->Objects[size_t(other)]->Objects[0]->ObjectName, "Edit1");

    // Undo order: the dropped edit goes first (back to shown), then the tab switch (back to
    // twoSheets), then the two sheets, back to the notebook alone.
    for (const QByteArray& state : {shown, twoSheets}) {
        window->undoStack().undo();
        EXPECT_EQ(takeSnapshot(window->workingForm()), state);
    }
    window->undoStack().undo();
    window->undoStack().undo();
    EXPECT_EQ(takeSnapshot(window->workingForm()), empty);
}

TEST_F(Surface, DraggingTheFormsBorderSizesItInGridStepsAsOneUndoStepEach) {
    QWidget& form = window->workingForm();
    const QSize start = form.size();
    const QByteArray before = takeSnapshot(window->workingForm());
    // The press is 2 pixels beyond the form's bottom-right corner, on the surface margin outside
    // the form.
    const QPoint corner(start.width() + 2, start.height() + 2);
    QTest::mousePress(&surface(), Qt::LeftButton, {}, corner);
    // A travel of (5, 3) is under one grid step, so the size does not change. A travel of (20,
    // -12) counts whole steps only, giving (16, -8).
    QTest::mouseMove(&surface(), corner + QPoint(5, 3));
    EXPECT_EQ(form.size(), start);
    QTest::mouseMove(&surface(), corner + QPoint(20, -12));
    QTest::mouseRelease(&surface(), Qt::LeftButton, {}, corner + QPoint(20, -12));
    const QSize sized = start + QSize(16, -8);
    EXPECT_EQ(form.size(), sized);
    // The surface stays 6 pixels larger than the form in each direction. The whole drag is
    // recorded as one "Size Form" step.
    EXPECT_EQ(surface().size(), sized + QSize(6, 6));
    EXPECT_EQ(window->undoStack().undoText(), "Size Form");

    // The right border changes the width only, and never below one grid step.
    const QPoint right(sized.width() + 2, 10);
    // A vertical travel of 40 is ignored on the right border. A 5000-pixel pull to the left stops
    // at a width of 8.
    QTest::mousePress(&surface(), Qt::LeftButton, {}, right);
    QTest::mouseMove(&surface(), right + QPoint(-5000, 40));
    QTest::mouseRelease(&surface(), Qt::LeftButton, {}, right + QPoint(-5000, 40));
    EXPECT_EQ(form.size(), QSize(8, sized.height()));

    // Each border drag undoes separately. After two undos, the form stream matches the starting
    // one byte for byte.
    window->undoStack().undo();
    EXPECT_EQ(form.size(), sized);
    window->undoStack().undo();
    EXPECT_EQ(form.size(), start);
    EXPECT_EQ(takeSnapshot(window->workingForm()), before);
}
