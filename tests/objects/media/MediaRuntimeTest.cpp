// The media objects on a running form: the SlideShow and MediaPlayer
// commands, the properties set by name, and the media player that starts
// when the form has been shown.
#include "actions/PropertyTable.h"
#include "actions/ValueSources.h"
#include "objects/media/MediaPlayerWidget.h"
#include "objects/media/PlayerBlocks.h"
#include "objects/media/SlideShowBlock.h"
#include "objects/media/SlideShowWidget.h"
#include "runtime/RuntimeTestSupport.h"

#include "objects/media/MediaTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// Builds a command for the named object, with its option in OptionInt.
TAuAction command(TCommandType type, const QString& object, int option) {
    TAuAction a = act(type, object);
    a.OptionInt = option;
    return a;
}

class MediaOnAForm : public ::testing::Test {
  protected:
    // Three red 8 by 8 PNGs go into pics. The slide show gets Play and Fade off, so its index
    // moves only through commands and changes at once.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        roleState().ProgramFolder = dir.path();
        ASSERT_TRUE(QDir(dir.path()).mkdir("pics"));
        for (const char* name : {"pics/1.png", "pics/2.png", "pics/3.png"})
            writePicture(dir.filePath(name), qRgb(255, 0, 0), "PNG");
        writeWav(dir.filePath("clip.wav"), 300);

        TFormModel model = newForm(QStringLiteral("Media"));
        TAuObject* show = addObject(*model.Root, otSlideShow, QStringLiteral("Show"), {0, 0, 100, 100});
        auto& showBlock = static_cast<SlideShowBlock&>(*show->Block);
        showBlock.Folder = QStringLiteral("\\pics");
        showBlock.Play = false;
        showBlock.FadeParam.Fade = false;
        // The five steps below are expected to leave five entries in probeLog through this
        // mouse-up action, one for each change.
        show->OnMouseUpActions = {say(QStringLiteral("changed"))};
        TAuObject* player =
            addObject(*model.Root, otMediaPlayer, QStringLiteral("Player"), {100, 0, 289, 193});
        static_cast<MediaPlayerBlock&>(*player->Block).FMediaFile = QStringLiteral("\\clip.wav");
        addProjectForm(fixture.project, QStringLiteral("Media"), model);
        ASSERT_TRUE(LoadFormData(*fixture.project.Forms[0], form, false));
    }
    // Returns null if the object is missing, has no control, or its widget is of another type.
    template <class Widget> Widget* widget(const char* name) {
        TAuObject* object = form.session().findObject(QLatin1String(name));
        return object && controlOf(*object) ? dynamic_cast<Widget*>(controlOf(*object)->widget()) : nullptr;
    }
    bool run(const TAuAction& action) { return DoAction(&form.session(), action); }

    RuntimeFixture fixture;
    QTemporaryDir dir;
    // form is initialised from fixture.run, so it must be declared after fixture; members are
    // initialised in declaration order.
    TAutoRunForm form{fixture.run};
};

TEST_F(MediaOnAForm, TheSlideShowCommandStepsAndReportsEachChange) {
    auto* show = widget<TAuSlideShow>("Show");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->index(), -1);
    const struct {
        int option;
        int index;
    } steps[] = {{5, 0}, {5, 1}, {3, 2}, {4, 1}, {2, 0}};
    for (const auto& s : steps) {
        EXPECT_TRUE(run(command(ctSlideShow, "Show", s.option)));
        EXPECT_EQ(show->index(), s.index) << s.option;
    }
    EXPECT_EQ(probeLog().size(), 5);
    // Option 0 starts playing and option 1 stops it.
    EXPECT_TRUE(run(command(ctSlideShow, "Show", 0)));
    EXPECT_TRUE(show->playing());
    EXPECT_TRUE(run(command(ctSlideShow, "Show", 1)));
    EXPECT_FALSE(show->playing());
    // Out of range, another kind, no object: nothing.
    EXPECT_FALSE(run(command(ctSlideShow, "Show", 6)));
    EXPECT_FALSE(run(command(ctSlideShow, "Player", 5)));
    EXPECT_FALSE(run(command(ctSlideShow, "Nobody", 5)));
    EXPECT_FALSE(run(command(ctMediaPlayer, "Show", 0)));
    EXPECT_FALSE(run(command(ctMediaPlayer, "Player", 4)));
    // None of the rejected commands moved the index away from 0.
    EXPECT_EQ(show->index(), 0);
}

TEST_F(MediaOnAForm, SlideShowPropertiesByName) {
    auto* show = widget<TAuSlideShow>("Show");
    TAuObject& object = *form.session().findObject(QStringLiteral("Show"));
    // ActiveIndex 2 selects the third picture, so FileName must then return files()[2].
    EXPECT_EQ(WriteProperty(&form.session(), object, QStringLiteral("[ActiveIndex]"), TAuValue::integer(2)),
              WriteResult::Done);
    EXPECT_EQ(show->index(), 2);
    TAuValue value;
    ASSERT_TRUE(
        GetAuObjectValue(&form.session(), QStringLiteral("Show"), QStringLiteral("[FileName]"), value));
    EXPECT_EQ(value.StringValue, show->files()[2]);
    WriteProperty(&form.session(), object, QStringLiteral("[Interval]"), TAuValue::integer(750));
    EXPECT_EQ(show->interval(), 750);
    // A new folder builds a new list, with nothing shown of it yet.
    ASSERT_TRUE(QDir(dir.path()).mkdir("empty"));
    // "\\empty" is resolved against the program folder to dir/empty. The folder is empty, so the
    // list is empty and the index goes back to -1.
    WriteProperty(&form.session(), object, QStringLiteral("[Folder]"), TAuValue::string("\\empty"));
    EXPECT_EQ(show->folderPath(), dir.path() + "/empty");
    EXPECT_TRUE(show->files().isEmpty());
    EXPECT_EQ(show->index(), -1);
}

TEST_F(MediaOnAForm, ThePlayerStartsOnceTheFormIsShownAndCommandsDriveIt) {
    auto* player = widget<TAuMediaPlayer>("Player");
    ASSERT_TRUE(player);
    // The form is loaded but not shown yet, so no QMediaPlayer exists.
    EXPECT_EQ(player->player(), nullptr); // loaded, not yet shown
    form.show();
    ASSERT_TRUE(waitUntil([&] { return player->lastButton() == TAuMediaPlayer::btPlay; }));
    EXPECT_FALSE(player->error());
    // Option 3 closes the medium and sets the error flag, as a missing file would.
    EXPECT_TRUE(run(command(ctMediaPlayer, "Player", 3))); // Close
    EXPECT_TRUE(player->error());
    // Setting the file by name opens it again.
    TAuObject& object = *form.session().findObject(QStringLiteral("Player"));
    // An absolute path replaces the stored name, and writing it opens the file again.
    WriteProperty(&form.session(), object, QStringLiteral("[FileName]"),
                  TAuValue::string(dir.filePath("clip.wav")));
    EXPECT_FALSE(player->error());
}

} // namespace
