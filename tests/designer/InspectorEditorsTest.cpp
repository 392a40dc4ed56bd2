// The inspector's dialog rows (font, picture, text lines, date-time, file and
// folder), its real numbers, the form and project rows and the web subset:
// each change reaches the model, survives a save and a reopen, and is one
// undo step; Cancel and an unchanged value are no change at all.
#include "designer/DesignerFixture.h"
#include "designer/FormSnapshot.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyInspector.h"
#include "designer/editors/MaskEditorDialog.h"
#include "designer/editors/MenuEditorDialog.h"
#include "designer/editors/PanelListDialog.h"
#include "model/FieldAccess.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListViewBlock.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Helpers that drive the inspector the way a user does and read values back from the stored
// fields.
class InspectorRows : public DesignerFixture {
  protected:
    PropertyInspector& grid() { return window->inspector(); }
    QUndoStack& undo() { return window->undoStack(); }

    void type(const QString& caption, const QString& text) {
        // The row's editor must be a line edit. Selecting all makes the typed text replace the old
        // value, Return commits it, and processEvents lets queued handlers run before the caller
        // checks. A failed ASSERT here only leaves the helper.
        auto* line = qobject_cast<QLineEdit*>(grid().editValue(grid().rowOf(caption)));
        ASSERT_NE(line, nullptr) << caption.toStdString();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Clicks the row's ellipsis, as the user does to open its dialog.
    void pick(const QString& caption) {
        // The row's editor must be the ellipsis button. Clicking it calls whichever hook is
        // installed in grid().dialogs.
        auto* ellipsis = qobject_cast<QToolButton*>(grid().editValue(grid().rowOf(caption)));
        ASSERT_NE(ellipsis, nullptr) << caption.toStdString();
        ellipsis->click();
    }
    // The first object of the working form once the project was saved and
    // opened again: what the saved bytes hold.
    TAuObject& reopened() {
        // Saves, reopens and returns the first object of the reloaded working form, so the value
        // checked is the one read from the bytes. at() throws if the form has no objects.
        const QString file = dir.filePath(QStringLiteral("saved.qmkprj"));
        EXPECT_TRUE(window->saveProjectAs(file));
        EXPECT_TRUE(window->openProject(file));
        return *root().Objects.at(0);
    }
    template <class T> T& stored(TAuObject& object, const char* path) {
        // Looks the field up by path in the object's block and views it as T, so a check sees what
        // the block stores rather than what the inspector shows.
        return findStoredField(*object.Block, QString::fromLatin1(path)).as<T>();
    }
};

QByteArray pngBytes(QSize size, QColor colour) {
    // A filled ARGB32 image encoded as PNG in memory.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace

TEST_F(InspectorRows, EachDialogRowChangesTheModelAndTheSavedBytesAsOneUndoStep) {
    // One object per dialog kind, each changed through its row's ellipsis.
    struct Case {
        TObjectType kind;
        const char* row;
        const char* path;
        QString shownBefore;
        QString shownAfter;
        // Installs the row's dialog hook. With false the hook cancels: nullopt, or an empty string
        // for the file and folder hooks. With true it returns the new value.
        std::function<void(PropertyInspector&, bool answer)> answer;
        // Checks the stored field for the value the hook returns.
        std::function<bool(TAuObject&)> holdsNewValue;
    };
    const TPicture picture{QStringLiteral("TPngImage"), pngBytes({4, 3}, Qt::red)};
    const QString media = dir.filePath(QStringLiteral("clip.mp4"));
    const QString folder = dir.filePath(QStringLiteral("slides"));
    const std::vector<Case> cases = {
        {otSimpleText, "Font", "Font", "Tahoma", "Courier",
         [](PropertyInspector& g, bool answer) {
             g.dialogs.font = [answer](const TFontData& f) -> std::optional<TFontData> {
                 if (!answer) return std::nullopt;
                 TFontData changed = f;
                 changed.Name = QStringLiteral("Courier");
                 changed.Size = 12;
                 return changed;
             };
         },
         [this](TAuObject& o) {
             return stored<TFontData>(o, "Font").Name == "Courier" && stored<TFontData>(o, "Font").Size == 12;
         }},
        {otImage, "Image", "Picture", "[None]", "[PngImage]",
         [picture](PropertyInspector& g, bool answer) {
             g.dialogs.picture = [answer, picture](const TPicture&,
                                                   bool iconOnly) -> std::optional<TPicture> {
                 // The image row must ask for any picture, not only an icon.
                 EXPECT_FALSE(iconOnly);
                 if (!answer) return std::nullopt;
                 return picture;
             };
         },
         [this, picture](TAuObject& o) { return stored<TPicture>(o, "Picture") == picture; }},
        {otListBox, "Items", "Items", "[None]", "[Items]",
         [](PropertyInspector& g, bool answer) {
             g.dialogs.lines = [answer](const QStringList&) -> std::optional<QStringList> {
                 if (!answer) return std::nullopt;
                 return QStringList{"North", "South"};
             };
         },
         [this](TAuObject& o) {
             return stored<QStringList>(o, "Items") == QStringList({"North", "South"});
         }},
        {otDateTimePicker, "DateTime", "DateTime", QString(), QString(),
         [](PropertyInspector& g, bool answer) {
             g.dialogs.dateTime = [answer](int mode, double) -> std::optional<double> {
                 // The picker must open in mode 2.
                 EXPECT_EQ(mode, 2);
                 if (!answer) return std::nullopt;
                 return 45000.5; // 15 March 2023, noon
             };
         },
         [this](TAuObject& o) { return stored<double>(o, "DateTime") == 45000.5; }},
        {otMediaPlayer, "FileName", "FMediaFile", QString(), media,
         [media](PropertyInspector& g, bool answer) {
             g.dialogs.file = [answer, media](const QString& filter) {
                 // The filter has the form "description|pattern".
                 EXPECT_EQ(filter, "All files (*.*)|*.*");
                 return answer ? media : QString();
             };
         },
         [this, media](TAuObject& o) { return stored<QString>(o, "FMediaFile") == media; }},
        {otSlideShow, "Folder", "Folder", QString(), folder,
         [folder](PropertyInspector& g, bool answer) {
             g.dialogs.folder = [answer, folder] { return answer ? folder : QString(); };
         },
         [this, folder](TAuObject& o) { return stored<QString>(o, "Folder") == folder; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A new project for each case, so each case works on a project holding only its own
        // object.
        window->newProject(atNormal);
        TAuObject* object = add(c.kind, {40, 40});
        ASSERT_NE(object, nullptr);
        const QByteArray before = takeSnapshot(window->workingForm());
        const int row = grid().rowOf(QString::fromLatin1(c.row));
        ASSERT_GE(row, 0);
        // A null expected text means the shown value is not checked; the date-time, file and
        // folder rows have no fixed text.
        if (!c.shownBefore.isNull()) {
            EXPECT_EQ(grid().valueText(row), c.shownBefore);
        }
        const int steps = undo().count();

        // Cancel changes nothing and makes no step.
        c.answer(grid(), false);
        pick(QString::fromLatin1(c.row));
        // Cancel must leave the form's snapshot unchanged and add no undo step.
        EXPECT_EQ(takeSnapshot(window->workingForm()), before);
        EXPECT_EQ(undo().count(), steps);

        c.answer(grid(), true);
        pick(QString::fromLatin1(c.row));
        EXPECT_TRUE(c.holdsNewValue(*object));
        if (!c.shownAfter.isNull()) {
            EXPECT_EQ(grid().valueText(row), c.shownAfter);
        }
        // One dialog change is exactly one undo step, and undoing it restores the snapshot.
        EXPECT_EQ(undo().count(), steps + 1);
        undo().undo();
        EXPECT_EQ(takeSnapshot(window->workingForm()), before);
        undo().redo();
        // After redo, a save and reopen must still hold the new value.
        EXPECT_TRUE(c.holdsNewValue(reopened()));
    }
}

TEST_F(InspectorRows, ARealNumberIsParsedClampedOrRefusedWithItsMessage) {
    TAuObject* label = add(otSimpleText, {40, 40});
    ASSERT_NE(label, nullptr);
    type("VariableFloat", "2.5");
    EXPECT_EQ(stored<double>(*label, "FloatValue"), 2.5);
    const int steps = undo().count();
    // The text is refused with an information message. The stored value, the shown text and the
    // undo count all stay as they were, and the reopened file still holds 2.5.
    type("VariableFloat", "two");
    EXPECT_EQ(sink.messages, QStringList({"Information: \"two\" is not a float value."}));
    EXPECT_EQ(stored<double>(*label, "FloatValue"), 2.5);
    EXPECT_EQ(grid().valueText(grid().rowOf("VariableFloat")), "2.5");
    EXPECT_EQ(undo().count(), steps);
    EXPECT_EQ(stored<double>(reopened(), "FloatValue"), 2.5);
}

TEST_F(InspectorRows, NumberLimitsClampWhatIsTyped) {
    // Expectations from the limits of each row.
    struct Case {
        TObjectType kind;
        const char* row;
        const char* typed;
        const char* kept;
    };
    // Each value is typed beyond a row's limit and must be kept at the nearest limit: for example
    // Width 1 becomes 2 and TabWidth 12000 becomes 9999.
    const Case cases[] = {
        {otEdit, "Width", "1", "2"},
        {otTimer, "Interval", "0", "1"},
        {otTabNotebook, "TabWidth", "12000", "9999"},
        {otListBox, "SelectedIndex", "-5", "-1"},
        {otLabel, "Alpha (%)", "140", "100"},
        {otLabel, "TextAngle", "-400", "-360"},
        {otScrollText, "HeadSpace", "151", "150"},
        {otMultilineText, "AnimRepeatCount", "0", "1"},
    };
    int x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each object gets its own x, 10 apart, at y 300.
        ASSERT_NE(add(c.kind, {x, 300}), nullptr);
        x += 10;
        type(QString::fromLatin1(c.row), QString::fromLatin1(c.typed));
        EXPECT_EQ(grid().valueText(grid().rowOf(QString::fromLatin1(c.row))), c.kept);
    }
    // Clamping is silent: no message is shown for any of these cases.
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST_F(InspectorRows, TheFormRowsChangeTheFormAndItsWindow) {
    window->tree().selectForm(0);
    ASSERT_TRUE(grid().showsForm());
    TFormSettings& settings = window->workingForm().settings();
    const QByteArray before = takeSnapshot(window->workingForm());
    const int steps = undo().count();

    // The caption reaches both the form's settings and its window title.
    type("Caption", "Orders");
    EXPECT_EQ(settings.Caption, "Orders");
    EXPECT_EQ(window->workingForm().windowTitle(), "Orders");
    type("Width", "1");
    // A width of 1 is clamped to 2, as for an object's width.
    EXPECT_EQ(settings.Width, 2);
    auto* box = qobject_cast<QComboBox*>(grid().editValue(grid().rowOf("BorderIcons")));
    ASSERT_NE(box, nullptr);
    // Typing into the combo box picks the matching entry. Only the low three bits of the icons are
    // compared.
    QTest::keyClicks(box, "Minimize");
    EXPECT_EQ(settings.BorderIcons & 0b111, 0b011);
    box = qobject_cast<QComboBox*>(grid().editValue(grid().rowOf("BorderStyle")));
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, "ToolWindow");
    EXPECT_EQ(settings.BorderStyle, 4);
    // The panel rows reach the form's root panel, loaded again after each change.
    grid().dialogs.colour = [](TColor) { return std::optional<TColor>(0x00FF00); };
    pick("BackColor");
    EXPECT_EQ(stored<TColor>(root(), "Color"), 0x00FF00);
    // Caption, Width, BorderIcons, BorderStyle and BackColor give five steps, and undoing all five
    // restores the snapshot.
    EXPECT_EQ(undo().count(), steps + 5);

    for (int i = 0; i < 5; ++i)
        undo().undo();
    EXPECT_EQ(takeSnapshot(window->workingForm()), before);

    // The name belongs to the project's record of the form.
    window->tree().selectForm(0);
    // Editing FormName renames the form's record and its tree node. One undo restores Form1.
    type("FormName", "Orders");
    EXPECT_EQ(window->project().Forms[0]->FormName, "Orders");
    EXPECT_TRUE(window->tree().formItem(0)->text(0).startsWith("Orders"));
    undo().undo();
    EXPECT_EQ(window->project().Forms[0]->FormName, "Form1");
}

TEST_F(InspectorRows, TheProjectRowsCheckTheirValuesAndUndo) {
    window->newProject(atWebStandAlone);
    window->tree().setCurrentItem(window->tree().projectItem());
    const QString title = window->project().AppTitle;
    ASSERT_EQ(grid().valueText(grid().rowOf("ApplicationTitle")), title);
    const int steps = undo().count();

    type("WebPort", "70000");
    // 70000 is clamped to the largest port, 65535, and -3 to 0.
    EXPECT_EQ(window->project().WebPort, 65535u);
    type("VersionMajor", "-3");
    EXPECT_EQ(window->project().AppFileVersionMajor, 0);
    type("ApplicationTitle", "Stock");
    EXPECT_TRUE(window->tree().projectItem()->text(0).startsWith("Stock"));

    // A name containing a folder part is refused with a message and stays empty. Surrounding
    // spaces are trimmed.
    type("OutputFileName", "bin/stock");
    EXPECT_EQ(sink.messages, QStringList({"File Name: Invalid file name!"}));
    EXPECT_EQ(window->project().AppFileName, "");
    type("OutputFileName", "  stock  ");
    EXPECT_EQ(window->project().AppFileName, "stock");
    // Four steps: port, version, title and file name. The refused entry makes none.
    EXPECT_EQ(undo().count(), steps + 4);

    // Undo runs in reverse order: file name, then title, then version, then port, which returns to
    // the web project's 8888.
    undo().undo();
    undo().undo();
    EXPECT_EQ(window->project().AppFileName, "");
    EXPECT_EQ(window->project().AppTitle, title);
    undo().undo();
    undo().undo();
    EXPECT_EQ(window->project().WebPort, 8888u);

    // The icon row takes an icon file's bytes; a file that cannot be read says so.
    const QString icon = dir.filePath("app.ico");
    QFile out(icon);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Six bytes written with an explicit length, so the zero bytes are kept. The row stores them
    // verbatim.
    out.write(QByteArray("\0\0\1\0\1\0", 6));
    out.close();
    QString chosen = icon;
    // chosen is captured by reference, so changing it later changes what the hook returns.
    grid().dialogs.file = [&](const QString& filter) {
        EXPECT_EQ(filter, "Icons (*.ico)|*.ico");
        return chosen;
    };
    pick("ApplicationIcon");
    EXPECT_EQ(window->project().AppIconFileStream, QByteArray("\0\0\1\0\1\0", 6));
    EXPECT_EQ(grid().valueText(grid().rowOf("ApplicationIcon")), "[Icon]");
    // The unreadable file reports an error and adds no step, so the single undo takes back the
    // icon loaded before it.
    chosen = dir.filePath("missing.ico");
    pick("ApplicationIcon");
    EXPECT_EQ(sink.messages.last(), "Error: Failed to load Icon file.");
    undo().undo();
    EXPECT_EQ(grid().valueText(grid().rowOf("ApplicationIcon")), "[Default]");
}

TEST_F(InspectorRows, AWebProjectDisablesTheRowsAPageCannotShow) {
    window->newProject(atWebStandAlone);
    TAuObject* button = add(otStandardButton, {40, 40});
    ASSERT_NE(button, nullptr);
    // In a web project the button's Default row is disabled. It shows the word Disabled and opens
    // no editor, while Caption stays editable.
    const int row = grid().rowOf("Default");
    EXPECT_TRUE(grid().rowDisabled(row));
    EXPECT_EQ(grid().valueText(row), "Disabled");
    EXPECT_EQ(grid().editValue(row), nullptr);
    EXPECT_FALSE(grid().rowDisabled(grid().rowOf("Caption")));

    // A web form shows only its name, caption and colour as its own rows.
    window->tree().selectForm(0);
    QStringList own;
    // The form's own rows are those before the first Cursor row; the loop also stops at the last
    // row.
    for (int r = 0; r < grid().rowCount() && grid().item(r, 0)->text() != "Cursor"; ++r)
        own << grid().item(r, 0)->text();
    EXPECT_EQ(own, QStringList({"FormName", "Caption", "BackColor"}));
    EXPECT_TRUE(grid().rowDisabled(grid().rowOf("Cursor")));

    // Disabled cells are drawn grey with the word.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect cell = grid().visualRect(grid().model()->index(grid().rowOf("Hint"), 1));
    const QImage image = grid().viewport()->grab().toImage();
    // A disabled cell is filled with 0xF5F5F5, sampled near its right end so the drawn word is
    // unlikely to cover the pixel.
    EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.center().y()), QColor(0xF5, 0xF5, 0xF5));
}

TEST_F(InspectorRows, ColourAndFontCellsShowTheirValues) {
    TAuObject* label = add(otSimpleText, {40, 40});
    ASSERT_NE(label, nullptr);
    // The same hook answers both colour rows. 0x0000FF is drawn as pure red, so the low byte is
    // the red part.
    grid().dialogs.colour = [](TColor) { return std::optional<TColor>(0x0000FF); };
    pick("FontColor");
    EXPECT_EQ(stored<TFontData>(*label, "Font").Color, 0x0000FF);
    pick("BackColor");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage image = grid().viewport()->grab().toImage();

    // The swatch: 14 pixels wide, 2 inside the cell, framed.
    const QRect colour = grid().visualRect(grid().model()->index(grid().rowOf("BackColor"), 1));
    // Eight pixels in is inside the swatch. Twenty-four in is past its 14-pixel width plus the
    // 2-pixel inset, so that pixel is not red.
    EXPECT_EQ(image.pixelColor(colour.left() + 8, colour.center().y()), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(colour.left() + 24, colour.center().y()), QColor(255, 0, 0));

    // The face name is written in the font's own colour.
    const QRect font = grid().visualRect(grid().model()->index(grid().rowOf("Font"), 1));
    // Counts strongly red pixels in the Font cell: the face name written in the font's red colour.
    int red = 0;
    for (int x = font.left(); x < font.right(); ++x)
        for (int y = font.top(); y < font.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80) ++red;
        }
    EXPECT_GT(red, 5);
}

TEST_F(InspectorRows, StructureEditorsChangeMenusPanelsAndColumnsOnOkOnly) {
    // The editor is answered in place of the user: Cancel first, then OK.
    bool ok = false;
    std::function<void(QDialog&)> use;
    // The hook stands in for running the dialog. It lets use() act on the dialog, then reports OK
    // or Cancel through ok.
    grid().dialogs.run = [&](QDialog& dialog) {
        use(dialog);
        return ok;
    };
    TAuObject* list = add(otListView, {40, 40});
    ASSERT_NE(list, nullptr);
    const int steps = undo().count();
    // Adding a column and then cancelling must add no step.
    use = [](QDialog& d) { static_cast<PanelListDialog&>(d).addButton()->click(); };
    pick("ReportColumns");
    EXPECT_EQ(undo().count(), steps);
    ok = true;
    // OK with one added column stores it as New Column, shows [Columns] and adds one step.
    pick("ReportColumns");
    EXPECT_EQ(grid().valueText(grid().rowOf("ReportColumns")), "[Columns]");
    EXPECT_EQ(undo().count(), steps + 1);
    ASSERT_EQ(static_cast<ListViewBlock&>(*list->Block).Columns.size(), 1u);
    EXPECT_EQ(static_cast<ListViewBlock&>(*list->Block).Columns[0].Caption, "New Column");
    // OK with nothing changed is no change.
    use = [](QDialog&) {};
    pick("ReportColumns");
    EXPECT_EQ(undo().count(), steps + 1);

    // A mask edit's mask comes from a sample.
    TAuObject* masked = add(otMaskEdit, {40, 200});
    ASSERT_NE(masked, nullptr);
    use = [](QDialog& d) {
        auto& mask = static_cast<MaskEditorDialog&>(d);
        // Choosing the first sample sets the mask that is both stored and shown.
        mask.samples()->setCurrentRow(0);
    };
    pick("EditMask");
    EXPECT_EQ(static_cast<MaskEditBlock&>(*masked->Block).EditMask, "!\\(999\\)000-0000;1;_");
    EXPECT_EQ(grid().valueText(grid().rowOf("EditMask")), "!\\(999\\)000-0000;1;_");
    // Selects the list view again and signals it, so the inspector shows the list view's rows
    // before the next pick.
    window->surface().select(list);
    emit window->surface().selectionChanged();

    // A pop-up menu that the editor empties is removed from the object.
    use = [](QDialog& d) { static_cast<MenuEditorDialog&>(d).addRootItem(); };
    pick("PopupMenu");
    ASSERT_TRUE(list->PopupMenu);
    EXPECT_EQ(grid().valueText(grid().rowOf("PopupMenu")), "[Items]");
    // Deleting the only item and pressing OK removes the pop-up menu from the object.
    use = [](QDialog& d) {
        auto& menu = static_cast<MenuEditorDialog&>(d);
        menu.tree()->setCurrentItem(menu.tree()->topLevelItem(0));
        menu.deleteItem();
    };
    pick("PopupMenu");
    EXPECT_FALSE(list->PopupMenu);

    // The form's menu bar and status panels; the saved file keeps them.
    window->tree().selectForm(0);
    use = [](QDialog& d) { static_cast<MenuEditorDialog&>(d).addRootItem(); };
    pick("MenuBarItems");
    EXPECT_EQ(window->workingForm().settings().MainMenu.size(), 1u);
    use = [](QDialog& d) { static_cast<PanelListDialog&>(d).addButton()->click(); };
    pick("StatusBarPanels");
    EXPECT_EQ(grid().valueText(grid().rowOf("StatusBarPanels")), "[Panels]");
    const QString file = dir.filePath("menus.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(file));
    ASSERT_TRUE(window->openProject(file));
    const TFormSettings& settings = window->workingForm().settings();
    ASSERT_EQ(settings.MainMenu.size(), 1u);
    EXPECT_EQ(settings.MainMenu[0].Caption, "MenuItem1");
    ASSERT_EQ(settings.StatusPanels.size(), 1u);
    EXPECT_EQ(settings.StatusPanels[0].Text, "New Panel");
    EXPECT_EQ(settings.StatusPanels[0].Width, 100);
}
