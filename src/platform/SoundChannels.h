// The application's two sound channels on Qt Multimedia: 0 plays sounds, 1
// background music, at the same time. Every failure of the player is
// swallowed; the channel then stays silent.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>

class QAudioOutput;
class QMediaPlayer;

namespace dovetrel {

class SoundChannels final : public QObject {
  public:
    static constexpr int kChannels = 2;

    SoundChannels();
    ~SoundChannels() override;

    // Stops what the channel played; then plays the file when it exists. A
    // looping channel starts the file again once it has ended (see loopTick).
    // Channels other than 0 and 1 do nothing.
    void play(int channel, const QString& file, bool loop);
    // Ends the repetition, stops the player and closes the file.
    void stop(int channel);
    // The one-second timer: looping channels whose file ended play again
    // from the start. Tests may call it instead of waiting.
    void loopTick();

    // The last play request started (and no error came since).
    bool playOK(int channel) const { return m_channels[size_t(channel)].playOK; }
    bool looping(int channel) const { return m_channels[size_t(channel)].loop; }
    QMediaPlayer& player(int channel) const { return *m_channels[size_t(channel)].player; }

  private:
    struct Channel {
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
        bool playOK = false; // SoundPlayOK
        bool loop = false;   // SoundLoop
    };
    std::array<Channel, kChannels> m_channels;
    QTimer m_loopTimer;
};

} // namespace dovetrel
