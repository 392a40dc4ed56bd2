/*
 * Shows the pictures of a folder one at a time. applyBlock builds the file list and the step timer
 * calls DoNext. SetIndex either loads the chosen picture at once or, with fading on and the
 * picture visible, fades out through PictureFade and loads it when the fade-out ends. BuildImage
 * stretches the picture into m_source at the control's size, applyOpacity derives m_shown from it
 * at the fade's shown opacity, and paintEvent draws m_shown. In a run, the mouse events set the
 * resting opacity.
 */
#include "objects/media/SlideShowWidget.h"

#include "objects/Drawing.h"
#include "platform/ProjectPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace dovetrel {

namespace {

bool isPictureFile(const QString& name) {
    static const QStringList kinds{"gif", "png", "jpg", "jpeg", "bmp", "tif", "tiff", "ico", "emf", "wmf"};
    // The suffix is compared in lower case, so "Photo.JPG" counts.
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

// Display alpha := source alpha × opacity div 100; colours stay as they are.
QImage withOpacity(const QImage& source, int32_t opacity) {
    // Example: opacity 50 turns a pixel alpha of 255 into 127, because integer division drops the
    // rest.
    const int a = std::clamp(opacity, 0, 100);
    QImage shown = source.convertToFormat(QImage::Format_ARGB32);
    if (a == 100) return shown;
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * a / 100);
    }
    return shown;
}

} // namespace

TAuSlideShow::TAuSlideShow(SlideShowBlock& block, bool runs, MessageSink& messages, QWidget* parent)
    : QWidget(parent), m_block(block), m_runs(runs), m_messages(messages) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(193, 193);
    connect(&m_timer, &QTimer::timeout, this, [this] { stepTick(); });
    m_fadeTimer.setInterval(PictureFade::kTickMs);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] { fadeTick(); });
}

void TAuSlideShow::applyBlock() {
    // An interval of 0 or less stops the step timer; a positive one reaches the timer on every
    // call.
    if (m_block.Interval > 0)
        m_timer.setInterval(m_block.Interval);
    else
        m_timer.stop();
    // After the first call only a changed folder or NormalAlpha has an effect. A new folder resets
    // the index to -1 without showing a picture.
    if (m_read) {
        if (m_block.Folder != m_appliedFolder) {
            m_appliedFolder = m_block.Folder;
            DoFileList();
        }
        if (m_block.FadeParam.NormalAlpha != m_appliedAlpha) {
            m_appliedAlpha = m_block.FadeParam.NormalAlpha;
            setAlpha(m_appliedAlpha);
        }
        return;
    }
    // First call: the fade rests without fading and an empty image is built. Only a running show
    // with Play set shows the first picture and starts stepping.
    m_read = true;
    m_appliedFolder = m_block.Folder;
    m_appliedAlpha = m_block.FadeParam.NormalAlpha;
    m_fade.rest(m_appliedAlpha);
    BuildImage();
    DoFileList();
    if (!m_runs) return;
    if (m_block.Play) DoNext();
    if (m_block.Play) DoPlay();
}

void TAuSlideShow::DoFileList() {
    m_files.clear();
    m_index = -1;
    m_folderPath.clear();
    if (IsProjectRelativePath(m_block.Folder)) {
        // Without a project folder (an unsaved project) the folder has no place.
        const QString projectFolder = GetProjectFolder(&m_messages);
        if (!projectFolder.isEmpty()) m_folderPath = JoinProjectPath(projectFolder, m_block.Folder);
    } else {
        m_folderPath = m_block.Folder;
    }
    // Trailing separators are trimmed but a lone root separator is kept, so "C:/pics//" becomes
    // "C:/pics".
    while (m_folderPath.size() > 1 && (m_folderPath.endsWith(u'/') || m_folderPath.endsWith(u'\\')))
        m_folderPath.chop(1);
    if (m_folderPath.isEmpty() || !QFileInfo(m_folderPath).isDir()) return;
    // The order in which the file system lists them, not sorted.
    QDirIterator it(m_folderPath, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        // QDirIterator yields paths joined with '/', so the last section is the bare file name.
        const QString name = it.next().section(u'/', -1);
        if (isPictureFile(name)) m_files << name;
    }
}

void TAuSlideShow::DoNext() {
    const int32_t n = int32_t(m_files.size());
    if (n == 0 || m_folderPath.isEmpty()) return;
    // With 3 files: index -1 goes to 0, 0 goes to 1, and 2 goes back to 0 only with Loop;
    // otherwise it stays at 2.
    if (m_index < n - 1)
        SetIndex(m_index < 0 ? 0 : m_index + 1);
    else if (m_block.Loop)
        SetIndex(0);
}

void TAuSlideShow::DoPrior() {
    const int32_t n = int32_t(m_files.size());
    if (n == 0 || m_folderPath.isEmpty()) return;
    // With nothing shown yet, stepping back starts at the last picture.
    if (m_index < 0)
        SetIndex(n - 1);
    else if (m_index > 0)
        SetIndex(m_index - 1);
    else if (m_block.Loop)
        SetIndex(n - 1);
}

void TAuSlideShow::DoFirst() {
    if (m_files.isEmpty() || m_folderPath.isEmpty()) return;
    SetIndex(0);
}

void TAuSlideShow::DoLast() {
    if (m_files.isEmpty() || m_folderPath.isEmpty()) return;
    SetIndex(int32_t(m_files.size()) - 1);
}

// A timer without an interval never fires.
void TAuSlideShow::DoPlay() {
    if (m_block.Interval > 0) m_timer.start(m_block.Interval);
}

void TAuSlideShow::DoStop() {
    m_timer.stop();
}

void TAuSlideShow::SetIndex(int32_t index) {
    // The current index or one outside the list is ignored, so choosing the shown picture again
    // does not reload it.
    if (index == m_index || index < 0 || index >= m_files.size()) return;
    m_index = index;
    const QString file = m_folderPath + u'/' + m_files[index];
    // The index changes before the picture arrives, so index() already reports the pending one
    // during the fade-out. A picture already invisible at opacity 0 is loaded at once.
    if (m_block.FadeParam.Fade && m_fade.shown() != 0) {
        m_loadFile = true;
        m_loadFileName = file;
        m_fade.circulate(false);
        startFade();
        return;
    }
    loadPicture(file);
    BuildImage();
    if (onChange) onChange();
}

QString TAuSlideShow::GetFileName() const {
    return m_index >= 0 && m_index < m_files.size() ? m_files[m_index] : QString();
}

void TAuSlideShow::fadeTick() {
    switch (m_fade.tick(m_block.FadeParam.FadeInStep, m_block.FadeParam.FadeOutStep)) {
    case PictureFade::Tick::Idle:
        // Nothing is left to move, so the 25 ms timer stops until startFade is called again.
        m_fadeTimer.stop();
        break;
    case PictureFade::Tick::Moved:
        applyOpacity();
        break;
    // The opacity is 0 at this point. Later Moved ticks raise it toward the resting opacity with
    // the new picture in place.
    case PictureFade::Tick::FadeOver:
        // Invisible now: the pending picture comes in as the object fades back.
        if (m_loadFile) {
            m_loadFile = false;
            loadPicture(m_loadFileName);
            BuildImage();
            if (onChange) onChange();
        }
        break;
    }
}

void TAuSlideShow::setAlpha(int32_t alpha) {
    const bool fade = m_block.FadeParam.Fade;
    // Without fading the new opacity is applied here; with fading only the timer is started, and
    // fadeTick applies each step.
    if (m_fade.setAlpha(alpha, fade)) applyOpacity();
    if (fade) startFade();
}

void TAuSlideShow::startFade() {
    // A running timer is left alone so the fade keeps its 25 ms rhythm.
    if (m_block.FadeParam.Fade && m_fade.busy() && !m_fadeTimer.isActive()) m_fadeTimer.start();
}

void TAuSlideShow::applyOpacity() {
    m_shown = withOpacity(m_source, m_fade.shown());
    update();
}

void TAuSlideShow::loadPicture(const QString& file) {
    QImageReader reader(file);
    // The format is taken from the reader before reading; only a PNG keeps its alpha in
    // BuildImage.
    m_pictureIsPng = reader.format() == "png";
    m_picture = reader.read();
}

// Stretched over the whole control: a PNG keeps its own transparency, any
// other picture is opaque, and without a picture nothing shows.
void TAuSlideShow::BuildImage() {
    // expandedTo keeps the image at least 1×1, so a control of zero size still gets a non-null
    // image.
    m_source = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    m_source.fill(Qt::transparent);
    if (!m_picture.isNull()) {
        QPainter painter(&m_source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Conversion to RGB32 drops any alpha, which is why a non-PNG picture is drawn opaque.
        const QImage picture = m_pictureIsPng ? m_picture : m_picture.convertToFormat(QImage::Format_RGB32);
        painter.drawImage(m_source.rect(), picture);
    }
    applyOpacity();
}

void TAuSlideShow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_shown);
    // The outline marks the box only when the show does not run.
    if (!m_runs) DrawDesignOutline(painter, rect());
}

void TAuSlideShow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before the first applyBlock there is nothing to rebuild.
    if (m_read) BuildImage();
}

void TAuSlideShow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Enter checks isEnabled but leave does not, so leaving always restores NormalAlpha.
    if (!m_runs || !isEnabled()) return;
    m_mouseOver = true;
    if (m_block.FadeParam.MouseAlphaEnabled) setAlpha(m_block.FadeParam.MouseOverAlpha);
}

void TAuSlideShow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!m_runs) return;
    m_mouseOver = false;
    if (m_block.FadeParam.MouseAlphaEnabled) setAlpha(m_block.FadeParam.NormalAlpha);
}

void TAuSlideShow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (m_runs && isEnabled() && event->button() == Qt::LeftButton && m_block.FadeParam.MouseAlphaEnabled)
        setAlpha(m_block.FadeParam.MouseDownAlpha);
}

void TAuSlideShow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The release returns to the mouse-over opacity only while the pointer is still over the
    // control.
    if (m_runs && event->button() == Qt::LeftButton && m_mouseOver && m_block.FadeParam.MouseAlphaEnabled)
        setAlpha(m_block.FadeParam.MouseOverAlpha);
}

} // namespace dovetrel
