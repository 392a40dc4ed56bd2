/*
 * TAuMediaPlayer is a black frame with a video display above an optional bar of play, pause and
 * stop buttons and a track bar. The first non-empty SetFilename creates the QMediaPlayer, whose
 * video sink feeds frames to the display. A one-second timer moves the track bar along, enables
 * Play once stopped and replays while IsRepeat holds. The handlers share state: m_error blocks
 * playing, m_heldStopped treats a medium paused by a seek as stopped, m_lastButton keeps a stop
 * from repeating, and m_cancelTrackBarEvent marks track-bar moves made by code.
 */
#include "objects/media/MediaPlayerWidget.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>

namespace dovetrel {

namespace {

constexpr int kBarTop = 1;
constexpr int kBarHeight = 20;
constexpr int kButtonWidth = 28;
// Three 28-pixel buttons end at x 84, so the track bar starts two pixels after them.
constexpr int kTrackBarLeft = 86;

// The video display: black, with the current frame stretched over it.
class MediaDisplay final : public QWidget {
  public:
    // Opaque because paintEvent fills the whole rectangle.
    explicit MediaDisplay(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void showFrame(const QVideoFrame& frame) {
        // An invalid frame clears the image, leaving the display black.
        m_frame = frame.isValid() ? frame.toImage() : QImage();
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_frame.isNull()) painter.drawImage(rect(), m_frame);
    }

  private:
    QImage m_frame;
};

} // namespace

TAuMediaPlayer::TAuMediaPlayer(MediaPlayerBlock& block, QWidget* parent)
    : QFrame(parent), m_block(block), m_ctrlPanel(new QWidget(this)), m_client(new MediaDisplay(this)),
      m_trackBar(new QSlider(Qt::Horizontal, m_ctrlPanel)) {
    resize(289, 193);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    m_ctrlPanel->setAutoFillBackground(true);
    QPalette face = m_ctrlPanel->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    m_ctrlPanel->setPalette(face);

    // The order has to match Button, since each button index is cast to Button.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaPlay, QStyle::SP_MediaPause,
                                            QStyle::SP_MediaStop};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(m_ctrlPanel);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setGeometry(i * kButtonWidth, kBarTop, kButtonWidth, kBarHeight);
        b->setFocusPolicy(Qt::NoFocus);
        // Buttons stay disabled until playing or stopping enables them.
        b->setEnabled(false);
        const auto button = Button(i);
        connect(b, &QToolButton::clicked, this, [this, button] { buttonClicked(button); });
        m_buttons[size_t(i)] = b;
    }
    m_trackBar->setTickPosition(QSlider::NoTicks);
    m_trackBar->setFocusPolicy(Qt::NoFocus);
    m_trackBar->setEnabled(false);
    // Empty range until lengthKnown supplies the duration.
    m_trackBar->setRange(0, 0);
    m_trackBar->setFixedHeight(kBarHeight);
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int value) { trackBarChanged(value); });

    // The timer starts now and keeps running whether or not a file is set.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { timerTick(); });
    m_timer.start();
    setBorder(m_block.FBorder);
    layoutParts();
}

TAuMediaPlayer::~TAuMediaPlayer() {
    // The player goes before the display it paints into.
    delete m_player;
}

void TAuMediaPlayer::setBorder(bool on) {
    setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    layoutParts();
}

void TAuMediaPlayer::setControlBarVisible(bool on) {
    m_ctrlPanel->setVisible(on);
    layoutParts();
}

void TAuMediaPlayer::layoutParts() {
    const QRect area = contentsRect();
    // isVisibleTo is used because the frame itself may not be shown yet; a hidden bar takes no
    // height.
    const int barHeight = m_ctrlPanel->isVisibleTo(this) ? kBarHeight + 2 : 0;
    // Example: a 289 by 193 client area with the bar gives a 22-pixel panel at y 171 and a display
    // 171 pixels high.
    m_ctrlPanel->setGeometry(area.left(), area.bottom() + 1 - barHeight, area.width(), barHeight);
    m_client->setGeometry(area.left(), area.top(), area.width(), area.height() - barHeight);
    // 289 wide gives 289 - 86 - 1 = 202; the width never goes below zero.
    m_trackBar->setGeometry(kTrackBarLeft, kBarTop, std::max(0, area.width() - kTrackBarLeft - 1),
                            kBarHeight);
}

void TAuMediaPlayer::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutParts();
}

void TAuMediaPlayer::SetFilename(const QString& path) {
    m_fileName = path;
    // The name is still stored, and Play refuses an empty name.
    if (path.isEmpty()) return;
    // Stays true unless the file below is found.
    m_error = true;
    if (!m_player) {
        // Created once; later files reuse the same player, audio output and sink.
        m_player = new QMediaPlayer;
        // Without an audio output nothing would play; with no sound device
        // the back end plays into nothing.
        m_audio = new QAudioOutput(m_player);
        m_player->setAudioOutput(m_audio);
        auto* sink = new QVideoSink(m_player);
        m_player->setVideoSink(sink);
        auto* display = static_cast<MediaDisplay*>(m_client);
        connect(sink, &QVideoSink::videoFrameChanged, display, &MediaDisplay::showFrame);
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { m_error = true; });
        connect(m_player, &QMediaPlayer::durationChanged, this,
                [this](qint64 length) { lengthKnown(length); });
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] { playerStateChanged(); });
    }
    m_player->stop();
    m_heldStopped = false;
    // A missing file clears the source and leaves m_error true, so Play does nothing.
    if (!QFileInfo(path).isFile()) {
        m_player->setSource(QUrl());
        return;
    }
    // The player keeps its last error; one that comes with this file sets Error again.
    m_error = false;
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_trackBar->setEnabled(true);
    // The duration may still be zero here; durationChanged updates the range once it is known.
    lengthKnown(m_player->duration());
}

void TAuMediaPlayer::lengthKnown(qint64 length) {
    // The duration is in milliseconds, clamped to the slider's int range.
    const int bar = int(std::clamp<qint64>(length, 0, std::numeric_limits<int>::max()));
    // Set while changing the range, so a value moved by the new range is not taken as a user seek.
    m_cancelTrackBarEvent = true;
    m_trackBar->setRange(0, bar);
    // A tenth of the length, at least 1: 95000 ms gives 9500.
    m_trackBar->setPageStep(std::max(bar / 10, 1));
    m_cancelTrackBarEvent = false;
}

void TAuMediaPlayer::SetRunMode() {
    layoutParts();
}

void TAuMediaPlayer::Play() {
    if (m_error || !m_player || m_fileName.isEmpty()) return;
    // An ended medium plays from its start.
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia) m_player->setPosition(0);
    m_heldStopped = false;
    m_player->play();
    m_lastButton = btPlay;
    // While playing, Pause and Stop are enabled and Play is not.
    enableButtons({btPause, btStop});
    followPosition();
}

void TAuMediaPlayer::buttonClicked(Button button) {
    if (!m_player) return;
    switch (button) {
    case btPlay:
        Play();
        break;
    case btPause:
        DoctPause();
        break;
    case btStop:
        m_player->stop();
        m_heldStopped = false;
        break;
    }
    // Recorded after the action so timerTick knows whether a Stop should suppress repeating.
    m_lastButton = button;
    if (button == btStop)
        enableButtons({btPlay});
    else
        enableButtons({btPause, btStop});
    followPosition();
}

// Unlike Play, it neither rewinds an ended medium nor touches the buttons.
void TAuMediaPlayer::DoctPlay() {
    if (m_error || !m_player) return;
    m_heldStopped = false;
    m_player->play();
}

// The pause of a paused medium goes on playing.
void TAuMediaPlayer::DoctPause() {
    // A medium held by a track-bar seek counts as stopped, so pause does nothing to it.
    if (m_error || !m_player || m_heldStopped) return;
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else if (m_player->playbackState() == QMediaPlayer::PausedState)
        m_player->play();
}

void TAuMediaPlayer::DoctStop() {
    if (m_player) m_player->stop();
    m_heldStopped = false;
    // Stopping also ends repeating for this block.
    m_block.IsRepeat = false;
}

// A closed medium cannot play again until a file is set.
void TAuMediaPlayer::Close() {
    if (!m_player) return;
    m_player->setSource(QUrl());
    m_heldStopped = false;
    // m_error stays true until SetFilename is given an existing file.
    m_error = true;
}

bool TAuMediaPlayer::stopped() const {
    // A missing player, a medium held after a seek and the stopped state all count as stopped.
    return !m_player || m_heldStopped || m_player->playbackState() == QMediaPlayer::StoppedState;
}

void TAuMediaPlayer::timerTick() {
    // After an error the timer changes nothing.
    if (m_error) return;
    followPosition();
    if (!stopped()) return;
    enableButtons({btPlay});
    // Repeats only if the last action was not Stop; a seek records btStop, so it does not resume
    // on its own.
    if (m_block.IsRepeat && m_lastButton != btStop) Play();
}

void TAuMediaPlayer::playerStateChanged() {
    if (stopped()) enableButtons({btPlay});
    followPosition();
}

void TAuMediaPlayer::trackBarChanged(int value) {
    // Code-driven moves and moves before any player exists are ignored.
    if (m_cancelTrackBarEvent || !m_player) return;
    m_player->pause();
    m_player->setPosition(value);
    // The seek leaves the medium paused at the new position but treated as stopped until Play.
    m_heldStopped = true;
    m_lastButton = btStop;
    enableButtons({btPlay});
}

void TAuMediaPlayer::followPosition() {
    if (!m_player) return;
    // The guard keeps this setValue from reaching trackBarChanged as a seek.
    m_cancelTrackBarEvent = true;
    m_trackBar->setValue(int(std::clamp<qint64>(m_player->position(), 0, std::numeric_limits<int>::max())));
    m_cancelTrackBarEvent = false;
}

void TAuMediaPlayer::enableButtons(std::initializer_list<Button> buttons) {
    // Every button is disabled first, so only the listed ones end up enabled.
    for (QToolButton* b : m_buttons)
        b->setEnabled(false);
    for (Button b : buttons)
        m_buttons[b]->setEnabled(true);
}

} // namespace dovetrel
