/*
 * Runs a fixed pair of media players, each with its own audio output, and makes looping work by
 * polling. play() records the loop flag and starts the file, and a one-second timer restarts any
 * looping channel whose player has stopped. A player error clears its channel's playOK, which
 * loopTick and the accessor both read.
 */
#include "platform/SoundChannels.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace dovetrel {

SoundChannels::SoundChannels() {
    for (Channel& c : m_channels) {
        // Parented to this object, so the players are deleted with it, and each output is deleted
        // with its player.
        c.player = new QMediaPlayer(this);
        // With no sound device the back end plays into nothing.
        c.output = new QAudioOutput(c.player);
        c.player->setAudioOutput(c.output);
        // Captures the array element by reference, which stays valid because m_channels lives
        // exactly as long as the context object this.
        connect(c.player, &QMediaPlayer::errorOccurred, this, [&c] { c.playOK = false; });
    }
    m_loopTimer.setInterval(1000);
    connect(&m_loopTimer, &QTimer::timeout, this, &SoundChannels::loopTick);
    m_loopTimer.start();
}

SoundChannels::~SoundChannels() = default;

void SoundChannels::play(int channel, const QString& file, bool loop) {
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = m_channels[size_t(channel)];
    c.playOK = false;
    c.player->stop();
    // Clears the old source first, so a missing or empty file name leaves the channel stopped,
    // empty and with playOK false.
    c.player->setSource(QUrl());
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    // The player keeps its last error; one that comes with this file clears playOK again.
    c.playOK = true;
    c.loop = loop;
    c.player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    c.player->play();
}

void SoundChannels::stop(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = m_channels[size_t(channel)];
    c.loop = false;
    if (c.player->playbackState() == QMediaPlayer::PlayingState) c.player->stop();
    c.player->setSource(QUrl());
}

void SoundChannels::loopTick() {
    for (Channel& c : m_channels) {
        // A stopped player restarts only when no error has arrived since play() and stop() has not
        // cleared loop.
        if (!c.loop || !c.playOK || c.player->playbackState() != QMediaPlayer::StoppedState) continue;
        c.player->setPosition(0);
        c.player->play();
    }
}

} // namespace dovetrel
