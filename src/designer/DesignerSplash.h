// The designer's start-up banner: a borderless window with the program's
// icon and title. It fades in while the main window is being built, stays
// two seconds after the main window shows, then fades out and deletes itself.
#pragma once

#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace dovetrel {

class DesignerSplash final : public QWidget {
    Q_OBJECT

  public:
    DesignerSplash(const QString& title, const QIcon& icon);

    // Shows the banner transparent and starts fading it in.
    void start();
    // Starts the stay before the fade-out; the banner deletes itself at the end.
    void mainWindowShown();

    // One tick of the running fade (every 10 ms), and the end of the stay:
    // the timers call them, and tests call them directly.
    void step();
    void beginFadeOut();
    // The window's opacity in steps of 1/255.
    int alpha() const { return m_alpha; }
    bool fadingOut() const { return m_phase == Phase::Out; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    enum class Phase { In, Shown, Out };

    void setAlpha(int alpha);

    QString m_title;
    QIcon m_icon;
    QTimer m_fade;
    QTimer m_stay;
    Phase m_phase = Phase::In;
    int m_alpha = 0;
};

} // namespace dovetrel
