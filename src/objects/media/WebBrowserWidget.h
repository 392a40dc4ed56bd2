// TAuWebBrowser: shows a web address, a file or a folder. Where the program
// was built with Qt WebEngine the page shows in the object; without it the
// object shows a notice that opens the location in the desktop's browser.
// Nothing is loaded in the designer proper.
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

namespace dovetrel {

class ActionHost;

class TAuWebBrowser final : public QWidget {
  public:
    TAuWebBrowser(ActionHost* host, QWidget* parent = nullptr);

    // Shows the location (already resolved when it is project-relative).
    void navigate(const QUrl& location);
    const QUrl& location() const { return m_location; }
    // The notice shown where no browser component exists; nullptr where one does.
    QLabel* notice() const { return m_notice; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ActionHost* m_host;
    QWidget* m_view = nullptr;
    QLabel* m_notice = nullptr;
    QUrl m_location;
};

} // namespace dovetrel
