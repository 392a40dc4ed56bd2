// The media player object and the two sound channels on Qt Multimedia, with
// a short generated WAV file. With no sound card the back end plays into
// nothing; where no back end can play a WAV file at all, the tests that need
// playing are skipped.
#include "actions/ActionHost.h"
#include "actions/ControlViews.h"
#include "actions/RunContext.h"
#include "objects/media/MediaPlayerWidget.h"
#include "objects/media/PlayerBlocks.h"
#include "platform/SoundChannels.h"
#include "runtime/ProjectActions.h"

#include "objects/media/MediaTestSupport.h"

#include <QMediaPlayer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

using Button = TAuMediaPlayer::Button;

bool isPlaying(const QMediaPlayer& p) {
    return p.playbackState() == QMediaPlayer::PlayingState;
}

// StoppedState also holds before anything has played and after a stop, not only at the end of the
// medium.
bool hasEnded(const QMediaPlayer& p) {
    return p.playbackState() == QMediaPlayer::StoppedState;
}

// Reads Play, Pause and Stop in that order, matching the kOnlyPlay and kPauseAndStop patterns.
std::vector<bool> enabledButtons(const TAuMediaPlayer& player) {
    return {player.button(TAuMediaPlayer::btPlay)->isEnabled(),
            player.button(TAuMediaPlayer::btPause)->isEnabled(),
            player.button(TAuMediaPlayer::btStop)->isEnabled()};
}

const std::vector<bool> kOnlyPlay{true, false, false};
const std::vector<bool> kPauseAndStop{false, true, true};

// SetUp writes a 300 ms clip. Each test then builds its fixture through create, and the fixture
// member owns it until the test ends.
class MediaPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeWav(dir.filePath("clip.wav"), 300);
    }
    // formShown is called because the player starts only once its form is shown. The runtime test
    // checks that nothing plays before that.
    TAuMediaPlayer* create(bool designing, const QString& file, bool repeat = true) {
        fixture = std::make_unique<MediaFixture>(designing, dir.path());
        auto& block = fixture->add<MediaPlayerBlock>(otMediaPlayer, 289, 193);
        block.FMediaFile = file;
        block.IsRepeat = repeat;
        TAuMediaPlayer* player = fixture->create<TAuMediaPlayer>();
        controlOf(*fixture->object)->formShown();
        return player;
    }
    // Waits for the medium to play; false where the back end cannot play it.
    bool plays(TAuMediaPlayer& player) {
        // The wait also ends when the player reports an error. The result is therefore false both
        // on timeout and when the back end rejected the medium.
        return waitUntil(
                   [&] { return player.error() || (player.player() && isPlaying(*player.player())); }) &&
               !player.error();
    }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the fixture and its player go before the
    // temporary directory is removed.
    std::unique_ptr<MediaFixture> fixture;
};

TEST_F(MediaPlayer, PlaysItsFileWhenTheFormShowsAndAgainAfterTheEnd) {
    TAuMediaPlayer* player = create(false, QStringLiteral("\\clip.wav"));
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->error());
    // lastButton is already btPlay right after formShown, before the back end has actually started
    // playing.
    EXPECT_EQ(player->lastButton(), TAuMediaPlayer::btPlay);
    EXPECT_EQ(enabledButtons(*player), kPauseAndStop);
    EXPECT_TRUE(player->trackBar()->isEnabled());
    if (!plays(*player)) GTEST_SKIP() << "no media back end plays WAV files here";
    // The position bar spans the medium in milliseconds, a tenth per page.
    ASSERT_TRUE(waitUntil([&] { return player->trackBar()->maximum() > 0; }));
    // The clip lasts 300 ms, so the maximum must fall within 30 of 300. A maximum of 300 then
    // gives a page step of 30.
    EXPECT_NEAR(player->trackBar()->maximum(), 300, 30);
    EXPECT_EQ(player->trackBar()->pageStep(), player->trackBar()->maximum() / 10);

    // create leaves IsRepeat true, so after the end only Play is enabled until timerTick restarts
    // the medium.
    ASSERT_TRUE(waitUntil([&] { return hasEnded(*player->player()); }));
    EXPECT_EQ(enabledButtons(*player), kOnlyPlay);
    player->timerTick(); // the medium repeats
    EXPECT_TRUE(isPlaying(*player->player()));
    EXPECT_EQ(enabledButtons(*player), kPauseAndStop);
}

TEST_F(MediaPlayer, TheStopButtonEndsTheRepetition) {
    TAuMediaPlayer* player = create(false, QStringLiteral("\\clip.wav"));
    if (!plays(*player)) GTEST_SKIP() << "no media back end plays WAV files here";
    // Stop sets the stopped flag, and that flag keeps the next timerTick from restarting the
    // medium.
    QTest::mouseClick(player->button(TAuMediaPlayer::btStop), Qt::LeftButton);
    EXPECT_EQ(player->lastButton(), TAuMediaPlayer::btStop);
    EXPECT_EQ(enabledButtons(*player), kOnlyPlay);
    EXPECT_TRUE(player->stopped());
    player->timerTick();
    EXPECT_TRUE(hasEnded(*player->player()));
    // Play starts it again, and Pause pauses and goes on.
    QTest::mouseClick(player->button(TAuMediaPlayer::btPlay), Qt::LeftButton);
    EXPECT_TRUE(isPlaying(*player->player()));
    QTest::mouseClick(player->button(TAuMediaPlayer::btPause), Qt::LeftButton);
    EXPECT_EQ(player->player()->playbackState(), QMediaPlayer::PausedState);
    EXPECT_EQ(enabledButtons(*player), kPauseAndStop);
    // A second Pause resumes playing from the paused state.
    QTest::mouseClick(player->button(TAuMediaPlayer::btPause), Qt::LeftButton);
    EXPECT_TRUE(isPlaying(*player->player()));
}

TEST_F(MediaPlayer, TheStopCommandEndsTheRepetitionAtTheEnd) {
    TAuMediaPlayer* player = create(false, QStringLiteral("\\clip.wav"));
    if (!plays(*player)) GTEST_SKIP() << "no media back end plays WAV files here";
    // The Stop operation clears IsRepeat in the block itself, so the Play that follows runs only
    // once. The tick after the end then leaves it stopped.
    viewOf<MediaPlayerView>(*fixture->object)->operate(MediaPlayerOperation::Stop);
    EXPECT_FALSE(static_cast<MediaPlayerBlock&>(*fixture->object->Block).IsRepeat);
    viewOf<MediaPlayerView>(*fixture->object)->operate(MediaPlayerOperation::Play);
    ASSERT_TRUE(waitUntil([&] { return hasEnded(*player->player()); }));
    player->timerTick();
    EXPECT_TRUE(hasEnded(*player->player()));
}

TEST_F(MediaPlayer, MovingThePositionBarStopsThereForGood) {
    TAuMediaPlayer* player = create(false, QStringLiteral("\\clip.wav"));
    if (!plays(*player)) GTEST_SKIP() << "no media back end plays WAV files here";
    ASSERT_TRUE(waitUntil([&] { return player->trackBar()->maximum() > 0; }));
    // setValue raises the same change a drag would, and the player treats it as Stop: the stopped
    // flag is set, Stop becomes the last button, and the next tick does not restart.
    player->trackBar()->setValue(player->trackBar()->maximum() / 2); // as the user drags it
    EXPECT_TRUE(player->stopped());
    EXPECT_EQ(player->lastButton(), TAuMediaPlayer::btStop);
    EXPECT_EQ(enabledButtons(*player), kOnlyPlay);
    player->timerTick();
    EXPECT_FALSE(isPlaying(*player->player()));
}

TEST_F(MediaPlayer, AMissingFileLeavesTheErrorSetAndNothingPlays) {
    // With a missing file the error is set at once, all three buttons are disabled, and Play does
    // nothing. player() must still be non-null here, because the test dereferences it.
    TAuMediaPlayer* player = create(false, QStringLiteral("\\missing.wav"));
    EXPECT_TRUE(player->error());
    EXPECT_EQ(player->lastButton(), TAuMediaPlayer::btStop);
    EXPECT_EQ(enabledButtons(*player), (std::vector<bool>{false, false, false}));
    player->timerTick();
    player->Play();
    EXPECT_FALSE(isPlaying(*player->player()));
}

TEST_F(MediaPlayer, ClosingLeavesNothingToPlay) {
    TAuMediaPlayer* player = create(false, QStringLiteral("\\clip.wav"));
    // Close leaves the player in the same error state as a missing file, so a tick cannot restart
    // it.
    viewOf<MediaPlayerView>(*fixture->object)->operate(MediaPlayerOperation::Close);
    EXPECT_TRUE(player->error());
    player->timerTick();
    EXPECT_FALSE(isPlaying(*player->player()));
}

TEST_F(MediaPlayer, InTheDesignerItIsAnEmptyBox) {
    TAuMediaPlayer* player = create(true, QStringLiteral("\\clip.wav"));
    // In the designer no QMediaPlayer is created, and the error flag is set.
    EXPECT_EQ(player->player(), nullptr);
    EXPECT_TRUE(player->error());
}

TEST_F(MediaPlayer, TheDisplayRaisesTheObjectsMouseEventsAndTheBarsFollowTheBlock) {
    // An empty file name is enough here. The click at (20, 20) lands in the client panel and must
    // reach the form's objectEvent as Click.
    TAuMediaPlayer* player = create(false, QString());
    QTest::mouseClick(player->clientPanel(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_NE(std::find(fixture->form->events.begin(), fixture->form->events.end(), ObjectEvent::Click),
              fixture->form->events.end());
    // The control bar sits at the bottom with the position bar from 86 to the right edge.
    const QRect bar = player->controlBar()->geometry();
    // The bar is 22 pixels high, and its position slider runs from x 86 to two pixels short of the
    // bar's width.
    EXPECT_EQ(bar.height(), 22);
    EXPECT_EQ(bar.bottom(), player->contentsRect().bottom());
    EXPECT_EQ(player->trackBar()->geometry().left(), 86);
    EXPECT_EQ(player->trackBar()->geometry().right(), bar.width() - 2);
    auto& block = static_cast<MediaPlayerBlock&>(*fixture->object->Block);
    block.ControlBarVisible = false;
    block.FBorder = false;
    // modelChanged rereads the block: the control bar is hidden, the frame is dropped, and the
    // client panel then fills the whole widget.
    controlOf(*fixture->object)->modelChanged();
    EXPECT_FALSE(player->controlBar()->isVisible());
    EXPECT_EQ(player->frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(player->clientPanel()->geometry(), player->rect());
}

// The channels play at once; a looping one starts again after its end.
class Sounds : public WithGuiApp, public ::testing::Test {
  protected:
    // The sound lasts 200 ms and the music 1500 ms, so the music is still playing after the
    // looping sound has ended.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeWav(dir.filePath("sound.wav"), 200);
        writeWav(dir.filePath("music.wav"), 1500);
    }
    // The wait ends early when playOK turns false, so a rejected file gives false at once instead
    // of waiting for the timeout.
    bool plays(int channel) {
        return waitUntil([&] { return !channels.playOK(channel) || isPlaying(channels.player(channel)); }) &&
               channels.playOK(channel);
    }
    QTemporaryDir dir;
    SoundChannels channels;
};

TEST_F(Sounds, BothChannelsPlayAndALoopingOneRestartsUntilStopped) {
    // Music plays once on channel 1, and the sound loops on channel 0.
    channels.play(1, dir.filePath("music.wav"), false);
    channels.play(0, dir.filePath("sound.wav"), true);
    if (!plays(0) || !plays(1)) GTEST_SKIP() << "no media back end plays WAV files here";
    EXPECT_TRUE(isPlaying(channels.player(1)));
    EXPECT_TRUE(channels.looping(0));
    ASSERT_TRUE(waitUntil([&] { return hasEnded(channels.player(0)); }));
    // loopTick restarts a looping channel whose player has stopped.
    channels.loopTick();
    EXPECT_TRUE(isPlaying(channels.player(0)));
    // stop clears both the loop flag and the source, so the next loopTick has nothing to restart.
    channels.stop(0);
    EXPECT_FALSE(channels.looping(0));
    EXPECT_TRUE(channels.player(0).source().isEmpty());
    channels.loopTick();
    EXPECT_TRUE(hasEnded(channels.player(0)));
    EXPECT_TRUE(isPlaying(channels.player(1))); // the other channel went on
}

TEST_F(Sounds, AMissingFileStopsWhatTheChannelPlayed) {
    channels.play(0, dir.filePath("sound.wav"), true);
    if (!plays(0)) GTEST_SKIP() << "no media back end plays WAV files here";
    // A failed play on a busy channel stops what it was playing and leaves playOK false.
    channels.play(0, dir.filePath("nothing.wav"), false);
    EXPECT_FALSE(channels.playOK(0));
    EXPECT_TRUE(hasEnded(channels.player(0)));
    channels.loopTick(); // the loop of the earlier sound stays, but nothing started
    EXPECT_TRUE(hasEnded(channels.player(0)));
    // Other channels are no channels.
    channels.play(2, dir.filePath("sound.wav"), false);
    channels.play(-1, dir.filePath("sound.wav"), false);
    channels.stop(5);
}

TEST(SoundCommands, ReachTheHostsChannelsWithProjectRelativeFiles) {
    // Role state is global, so it is saved here and restored at the end for the tests that follow.
    RoleState saved = roleState();
    roleState().DesignerRole = false;
    roleState().ProgramFolder = QStringLiteral("/apps/demo");
    TAutoRunProject project;
    TestHost host;
    RecordingSink sink;
    RunContext run(project, host, sink);
    struct Case {
        TCommandType command;
        const char* file;
        bool loop;
        bool done;
        const char* call;
    };
    // A backslash path is joined to the program folder, while a slash path is kept as given. The
    // loop flag shows as "loop" or "once", and PlaySound with an empty file returns false without
    // calling the host. The stop commands ignore the file: the sound command reaches channel 0 and
    // the music command channel 1.
    const Case cases[] = {
        {ctPlaySound, "\\sounds\\ding.wav", false, true, "play sound 0|/apps/demo/sounds/ding.wav|once"},
        {ctPlayBackMusic, "/music/theme.ogg", true, true, "play sound 1|/music/theme.ogg|loop"},
        {ctPlaySound, "", true, false, nullptr},
        {ctStopSound, "", false, true, "stop sound 0"},
        {ctStopBackMusic, "", false, true, "stop sound 1"},
    };
    for (const Case& c : cases) {
        // The calls list is cleared for each case, so every expectation sees only that action's
        // calls.
        host.calls.clear();
        TAuAction action;
        action.Command = c.command;
        action.Param1 = QString::fromUtf8(c.file);
        action.OptionBool = c.loop;
        EXPECT_EQ(DoProjectAction(run, action, nullptr), c.done) << c.file;
        EXPECT_EQ(host.calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList{}) << c.file;
    }
    roleState() = saved;
}

} // namespace
