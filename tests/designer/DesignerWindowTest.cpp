// The main window's project commands: new, open, save and save as with the
// save question, the recent list, the form commands and the tree's texts.
#include "designer/DesignerFixture.h"
#include "designer/DesignerSettings.h"
#include "designer/FormSnapshot.h"
#include "designer/ProjectTree.h"
#include "designer/RecentProjectsDialog.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file compares equal only to
// another missing or empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the caption of each child of the project node, which are the form nodes in tree order.
QStringList formTexts(ProjectTree& tree) {
    QStringList texts;
    for (int i = 0; i < tree.projectItem()->childCount(); ++i)
        texts << tree.projectItem()->child(i)->text(0);
    return texts;
}

// Everything a form command may change: each record's bytes in project
// order, which form is shown and the shown form's stream.
QByteArray formsState(DesignerWindow& window) {
    QByteArray out;
    // The has_value flag is written before value_or, so a form with no stored record and one with
    // an empty record give different bytes.
    QDataStream s(&out, QIODevice::WriteOnly);
    for (const auto& form : window.project().Forms)
        s << form->FormName << form->Position << form->Length << form->FormInfoData.has_value()
          << form->FormInfoData.value_or(QByteArray());
    // Adds which form is loaded, which one the tree selects and the loaded form's snapshot, so an
    // undo must restore the view as well as the records.
    s << window.loadedForm() << window.tree().selectedForm() << takeSnapshot(window.workingForm());
    return out;
}

} // namespace

TEST(RecentProjects, TheEleventhDropsTheOldestAndASavedOneMovesUpWhateverItsCase) {
    RecentList list;
    // Eleven puts into a list of ten: P10 ends up first, P1 last, and P0 falls off.
    for (int i = 0; i < 11; ++i)
        PutRecentProject(list, QStringLiteral("P%1").arg(i), QStringLiteral("/p/%1.qmkprj").arg(i));
    EXPECT_EQ(list[0].ProjectFileName, "/p/10.qmkprj");
    EXPECT_EQ(list[9].ProjectFileName, "/p/1.qmkprj");
    // The path matches "/p/5.qmkprj" apart from case, so that entry moves to the front and takes
    // the new name and spelling. Trace: [10,9,8,7,6,5,4,3,2,1] becomes [5,10,9,8,7,6,4,3,2,1],
    // hence 6 at index 5 and 4 at index 6.
    PutRecentProject(list, QStringLiteral("Again"), QStringLiteral("/P/5.QMKPRJ"));
    EXPECT_EQ(list[0].ProjectName, "Again");
    EXPECT_EQ(list[0].ProjectFileName, "/P/5.QMKPRJ");
    EXPECT_EQ(list[1].ProjectFileName, "/p/10.qmkprj");
    EXPECT_EQ(list[5].ProjectFileName, "/p/6.qmkprj");
    EXPECT_EQ(list[6].ProjectFileName, "/p/4.qmkprj");
    EXPECT_EQ(list[9].ProjectFileName, "/p/1.qmkprj");
}

using MainWindow = DesignerFixture;

TEST_F(MainWindow, SaveThenOpenGivesTheSameBytesAndRecordsTheRecentProject) {
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    window->addForm();
    ASSERT_NE(add(otEdit, {24, 24}), nullptr);
    const QString first = dir.filePath("first.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(first));
    EXPECT_FALSE(window->projectEditChanged());
    EXPECT_EQ(window->projectFile(), QFileInfo(first).absoluteFilePath());

    // Reopening loads Form1, so root() holds only its button. Saving the reopened project under
    // another name must then give the same bytes as the first save, which shows the round trip
    // loses nothing.
    ASSERT_TRUE(window->openProject(first));
    ASSERT_EQ(window->project().Forms.size(), 2u);
    EXPECT_EQ(root().Objects.size(), 1u); // Form1 with its button
    const QString second = dir.filePath("second.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(second));
    EXPECT_EQ(fileBytes(second), fileBytes(first));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join('\n').toStdString();

    // The window writes its settings into the fixture's folder. The recent keys are numbered
    // newest first, and START/DEFAULTFILE holds the project saved last.
    const QSettings settings(dir.filePath("quellmaker.ini"), QSettings::IniFormat);
    EXPECT_EQ(settings.value("RECENT/FILENAME0").toString(), QFileInfo(second).absoluteFilePath());
    EXPECT_EQ(settings.value("RECENT/FILENAME1").toString(), QFileInfo(first).absoluteFilePath());
    EXPECT_EQ(settings.value("START/DEFAULTFILE").toString(), QFileInfo(second).absoluteFilePath());
}

TEST_F(MainWindow, AFailedSaveLeavesTheFileAndTheNameAsTheyWere) {
    const QString good = dir.filePath("good.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(good));
    const QByteArray saved = fileBytes(good);
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    // The parent folder does not exist, so the save fails. The remembered path must stay on
    // good.qmkprj and that file's bytes must not change.
    EXPECT_FALSE(window->saveProjectAs(dir.filePath("missing/folder/bad.qmkprj")));
    EXPECT_EQ(window->projectFile(), QFileInfo(good).absoluteFilePath());
    EXPECT_EQ(fileBytes(good), saved);
    EXPECT_FALSE(sink.messages.isEmpty());
    // The form records still read from the good file.
    ASSERT_TRUE(window->saveProject());
    TAutoRunProject reread;
    ASSERT_TRUE(LoadProjectFile(reread, good, sink));
    EXPECT_EQ(countObjects(reread.Forms[0]->ObjectInfo), 1);
}

TEST_F(MainWindow, AFreshProjectIsNotQuestionedButAChangedOneIs) {
    // A fresh, unchanged project needs no question: askToSave returns true and shows no message.
    EXPECT_TRUE(window->fresh());
    EXPECT_TRUE(window->askToSave());
    EXPECT_TRUE(sink.messages.isEmpty());
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    // Answers are consumed in order. Cancel makes askToSave return false, meaning stop; No makes
    // it return true without saving. Each call asks once.
    sink.answers = {MessageAnswer::Cancel, MessageAnswer::No};
    EXPECT_FALSE(window->askToSave());
    EXPECT_TRUE(window->askToSave());
    EXPECT_EQ(sink.messages,
              QStringList({"Confirm: Save changes to project?", "Confirm: Save changes to project?"}));
}

TEST_F(MainWindow, AFileThatCannotBeOpenedLeavesAFreshProject) {
    const QString junk = dir.filePath("junk.qmkprj");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a project");
    f.close();
    // The failed open leaves a fresh, unnamed project with one form and reports an error.
    EXPECT_FALSE(window->openProject(junk));
    EXPECT_TRUE(window->projectFile().isEmpty());
    EXPECT_TRUE(window->fresh());
    EXPECT_EQ(window->project().Forms.size(), 1u);
    EXPECT_FALSE(sink.messages.isEmpty());
}

TEST_F(MainWindow, FormCommandsNameMoveAndDeleteForms) {
    window->addForm();
    window->addForm();
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form2", "Form3"}));
    window->tree().selectForm(1);
    sink.answers = {MessageAnswer::Yes};
    window->deleteForm();
    // Deleting the selected Form2 leaves a gap. The next addForm reuses the name Form2 but appends
    // the form at the end.
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form3"}));
    window->addForm();
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form3", "Form2"}));

    window->tree().selectForm(0);
    // Moving the first form up does nothing.
    window->moveForm(-1);
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form3", "Form2"}));
    // The selected Form1 moves down one place, so Form3 becomes first and takes the [Main] mark.
    window->moveForm(1);
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form3 [Main]", "Form1", "Form2"}));
    EXPECT_EQ(window->tree().selectedForm(), 1);
    // A move is one undo step, and the selection follows the form.
    window->undoStack().undo();
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form3", "Form2"}));
    EXPECT_EQ(window->tree().selectedForm(), 0);
    window->undoStack().redo();
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form3 [Main]", "Form1", "Form2"}));
    EXPECT_EQ(window->tree().selectedForm(), 1);

    // These fields are set directly on the project, without an undo step. The node texts are
    // computed from them: Form3, now first, shows [SplashScreen] instead of [Main].
    window->project().ExitFormName = "Form2";
    window->project().SplashScreenName = "Form3";
    EXPECT_EQ(formNodeText(window->project(), 0), "Form3 [SplashScreen]");
    EXPECT_EQ(formNodeText(window->project(), 2), "Form2 [ExitForm]");
    EXPECT_EQ(projectNodeText(window->project()), "Application [Project]");
    // A new web project replaces the tree's project node text.
    window->newProject(atWebStandAlone);
    EXPECT_EQ(window->tree().projectItem()->text(0), "Web Application [Project (Web)]");
}

TEST_F(MainWindow, AddDuplicateAndDeleteFormAreUndoStepsThatPutEveryRecordBack) {
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    const QString first = dir.filePath("first.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(first));
    // Each command starts from a form with an edit not yet stored.
    const std::pair<QString, std::function<void()>> commands[] = {
        {"Add Form", [&] { window->addForm(); }},
        {"Duplicate Form", [&] { window->duplicateForm(); }},
        {"Delete Form",
         [&] {
             sink.answers = {MessageAnswer::Yes};
             window->deleteForm();
         }},
        {"Add Form", [&] { window->addForm(); }},
    };
    std::vector<QByteArray> states;
    for (const auto& [name, command] : commands) {
        // Before each command an edit is added at a new y (24, 32, 40, 48), so the edit is only on
        // the working form and not yet stored in its record. This makes each state distinct.
        ASSERT_NE(add(otEdit, {24, 24 + 8 * int(states.size())}), nullptr);
        const QByteArray before = formsState(*window);
        states.push_back(before);
        command();
        const QByteArray after = formsState(*window);
        ASSERT_NE(after, before) << name.toStdString();
        // Each command must be a single step, named in the undo text, that undo and redo move
        // between exactly.
        EXPECT_EQ(window->undoStack().undoText(), name);
        window->undoStack().undo();
        EXPECT_EQ(formsState(*window), before) << name.toStdString();
        window->undoStack().redo();
        EXPECT_EQ(formsState(*window), after) << name.toStdString();
    }
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form2", "Form3"}));
    // The form steps and the edits between them go back in one history, each
    // edit on the form it was made on.
    for (auto state = states.rbegin(); state != states.rend(); ++state) {
        window->undoStack().undo();
        EXPECT_EQ(formsState(*window), *state);
        window->undoStack().undo();
    }
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]"}));
    const QString again = dir.filePath("again.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(again));
    // After every step is undone, a save gives the same bytes as the first save.
    EXPECT_EQ(fileBytes(again), fileBytes(first));
}

TEST_F(MainWindow, SwitchingFormsKeepsEachFormsObjects) {
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    window->addForm();
    // A new form starts with no objects.
    EXPECT_TRUE(root().Objects.empty());
    ASSERT_NE(add(otEdit, {24, 24}), nullptr);
    ASSERT_NE(add(otMemo, {24, 80}), nullptr);
    window->tree().selectForm(0);
    ASSERT_EQ(window->loadedForm(), 0);
    ASSERT_EQ(root().Objects.size(), 1u);
    EXPECT_EQ(root().Objects[0]->ObjectName, "Button1");
    // The tree still lists the unloaded form's objects, two of them with Memo1 second.
    const QTreeWidgetItem* second = window->tree().formItem(1);
    ASSERT_EQ(second->childCount(), 2);
    EXPECT_EQ(second->child(1)->text(0), "Memo1");
    // Duplicating Form1 appends Form3 and loads it, so the working form holds the copied button.
    window->duplicateForm();
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]", "Form2", "Form3"}));
    EXPECT_EQ(window->loadedForm(), 2);
    EXPECT_EQ(root().Objects.size(), 1u);
}

TEST_F(MainWindow, ObjectsCopiedOnOneFormPasteOntoAnother) {
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    edit->Hint = "who to find";
    surface().copySelection();
    // The copied object survives loading another form. The paste keeps its name and hint, and the
    // tree lists it under the second form.
    window->addForm();
    ASSERT_TRUE(root().Objects.empty());
    surface().paste();
    ASSERT_EQ(root().Objects.size(), 1u);
    EXPECT_EQ(root().Objects[0]->ObjectName, "Edit1");
    EXPECT_EQ(root().Objects[0]->Hint, "who to find");
    EXPECT_EQ(window->tree().formItem(1)->child(0)->text(0), "Edit1");
}

TEST_F(MainWindow, SaveAsJsonOpensAgainToTheSameProjectFile) {
    ASSERT_NE(add(otStandardButton, {40, 40}), nullptr);
    window->addForm();
    ASSERT_NE(add(otMemo, {24, 24}), nullptr);
    const QString binary = dir.filePath("p.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(binary));
    const QString json = dir.filePath("p.json");
    // The .json extension selects the JSON writer, so that file starts with "{". Saving to JSON
    // still counts as saved, so no change is pending.
    ASSERT_TRUE(window->saveProjectAs(json));
    EXPECT_TRUE(fileBytes(json).startsWith("{"));
    EXPECT_FALSE(window->projectEditChanged());

    ASSERT_TRUE(window->openProject(json));
    EXPECT_FALSE(window->projectEditChanged());
    ASSERT_EQ(window->project().Forms.size(), 2u);
    const QString again = dir.filePath("again.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(again));
    // Saving the reopened JSON project as binary reproduces the first binary file byte for byte.
    EXPECT_EQ(fileBytes(again), fileBytes(binary));

    // A JSON file that does not match is refused and leaves a fresh project.
    QFile bad(dir.filePath("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // This is valid JSON of the wrong shape. It is refused, and the last message starts with
    // "Error: " followed by the absolute path.
    bad.write("{\"forms\": 3}");
    bad.close();
    EXPECT_FALSE(window->openProject(bad.fileName()));
    EXPECT_TRUE(window->fresh());
    EXPECT_TRUE(sink.messages.last().startsWith("Error: " + QFileInfo(bad).absoluteFilePath()))
        << sink.messages.join('\n').toStdString();
}

TEST_F(MainWindow, TheStartChoiceListsRecentProjectsThatExistAndTheDemos) {
    const QString saved = dir.filePath("mine.qmkprj");
    window->project().AppTitle = "Mine";
    ASSERT_TRUE(window->saveProjectAs(saved));
    QDir().mkpath(dir.filePath("demos"));
    ASSERT_TRUE(QFile::copy(saved, dir.filePath("demos/shop.QMKPRJ")));
    ASSERT_TRUE(QFile::copy(saved, dir.filePath("demos/notes.txt")));
    RecentList recent = window->settings().recent;
    // This entry's file does not exist, so the dialog leaves it out.
    PutRecentProject(recent, "Gone", dir.filePath("gone.qmkprj"));

    // The demo scan matches .QMKPRJ regardless of case and skips notes.txt. The folder that does
    // not exist adds nothing.
    RecentProjectsDialog dialog(recent, {dir.filePath("demos"), dir.filePath("missing")});
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem* savedGroup = list->topLevelItem(0);
    const QTreeWidgetItem* demos = list->topLevelItem(1);
    EXPECT_EQ(savedGroup->text(0), "Recently Saved Projects");
    EXPECT_EQ(demos->text(0), "Demos (Projects in the folder \"Demos\")");
    ASSERT_EQ(savedGroup->childCount(), 1);
    EXPECT_EQ(savedGroup->child(0)->text(0), "Mine");
    ASSERT_EQ(demos->childCount(), 1);
    EXPECT_EQ(demos->child(0)->text(0), "Mine"); // a demo takes the title stored in its file
    // With nothing chosen yet, the dialog offers the saved project. A group header names no file,
    // so choosing one gives an empty path.
    EXPECT_EQ(dialog.chosenFile(), QFileInfo(saved).absoluteFilePath());
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(dialog.chosenFile().isEmpty());
}

TEST_F(MainWindow, AnotherProjectReplacesEveryFormNode) {
    const QString single = dir.filePath("single.qmkprj");
    ASSERT_TRUE(window->saveProjectAs(single));
    window->addForm();
    window->addForm();
    ASSERT_EQ(formTexts(window->tree()).size(), 3);
    // Answering No lets askToSave pass without saving. Opening the one-form project must then
    // remove the Form2 and Form3 nodes.
    sink.answers = {MessageAnswer::No};
    ASSERT_TRUE(window->askToSave());
    ASSERT_TRUE(window->openProject(single));
    EXPECT_EQ(formTexts(window->tree()), QStringList({"Form1 [Main]"}));
}

TEST_F(MainWindow, MenusCarryTheirCaptionsAndShortcuts) {
    QStringList menus;
    QStringList items;
    // Assumes each menu bar action has a menu. Separators are skipped, and a shortcut is appended
    // after a space when one is set.
    for (QAction* menuAction : window->menuBar()->actions()) {
        menus << menuAction->text();
        for (QAction* item : menuAction->menu()->actions())
            if (!item->isSeparator())
                items << item->text() +
                             (item->shortcut().isEmpty() ? QString() : " " + item->shortcut().toString());
    }
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "F&orm", "&Tools", "&Help"}));
    const QStringList expected = {"New Project",
                                  "Open... Ctrl+O",
                                  "Reopen",
                                  "Save Ctrl+S",
                                  "Save As...",
                                  "Build",
                                  "Run...",
                                  "Exit Ctrl+Alt+E",
                                  "Undo Ctrl+Z",
                                  "Redo Ctrl+Y",
                                  "Cut Ctrl+X",
                                  "Copy Ctrl+C",
                                  "Paste Ctrl+V",
                                  "Duplicate Ctrl+D",
                                  "Delete Ctrl+Del",
                                  "Align",
                                  "Bring to Front",
                                  "Send to Back",
                                  "Find Usages...",
                                  "Add Form Ctrl+Alt+P",
                                  "Duplicate Form",
                                  "Delete Form",
                                  "Preview Form...",
                                  "Move Up",
                                  "Move Down",
                                  "Load Template...",
                                  "Display Grid",
                                  "Snap to Grid",
                                  "Grid Size...",
                                  "Background Color...",
                                  "Form Templates...",
                                  "Add Custom Template...",
                                  "Delete Custom Template...",
                                  "Help Document... F1",
                                  "Technical Support...",
                                  "Visit Website..."};
    EXPECT_EQ(items, expected);
}

TEST_F(MainWindow, ChoosingAnObjectOfAnotherFormLoadsItAndSelectsTheObject) {
    window->addForm();
    ASSERT_NE(add(otEdit, {24, 24}), nullptr);
    ASSERT_NE(add(otMemo, {24, 80}), nullptr);
    window->tree().selectForm(0);
    ASSERT_EQ(window->loadedForm(), 0);
    // Making an object of an unloaded form current loads that form, then selects the object on the
    // surface and in the tree.
    window->tree().setCurrentItem(window->tree().formItem(1)->child(1));
    EXPECT_EQ(window->loadedForm(), 1);
    const TAuObject* selected = surface().selectedObject();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->ObjectName, "Memo1");
    EXPECT_EQ(window->tree().selectedObject(), selected);
}

TEST(DesignerSettingsFile, KeepsTheGridTheColourAndTheRecentListUnderTheirKeys) {
    QTemporaryDir dir;
    const QString file = dir.filePath("quellmaker.ini");
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue("SETTINGS/GRIDSIZEX", 12);
        s.setValue("SETTINGS/GRIDSIZEY", 500); // out of range: the largest step
        s.setValue("SETTINGS/SNAPTOGRID", 0);
        s.setValue("SETTINGS/BACKGROUNDCOLOR", 0x00FF8040u); // 0x00BBGGRR
        s.setValue("RECENT/NAME3", "Shop");
        s.setValue("RECENT/FILENAME3", "/p/shop.qmkprj");
    }
    DesignerSettings settings;
    settings.load(file);
    EXPECT_EQ(settings.gridX, 12);
    // 500 is out of range and is kept as 99.
    EXPECT_EQ(settings.gridY, 99);
    EXPECT_FALSE(settings.snapToGrid);
    // DISPLAYGRID is not in the file, so the grid is on by default.
    EXPECT_TRUE(settings.displayGrid);
    // The file stores 0x00BBGGRR: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    EXPECT_EQ(settings.background, QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(settings.recent[3].ProjectName, "Shop");
    settings.displayGrid = false;
    // Saving writes DISPLAYGRID, the same colour integer and the recent entry at index 3 back
    // under their keys.
    settings.save(file);
    const QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value("SETTINGS/DISPLAYGRID").toInt(), 0);
    EXPECT_EQ(s.value("SETTINGS/BACKGROUNDCOLOR").toUInt(), 0x00FF8040u);
    EXPECT_EQ(s.value("RECENT/FILENAME3").toString(), "/p/shop.qmkprj");
}
