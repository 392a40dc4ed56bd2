// TAuSlideShow: steps through the picture files of a folder, each stretched
// over the whole control, changing pictures through its fade when fading is
// on. Files are read only in a run or a preview; in the designer proper the
// object stays an empty, outlined box.
#pragma once

#include "objects/media/PictureFade.h"
#include "objects/media/SlideShowBlock.h"

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dovetrel {

class MessageSink;

class TAuSlideShow : public QWidget {
  public:
    // `runs`: a run or a preview. `messages` hears that a project-relative
    // folder has no project folder yet (an unsaved project in the designer).
    TAuSlideShow(SlideShowBlock& block, bool runs, MessageSink& messages, QWidget* parent = nullptr);

    // A picture was loaded from a file: the object's change event.
    std::function<void()> onChange;

    // Shows the block. The first call does what follows reading a block; the
    // later ones follow changes by name: a new folder rebuilds the file list,
    // a new interval goes to the timer, a new NormalAlpha fades there.
    void applyBlock();

    // The file list of the folder, without the folder; the index shown, -1 for none.
    void DoFileList();
    void DoFirst();
    void DoLast();
    void DoPrior();
    void DoNext();
    void DoPlay();
    void DoStop();
    void SetIndex(int32_t index);
    // The file name at Index, empty when Index is outside the list.
    QString GetFileName() const;

    const QStringList& files() const { return m_files; }
    int32_t index() const { return m_index; }
    const QString& folderPath() const { return m_folderPath; }
    bool playing() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    const PictureFade& fade() const { return m_fade; }
    // The picture shown, as built for the control's size, before the opacity.
    const QImage& sourceImage() const { return m_source; }

    // The two clocks: a tick of the step timer and of the 25 ms fade timer.
    // The timers call them; tests may call them instead of waiting.
    void stepTick() { DoNext(); }
    void fadeTick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The mouse opacities, with MouseAlphaEnabled, in a run or a preview.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setAlpha(int32_t alpha);
    void applyOpacity();
    void loadPicture(const QString& file);
    void BuildImage();
    void startFade();

    SlideShowBlock& m_block;
    bool m_runs;
    MessageSink& m_messages;
    bool m_read = false;
    QString m_appliedFolder;
    int32_t m_appliedAlpha = 100;

    QString m_folderPath;
    QStringList m_files;
    int32_t m_index = -1;
    QTimer m_timer;

    PictureFade m_fade;
    QTimer m_fadeTimer;
    bool m_mouseOver = false;
    // The transition's pending change: the file loaded once faded out.
    bool m_loadFile = false;
    QString m_loadFileName;

    QImage m_picture; // FPicture
    bool m_pictureIsPng = false;
    QImage m_source; // the picture built for the control
    QImage m_shown;  // the source with the opacity applied
};

} // namespace dovetrel
