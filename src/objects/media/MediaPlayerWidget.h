// TAuMediaPlayer: plays audio and video with a control bar (Play, Pause,
// Stop and a position bar) below a black video display. A player exists only
// once a file is set, which happens in a run or a preview; in the designer
// proper the object stays an empty box. Player failures are swallowed: a
// medium that cannot be opened leaves Error set and nothing plays.
#pragma once

#include "objects/media/PlayerBlocks.h"

#include <QFrame>
#include <QTimer>
#include <array>

class QAudioOutput;
class QMediaPlayer;
class QSlider;
class QToolButton;

namespace dovetrel {

class TAuMediaPlayer : public QFrame {
  public:
    enum Button : uint8_t { btPlay, btPause, btStop };

    explicit TAuMediaPlayer(MediaPlayerBlock& block, QWidget* parent = nullptr);
    ~TAuMediaPlayer() override;

    // The video display; its mouse traffic counts as the object's own.
    QWidget* clientPanel() const { return m_client; }

    void setBorder(bool on);
    void setControlBarVisible(bool on);

    // Opens the resolved file; the position bar's range becomes the
    // medium's length in milliseconds as soon as it is known.
    void SetFilename(const QString& path);
    void SetRunMode();
    // Plays from the current position unless Error is set or no file is open.
    void Play();

    // The player's own operations, as the MediaPlayer command calls them.
    void DoctPlay();
    void DoctPause();
    // Also ends the repetition: the medium is not played again.
    void DoctStop();
    void Close();

    // The one-second timer: the position bar follows the player, and a
    // medium that has ended plays again when it repeats.
    void timerTick();

    bool error() const { return m_error; }
    uint8_t lastButton() const { return m_lastButton; }
    QToolButton* button(Button button) const { return m_buttons[button]; }
    QSlider* trackBar() const { return m_trackBar; }
    QWidget* controlBar() const { return m_ctrlPanel; }
    QMediaPlayer* player() const { return m_player; }
    // No play, pause or seek is going on: the medium has ended or was stopped.
    bool stopped() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buttonClicked(Button button);
    void enableButtons(std::initializer_list<Button> buttons);
    void followPosition();
    void lengthKnown(qint64 length);
    void trackBarChanged(int value);
    void playerStateChanged();
    void layoutParts();

    MediaPlayerBlock& m_block;
    QWidget* m_ctrlPanel;
    QWidget* m_client;
    std::array<QToolButton*, 3> m_buttons{};
    QSlider* m_trackBar;
    QTimer m_timer;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_fileName;
    bool m_error = true;
    uint8_t m_lastButton = btStop;
    bool m_cancelTrackBarEvent = false;
    // A seek on the position bar stops the medium where it was put.
    bool m_heldStopped = false;
};

} // namespace dovetrel
