/*
 * A main window that shows a runtime form held by a FormSession: the session owns the model and
 * object tree, and this window builds the Qt controls, menu bar, status bar, border, opacity and
 * position from the form's settings. loadModel is the single path for the blank, stream and
 * project-file loads; it reattaches the root control when the tree changed and opens datasets
 * last. Deferred work runs through four single-shot timers for showing, closing once, switching
 * forms and refreshing list views. Freeing after a close waits in freeIfIdle until no fade or list
 * loading is running.
 */
#include "runtime/AutoRunForm.h"

#include "actions/EngineKindTable.h"
#include "actions/RunContext.h"
#include "data/objects/DatasetControl.h"
#include "data/widgets/DataControls.h"
#include "model/ObjectRecord.h"
#include "model/ProjectFile.h"
#include "model/RoleState.h"
#include "model/StreamPrimitives.h"
#include "objects/MenuBuilder.h"
#include "objects/QtMapping.h"
#include "reports/charts/DBChartWidget.h"
#include "runtime/FormPlacement.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace dovetrel {

namespace {

// Delay of each single-shot timer; a step started inside an event handler runs only after control
// is back in the event loop.
constexpr int kTimerMs = 10;
// Length of one fade pause, so a fade of n steps blocks the thread for about n × 25 ms.
constexpr int kFadeStepMs = 25;

// Stored alignment 1 is right, 2 is centred and any other value is left.
Qt::Alignment panelAlignment(uint8_t alignment) {
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// The second refresh pass: every control starts what starts with the form.
void startShownObjects(TAuObject& object) {
    // Depth first: each object is started before its own children are visited.
    for (const auto& child : object.Objects) {
        if (ObjectControl* control = controlOf(*child)) control->formShown();
        startShownObjects(*child);
    }
}

} // namespace

// The client widget, with no margins or spacing, hosts the root control so it fills the area under
// the menu and above the status bar.
TAutoRunForm::TAutoRunForm(RunContext& run, ActionHost* host) : m_session(run, host) {
    m_session.setView(this);
    m_client = new QWidget(this);
    m_clientLayout = new QVBoxLayout(m_client);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    setCentralWidget(m_client);
    // Starting a timer that is still pending restarts it, so requests made in a burst run once.
    for (QTimer* timer : {&m_gotoTimer, &m_showTimer, &m_closeTimer, &m_listTimer}) {
        timer->setInterval(kTimerMs);
        timer->setSingleShot(true);
    }
    connect(&m_gotoTimer, &QTimer::timeout, this, &TAutoRunForm::switchForm);
    connect(&m_showTimer, &QTimer::timeout, this, &TAutoRunForm::showSequence);
    connect(&m_closeTimer, &QTimer::timeout, this, &TAutoRunForm::closeOnce);
    connect(&m_listTimer, &QTimer::timeout, this, [this] { m_session.refreshListViews(); });
    // Filtering the whole application lets key releases in any child widget reach the session; see
    // eventFilter.
    qApp->installEventFilter(this);
    // The window has a blank model and root before any real load.
    InitForm(QString());
}

TAutoRunForm::~TAutoRunForm() {
    // The controls go with the session's tree, before the window's widgets
    // that hold them, and the data-bound ones let go of their datasets before
    // any dataset goes.
    if (TAuObject* root = m_session.rootObject()) releaseDataControls(*root);
    // The session stops referring to this window once it is being destroyed.
    m_session.setView(nullptr);
}

void TAutoRunForm::InitForm(const QString& caption) {
    // A fresh blank form does not keep closing on any key from an earlier form.
    m_session.AnyKeyClose = false;
    const bool web = m_session.run().project().isWeb();
    loadModel(
        [&](TFormModel& model) {
            model = dovetrel::InitForm(caption, web);
            return true;
        },
        false);
}

bool TAutoRunForm::SaveToStream(StreamWriter& s, FormStreamPositions* positions) {
    // The window's own size is what gets stored.
    settings().Width = width();
    settings().Height = height();
    // With no root object nothing is written and the result is false, though the size is still
    // stored in the settings.
    return rootObject() && SaveFormStream(s, m_session.model(), positions);
}

bool TAutoRunForm::LoadFromStream(StreamReader& s, bool gotoForm) {
    return loadModel([&](TFormModel& model) { return LoadFormStream(s, model); }, gotoForm);
}

// read fills the model; gotoForm true is the in-place switch of switchForm, which keeps the
// window's border, menu, size, position and opacity.
bool TAutoRunForm::loadModel(const std::function<bool(TFormModel&)>& read, bool gotoForm) {
    // Compared after the load to tell whether the tree was replaced.
    const TAuObject* oldRoot = rootObject();
    const bool ok = m_session.load(read, gotoForm);
    const TFormSettings& s = settings();
    setWindowTitle(s.Caption);
    if (!gotoForm) {
        applyBorder();
        rebuildMainMenu();
        resizeWindow(QSize(s.Width, s.Height));
    }
    // The status bar is rebuilt on every load, switches included.
    applyStatusBar();
    // Runs even when the load failed, so a partly read form is still shown; it attaches when the
    // tree is new or its root still has no control.
    if (TAuObject* root = rootObject(); root && (root != oldRoot || !root->Control)) attachRoot();
    // A failed load sets no opacity, position or icon and opens no datasets.
    if (!ok) return false;

    // A web application only borrows the reader; it has no window to set.
    if (roleState().DesignerRole || !m_session.run().project().isWeb()) {
        if (!gotoForm) {
            // Example: no fade and FormAlpha 100 gives a fully opaque window with blending off;
            // FormAlpha 80 turns blending on at AlphaFromPercent(80); with a fade the window
            // starts at 0 and showSequence fades it in.
            setAlphaBlend(s.FormFade || s.FormAlpha != 100);
            setAlphaValue(s.FormFade ? 0 : AlphaFromPercent(s.FormAlpha));
            DoPosition();
        }
        applyIcon();
    }
    // List views are refreshed just after a load only in the designer role outside preview.
    if (roleState().DesignerRole && !m_session.IsPreview) m_listTimer.start();
    // Datasets open last, once every control exists.
    m_session.openDatasets();
    return true;
}

bool TAutoRunForm::StoreFormData(TFormData& record) {
    // As in SaveToStream, the window's current size is what gets stored.
    settings().Width = width();
    settings().Height = height();
    return m_session.storeFormData(record);
}

void TAutoRunForm::attachRoot() {
    TAuObject& root = *rootObject();
    // When the root control cannot be made, no child controls are made and nothing is added to the
    // layout.
    if (!CreateObjectControl(root, m_client, *this, true)) return;
    CreateChildControls(root, *this, true);
    QWidget* w = rootWidget();
    w->setObjectName(QStringLiteral("PagePanel"));
    // The layout makes the root fill the client area whatever alignment its
    // record stores; the record keeps what was read.
    m_clientLayout->addWidget(w);
}

QWidget* TAutoRunForm::rootWidget() const {
    ObjectControl* control = rootObject() ? controlOf(*rootObject()) : nullptr;
    return control ? control->widget() : nullptr;
}

void TAutoRunForm::applyBorder() {
    // Comparing first avoids re-creating the platform window when the flags did not change.
    const Qt::WindowFlags flags = FormWindowFlags(settings());
    if (flags != windowFlags()) {
        // New flags re-create the platform window, which hides it.
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown) show();
    }
}

void TAutoRunForm::resizeWindow(const QSize& size) {
    // Negative stored sizes become 0 in that dimension, e.g. (-5, 300) gives (0, 300).
    const QSize client = size.expandedTo(QSize(0, 0));
    if (FixedSizeBorder(settings().BorderStyle)) {
        setFixedSize(client);
    } else {
        // Only a window that was fixed before has limits to lift.
        if (minimumSize() != QSize(0, 0)) setMinimumSize(0, 0);
        if (maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(client);
    }
}

void TAutoRunForm::rebuildMainMenu() {
    // The old bar and its actions go with their items.
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    fillMenuBar(bar, settings().MainMenu, *this);
    setMenuBar(bar);
    // The bar is hidden when the form has no main menu.
    bar->setVisible(!settings().MainMenu.empty());
}

void TAutoRunForm::applyStatusBar() {
    const TFormSettings& s = settings();
    QStatusBar* bar = statusBar();
    // Panels of the previous load are deleted first, so repeated loads do not stack them.
    for (QLabel* panel : m_statusPanels)
        delete panel;
    m_statusPanels.clear();
    bar->setFont(toQFont(s.StatusBarFont));
    // A negative stored height becomes 0.
    bar->setFixedHeight(std::max(0, s.StatusBarHeight));
    QPalette palette = bar->palette();
    palette.setColor(QPalette::WindowText, toQColor(s.StatusBarFont.Color));
    for (size_t i = 0; i < s.StatusPanels.size(); ++i) {
        const TStatusPanelData& data = s.StatusPanels[i];
        auto* panel = new QLabel(data.Text, bar);
        panel->setAlignment(panelAlignment(data.Alignment) | Qt::AlignVCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setPalette(palette);
        // The last panel reaches to the bar's right end.
        const bool last = i + 1 == s.StatusPanels.size();
        // Example: three panels of width 100, 200 and 50 give two fixed panels of 100 and 200, and
        // the third ignores its 50 and stretches.
        if (!last) panel->setFixedWidth(std::max(0, data.Width));
        bar->addWidget(panel, last ? 1 : 0);
        m_statusPanels.push_back(panel);
    }
    bar->setVisible(!s.StatusPanels.empty());
}

void TAutoRunForm::applyIcon() {
    // A picture that decodes to nothing clears the icon.
    const QImage icon = decodePicture(settings().Icon);
    setWindowIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
}

// Pixels of the transparent colour let the desktop through. The mask is
// taken from the window's picture once it is shown and after each resize.
void TAutoRunForm::applyTransparentColor() {
    if (!settings().TransparentColor) {
        clearMask();
        return;
    }
    // grab is in device pixels on high-DPI screens; scaling to size() makes the mask match widget
    // coordinates.
    const QImage picture = grab().toImage().scaled(size());
    const QRgb key = toQColor(settings().TransparentColorValue).rgb();
    // The key's pixels come out white in the mono image, and white is what a
    // bitmap mask leaves out.
    setMask(QBitmap::fromImage(picture.createMaskFromColor(key, Qt::MaskInColor)));
}

void TAutoRunForm::setAlphaBlend(bool on) {
    // m_alpha is kept while blending is off, so turning it back on restores the last value.
    m_alphaBlend = on;
    setWindowOpacity(on ? m_alpha / 255.0 : 1.0);
}

void TAutoRunForm::setAlphaValue(int value) {
    // Clamped to 0..255; opacity is value / 255, e.g. 128 gives about 0.50.
    m_alpha = std::clamp(value, 0, 255);
    if (m_alphaBlend) setWindowOpacity(m_alpha / 255.0);
}

void TAutoRunForm::DoPosition() {
    const TFormSettings& s = settings();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Placement uses only the primary screen; with no screen the window stays where it is.
    if (!screen) return;
    QRect area;
    switch (s.FormPositionType) {
    case fptWorkArea:
        area = screen->availableGeometry();
        break;
    case fptDesktop:
        area = screen->virtualGeometry();
        break;
    default:
        // The whole screen, taken at origin (0, 0) rather than at the screen's own offset.
        area = QRect(QPoint(0, 0), screen->size());
        break;
    }
    const QSize outer = frameGeometry().size();
    const QRect placed = PlaceForm(s.FormPosition, area, s.FormPositionMargin, outer,
                                   QPoint(s.FormPositionX, s.FormPositionY));
    // The client is resized by the frame's difference, e.g. outer 820×630 placed as 800×600
    // shrinks the client by 20×30.
    if (placed.size() != outer) resizeWindow(size() + placed.size() - outer);
    move(placed.topLeft());
    // In the designer the window is placed but never minimized or maximized.
    if (designing()) return;
    // Both states are cleared and then at most one is set, so FormWindowState 0 leaves the window
    // normal.
    Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s.FormWindowState == 1) state |= Qt::WindowMinimized;
    if (s.FormWindowState == 2) state |= Qt::WindowMaximized;
    setWindowState(state);
}

void TAutoRunForm::fadePause() {
    // Fades block the thread; the window system is told of each step first.
    QGuiApplication::sync();
    QThread::msleep(kFadeStepMs);
}

void TAutoRunForm::DoFadeIn() {
    const TFormSettings& s = settings();
    if (!s.FormFade) return;
    setAlphaBlend(true);
    setAlphaValue(1);
    // Steps up from 1 and then lands on the exact target alpha.
    fadeThrough(FadeInSteps(1, s.FormAlpha, s.FormFadeInStep), AlphaFromPercent(s.FormAlpha));
}

void TAutoRunForm::DoFadeOut() {
    const TFormSettings& s = settings();
    if (!s.FormFade) return;
    setAlphaBlend(true);
    // Steps down from the current alpha and ends at 1.
    fadeThrough(FadeOutSteps(m_alpha, s.FormFadeOutStep), 1);
}

void TAutoRunForm::fadeThrough(const std::vector<int>& steps, int last) {
    // The pauses let other windows' timers run, and one of them may close
    // this window: it is freed only once the fade is over, and a fade-in
    // stops at the close.
    const bool closing = m_session.CloseEvented;
    // While the depth is above zero, freeIfIdle does not delete the window.
    ++m_fadeDepth;
    for (int value : steps) {
        setAlphaValue(value);
        fadePause();
        if (m_session.CloseEvented && !closing) break;
    }
    // The last value is set only when the close state did not change during the fade.
    if (m_session.CloseEvented == closing) {
        setAlphaValue(last);
        // Without a flush the display server keeps the last step's opacity.
        if (isVisible()) QGuiApplication::sync();
    }
    --m_fadeDepth;
    // A close during the fade may have asked to free the window; that happens now.
    freeIfIdle();
}

void TAutoRunForm::execModal() {
    setWindowModality(Qt::ApplicationModal);
    auto* parent = dynamic_cast<FormSession*>(m_session.parentForm());
    if (auto* parentWindow = parent ? dynamic_cast<TAutoRunForm*>(parent->view()) : nullptr) {
        // winId makes the native window, so windowHandle exists to take the transient parent.
        winId();
        if (QWindow* window = windowHandle()) window->setTransientParent(parentWindow->windowHandle());
    }
    QEventLoop loop;
    connect(this, &TAutoRunForm::closed, &loop, &QEventLoop::quit);
    show();
    // Once closed has been emitted, quit would find no running loop and exec would never return,
    // so the loop is skipped.
    if (!m_session.CloseEvented) loop.exec(QEventLoop::DialogExec);
}

MessageSink& TAutoRunForm::messages() {
    return m_session.run().messages();
}

void TAutoRunForm::closeSoon() {
    m_closeTimer.start();
}

void TAutoRunForm::goToFormSoon(int index, bool keepSize) {
    // A second request before the timer fires replaces the index and flag of the first.
    GotoFormKeepSize = keepSize;
    m_gotoIndex = index;
    m_gotoTimer.start();
}

void TAutoRunForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows, such as restoring from minimized, and the re-show during a form switch do
    // not rerun the start sequence.
    if (event->spontaneous() || m_switching) return;
    if (m_session.showing()) m_showTimer.start();
}

void TAutoRunForm::showSequence() {
    if (m_session.CloseEvented) return;
    if (QWidget* root = rootWidget()) root->update();
    m_session.refreshObjects();
    if (rootObject()) updatePanels(*rootObject());
    DoFadeIn();
    if (rootObject()) startShownObjects(*rootObject());
    applyTransparentColor();
    // 100 ms or less means no automatic close; e.g. 3000 closes the form 3 s after it was shown.
    if (CloseAfterMs > 100) QTimer::singleShot(CloseAfterMs, this, &TAutoRunForm::closeSoon);
}

void TAutoRunForm::updatePanels(TAuObject& object) {
    for (const auto& child : object.Objects) {
        if (child->ObjectType == otPanel)
            if (ObjectControl* control = controlOf(*child); control && control->widget())
                control->widget()->update();
        updatePanels(*child);
    }
}

void TAutoRunForm::switchForm() {
    const int index = m_gotoIndex;
    const auto& forms = m_session.run().project().Forms;
    // A closed window or an out-of-range index ignores the request.
    if (m_session.CloseEvented || index < 0 || size_t(index) >= forms.size()) return;
    // Fading in when either the old or the new form fades brings a faded-out window back into
    // view.
    const bool fadedBefore = settings().FormFade;
    if (fadedBefore) DoFadeOut();
    // The old root is hidden while the new form loads, and m_switching keeps showEvent from
    // starting showSequence.
    if (QWidget* root = rootWidget()) root->hide();
    m_switching = true;
    // GotoFormKeepSize is the gotoForm flag: true keeps border, menu, size, position and opacity;
    // false reloads them from the new form.
    LoadFormData(*forms[size_t(index)], *this, GotoFormKeepSize);
    m_switching = false;
    m_session.FormIndex = index;
    if (QWidget* root = rootWidget()) root->update();
    m_session.refreshObjects();
    if (rootObject()) updatePanels(*rootObject());
    if (fadedBefore || settings().FormFade) DoFadeIn();
    if (rootObject()) startShownObjects(*rootObject());
    m_session.refreshListViews();
    applyTransparentColor();
}

void TAutoRunForm::closeOnce() {
    // Only the first deferred close calls close().
    if (Closed) return;
    Closed = true;
    close();
}

void TAutoRunForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // When closeSequence returns false, the window neither schedules its freeing nor emits closed.
    if (!m_session.closeSequence()) return;
    if (CloseFree) {
        // Freed later once fades and list loading end; listsFinished tries again when the lists
        // finish.
        m_freeWhenIdle = true;
        freeIfIdle();
    }
    emit closed();
}

void TAutoRunForm::listsFinished() {
    freeIfIdle();
}

QImage TAutoRunForm::objectImage(TAuObject& object) {
    ObjectControl* control = controlOf(object);
    QWidget* widget = control ? control->widget() : nullptr;
    return widget ? widget->grab().toImage() : QImage();
}

void TAutoRunForm::freeIfIdle() {
    // deleteLater lets the handler now running finish before the window goes.
    if (m_freeWhenIdle && m_fadeDepth == 0 && !m_session.listsRunning()) deleteLater();
}

void TAutoRunForm::dropFocus() {
    if (QWidget* focus = focusWidget()) focus->clearFocus();
}

void TAutoRunForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && settings().TransparentColor) applyTransparentColor();
}

bool TAutoRunForm::eventFilter(QObject* watched, QEvent* event) {
    // Auto-repeats are ignored so a held key counts once, and only widgets inside this window
    // count.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) m_session.keyReleased();
    }
    // Never consumes the event.
    return false;
}

void TAutoRunForm::objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent* mouse) {
    // Nothing runs in the designer, when the session runs no actions, or when this kind of object
    // does not raise the event.
    if (designing() || !m_session.runsActions() || !KindRaises(object.ObjectType, event)) return;
    ObjectControl* control = controlOf(object);
    // Enter and leave run only for an enabled widget.
    const bool enabled = control && control->widget() && control->widget()->isEnabled();
    switch (event) {
    case ObjectEvent::Click:
        m_session.click(object);
        break;
    case ObjectEvent::DblClick:
        m_session.dblClick(object);
        break;
    case ObjectEvent::MouseEnter:
        if (enabled) m_session.mouseEnter(object);
        break;
    case ObjectEvent::MouseLeave:
        if (enabled) m_session.mouseLeave(object);
        break;
    case ObjectEvent::MouseDown:
        // A left press records the grab point in the object's coordinates for dragging the window
        // by a move handle.
        if (mouse && mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            MoveX = at.x();
            MoveY = at.y();
        }
        break;
    case ObjectEvent::MouseMove:
        if (mouse) onObjectMouseMove(object, *mouse);
        break;
    case ObjectEvent::MouseUp:
        // Mouse up drives only the looks of fade objects.
        break;
    case ObjectEvent::Change:
        if (KindRunsChangeActions(object.ObjectType)) m_session.change(object);
        break;
    case ObjectEvent::ListViewChange:
        m_session.listViewChange(object);
        break;
    case ObjectEvent::ListViewKeyDown:
        // The list view raises it for Enter and Space.
        m_session.listViewKey(object);
        break;
    case ObjectEvent::TreeViewChange:
        m_session.treeViewChange(object);
        break;
    case ObjectEvent::FadeEnd:
        // The fade objects apply their pending changes themselves.
        break;
    }
}

void TAutoRunForm::onObjectMouseMove(TAuObject& object, const QMouseEvent& mouse) {
    // Exactly the left button is held, with no Shift, Ctrl or Alt.
    const bool onlyLeft = mouse.buttons() == Qt::LeftButton &&
                          !(mouse.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!onlyLeft || !object.MoveHandle) return;
    const QPoint at = mouse.position().toPoint();
    // The window moves by the cursor's offset from the press point, e.g. pressed at (10, 5) and
    // now at (25, 8) moves it 15 right and 3 down.
    move(x() + at.x() - MoveX, y() + at.y() - MoveY);
}

void TAutoRunForm::focusControl(TAuObject& object) {
    ObjectControl* control = controlOf(object);
    QWidget* w = control ? control->widget() : nullptr;
    if (w && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void TAutoRunForm::createChildControls(TAuObject& container) {
    // Only the children are bound, recursively; the container itself is not.
    if (!controlOf(container) || !CreateChildControls(container, *this, true)) return;
    for (const auto& child : container.Objects)
        bindDataControls(*child);
}

data::DatasetObject& TAutoRunForm::datasetControl(TAuObject& object, const data::DataContext& context) {
    return data::EnsureDatasetControl(object, *this, context);
}

void TAutoRunForm::bindDataControls(TAuObject& object) {
    // The pair holds the data set path and an optional list path; an empty list path or a path
    // that finds no dataset passes null.
    if (const auto names = BoundDataSetNames(object); names && object.Control) {
        const auto datasetOf = [this](const QString& path) -> data::Dataset* {
            TAuObject* source = m_session.findObject(path);
            data::DatasetObject* dataset = source ? data::datasetObjectOf(*source) : nullptr;
            return dataset ? &dataset->dataset() : nullptr;
        };
        data::Dataset* list = names->second.isEmpty() ? nullptr : datasetOf(names->second);
        bindDataControl(*controlOf(object), datasetOf(names->first), list);
    }
    // A DBChart loads its data through a lookup from path to dataset object.
    if (object.ObjectType == otDBChart)
        if (auto* chart = dynamic_cast<AuDBChart*>(object.Control.get()))
            chart->LoadData(
                [this](const QString& path) -> data::DatasetObject* {
                    TAuObject* source = m_session.findObject(path);
                    return source ? data::datasetObjectOf(*source) : nullptr;
                },
                m_session.run().project().isWeb(), m_session.run().messages());
    for (const auto& child : object.Objects)
        bindDataControls(*child);
}

void TAutoRunForm::releaseDataControls(TAuObject& object) {
    // Passing nulls unbinds the control from its datasets.
    if (BoundDataSetNames(object) && object.Control) bindDataControl(*controlOf(object), nullptr, nullptr);
    for (const auto& child : object.Objects)
        releaseDataControls(*child);
}

bool LoadFormData(const TFormData& record, TAutoRunForm& window, bool gotoForm) {
    RunContext& run = window.session().run();
    const bool ok = window.loadModel(
        [&](TFormModel& model) {
            // The designer role reads with OpenRetry{0, 0}; the runtime reads with kReadRetry.
            const OpenRetry retry = roleState().DesignerRole ? OpenRetry{0, 0} : kReadRetry;
            return ReadFormFromFile(record, run.projectFile, model, run.messages(), retry);
        },
        gotoForm);
    // Data read fresh from the project counts as unchanged.
    if (ok) window.session().DataChanged = false;
    return ok;
}

void ShowProjectForm(RunContext& run, int index, int mode, bool anyKeyClose, TAutoRunForm* parent,
                     int closeAfterMs) {
    // An out-of-range index shows nothing.
    if (index < 0 || size_t(index) >= run.project().Forms.size()) return;
    auto* window = new TAutoRunForm(run, parent ? &parent->session().host() : nullptr);
    FormSession& session = window->session();
    // A form that fails to load still shows what was read; the reader said why.
    LoadFormData(*run.project().Forms[size_t(index)], *window, false);
    session.setParentForm(parent ? &parent->session() : nullptr);
    window->DoPosition();
    // A non-modal window frees itself after its close.
    window->CloseFree = true;
    session.FormIndex = index;
    // Modes 1 and 3 are modal; every other mode shows the window non-modal.
    window->IsModal = mode == 1 || mode == 3;
    window->CloseAfterMs = closeAfterMs;
    session.AnyKeyClose = anyKeyClose;
    if (!window->IsModal) {
        window->show();
        return;
    }
    // The modal window is deleted here once its loop ends, so it must not free itself on close.
    window->CloseFree = false;
    window->execModal();
    delete window;
}

} // namespace dovetrel
