// The build's hourglass cursor and progress window for the designer: caption
// "Build", a "Progress:" label and a bar from 0 to 5, centred on the screen.
#pragma once

#include "build/Compile.h"

#include <memory>

class QDialog;
class QProgressBar;

namespace dovetrel {

class ProgressWindowBuildHost : public BuildHost {
  public:
    ProgressWindowBuildHost();
    ~ProgressWindowBuildHost() override;

    void beginProgress() override;
    void setProgress(int step) override;
    void closeProgress() override;
    void restoreCursor() override;

    // The open window, or nullptr.
    QDialog* window() const { return m_window.get(); }

  private:
    void centreOnScreen();

    std::unique_ptr<QDialog> m_window;
    QProgressBar* m_bar = nullptr;
    bool m_cursorSet = false;
};

} // namespace dovetrel
