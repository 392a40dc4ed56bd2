// The slide show over a folder of pictures: its file list, its stepping,
// the fade that carries a new picture in, and the step timer. The clocks are
// driven by hand: every fade and step tick is called by the test.
#include "objects/media/PictureFade.h"
#include "objects/media/SlideShowBlock.h"
#include "objects/media/SlideShowWidget.h"
#include "platform/ProjectPaths.h"

#include "objects/media/MediaTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

using Tick = PictureFade::Tick;

TEST(PictureFade, MovesByItsStepsAndTurnsBackAfterAFadeOut) {
    PictureFade fade;
    fade.rest(100);
    EXPECT_FALSE(fade.setAlpha(30, true)); // heads there, shows nothing yet
    std::vector<int> shown;
    while (fade.tick(10, 25) == Tick::Moved)
        shown.push_back(fade.shown());
    EXPECT_EQ(shown, (std::vector<int>{75, 50, 30}));

    // A transition: down to 0, then the fade is over and it heads back to 30.
    fade.circulate(false);
    shown.clear();
    Tick t;
    while ((t = fade.tick(10, 25)) == Tick::Moved)
        shown.push_back(fade.shown());
    // Downward moves use the second step: 30 − 25 leaves 5, and the next 25 would pass 0, so the
    // move stops at 0.
    EXPECT_EQ(shown, (std::vector<int>{5, 0}));
    // FadeOver comes from the tick after the one that reaches 0, so 0 is still collected as a
    // Moved value.
    EXPECT_EQ(t, Tick::FadeOver);
    // The target returns by itself to the 30 set before the transition, so no new setAlpha is
    // needed for the way back.
    EXPECT_EQ(fade.target(), 30);
    shown.clear();
    while (fade.tick(10, 25) == Tick::Moved)
        shown.push_back(fade.shown());
    // Upward moves use the first step, 10, so the way back takes three ticks and then the fade is
    // no longer busy.
    EXPECT_EQ(shown, (std::vector<int>{10, 20, 30}));
    EXPECT_FALSE(fade.busy());
}

// With fading off, setAlpha limits the value to the range 0 to 100, shows it at once and returns
// true; with fading on and a step of 0, one tick covers the whole distance.
TEST(PictureFade, WithoutFadingAndWithoutStepsTheOpacityArrivesAtOnce) {
    PictureFade fade;
    fade.rest(100);
    EXPECT_TRUE(fade.setAlpha(140, false)); // limited to 100, shown at once
    EXPECT_EQ(fade.shown(), 100);
    fade.setAlpha(-5, true);
    EXPECT_EQ(fade.tick(10, 0), Tick::Moved);
    EXPECT_EQ(fade.shown(), 0);
    // Once the shown value equals the target, a tick reports Idle rather than Moved.
    EXPECT_EQ(fade.tick(10, 0), Tick::Idle);
}

// A folder of pictures and a slide show over it in a run.
class SlideShow : public ::testing::Test {
  protected:
    // Every later write and every fixture path uses this temporary folder, so a failed creation
    // stops the run here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Three red, green and blue PNG pictures.
    void threePictures() {
        writePicture(dir.filePath("r.png"), qRgb(255, 0, 0), "PNG");
        writePicture(dir.filePath("g.png"), qRgb(0, 255, 0), "PNG");
        writePicture(dir.filePath("b.png"), qRgb(0, 0, 255), "PNG");
    }
    // Each call builds a fresh fixture and show, so changes() counts from zero for every show. The
    // fade steps (out 40, in 50) and the interval of 500 are what the fade and play cases expect.
    TAuSlideShow* create(bool designing, bool loop, bool fade = false, bool play = false) {
        fixture.reset(); // puts the role back before the next one changes it
        fixture = std::make_unique<MediaFixture>(designing, dir.path());
        auto& block = fixture->add<SlideShowBlock>(otSlideShow);
        block.Folder = dir.path();
        block.Loop = loop;
        block.Play = play;
        block.Interval = 500;
        block.FadeParam.Fade = fade;
        block.FadeParam.FadeOutStep = 40;
        block.FadeParam.FadeInStep = 50;
        return fixture->create<TAuSlideShow>();
    }
    // The form records every object event in order; only Change events are counted, one for each
    // picture the show actually loads.
    int changes() const {
        return int(
            std::count(fixture->form->events.begin(), fixture->form->events.end(), ObjectEvent::Change));
    }

    QTemporaryDir dir;
    std::unique_ptr<MediaFixture> fixture;
};

// Files are kept by extension in any letter case, so b.PNG, c.jpeg and d.Gif stay while .txt and
// .pdf are dropped. A folder named f.png is still left out. The list is sorted because the order
// of the listing is not relied on.
TEST_F(SlideShow, ListsThePictureFilesOfItsFolderOnly) {
    for (const char* name : {"a.txt", "b.PNG", "c.jpeg", "d.Gif", "e.pdf"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(dir.path()).mkdir("f.png"));
    TAuSlideShow* show = create(false, true);
    QStringList files = show->files();
    files.sort();
    EXPECT_EQ(files, (QStringList{"b.PNG", "c.jpeg", "d.Gif"}));
    EXPECT_EQ(show->folderPath(), dir.path());
}

// Index −1 means no picture is shown yet. With loop on, Next from the last picture wraps to 0 and
// Prior from 0 or −1 wraps to 2. With loop off, both stop at the end, so {Next, false, 2, 2} stays
// put.
TEST_F(SlideShow, StepsAsTheTableSays) {
    threePictures();
    enum Op { Next, Prior, First, Last };
    struct Case {
        Op op;
        bool loop;
        int from, to;
    };
    const Case cases[] = {
        {Next, true, -1, 0},  {Next, true, 0, 1},   {Next, true, 1, 2},   {Next, true, 2, 0},
        {Next, false, 2, 2},  {Prior, true, -1, 2}, {Prior, true, 0, 2},  {Prior, false, 0, 0},
        {Prior, true, 1, 0},  {Prior, false, 2, 1}, {First, true, -1, 0}, {First, true, 0, 0},
        {First, false, 2, 0}, {Last, true, -1, 2},  {Last, true, 1, 2},   {Last, false, 2, 2},
    };
    for (const Case& c : cases) {
        TAuSlideShow* show = create(false, c.loop);
        // A show that is not playing starts at −1, so SetIndex runs only for rows that start on a
        // picture.
        if (c.from >= 0) show->SetIndex(c.from);
        ASSERT_EQ(show->index(), c.from);
        // The count is taken after SetIndex, so the Change caused by placing the show at c.from is
        // not charged to the step.
        const int before = changes();
        switch (c.op) {
        case Next:
            show->DoNext();
            break;
        case Prior:
            show->DoPrior();
            break;
        case First:
            show->DoFirst();
            break;
        case Last:
            show->DoLast();
            break;
        }
        EXPECT_EQ(show->index(), c.to) << "op " << c.op << " loop " << c.loop << " from " << c.from;
        // A step that stays where it is loads nothing and reports no change.
        EXPECT_EQ(changes() - before, c.from == c.to ? 0 : 1) << "op " << c.op << " from " << c.from;
    }
}

// The first Next loads index 0 and reports one change. The second Next stays on 0, with or without
// loop, and so reports nothing.
TEST_F(SlideShow, ASinglePictureIsFirstAndLast) {
    writePicture(dir.filePath("only.png"), qRgb(255, 0, 0), "PNG");
    for (bool loop : {true, false}) {
        TAuSlideShow* show = create(false, loop);
        show->DoNext();
        show->DoNext();
        EXPECT_EQ(show->index(), 0);
        EXPECT_EQ(changes(), 1);
    }
}

// With no pictures, every step and even an explicit SetIndex(0) leave the index at −1 and the file
// name empty.
TEST_F(SlideShow, WithoutPicturesOrFolderNothingSteps) {
    TAuSlideShow* show = create(false, true);
    show->DoNext();
    show->DoLast();
    show->SetIndex(0);
    EXPECT_EQ(show->index(), -1);
    EXPECT_EQ(show->GetFileName(), QString());
}

// With fading on, SetIndex names the new file at once, but the old image stays while the opacity
// drops by 40 per tick (100, 60, 20, 0). The tick after 0 swaps the picture in and reports the
// change. Two rising ticks of 50 then bring it back to 100.
TEST_F(SlideShow, APictureFadesInAfterTheOldOneFadedOut) {
    writePicture(dir.filePath("red.png"), qRgb(255, 0, 0), "PNG");
    TAuSlideShow* show = create(false, true, true);
    ASSERT_EQ(show->fade().shown(), 100);
    show->SetIndex(0);
    EXPECT_EQ(show->GetFileName(), "red.png");
    // Fading out, the old (empty) picture stays and no change is reported.
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        show->fadeTick();
        shown.push_back(show->fade().shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{60, 20, 0}));
    EXPECT_EQ(qAlpha(show->sourceImage().pixel(5, 5)), 0);
    EXPECT_EQ(changes(), 0);
    show->fadeTick(); // the fade is over: the picture comes in
    EXPECT_EQ(show->sourceImage().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(changes(), 1);
    show->fadeTick();
    show->fadeTick();
    EXPECT_EQ(show->fade().shown(), 100);
    const QImage shot = fixture->host.grab(QRect(0, 0, 120, 90)).toImage();
    EXPECT_EQ(shot.pixel(60, 45), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(119, 89), qRgb(255, 0, 0)); // stretched over the whole control
}

// The two files are checked by name rather than by index, because the order of the file list is
// not relied on.
TEST_F(SlideShow, APngKeepsItsTransparencyOtherPicturesAreOpaque) {
    writePicture(dir.filePath("clear.png"), qRgba(0, 0, 0, 0), "PNG");
    writePicture(dir.filePath("blue.bmp"), qRgb(0, 0, 255), "BMP");
    TAuSlideShow* show = create(false, true);
    for (int i = 0; i < 2; ++i) {
        show->SetIndex(i);
        const QRgb p = show->sourceImage().pixel(3, 3);
        if (show->GetFileName() == "clear.png")
            EXPECT_EQ(qAlpha(p), 0);
        else
            EXPECT_EQ(p, qRgb(0, 0, 255));
    }
}

// With Play set, creating the show at run time loads picture 0 and starts playing. Each stepTick
// acts as Next, so three ticks give 1, 2 and then 2 again, because loop is off.
TEST_F(SlideShow, PlayingShowsTheFirstPictureAndStepsOnEachTick) {
    threePictures();
    TAuSlideShow* show = create(false, false, false, true);
    EXPECT_EQ(show->index(), 0);
    EXPECT_TRUE(show->playing());
    EXPECT_EQ(show->interval(), 500);
    show->stepTick();
    show->stepTick();
    show->stepTick(); // the last one, without loop, stays
    EXPECT_EQ(show->index(), 2);
    show->DoStop();
    EXPECT_FALSE(show->playing());
}

// Play is set here too, but in the designer the folder is only listed: nothing is loaded and the
// timer never plays.
TEST_F(SlideShow, InTheDesignerItListsButNeitherShowsNorPlays) {
    threePictures();
    TAuSlideShow* show = create(true, true, false, true);
    EXPECT_EQ(show->files().size(), 3);
    EXPECT_EQ(show->index(), -1);
    EXPECT_FALSE(show->playing());
}

// A folder written with backslashes and a trailing separator is taken as relative. At run time it
// resolves under the fixture's folder, in forward-slash form and without the trailing slash.
TEST(SlideShowFolder, AProjectRelativeFolderLiesInTheProgramFolderAtRunTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("pics"));
    MediaFixture fixture(false, dir.path());
    fixture.add<SlideShowBlock>(otSlideShow).Folder = QStringLiteral("\\pics\\");
    TAuSlideShow* show = fixture.create<TAuSlideShow>();
    EXPECT_EQ(show->folderPath(), dir.path() + "/pics");
}

// The project file name is cleared after the fixture is made, so in the designer a relative folder
// has no base. The path comes back empty and exactly one message is reported.
TEST(SlideShowFolder, AnUnsavedDesignerProjectHasNoPlaceForARelativeFolder) {
    MediaFixture fixture(true);
    roleState().ProjectFileName.clear();
    fixture.add<SlideShowBlock>(otSlideShow).Folder = QStringLiteral("\\pics");
    TAuSlideShow* show = fixture.create<TAuSlideShow>();
    EXPECT_TRUE(show->folderPath().isEmpty());
    ASSERT_EQ(fixture.form->sink.messages.size(), 1);
    EXPECT_TRUE(fixture.form->sink.messages[0].contains("has not been saved"));
}

} // namespace
