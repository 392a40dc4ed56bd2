#include "runtime/AutoRunForm.h"

#include "actions/Dispatcher.h"
#include "actions/EngineKindTable.h"
#include "actions/ValueSources.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetControl.h"
#include "data/widgets/DataControls.h"
#include "model/ObjectRecord.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "model/StreamPrimitives.h"
#include "objects/MenuBuilder.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/MemoBlocks.h"
#include "objects/inputs/TreeViewBlock.h"
#include "reports/charts/DBChartWidget.h"
#include "runtime/FormPlacement.h"
#include "runtime/ProjectActions.h"
#include "runtime/ProjectConnections.h"
#include "runtime/RuntimeHost.h"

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

QPointer<TAutoRunForm> g_mainForm;

constexpr int kTimerMs = 10;
constexpr int kFadeStepMs = 25;

ListViewBlock* listBlock(TAuObject& object) {
    return object.ObjectType == otListView ? dynamic_cast<ListViewBlock*>(object.Block.get()) : nullptr;
}

TreeViewBlock* treeBlock(TAuObject& object) {
    return object.ObjectType == otTreeView ? dynamic_cast<TreeViewBlock*>(object.Block.get()) : nullptr;
}

// The list views and tree views keep the selection in their items'
// Selected flags; the first selected one counts.
int selectedItem(const ListViewBlock& list) {
    for (size_t i = 0; i < list.Items.size(); ++i)
        if (list.Items[i].Selected) return int(i);
    return -1;
}

bool findSelectedNode(const std::vector<TreeNodeData>& nodes, std::vector<int>& path) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        path.push_back(int(i));
        if (nodes[i].Item.Selected || findSelectedNode(nodes[i].Nodes, path)) return true;
        path.pop_back();
    }
    return false;
}

TreeNodeData* nodeAt(std::vector<TreeNodeData>& nodes, const std::vector<int>& path) {
    std::vector<TreeNodeData>* level = &nodes;
    TreeNodeData* node = nullptr;
    for (int i : path) {
        if (i < 0 || size_t(i) >= level->size()) return nullptr;
        node = &(*level)[size_t(i)];
        level = &node->Nodes;
    }
    return node;
}

void clearSelection(std::vector<TreeNodeData>& nodes) {
    for (TreeNodeData& node : nodes) {
        node.Item.Selected = false;
        clearSelection(node.Nodes);
    }
}

bool isDatasetKind(TObjectType kind) {
    return kind == otDBQuery || kind == otDBTable;
}

template <class B> QString checkedText(const TAuObject& object) {
    const auto* k = dynamic_cast<const B*>(object.Block.get());
    if (!k) return {};
    if (k->Checked) return k->CheckedValue.isEmpty() ? QStringLiteral("true") : k->CheckedValue;
    return k->UncheckedValue.isEmpty() ? QStringLiteral("false") : k->UncheckedValue;
}

// The dataset paths a data-bound kind's block names: its data set and, for
// the lookup kinds, its list.
template <class B> std::pair<QString, QString> boundNames(const TAuObject& object, bool list = false) {
    const auto* k = dynamic_cast<const B*>(object.Block.get());
    if (!k) return {};
    if constexpr (requires { k->ListDataSetName; })
        if (list) return {k->DataSetName, k->ListDataSetName};
    return {k->DataSetName, QString()};
}

std::optional<std::pair<QString, QString>> dataSetNames(const TAuObject& object) {
    switch (object.ObjectType) {
    case otDBNavigator:
        return boundNames<DBNavigatorBlock>(object);
    case otDBGrid:
        return boundNames<DBGridBlock>(object);
    case otDBText:
        return boundNames<DBTextBlock>(object);
    case otDBEdit:
        return boundNames<DBEditBlock>(object);
    case otDBMemo:
        return boundNames<DBMemoBlock>(object);
    case otDBListBox:
        return boundNames<DBListBoxBlock>(object);
    case otDBComboBox:
        return boundNames<DBComboBoxBlock>(object);
    case otDBRadioGroup:
        return boundNames<DBRadioGroupBlock>(object);
    case otDBCheckBox:
        return boundNames<DBCheckBoxBlock>(object);
    case otDBRichText:
        return boundNames<DBRichTextBlock>(object);
    case otDBImage:
        return boundNames<DBImageBlock>(object);
    case otDBLookupListBox:
        return boundNames<DBLookupListBoxBlock>(object, true);
    case otDBLookupComboBox:
        return boundNames<DBLookupComboBoxBlock>(object, true);
    default:
        return std::nullopt;
    }
}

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

} // namespace

TAutoRunForm::TAutoRunForm(ActionHost* host)
    : m_host(host         ? host
             : g_mainForm ? &g_mainForm->host()
                          : &runtimeActionHost()) {
    m_client = new QWidget(this);
    m_clientLayout = new QVBoxLayout(m_client);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    setCentralWidget(m_client);
    for (QTimer* timer : {&m_gotoTimer, &m_showTimer, &m_closeTimer, &m_listTimer}) {
        timer->setInterval(kTimerMs);
        timer->setSingleShot(true);
    }
    connect(&m_gotoTimer, &QTimer::timeout, this, &TAutoRunForm::switchForm);
    connect(&m_showTimer, &QTimer::timeout, this, &TAutoRunForm::showSequence);
    connect(&m_closeTimer, &QTimer::timeout, this, &TAutoRunForm::closeOnce);
    connect(&m_listTimer, &QTimer::timeout, this, [this] {
        if (m_form.Root) refreshListViews(*m_form.Root);
    });
    qApp->installEventFilter(this);
    m_dataContext.findConnection = [](const QString& name) {
        return data::GetDBConnectionFromName(projectConnections(), name);
    };
    m_dataContext.findDataset = [this](const QString& path) -> data::DatasetObject* {
        TAuObject* object = findObject(path);
        return object ? data::datasetObjectOf(*object) : nullptr;
    };
    m_dataContext.paramValue = [this](const TSQLParam& param) { return sqlParamValue(param); };
    m_dataContext.calcActions = [this](data::DatasetObject& object) {
        runDatasetList(object.object().OnLeaveActions);
    };
    InitForm(QString());
}

TAutoRunForm::~TAutoRunForm() {
    // The controls go before the window's widgets that hold them, and the
    // data-bound ones let go of their datasets before any dataset goes.
    if (m_form.Root) unbindDataObjects(*m_form.Root);
    m_form.Root.reset();
}

TAutoRunForm* TAutoRunForm::applicationMainForm() {
    return g_mainForm;
}

void TAutoRunForm::setApplicationMainForm(TAutoRunForm* form) {
    g_mainForm = form;
}

bool TAutoRunForm::designing() const {
    return roleState().DesignerRole && !IsPreview;
}

void TAutoRunForm::InitForm(const QString& caption) {
    AnyKeyClose = false;
    loadModel(
        [&](TFormModel& model) {
            model = dovetrel::InitForm(caption, project().isWeb());
            return true;
        },
        false);
}

bool TAutoRunForm::SaveToStream(StreamWriter& s, FormStreamPositions* positions) {
    // The window's own size is what gets stored.
    m_form.Settings.Width = width();
    m_form.Settings.Height = height();
    return m_form.Root && SaveFormStream(s, m_form, positions);
}

bool TAutoRunForm::LoadFromStream(StreamReader& s, bool gotoForm) {
    return loadModel([&](TFormModel& model) { return LoadFormStream(s, model); }, gotoForm);
}

bool TAutoRunForm::loadModel(const std::function<bool(TFormModel&)>& read, bool gotoForm) {
    TFormSettings& s = m_form.Settings;
    // Moved, not copied: the menu's actions refer to these items, and a
    // go-to-form load keeps the menu.
    std::vector<TMenuItemData> keptMenu = std::move(s.MainMenu);
    TAuActions keptOnClose = std::move(s.OnCloseActions);
    const TFormSettings before = s;
    m_listViews.clear();
    const TAuObject* oldRoot = m_form.Root.get();
    if (m_form.Root) unbindDataObjects(*m_form.Root);

    const bool ok = read(m_form);
    if (m_form.Root.get() != oldRoot) ++m_generation;
    m_index.setRoot(m_form.Root.get());

    if (gotoForm) {
        s.BorderIcons = before.BorderIcons;
        s.BorderStyle = before.BorderStyle;
        s.FormStyle = before.FormStyle;
        s.TransparentColor = before.TransparentColor;
        s.TransparentColorValue = before.TransparentColorValue;
        s.FormAlpha = before.FormAlpha;
        s.FormFade = before.FormFade;
        s.FormFadeInStep = before.FormFadeInStep;
        s.FormFadeOutStep = before.FormFadeOutStep;
        s.FormPositionX = before.FormPositionX;
        s.FormPositionY = before.FormPositionY;
        s.Width = before.Width;
        s.Height = before.Height;
        s.MainMenu = std::move(keptMenu);
        s.OnCloseActions = std::move(keptOnClose);
    }
    setWindowTitle(s.Caption);
    if (!gotoForm) {
        applyBorder();
        rebuildMainMenu();
        resizeWindow(QSize(s.Width, s.Height));
    }
    applyStatusBar();
    if (m_form.Root && (m_form.Root.get() != oldRoot || !m_form.Root->Control)) attachRoot();
    if (!ok) return false;

    // A web application only borrows the reader; it has no window to set.
    if (roleState().DesignerRole || !project().isWeb()) {
        if (!gotoForm) {
            setAlphaBlend(s.FormFade || s.FormAlpha != 100);
            setAlphaValue(s.FormFade ? 0 : AlphaFromPercent(s.FormAlpha));
            DoPosition();
        }
        applyIcon();
    }
    if (roleState().DesignerRole && !IsPreview) m_listTimer.start();
    DoDBObjects();
    return true;
}

bool TAutoRunForm::StoreFormData(TFormData& record) {
    m_form.Settings.Width = width();
    m_form.Settings.Height = height();
    // A dataset is stored with the state it has now, not the one it was loaded with.
    if (m_form.Root)
        for (const auto& child : m_form.Root->Objects)
            if (data::DatasetObject* object = data::datasetObjectOf(*child))
                object->storedActive() = object->dataset().active();
    if (!m_form.Root || !dovetrel::StoreFormData(record, m_form)) return false;
    DataChanged = false;
    return true;
}

void TAutoRunForm::attachRoot() {
    TAuObject& root = *m_form.Root;
    if (!CreateObjectControl(root, m_client, *this, true)) return;
    CreateChildControls(root, *this, true);
    QWidget* w = rootWidget();
    w->setObjectName(QStringLiteral("PagePanel"));
    // The layout makes the root fill the client area whatever alignment its
    // record stores; the record keeps what was read.
    m_clientLayout->addWidget(w);
}

QWidget* TAutoRunForm::rootWidget() const {
    ObjectControl* control = m_form.Root ? controlOf(*m_form.Root) : nullptr;
    return control ? control->widget() : nullptr;
}

void TAutoRunForm::applyBorder() {
    const Qt::WindowFlags flags = FormWindowFlags(m_form.Settings);
    if (flags != windowFlags()) {
        // New flags re-create the platform window, which hides it.
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown) show();
    }
}

void TAutoRunForm::resizeWindow(const QSize& size) {
    const QSize client = size.expandedTo(QSize(0, 0));
    if (FixedSizeBorder(m_form.Settings.BorderStyle)) {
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
    fillMenuBar(bar, m_form.Settings.MainMenu, *this);
    setMenuBar(bar);
    bar->setVisible(!m_form.Settings.MainMenu.empty());
}

void TAutoRunForm::applyStatusBar() {
    const TFormSettings& s = m_form.Settings;
    QStatusBar* bar = statusBar();
    for (QLabel* panel : m_statusPanels)
        delete panel;
    m_statusPanels.clear();
    bar->setFont(toQFont(s.StatusBarFont));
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
        if (!last) panel->setFixedWidth(std::max(0, data.Width));
        bar->addWidget(panel, last ? 1 : 0);
        m_statusPanels.push_back(panel);
    }
    bar->setVisible(!s.StatusPanels.empty());
}

void TAutoRunForm::applyIcon() {
    const QImage icon = decodePicture(m_form.Settings.Icon);
    setWindowIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
}

// Pixels of the transparent colour let the desktop through. The mask is
// taken from the window's picture once it is shown and after each resize.
void TAutoRunForm::applyTransparentColor() {
    if (!m_form.Settings.TransparentColor) {
        clearMask();
        return;
    }
    const QImage picture = grab().toImage().scaled(size());
    const QRgb key = toQColor(m_form.Settings.TransparentColorValue).rgb();
    // The key's pixels come out white in the mono image, and white is what a
    // bitmap mask leaves out.
    setMask(QBitmap::fromImage(picture.createMaskFromColor(key, Qt::MaskInColor)));
}

void TAutoRunForm::setAlphaBlend(bool on) {
    m_alphaBlend = on;
    setWindowOpacity(on ? m_alpha / 255.0 : 1.0);
}

void TAutoRunForm::setAlphaValue(int value) {
    m_alpha = std::clamp(value, 0, 255);
    if (m_alphaBlend) setWindowOpacity(m_alpha / 255.0);
}

void TAutoRunForm::DoPosition() {
    const TFormSettings& s = m_form.Settings;
    QScreen* screen = QGuiApplication::primaryScreen();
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
        area = QRect(QPoint(0, 0), screen->size());
        break;
    }
    const QSize outer = frameGeometry().size();
    const QRect placed = PlaceForm(s.FormPosition, area, s.FormPositionMargin, outer,
                                   QPoint(s.FormPositionX, s.FormPositionY));
    if (placed.size() != outer) resizeWindow(size() + placed.size() - outer);
    move(placed.topLeft());
    if (designing()) return;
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
    const TFormSettings& s = m_form.Settings;
    if (!s.FormFade) return;
    setAlphaBlend(true);
    setAlphaValue(1);
    fadeThrough(FadeInSteps(1, s.FormAlpha, s.FormFadeInStep), AlphaFromPercent(s.FormAlpha));
}

void TAutoRunForm::DoFadeOut() {
    const TFormSettings& s = m_form.Settings;
    if (!s.FormFade) return;
    setAlphaBlend(true);
    fadeThrough(FadeOutSteps(m_alpha, s.FormFadeOutStep), 1);
}

void TAutoRunForm::fadeThrough(const std::vector<int>& steps, int last) {
    // The pauses let other windows' timers run, and one of them may close
    // this window: it is freed only once the fade is over, and a fade-in
    // stops at the close.
    const bool closing = CloseEvented;
    ++m_runDepth;
    for (int value : steps) {
        setAlphaValue(value);
        fadePause();
        if (CloseEvented && !closing) break;
    }
    if (CloseEvented == closing) {
        setAlphaValue(last);
        // Without a flush the display server keeps the last step's opacity.
        if (isVisible()) QGuiApplication::sync();
    }
    if (--m_runDepth == 0 && m_freeWhenIdle) deleteLater();
}

void TAutoRunForm::execModal() {
    setWindowModality(Qt::ApplicationModal);
    if (ParentForm) {
        winId();
        if (QWindow* window = windowHandle()) window->setTransientParent(ParentForm->windowHandle());
    }
    QEventLoop loop;
    connect(this, &TAutoRunForm::closed, &loop, &QEventLoop::quit);
    show();
    if (!CloseEvented) loop.exec(QEventLoop::DialogExec);
}

TAuObject* TAutoRunForm::findObject(const QString& path) {
    return m_index.find(path);
}

ActionForm* TAutoRunForm::mainForm() {
    return g_mainForm.data();
}

ActionForm* TAutoRunForm::parentForm() {
    return ParentForm.data();
}

void TAutoRunForm::closeSoon() {
    m_closeTimer.start();
}

void TAutoRunForm::goToFormSoon(int index, bool keepSize) {
    GotoFormKeepSize = keepSize;
    m_gotoIndex = index;
    m_gotoTimer.start();
}

// A window that closes while one of its lists runs is freed only once its
// lists are done.
bool TAutoRunForm::runList(const TAuActions& list) {
    if (list.empty()) return true;
    const TAuActions actions = list;
    const int generation = m_generation;
    ++m_runDepth;
    RunEventActions(this, actions);
    if (--m_runDepth == 0 && m_freeWhenIdle) deleteLater();
    return generation == m_generation;
}

void TAutoRunForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous() || m_switching) return;
    CancelTreeViewEvent = false;
    if (designing() || !m_runsActions) return;
    runList(m_form.Settings.OnShowActions);
    m_showTimer.start();
}

void TAutoRunForm::showSequence() {
    if (CloseEvented) return;
    if (QWidget* root = rootWidget()) root->update();
    if (m_form.Root) refreshObjects(*m_form.Root);
    DoFadeIn();
    applyTransparentColor();
    if (CloseAfterMs > 100) QTimer::singleShot(CloseAfterMs, this, &TAutoRunForm::closeSoon);
}

void TAutoRunForm::switchForm() {
    const int index = m_gotoIndex;
    if (CloseEvented || index < 0 || size_t(index) >= project().Forms.size()) return;
    const bool fadedBefore = m_form.Settings.FormFade;
    if (fadedBefore) DoFadeOut();
    if (QWidget* root = rootWidget()) root->hide();
    m_switching = true;
    LoadFormData(*project().Forms[size_t(index)], *this, GotoFormKeepSize);
    m_switching = false;
    FormIndex = index;
    if (QWidget* root = rootWidget()) root->update();
    if (m_form.Root) refreshObjects(*m_form.Root);
    if (fadedBefore || m_form.Settings.FormFade) DoFadeIn();
    if (m_form.Root) refreshListViews(*m_form.Root);
    applyTransparentColor();
}

void TAutoRunForm::closeOnce() {
    if (Closed) return;
    Closed = true;
    close();
}

void TAutoRunForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (CloseEvented) return;
    CloseEvented = true;
    if (designing()) return;
    DoFadeOut();
    if (m_runsActions) {
        runList(m_form.Settings.OnCloseActions);
        if (!roleState().DesignerRole && this == g_mainForm) RunExitActions(project().OnExitActions);
    }
    m_form.Settings.OnShowActions.clear();
    m_form.Settings.OnCloseActions.clear();
    if (QWidget* focus = focusWidget()) focus->clearFocus();
    unbindDataObjects(*m_form.Root);
    closeDatasets();
    FreeAuObject(m_form.Root);
    m_index.setRoot(nullptr);
    ++m_generation;
    m_listViews.clear();
    if (CloseFree) {
        if (m_runDepth > 0)
            m_freeWhenIdle = true;
        else
            deleteLater();
    }
    emit closed();
}

void TAutoRunForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && m_form.Settings.TransparentColor) applyTransparentColor();
}

bool TAutoRunForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) formKeyUp();
    }
    return false;
}

void TAutoRunForm::formKeyUp() {
    if ((roleState().DesignerRole && IsPreview) || AnyKeyClose) m_closeTimer.start();
}

void TAutoRunForm::menuItemClicked(const TMenuItemData& item) {
    if (designing() || !m_runsActions) return;
    TAuActions list;
    if (UnpackActions(item.Hint, list)) runList(list);
}

void TAutoRunForm::objectEvent(TAuObject& object, ObjectEvent event, const QMouseEvent* mouse) {
    if (designing() || !m_runsActions || !KindRaises(object.ObjectType, event)) return;
    ObjectControl* control = controlOf(object);
    const bool enabled = control && control->widget() && control->widget()->isEnabled();
    switch (event) {
    case ObjectEvent::Click:
        onObjectClick(object);
        break;
    case ObjectEvent::DblClick:
        onObjectDblClick(object);
        break;
    case ObjectEvent::MouseEnter:
        if (enabled) runList(object.OnEnterActions);
        break;
    case ObjectEvent::MouseLeave:
        if (enabled) runList(object.OnLeaveActions);
        break;
    case ObjectEvent::MouseDown:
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
        onObjectChange(object);
        break;
    case ObjectEvent::ListViewChange:
        onListViewChange(object);
        break;
    case ObjectEvent::ListViewKeyDown:
        // The list view raises it for Enter and Space.
        selectLinkedNode(object);
        break;
    case ObjectEvent::TreeViewChange:
        onTreeViewChange(object);
        break;
    case ObjectEvent::FadeEnd:
        // The fade objects apply their pending changes themselves.
        break;
    }
}

void TAutoRunForm::onObjectClick(TAuObject& object) {
    runList(object.OnClickActions);
    if (AnyKeyClose || (IsPreview && &object == m_form.Root.get())) m_closeTimer.start();
}

void TAutoRunForm::onObjectDblClick(TAuObject& object) {
    if (runList(object.OnDblClickActions) && object.ObjectType == otListView) selectLinkedNode(object);
}

void TAutoRunForm::onObjectMouseMove(TAuObject& object, const QMouseEvent& mouse) {
    const bool onlyLeft = mouse.buttons() == Qt::LeftButton &&
                          !(mouse.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!onlyLeft || !object.MoveHandle) return;
    const QPoint at = mouse.position().toPoint();
    move(x() + at.x() - MoveX, y() + at.y() - MoveY);
}

bool TAutoRunForm::onObjectChange(TAuObject& object) {
    return !KindRunsChangeActions(object.ObjectType) || runList(object.OnMouseUpActions);
}

void TAutoRunForm::onListViewChange(TAuObject& list) {
    ListViewBlock* block = listBlock(list);
    if (!block || m_rebuildingList == &list) return;
    ListViewState& state = m_listViews[&list];
    const int index = selectedItem(*block);
    if (index == state.lastItem) return;
    state.lastItem = index;
    if (!onObjectChange(list)) return;
    // The change list may have rebuilt the items.
    if (index >= 0 && size_t(index) < block->Items.size())
        runList(block->Items[size_t(index)].ObjectItemActions);
}

void TAutoRunForm::onTreeViewChange(TAuObject& tree) {
    if (!onObjectChange(tree)) return;
    TreeViewBlock* block = treeBlock(tree);
    if (!block) return;
    if (TAuObject* list = associatedListView(tree)) buildListView(*list, tree);
    if (CancelTreeViewEvent) return;
    std::vector<int> path;
    if (!findSelectedNode(block->Nodes, path)) return;
    if (TreeNodeData* node = nodeAt(block->Nodes, path)) runList(node->Item.ObjectItemActions);
}

TAuObject* TAutoRunForm::associatedListView(TAuObject& tree) {
    TreeViewBlock* block = treeBlock(tree);
    if (!block || block->AssociatedListView.isEmpty()) return nullptr;
    TAuObject* list = findObject(block->AssociatedListView);
    return list && listBlock(*list) ? list : nullptr;
}

// The list shows the selected node's items; item i below the node's child
// count stands for child i and takes its caption.
void TAutoRunForm::buildListView(TAuObject& list, TAuObject& tree) {
    ListViewBlock* items = listBlock(list);
    TreeViewBlock* nodes = treeBlock(tree);
    std::vector<int> path;
    TreeNodeData* node = findSelectedNode(nodes->Nodes, path) ? nodeAt(nodes->Nodes, path) : nullptr;
    m_rebuildingList = &list;
    items->Items.clear();
    if (node) {
        for (size_t i = 0; i < node->Item.ListViewItems.size(); ++i) {
            TListViewItem copy = node->Item.ListViewItems[i];
            if (i < node->Nodes.size()) copy.Caption = node->Nodes[i].Item.Caption;
            items->Items.push_back(std::move(copy));
        }
    }
    if (list.Control) list.Control->modelChanged();
    m_rebuildingList = nullptr;
    m_listViews[&list] = ListViewState{-1, node ? &tree : nullptr, node ? path : std::vector<int>{}};
}

void TAutoRunForm::selectLinkedNode(TAuObject& list) {
    ListViewBlock* block = listBlock(list);
    const auto state = m_listViews.find(&list);
    if (!block || state == m_listViews.end() || !state->second.tree) return;
    TreeViewBlock* tree = treeBlock(*state->second.tree);
    TreeNodeData* node = tree ? nodeAt(tree->Nodes, state->second.nodePath) : nullptr;
    const int index = selectedItem(*block);
    if (!node || index < 0 || size_t(index) >= node->Nodes.size()) return;
    std::vector<int> path = state->second.nodePath;
    path.push_back(index);
    selectTreeNode(*state->second.tree, path);
}

// Selecting a node is a selection change of the tree.
void TAutoRunForm::selectTreeNode(TAuObject& tree, const std::vector<int>& path) {
    TreeViewBlock* block = treeBlock(tree);
    if (!block || !nodeAt(block->Nodes, path)) return;
    clearSelection(block->Nodes);
    nodeAt(block->Nodes, path)->Item.Selected = true;
    if (tree.Control) tree.Control->modelChanged();
    onTreeViewChange(tree);
}

// After the window is shown: list views take their view style, and lists
// driven by a tree show the tree's selected node.
void TAutoRunForm::refreshObjects(TAuObject& object) {
    for (size_t i = 0; i < object.Objects.size(); ++i) {
        TAuObject& child = *object.Objects[i];
        if (child.ObjectType == otListView && child.Control) child.Control->modelChanged();
        if (child.ObjectType == otTreeView)
            if (TAuObject* list = associatedListView(child)) buildListView(*list, child);
        if (child.ObjectType == otPanel)
            if (ObjectControl* control = controlOf(child); control && control->widget())
                control->widget()->update();
        refreshObjects(child);
    }
}

void TAutoRunForm::refreshListViews(TAuObject& object) {
    for (size_t i = 0; i < object.Objects.size(); ++i) {
        TAuObject& child = *object.Objects[i];
        if (child.ObjectType == otListView && child.Control) child.Control->modelChanged();
        if (TreeViewBlock* tree = treeBlock(child); tree && !tree->Nodes.empty()) {
            std::vector<int> path;
            if (!findSelectedNode(tree->Nodes, path) || path != std::vector<int>{0})
                selectTreeNode(child, {0});
        }
        refreshListViews(child);
    }
}

void TAutoRunForm::DoDBObjects() {
    TAuObject* root = m_form.Root.get();
    if (!root) return;
    std::vector<data::DatasetObject*> datasets;
    for (const auto& child : root->Objects) {
        if (!isDatasetKind(child->ObjectType) || !child->Block) continue;
        data::DatasetObject& object = data::EnsureDatasetControl(*child, *this, m_dataContext);
        wireDatasetEvents(*child, object.dataset());
        data::DoActive(object, false, data::kSilent);
        datasets.push_back(&object);
    }
    for (data::DatasetObject* object : datasets) {
        data::SetDataSetLookupFields(*object, data::kMessageBoxes);
        if (object->storedActive()) data::DoActive(*object, true, data::kMessageBoxes);
    }
    for (data::DatasetObject* object : datasets)
        if (!object->isQuery()) data::SetMasterSource(*object);
    for (const auto& child : root->Objects)
        BindDataObjects(*child);
}

void TAutoRunForm::BindDataObjects(TAuObject& object) {
    if (const auto names = dataSetNames(object); names && object.Control) {
        const auto datasetOf = [this](const QString& path) -> data::Dataset* {
            data::DatasetObject* source = m_dataContext.findDataset(path);
            return source ? &source->dataset() : nullptr;
        };
        data::Dataset* list = names->second.isEmpty() ? nullptr : datasetOf(names->second);
        bindDataControl(*controlOf(object), datasetOf(names->first), list);
    }
    if (object.ObjectType == otDBChart)
        if (auto* chart = dynamic_cast<AuDBChart*>(object.Control.get()))
            chart->LoadData(m_dataContext.findDataset, project().isWeb());
    for (const auto& child : object.Objects)
        BindDataObjects(*child);
}

void TAutoRunForm::focusObject(TAuObject& object) {
    ObjectControl* control = controlOf(object);
    QWidget* w = control ? control->widget() : nullptr;
    if (w && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void TAutoRunForm::childObjectsReplaced(TAuObject& container) {
    m_index.invalidate();
    // List view states refer to objects that may be gone.
    m_listViews.clear();
    if (!controlOf(container) || !CreateChildControls(container, *this, true)) return;
    for (const auto& child : container.Objects)
        BindDataObjects(*child);
}

void TAutoRunForm::unbindDataObjects(TAuObject& object) {
    if (dataSetNames(object) && object.Control) bindDataControl(*controlOf(object), nullptr, nullptr);
    for (const auto& child : object.Objects)
        unbindDataObjects(*child);
}

// The dataset events run the object's lists in place of its mouse lists.
void TAutoRunForm::wireDatasetEvents(TAuObject& object, data::Dataset& dataset) {
    dataset.afterScroll = [this, &object](data::Dataset&) { runDatasetList(object.OnMouseUpActions); };
    dataset.afterInsert = [this, &object](data::Dataset&) { runDatasetList(object.OnMouseDownActions); };
    dataset.afterPost = [this, &object](data::Dataset&) { runDatasetList(object.OnEnterActions); };
    dataset.afterDelete = [this, &object](data::Dataset&) { runDatasetList(object.OnDblClickActions); };
}

void TAutoRunForm::runDatasetList(const TAuActions& list) {
    if (designing() || !m_runsActions) return;
    runList(list);
}

void TAutoRunForm::closeDatasets() {
    if (!m_form.Root) return;
    for (const auto& child : m_form.Root->Objects)
        if (data::DatasetObject* object = data::datasetObjectOf(*child)) object->dataset().close();
}

data::SqlParamValue TAutoRunForm::sqlParamValue(const TSQLParam& param) {
    using data::SqlParamValue;
    TAuObject* source = findObject(param.ObjectName);
    if (!source) return {SqlParamValue::ObjectNotFound, {}};
    const auto valueOf = [&](const QString& property) -> SqlParamValue {
        TAuValue value;
        if (!GetAuObjectValue(this, param.ObjectName, property, value)) return {SqlParamValue::Ok, {}};
        return {SqlParamValue::Ok, value.StringValue};
    };
    switch (source->ObjectType) {
    case otEdit:
    case otMaskEdit:
        return valueOf(QStringLiteral("[Text]"));
    case otCheckBox:
        return {SqlParamValue::Ok, checkedText<CheckBoxBlock>(*source)};
    case otRadioButton:
        return {SqlParamValue::Ok, checkedText<RadioButtonBlock>(*source)};
    case otListBox:
    case otComboBox:
        return valueOf(QStringLiteral("[Value]"));
    case otMemo: {
        QString text;
        if (const auto* memo = dynamic_cast<const MemoBlock*>(source->Block.get()))
            for (const QString& line : memo->Lines)
                text += line + QStringLiteral("\r\n");
        return {SqlParamValue::Ok, text};
    }
    case otSpinEdit:
        return valueOf(QStringLiteral("[AsString]"));
    case otDateTimePicker:
        return valueOf(QStringLiteral("[FormatString]"));
    case otDBQuery:
    case otDBTable:
        if (data::DatasetObject* object = data::datasetObjectOf(*source))
            return data::DatasetParamValue(*object, param.FieldName);
        return {SqlParamValue::DatasetNotActive, {}};
    default:
        return {SqlParamValue::NotAParameter, {}};
    }
}

bool LoadFormData(const TFormData& record, TAutoRunForm& window, bool gotoForm) {
    const bool ok = window.loadModel(
        [&](TFormModel& model) {
            const OpenRetry retry = roleState().DesignerRole ? OpenRetry{0, 0} : kReadRetry;
            return ReadFormFromFile(record, roleState().ProjectFileName, model, retry);
        },
        gotoForm);
    if (ok) window.DataChanged = false;
    return ok;
}

void ShowProjectForm(int index, int mode, bool anyKeyClose, TAutoRunForm* parent, int closeAfterMs) {
    if (index < 0 || size_t(index) >= project().Forms.size()) return;
    auto* window = new TAutoRunForm(parent ? &parent->host() : nullptr);
    // A form that fails to load still shows what was read; the reader said why.
    LoadFormData(*project().Forms[size_t(index)], *window, false);
    window->DoPosition();
    window->CloseFree = true;
    window->FormIndex = index;
    window->IsModal = mode == 1 || mode == 3;
    window->CloseAfterMs = closeAfterMs;
    window->AnyKeyClose = anyKeyClose;
    window->ParentForm = parent;
    if (!window->IsModal) {
        window->show();
        return;
    }
    window->CloseFree = false;
    window->execModal();
    delete window;
}

} // namespace dovetrel
