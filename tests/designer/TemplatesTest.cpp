// Templates: the groups under the design area, custom object templates kept
// and dropped again (identical objects apart from the name and place), the
// picture special cases of a drop, and form templates.
#include "designer/DesignerFixture.h"
#include "designer/FormSnapshot.h"
#include "designer/PropertyInspector.h"
#include "designer/templates/TemplateDialog.h"
#include "designer/templates/TemplateLibrary.h"
#include "designer/templates/TemplatePanel.h"
#include "model/FieldAccess.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "model/ProjectFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabBar>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Searches every QAction child of the window for an exact text match and returns the first one, or
// nullptr, which callers check before triggering.
QAction* command(DesignerWindow& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

// The object record as the stream keeps it, without its name and place.
QByteArray recordWithoutNameAndPlace(const TAuObject& object) {
    auto copy = NewAuObject();
    StreamWriter w(stderrMessages());
    // The object is written, read back into a fresh copy, cleared of name, position and selection,
    // and written again, so two records compare equal byte for byte when only those differ; the
    // cast is there because WriteAuObject takes a non-const object.
    EXPECT_TRUE(WriteAuObject(w, const_cast<TAuObject&>(object)));
    // The reader views the bytes, which must outlive it.
    const QByteArray bytes = w.takeData();
    StreamReader r(bytes, stderrMessages());
    EXPECT_TRUE(ReadAuObject(r, *copy));
    copy->ObjectName.clear();
    copy->Left = copy->Top = 0;
    copy->Selected = false;
    StreamWriter again(stderrMessages());
    EXPECT_TRUE(WriteAuObject(again, *copy));
    return again.takeData();
}

// A designer whose program folder ships template folders (or not).
class Templates : public DesignerFixture {
  protected:
    // The current role state is saved before the program and data folders are pointed into the
    // fixture's dir, and the group folders are made before DesignerFixture::SetUp, so the designer
    // it sets up finds them, or finds none when shipped is false.
    void SetUp() override {
        m_state = roleState();
        roleState().ProgramFolder = dir.filePath("program");
        roleState().LocalDataFolder = dir.filePath("data");
        if (shipped) {
            QDir().mkpath(dir.filePath("program/Templates/Objects/BackImages"));
            QDir().mkpath(dir.filePath("program/Templates/Objects/Buttons"));
            QDir().mkpath(dir.filePath("program/Templates/Forms"));
        }
        DesignerFixture::SetUp();
    }
    // The base TearDown runs first, then the saved role state is put back so later tests see the
    // folders it held before.
    void TearDown() override {
        DesignerFixture::TearDown();
        roleState() = m_state;
    }
    TemplatePanel& panel() { return window->templates(); }
    QString custom() { return templateFolders().customObjects; }

    // Read by SetUp; a subclass must change it before calling Templates::SetUp, where the folders
    // are made.
    bool shipped = true;

  private:
    RoleState m_state;
};

class WithoutShippedTemplates : public Templates {
  protected:
    void SetUp() override {
        shipped = false;
        Templates::SetUp();
    }
};

} // namespace

// Without shipped folders the panel has no tabs and stays hidden, and the custom commands exist as
// actions but are not visible.
TEST_F(WithoutShippedTemplates, TheGroupsStayHiddenAndTheCustomCommandsAreNotOffered) {
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(panel().tabs()->count(), 0);
    ASSERT_NE(command(*window, "Add Custom Template..."), nullptr);
    EXPECT_FALSE(command(*window, "Add Custom Template...")->isVisible());
    EXPECT_FALSE(command(*window, "Delete Custom Template...")->isVisible());
    EXPECT_FALSE(command(*window, "Load Template...")->isVisible());
}

// The tabs come in name order, the two shipped groups and then Custom, whose folder exists after
// setup although SetUp never makes it.
TEST_F(Templates, ACustomTemplateDroppedOnAnotherFormIsTheSameObject) {
    QStringList groups;
    for (int i = 0; i < panel().tabs()->count(); ++i)
        groups << panel().tabs()->tabText(i);
    EXPECT_EQ(groups, QStringList({"BackImages", "Buttons", "Custom"}));
    EXPECT_TRUE(QDir(custom()).exists());

    TAuObject* button = add(otStandardButton, {40, 40});
    ASSERT_NE(button, nullptr);
    findStoredField(*button->Block, u"Caption").as<QString>() = "Save";
    button->Hint = "Saves the order";
    QAction* addTemplate = command(*window, "Add Custom Template...");
    // Only while the "Custom" group is open.
    EXPECT_FALSE(addTemplate->isEnabled());
    panel().openGroup("Custom");
    EXPECT_TRUE(addTemplate->isEnabled());
    // Each trigger asks for confirmation, and the list ends with two entries, so both requests are
    // carried out.
    addTemplate->trigger();
    EXPECT_EQ(sink.messages, QStringList({"Confirm: Add selected object(s) to custom template group?"}));
    addTemplate->trigger();
    // Named after the kind with 001, 002.
    ASSERT_EQ(panel().list()->count(), 2);
    const QString name = KindDisplayName(otStandardButton);
    EXPECT_EQ(panel().list()->item(0)->text(), name + "001");
    EXPECT_EQ(panel().list()->item(1)->text(), name + "002");
    // Taken before the drop so the dropped copy can be checked against the button it was made
    // from.
    const QByteArray original = recordWithoutNameAndPlace(*button);

    window->addForm();
    ASSERT_EQ(window->loadedForm(), 1);
    // A drop must add exactly one undo step, so the count is taken right before it.
    const int steps = window->undoStack().count();
    TAuObject* dropped =
        surface().dropTemplate(custom() + "/" + name + "001", "Custom", onSurface({100, 60}));
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Parent, &root());
    EXPECT_EQ(dropped->Left, 104); // snapped to the grid
    EXPECT_EQ(recordWithoutNameAndPlace(*dropped), original);
    EXPECT_EQ(window->undoStack().count(), steps + 1);
    // A second drop on the same form takes a new name.
    TAuObject* second = surface().dropTemplate(custom() + "/" + name + "001", "Custom", onSurface({200, 60}));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->ObjectName, dropped->ObjectName);

    // Deleting asks first and removes the file.
    panel().list()->setCurrentRow(0);
    // With row 0 current the delete command is enabled and acts on the 001 template.
    QAction* remove = command(*window, "Delete Custom Template...");
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(sink.messages.last(), "Confirm: Delete object template \"" + name + "001\"?");
    EXPECT_FALSE(QFile::exists(custom() + "/" + name + "001"));
    // Only the 002 entry remains in the list, since the file of 001 is gone.
    EXPECT_EQ(panel().list()->count(), 1);
    // A file that cannot be read adds nothing.
    EXPECT_EQ(surface().dropTemplate(custom() + "/" + name + "001", "Custom", onSurface({10, 10})), nullptr);
}

// A saved icon picture asks on drop whether to set the form icon: Yes changes the form and adds no
// object, No adds an image with AutoSize off and Stretch on; a picture dropped from BackImages
// becomes the form's background instead of an object.
TEST_F(Templates, PictureTemplatesCanBecomeTheFormIconOrAPanelsBackground) {
    // The length is passed explicitly because the literal holds zero bytes that would otherwise
    // end it.
    const QByteArray icon("\0\0\1\0\1\0\1\1\0\0\1\0\x20\0\x30\0\0\0\x16\0\0\0", 22);
    TAuObject* image = add(otImage, {40, 40});
    ASSERT_NE(image, nullptr);
    findStoredField(*image->Block, u"Picture").as<TPicture>() = {"TIcon", icon};
    findStoredField(*image->Block, u"AutoSize").as<bool>() = true;
    const QString file = custom() + "/icon";
    ASSERT_TRUE(SaveObjectTemplate(file, *image, QByteArray("BM"), sink));
    // The new image is the selection here, so deleting it leaves the root empty before the drops.
    surface().deleteSelection();
    ASSERT_TRUE(root().Objects.empty());

    // Yes: the icon becomes the form's, nothing is added.
    sink.answers = {MessageAnswer::Yes};
    EXPECT_EQ(surface().dropTemplate(file, "Custom", onSurface({60, 60})), nullptr);
    EXPECT_EQ(sink.messages.last(),
              "Set Form Icon or Add an Object: You can set form icon or add a new object. Set form icon?");
    EXPECT_EQ(window->workingForm().settings().Icon.Data, icon);
    EXPECT_TRUE(root().Objects.empty());
    // No: an image that fills its place.
    sink.answers = {MessageAnswer::No};
    TAuObject* added = surface().dropTemplate(file, "Custom", onSurface({60, 60}));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(findStoredField(*added->Block, u"AutoSize").as<bool>());
    EXPECT_TRUE(findStoredField(*added->Block, u"Stretch").as<bool>());

    // From "BackImages" onto the form: its background, tiled for an auto-sized image.
    findStoredField(*image->Block, u"Picture").as<TPicture>() = {"TBitmap", QByteArray("BM\0\0", 4)};
    const QString back = dir.filePath("program/Templates/Objects/BackImages/paper");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(back).path()));
    // Built by hand rather than on the surface, so the form gains no object before the BackImages
    // drop is counted.
    auto paper = NewAuObject();
    paper->ObjectType = otImage;
    paper->ObjectName = "Paper";
    paper->Block = CreateObjectBlock(otImage);
    findStoredField(*paper->Block, u"Picture").as<TPicture>() = {"TBitmap", QByteArray("BM\0\0", 4)};
    findStoredField(*paper->Block, u"AutoSize").as<bool>() = true;
    ASSERT_TRUE(SaveObjectTemplate(back, *paper, QByteArray("BM"), sink));
    // Counted first so the drop can be shown to add nothing to the form.
    const size_t objects = root().Objects.size();
    EXPECT_EQ(surface().dropTemplate(back, "BackImages", onSurface({300, 300})), nullptr);
    EXPECT_EQ(root().Objects.size(), objects);
    EXPECT_EQ(findStoredField(*root().Block, u"PanelBack.Picture").as<TPicture>().Data,
              QByteArray("BM\0\0", 4));
    EXPECT_EQ(findStoredField(*root().Block, u"PanelBack.BackImageStyle").as<uint8_t>(), 3);
}

// A form saved as a template and loaded into a second form brings its objects and one undo step,
// while the second form's caption stays.
TEST_F(Templates, AFormTemplateReplacesTheFormsContentButKeepsItsCaption) {
    TAuObject* edit = add(otEdit, {40, 40});
    ASSERT_NE(edit, nullptr);
    window->workingForm().settings().Caption = "Order entry";
    // The edit mode's "&Add..." writes the form as the next numbered template.
    window->runTemplateDialog = [](TemplateDialog& dialog) {
        dialog.addCurrentForm();
        return true;
    };
    // In add mode the call returns an empty string, and the form is written as 001 in the custom
    // forms folder.
    EXPECT_EQ(window->chooseFormTemplate(true), QString());
    const QString file = templateFolders().customForms + "/001";
    ASSERT_TRUE(QFile::exists(file));
    // Taken now so the loaded copy can be compared against the edit from the first form.
    const QByteArray content = recordWithoutNameAndPlace(*edit);

    window->addForm();
    window->workingForm().settings().Caption = "Second";
    window->runTemplateDialog = [](TemplateDialog& dialog) {
        dialog.list()->setCurrentRow(0);
        return true;
    };
    // In choosing mode, with row 0 current, the call returns that template's path.
    const QString chosen = window->chooseFormTemplate(false);
    EXPECT_EQ(chosen, file);
    const int steps = window->undoStack().count();
    ASSERT_TRUE(window->loadFormTemplate(chosen));
    EXPECT_EQ(window->workingForm().settings().Caption, "Second");
    ASSERT_EQ(root().Objects.size(), 1u);
    EXPECT_EQ(root().Objects[0]->ObjectName, "Edit1");
    EXPECT_EQ(recordWithoutNameAndPlace(*root().Objects[0]), content);
    EXPECT_EQ(window->undoStack().count(), steps + 1);

    // A file of another kind is refused; a web project takes no form template.
    QFile bad(dir.filePath("bad"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Sixteen bytes of 0x01 are not a template, so loading reports a file format error and returns
    // false.
    bad.write(QByteArray(16, '\x01'));
    bad.close();
    EXPECT_FALSE(window->loadFormTemplate(dir.filePath("bad")));
    EXPECT_EQ(sink.messages.last(), "Error: File format error.");
    // After switching to a web project even the valid template is refused, with its own message.
    window->newProject(atWebStandAlone);
    EXPECT_FALSE(window->loadFormTemplate(file));
    EXPECT_EQ(sink.messages.last(), "Form Template: Can not load form template for Web application.");
}

// Checks the templates in the build folder: the object groups, a 64 by 48 preview and a loadable
// block per object template, at least six of them, and three root objects in the first form
// template.
TEST(ShippedTemplates, EveryShippedTemplateIsListedAndLoads) {
    // The repository's own templates, as the build folder holds them.
    const QString shipped = QStringLiteral(DOVETREL_BUILD_DIR) + "/Templates";
    // QDir::Name sorting gives the group list a fixed order for the comparison.
    QStringList groups = QDir(shipped + "/Objects").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(groups, QStringList({"BackImages", "Buttons", "Panels", "Texts"}));
    int objects = 0;
    for (const QString& group : groups)
        for (const TemplateItem& item : listTemplates(shipped + "/Objects/" + group, false)) {
            SCOPED_TRACE(item.file.toStdString());
            EXPECT_EQ(item.preview.size(), QSize(64, 48));
            auto object = NewAuObject();
            EXPECT_TRUE(LoadObjectTemplate(item.file, *object, stderrMessages()));
            EXPECT_NE(object->Block, nullptr);
            ++objects;
        }
    EXPECT_GE(objects, 6);
    const std::vector<TemplateItem> forms = listTemplates(shipped + "/Forms", true);
    ASSERT_FALSE(forms.empty());
    TFormModel form;
    EXPECT_TRUE(LoadFormTemplate(forms[0].file, form, stderrMessages()));
    EXPECT_EQ(form.Root->Objects.size(), 3u);
}
