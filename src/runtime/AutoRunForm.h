// The window that shows one project form: in a built application its main
// window shows form 0 and every form an action opens gets a window of its
// own. The form itself runs in the window's form session; the window makes
// the objects' controls, places, shows, fades and closes itself, and hands
// the controls' events to the session.
#pragma once

#include "model/FormStream.h"
#include "objects/ObjectControl.h"
#include "runtime/FormSession.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace dovetrel {

class TAutoRunForm : public QMainWindow, public FormContext, public FormView {
    Q_OBJECT

  public:
    // `host` receives this form's boxes and errors; without one, the run's host.
    explicit TAutoRunForm(RunContext& run, ActionHost* host = nullptr);
    ~TAutoRunForm() override;

    FormSession& session() { return m_session; }

    // Mouse position of the last left-button press on an object, in that
    // object's coordinates: the anchor of a MoveHandle drag.
    int32_t MoveX = 0, MoveY = 0;
    bool Closed = false;    // the close timer has closed the window
    bool CloseFree = false; // the window frees itself once closed
    bool IsModal = false;
    int32_t CloseAfterMs = 0;
    bool GotoFormKeepSize = false;

    TFormSettings& settings() { return m_session.settings(); }
    TAuObject* rootObject() const { return m_session.rootObject(); }

    // Resets the window to a new empty form.
    void InitForm(const QString& caption);
    bool SaveToStream(StreamWriter& s, FormStreamPositions* positions = nullptr);
    // A go-to-form load keeps the window's borders, style, position, size,
    // opacity settings, menu and OnClose list.
    bool LoadFromStream(StreamReader& s, bool gotoForm);
    // Loads whatever `read` puts into the form model, with the rules of
    // LoadFromStream; `read` reports its own failures.
    bool loadModel(const std::function<bool(TFormModel&)>& read, bool gotoForm);
    bool StoreFormData(TFormData& record);

    void DoPosition();
    void DoFadeIn();
    void DoFadeOut();
    // The window's opacity as 0..255; 255 while it is not blended.
    int alphaValue() const { return m_alphaBlend ? m_alpha : 255; }
    bool alphaBlend() const { return m_alphaBlend; }

    // Shows the window modally and returns once it has closed.
    void execModal();
    // A window that only shows its form (a rendering) runs no lists.
    void setRunsActions(bool runs) { m_session.setRunsActions(runs); }

    // FormContext
    bool designing() const override { return m_session.designing(); }
    void objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent* mouse = nullptr) override;
    void menuItemClicked(const TMenuItemData& item) override { m_session.menuItemClicked(item); }
    ActionHost* actionHost() override { return &m_session.host(); }
    MessageSink& messages() override;

    // FormWindow
    void closeSoon() override;
    void goToFormSoon(int index, bool keepSize) override;
    bool openedModally() const override { return IsModal; }

  signals:
    // The close sequence has run: the lists are cleared and the objects freed.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Key preview: a key released anywhere in the window reaches the form.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // One step of a fade: the opacity stays for 25 ms.
    virtual void fadePause();
    // Sets each opacity of a fade in turn, then the last one.
    void fadeThrough(const std::vector<int>& steps, int last);

  private:
    // FormView
    void focusControl(TAuObject& object) override;
    void createChildControls(TAuObject& container) override;
    data::DatasetObject& datasetControl(TAuObject& object, const data::DataContext& context) override;
    void bindDataControls(TAuObject& object) override;
    void releaseDataControls(TAuObject& object) override;
    void fadeOut() override { DoFadeOut(); }
    void dropFocus() override;
    void listsFinished() override;
    QImage objectImage(TAuObject& object) override;
    // A closed window is freed once no list and no fade of its own runs.
    void freeIfIdle();

    void applyBorder();
    void resizeWindow(const QSize& size);
    void applyStatusBar();
    void applyIcon();
    void applyTransparentColor();
    void rebuildMainMenu();
    void attachRoot();
    void setAlphaBlend(bool on);
    void setAlphaValue(int value);
    QWidget* rootWidget() const;
    // Panels draw their backgrounds again once the window shows its form.
    void updatePanels(TAuObject& object);

    void showSequence();
    void switchForm();
    void closeOnce();
    void onObjectMouseMove(TAuObject& object, const QMouseEvent& mouse);

    QWidget* m_client = nullptr; // the client area that holds the root control
    QVBoxLayout* m_clientLayout = nullptr;
    std::vector<QLabel*> m_statusPanels;
    QTimer m_gotoTimer;  // Timer2: switches the window to another form
    QTimer m_showTimer;  // Timer3: the show sequence after OnShow
    QTimer m_closeTimer; // Timer4: closes the window once
    QTimer m_listTimer;  // Timer5: refreshes list and tree views after a load
    int m_gotoIndex = -1;
    bool m_alphaBlend = false;
    int m_alpha = 255;
    bool m_switching = false;
    bool m_freeWhenIdle = false;
    int m_fadeDepth = 0; // fades running, each holding the window
    // Last, so that it goes first: its objects' controls go while the rest
    // of the window is still there.
    FormSession m_session;
};

// Opens a form record into a window: from the record's stream copy when it
// has one, else from the run's project file at the record's position.
bool LoadFormData(const TFormData& record, TAutoRunForm& window, bool gotoForm);

// Opens the project form at `index` in a new window of the run: mode 0
// modeless, 1 and 3 modal (returns once the modal window has closed and been
// freed). The new window's parent is `parent`, whose host it takes.
void ShowProjectForm(RunContext& run, int index, int mode, bool anyKeyClose, TAutoRunForm* parent,
                     int closeAfterMs);

} // namespace dovetrel
