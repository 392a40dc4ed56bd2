/*
 * Builds the designer's main window: its menus, tool bars and object palette, and the wiring
 * between the project tree, the design surface, the property inspector and the template panel. The
 * project's forms are records in m_project.Forms, and at most one, m_loaded, is held in the
 * working form, a live window that is never shown. Edits set m_formChanged, and storeWorkingForm
 * writes them back into the record before a form switch, a save or a build. m_unsaved lists the
 * records changed since the last save. Undo steps are snapshots of the working form, so loading
 * another form or project clears the history.
 */
#include "designer/DesignerWindow.h"

#include "actions/FormCommands.h"
#include "build/BuildProgressWindow.h"
#include "build/Compile.h"
#include "designer/DesignSurface.h"
#include "designer/FormSnapshot.h"
#include "designer/NewProjectDialog.h"
#include "designer/ObjectClipboard.h"
#include "designer/PaletteTable.h"
#include "designer/ProjectTree.h"
#include "designer/PropertyInspector.h"
#include "designer/RecentProjectsDialog.h"
#include "designer/editors/ColourDialog.h"
#include "designer/templates/TemplateDialog.h"
#include "designer/templates/TemplatePanel.h"
#include "model/FileIo.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "model/json/ProjectJson.h"
#include "objects/QtMapping.h"
#include "runtime/AutoRunForm.h"
#include "runtime/DesignerBeacon.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace dovetrel {

namespace {

// The file's suffix, not the chosen filter, decides later which format is read or written.
const QString kFilter = QStringLiteral("Dovetrel Projects (*.qmkprj);;Dovetrel Projects as JSON (*.json)");

bool isJsonFile(const QString& file) {
    // Compares only the part after the last dot, ignoring case: "a.JSON" matches, "a.json.bak"
    // does not.
    return QFileInfo(file).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0;
}

// The build of the designer: the working form is stored first and the
// changed state is the window's.
class DesignerBuildHost final : public ProgressWindowBuildHost {
  public:
    // Holds a reference to the window's m_projectChanged, so the build's setProjectChanged writes
    // the window's own flag. The host lives only inside build().
    DesignerBuildHost(std::function<bool()> store, bool& changed)
        : m_store(std::move(store)), m_changed(changed) {}
    bool storeWorkingForm() override { return m_store(); }
    bool projectChanged() const override { return m_changed; }
    void setProjectChanged(bool changed) override { m_changed = changed; }

  private:
    std::function<bool()> m_store;
    bool& m_changed;
};

// Every command first applies the value being typed in the inspector and
// does not run when that value is refused.
QAction* addCommand(QMenu* menu, const QString& caption, const QKeySequence& key,
                    PropertyInspector* inspector, const std::function<void()>& slot) {
    QAction* action = menu->addAction(caption);
    if (!key.isEmpty()) action->setShortcut(key);
    // The inspector is the connection's context, so the command stops firing once the inspector is
    // destroyed.
    QObject::connect(action, &QAction::triggered, inspector, [inspector, slot] {
        if (inspector->commitPending()) slot();
    });
    return action;
}

} // namespace

DesignerWindow::DesignerWindow(MessageSink& messages, const QString& settingsFile)
    : m_messages(messages), m_settingsFile(settingsFile), m_host(messages),
      m_run(m_project, m_host, messages) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Dovetrel"));
    // Loaded first: the inspector takes the colour memory and the surface settings are read from
    // it further down.
    m_settings.load(settingsFile);
    // fileDialog, projectTypeDialog and runTemplateDialog are replaceable members that the
    // commands call. Here the start path joins the folder and the suggested name.
    fileDialog = [this](bool save, const QString& folder, const QString& name) {
        const QString start = QDir(folder).filePath(name);
        return save ? QFileDialog::getSaveFileName(this, QString(), start, kFilter)
                    : QFileDialog::getOpenFileName(this, QString(), start, kFilter);
    };
    projectTypeDialog = [this] { return NewProjectDialog::ask(this); };

    // The working form is a real window that is never shown on the screen:
    // its controls are live and the surface paints them.
    m_working = std::make_unique<TAutoRunForm>(m_run);
    m_working->setAttribute(Qt::WA_DontShowOnScreen);
    // Closing the main window ends the designer, whatever the working form does.
    m_working->setAttribute(Qt::WA_QuitOnClose, false);
    m_working->show();

    m_tree = new ProjectTree(this);
    m_designArea = new QScrollArea(this);
    m_designArea->setObjectName(QStringLiteral("ScrollBox6"));
    m_designArea->setAlignment(Qt::AlignCenter);
    // Created without a parent. setWidget hands ownership to the scroll area.
    m_surface = new DesignSurface(*m_working);
    m_surface->paletteKind = [this] { return paletteKind(); };
    m_designArea->setWidget(m_surface);
    m_inspector = new PropertyInspector(messages, m_settings.colours, this);
    // The tree above, the inspector below it, left of the design area.
    auto* left = new QSplitter(Qt::Vertical, this);
    left->addWidget(m_tree);
    left->addWidget(m_inspector);
    // The object template groups lie under the design area.
    m_templates = new TemplatePanel(this);
    auto* design = new QSplitter(Qt::Vertical, this);
    design->addWidget(m_designArea);
    design->addWidget(m_templates);
    design->setStretchFactor(0, 1);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(design);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 900});
    setCentralWidget(split);
    m_status = new QLabel(this);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_status, 1);

    runTemplateDialog = [](TemplateDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    // The order matters: applySurfaceSettings uses the grid actions created in buildMenus, and
    // applyPalette uses the palette built by buildPalette.
    buildMenus();
    installActionEditor();
    buildPalette();
    applySurfaceSettings();
    // A limit of 0 means the undo history has no limit.
    m_undo.setUndoLimit(0);

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &DesignerWindow::onTreeSelection);
    connect(m_surface, &DesignSurface::selectionChanged, this, &DesignerWindow::onSurfaceSelection);
    connect(m_surface, &DesignSurface::editStarting, this, &DesignerWindow::surfaceEditStarting);
    connect(m_surface, &DesignSurface::edited, this, &DesignerWindow::surfaceEdited);
    // After an object is placed, the palette goes back to Select.
    connect(m_surface, &DesignSurface::objectAdded, this, [this] { setPaletteKind(std::nullopt); });
    connect(m_inspector, &PropertyInspector::editStarting, this, &DesignerWindow::surfaceEditStarting);
    connect(m_inspector, &PropertyInspector::edited, this, &DesignerWindow::inspectorEdited);
    connect(m_inspector, &PropertyInspector::projectEdited, this, &DesignerWindow::projectValueEdited);

    m_beacon = new DesignerBeacon(this, this);
    m_beacon->listen();

    // Comes last because afterProjectChange uses every widget built above.
    newProject(atNormal);
}

DesignerWindow::~DesignerWindow() {
    // The steps hold the working form; they go first.
    m_undo.clear();
}

void DesignerWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newAction = addCommand(file, QStringLiteral("New Project"), {}, m_inspector, [this] {
        if (!askToSave()) return;
        // An empty result from the type dialog means it was cancelled.
        if (const std::optional<TApplicationType> type = projectTypeDialog()) newProject(*type);
    });
    QAction* openAction =
        addCommand(file, QStringLiteral("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), m_inspector, [this] {
            if (!askToSave()) return;
            const QString chosen = fileDialog(false, startFolder(), QString());
            if (chosen.isEmpty()) return;
            if (!QFileInfo::exists(chosen)) {
                showMessage(m_messages, QStringLiteral("Open"), QStringLiteral("File can not be found."),
                            MessageIcon::Information);
                return;
            }
            openProject(chosen);
        });
    m_reopen = file->addMenu(QStringLiteral("Reopen"));
    // The Reopen list is refilled each time the File menu opens, so it follows the recent list and
    // the files that still exist.
    connect(file, &QMenu::aboutToShow, this, &DesignerWindow::fillReopenMenu);
    QAction* saveAction = addCommand(file, QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                     m_inspector, [this] { saveProject(); });
    addCommand(file, QStringLiteral("Save As..."), {}, m_inspector, [this] {
        // Suggests the current file's name in the start folder.
        const QString chosen = fileDialog(true, startFolder(), QFileInfo(m_file).fileName());
        if (!chosen.isEmpty()) saveProjectAs(chosen);
    });
    QAction* buildAction = addCommand(file, QStringLiteral("Build"), {}, m_inspector, [this] { build(); });
    QAction* runAction = addCommand(file, QStringLiteral("Run..."), {}, m_inspector, [this] { run(); });
    file->addSeparator();
    addCommand(file, QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), m_inspector,
               [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* undo = m_undo.createUndoAction(this, QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = m_undo.createRedoAction(this, QStringLiteral("Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    m_cut = addCommand(edit, QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), m_inspector,
                       [this] { m_surface->cutSelection(); });
    m_copy = addCommand(edit, QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), m_inspector,
                        [this] { m_surface->copySelection(); });
    m_paste = addCommand(edit, QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), m_inspector,
                         [this] { m_surface->paste(); });
    m_duplicate = addCommand(edit, QStringLiteral("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D),
                             m_inspector, [this] { m_surface->duplicateSelection(); });
    m_delete = addCommand(edit, QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                          m_inspector, [this] { m_surface->deleteSelection(); });
    QMenu* align = edit->addMenu(QStringLiteral("Align"));
    using Align = DesignSurface::Align;
    // Align to Grid is kept apart because it needs only one selected object, while the others need
    // at least two selected siblings; see updateEditActions.
    const std::pair<const char*, Align> aligns[] = {
        {"Align to Grid", Align::ToGrid}, {"Align Left", Align::Left}, {"Align Center", Align::Center},
        {"Align Right", Align::Right},    {"Align Top", Align::Top},   {"Align Center", Align::Middle},
        {"Align Bottom", Align::Bottom}};
    for (const auto& [caption, how] : aligns) {
        QAction* action = addCommand(align, QString::fromLatin1(caption), {}, m_inspector,
                                     [this, how = how] { m_surface->alignSelection(how); });
        if (how == Align::ToGrid)
            m_alignToGrid = action;
        else
            m_align.push_back(action);
    }
    m_front = addCommand(edit, QStringLiteral("Bring to Front"), {}, m_inspector,
                         [this] { m_surface->bringToFront(); });
    m_back = addCommand(edit, QStringLiteral("Send to Back"), {}, m_inspector,
                        [this] { m_surface->sendToBack(); });
    edit->addSeparator();
    addFindUsages(edit);
    // The surface's pop-up menu holds the same commands with the same enabling.
    m_surface->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto separator = [this] {
        auto* line = new QAction(m_surface);
        line->setSeparator(true);
        return line;
    };
    // "New TabSheet" shows only while a notebook or one of its sheets is selected.
    m_newTabSheet = new QAction(QStringLiteral("New TabSheet"), m_surface);
    m_newTabSheet->setVisible(false);
    connect(m_newTabSheet, &QAction::triggered, m_inspector, [this] {
        if (m_inspector->commitPending()) m_surface->newTabSheet();
    });
    m_surface->addActions({m_newTabSheet, separator()});
    m_surface->addActions({m_cut, m_copy, m_paste, m_duplicate, m_delete, separator()});
    m_surface->addActions(align->actions());
    m_surface->addActions({separator(), m_front, m_back});
    // Enabling is recomputed when the Edit menu opens and when the clipboard changes, so Paste and
    // the shortcuts follow it.
    connect(edit, &QMenu::aboutToShow, this, &DesignerWindow::updateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &DesignerWindow::updateEditActions);

    QMenu* form = menuBar()->addMenu(QStringLiteral("F&orm"));
    QAction* addFormAction =
        addCommand(form, QStringLiteral("Add Form"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
                   m_inspector, [this] { addForm(); });
    QAction* duplicate =
        addCommand(form, QStringLiteral("Duplicate Form"), {}, m_inspector, [this] { duplicateForm(); });
    QAction* remove =
        addCommand(form, QStringLiteral("Delete Form"), {}, m_inspector, [this] { deleteForm(); });
    QAction* preview =
        addCommand(form, QStringLiteral("Preview Form..."), {}, m_inspector, [this] { previewForm(); });
    QAction* up = addCommand(form, QStringLiteral("Move Up"), {}, m_inspector, [this] { moveForm(-1); });
    QAction* down = addCommand(form, QStringLiteral("Move Down"), {}, m_inspector, [this] { moveForm(1); });
    // Duplicate, Delete and Preview need any node under a form, whether the form or one of its
    // objects. Moving needs the form node itself, as moveForm checks.
    connect(form, &QMenu::aboutToShow, this, [this, duplicate, remove, preview, up, down] {
        const bool below = m_tree->selectedForm() >= 0;
        const bool formNode = below && !m_tree->selectedObject();
        for (QAction* a : {duplicate, remove, preview})
            a->setEnabled(below);
        up->setEnabled(formNode);
        down->setEnabled(formNode);
    });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    // A checkable action has already toggled when it triggers, so isChecked gives the new state.
    // It is saved at once.
    m_displayGrid = addCommand(tools, QStringLiteral("Display Grid"), {}, m_inspector, [this] {
        m_settings.displayGrid = m_displayGrid->isChecked();
        m_settings.save(m_settingsFile);
        applySurfaceSettings();
    });
    m_displayGrid->setCheckable(true);
    m_snapToGrid = addCommand(tools, QStringLiteral("Snap to Grid"), {}, m_inspector, [this] {
        m_settings.snapToGrid = m_snapToGrid->isChecked();
        m_settings.save(m_settingsFile);
        applySurfaceSettings();
    });
    m_snapToGrid->setCheckable(true);
    tools->addSeparator();
    addCommand(tools, QStringLiteral("Grid Size..."), {}, m_inspector, [this] { editGridSize(); });
    addCommand(tools, QStringLiteral("Background Color..."), {}, m_inspector, [this] { editBackground(); });

    buildTemplateCommands(form, tools);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("Help Document..."), QKeySequence(Qt::Key_F1), m_inspector, [this] {
        const QString document = helpDocument();
        if (document.isEmpty())
            showMessage(m_messages, QStringLiteral("Help Document"),
                        QStringLiteral("The documentation is not installed."), MessageIcon::Information);
        else
            m_host.openUrl(QUrl::fromLocalFile(document), ShellVerb::Open);
    });
    QAction* support = addCommand(help, QStringLiteral("Technical Support..."), {}, m_inspector, [this] {
        m_host.openUrl(QUrl(m_settings.supportAddress), ShellVerb::Open);
    });
    QAction* website = addCommand(help, QStringLiteral("Visit Website..."), {}, m_inspector, [this] {
        m_host.openUrl(QUrl(m_settings.websiteAddress), ShellVerb::Open);
    });
    connect(help, &QMenu::aboutToShow, this, [this, support, website] {
        support->setEnabled(!m_settings.supportAddress.isEmpty());
        website->setEnabled(!m_settings.websiteAddress.isEmpty());
    });

    QToolBar* commands = addToolBar(QStringLiteral("Commands"));
    commands->setObjectName(QStringLiteral("ToolBar1"));
    QStyle* style = QApplication::style();
    // The buttons reuse the menu actions, so they share their shortcuts, enabling and the
    // inspector commit. A separator follows Run.
    const std::pair<QAction*, QStyle::StandardPixmap> buttons[] = {
        {newAction, QStyle::SP_FileIcon},
        {openAction, QStyle::SP_DialogOpenButton},
        {saveAction, QStyle::SP_DialogSaveButton},
        {buildAction, QStyle::SP_DriveHDIcon},
        {runAction, QStyle::SP_MediaPlay},
        {addFormAction, QStyle::SP_FileDialogNewFolder},
        {preview, QStyle::SP_FileDialogContentsView}};
    for (const auto& [action, icon] : buttons) {
        action->setIcon(style->standardIcon(icon));
        commands->addAction(action);
        if (action == runAction) commands->addSeparator();
    }
    newAction->setToolTip(QStringLiteral("New Project"));
    openAction->setToolTip(QStringLiteral("Open"));
    addFormAction->setToolTip(QStringLiteral("Add Form"));
    preview->setToolTip(QStringLiteral("Preview Form"));
}

// The group is exclusive. Select carries no data. Each kind's action stores its object type as an
// int, which paletteKind and paletteAction read back.
void DesignerWindow::buildPalette() {
    QToolBar* bar = addToolBar(QStringLiteral("Objects"));
    bar->setObjectName(QStringLiteral("ToolBar2"));
    m_palette = new QActionGroup(this);
    m_palette->setExclusive(true);
    m_selectTool = bar->addAction(QApplication::style()->standardIcon(QStyle::SP_ArrowUp), QString());
    m_selectTool->setToolTip(QStringLiteral("Select"));
    m_selectTool->setCheckable(true);
    m_selectTool->setChecked(true);
    m_palette->addAction(m_selectTool);
    for (const PaletteEntry& entry : paletteTable().entries()) {
        QAction* action = bar->addAction(kindIcon(entry.kind), QString());
        action->setToolTip(QString::fromLatin1(entry.hint));
        action->setCheckable(true);
        action->setData(int(entry.kind));
        m_palette->addAction(action);
    }
}

// Hides the desktop-only kinds in web projects, then goes back to Select so a hidden kind can't
// stay checked.
void DesignerWindow::applyPalette() {
    const bool web = m_project.isWeb();
    // A web page takes no object templates.
    m_surface->acceptsTemplates = !web;
    for (QAction* action : m_palette->actions()) {
        if (action == m_selectTool) continue;
        const PaletteEntry* entry = paletteEntry(TObjectType(action->data().toInt()));
        action->setVisible(!(web && entry && entry->desktopOnly));
    }
    setPaletteKind(std::nullopt);
}

// Empty when Select, or nothing, is checked.
std::optional<TObjectType> DesignerWindow::paletteKind() const {
    QAction* checked = m_palette->checkedAction();
    if (!checked || checked == m_selectTool) return std::nullopt;
    return TObjectType(checked->data().toInt());
}

// Falls back to Select when the kind has no action.
void DesignerWindow::setPaletteKind(std::optional<TObjectType> kind) {
    QAction* action = kind ? paletteAction(*kind) : m_selectTool;
    (action ? action : m_selectTool)->setChecked(true);
}

QAction* DesignerWindow::paletteAction(TObjectType kind) const {
    for (QAction* action : m_palette->actions())
        if (action != m_selectTool && action->data().toInt() == int(kind)) return action;
    return nullptr;
}

// Copies the settings into the check marks, the surface's grid, snap and grid display, and the
// design area's background through its Window role.
void DesignerWindow::applySurfaceSettings() {
    m_displayGrid->setChecked(m_settings.displayGrid);
    m_snapToGrid->setChecked(m_settings.snapToGrid);
    m_surface->grid = Grid{m_settings.gridX, m_settings.gridY};
    m_surface->snap = m_settings.snapToGrid;
    m_surface->showGrid = m_settings.displayGrid;
    QPalette area = m_designArea->palette();
    area.setColor(QPalette::Window, m_settings.background);
    m_designArea->setPalette(area);
    m_designArea->setBackgroundRole(QPalette::Window);
    m_surface->refresh();
}

// The spin boxes use the same 2..99 range that load clamps to. Unchanged values are neither saved
// nor applied.
void DesignerWindow::editGridSize() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Grid Size"));
    auto* x = new QSpinBox(&dialog);
    auto* y = new QSpinBox(&dialog);
    for (QSpinBox* box : {x, y})
        box->setRange(2, 99);
    x->setValue(m_settings.gridX);
    y->setValue(m_settings.gridY);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Grid Size X:"), x);
    layout->addRow(QStringLiteral("Grid Size Y:"), y);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    if (x->value() == m_settings.gridX && y->value() == m_settings.gridY) return;
    m_settings.gridX = x->value();
    m_settings.gridY = y->value();
    m_settings.save(m_settingsFile);
    applySurfaceSettings();
}

void DesignerWindow::editBackground() {
    // The dialog is given the settings' colour memory. A cancel returns an empty optional and
    // changes nothing.
    const std::optional<TColor> chosen =
        ColourDialog::SelectColor(fromQColor(m_settings.background), m_settings.colours, this);
    if (!chosen) return;
    m_settings.background = toQColor(*chosen);
    m_settings.save(m_settingsFile);
    applySurfaceSettings();
}

// Prefers the current project's folder. Otherwise it uses the personal "Dovetrel Projects" folder
// if it exists, and otherwise returns empty.
QString DesignerWindow::startFolder() const {
    if (!m_file.isEmpty()) return QFileInfo(m_file).absolutePath();
    const QString projects = roleState().PersonalFolder + QStringLiteral("/Dovetrel Projects");
    return QFileInfo(projects).isDir() ? projects : QString();
}

void DesignerWindow::fillReopenMenu() {
    m_reopen->clear();
    for (int i = 0; i < kRecentCount; ++i) {
        const RecentProject entry = m_settings.recent[size_t(i)];
        // Unused entries and files that no longer exist are skipped, but the others keep their
        // slot number in the caption, shown as "number [title] path".
        if (entry.ProjectFileName.isEmpty() || !QFileInfo::exists(entry.ProjectFileName)) continue;
        const QString title = entry.ProjectName.isEmpty() ? QStringLiteral("[Untitled]") : entry.ProjectName;
        QAction* action =
            m_reopen->addAction(QStringLiteral("%1 [%2] %3").arg(i).arg(title, entry.ProjectFileName));
        connect(action, &QAction::triggered, this, [this, file = entry.ProjectFileName] {
            // The file is checked again at the click, and unsaved changes are offered for saving
            // first.
            if (QFileInfo::exists(file) && askToSave()) openProject(file);
        });
    }
    // A disabled placeholder keeps the submenu from being empty.
    if (m_reopen->isEmpty()) m_reopen->addAction(QStringLiteral("(Empty)"))->setEnabled(false);
}

bool DesignerWindow::projectEditChanged() const {
    return m_projectChanged || m_formChanged || !m_unsaved.empty();
}

// Marks the loaded form as changed, clears m_fresh so askToSave will ask, and redraws only that
// form's node.
void DesignerWindow::setFormChanged() {
    m_formChanged = true;
    m_fresh = false;
    m_working->session().DataChanged = true;
    refreshForms({m_loaded});
}

// Rebuilds the whole tree to show the changed project.
void DesignerWindow::setProjectChanged() {
    m_projectChanged = true;
    m_fresh = false;
    refreshTree();
}

void DesignerWindow::refreshStatus() {
    m_status->setText(m_file.isEmpty() ? QString() : QDir::toNativeSeparators(m_file));
}

// Remembers the selection, then rebuilds only the given forms' nodes, skipping indices out of
// range such as -1. The loaded form is rebuilt from the live root object and the others from their
// records. The selection comes back without signals. When no form was selected and the project
// node wasn't either, the loaded form is selected.
void DesignerWindow::refreshForms(std::initializer_list<int> forms) {
    const bool projectNode = m_tree->projectItem() && m_tree->projectItem()->isSelected();
    const int form = m_tree->selectedForm();
    const TAuObject* object = m_tree->selectedObject();
    for (int index : forms) {
        if (index < 0 || size_t(index) >= m_project.Forms.size()) continue;
        const TFormData* record = m_project.Forms[size_t(index)].get();
        const bool changed = m_unsaved.count(record) > 0 || (index == m_loaded && m_formChanged);
        m_tree->rebuildForm(m_project, index, index == m_loaded ? m_working->rootObject() : nullptr, changed);
    }
    m_tree->showProjectState(m_project, m_projectChanged);
    const QSignalBlocker quiet(m_tree);
    if (object)
        m_tree->selectObject(object);
    else
        m_tree->selectForm(form < 0 && m_loaded >= 0 && !projectNode ? m_loaded : form);
}

// Like refreshForms, but for the whole tree. The loaded record counts as changed while its form
// has unstored edits.
void DesignerWindow::refreshTree() {
    const bool projectNode = m_tree->projectItem() && m_tree->projectItem()->isSelected();
    const int form = m_tree->selectedForm();
    const TAuObject* object = m_tree->selectedObject();
    std::set<const TFormData*> changed = m_unsaved;
    if (m_formChanged && m_loaded >= 0) changed.insert(m_project.Forms[size_t(m_loaded)].get());
    m_tree->rebuild(m_project, m_loaded, m_working->rootObject(), m_projectChanged, changed);
    const QSignalBlocker quiet(m_tree);
    if (object)
        m_tree->selectObject(object);
    else
        m_tree->selectForm(form < 0 && m_loaded >= 0 && !projectNode ? m_loaded : form);
}

// Returns true when there is nothing to store. Otherwise it writes the working form into its
// record and marks the record unsaved. When StoreFormData fails it returns false and m_formChanged
// stays set.
bool DesignerWindow::storeWorkingForm() {
    if (!m_formChanged || m_loaded < 0 || size_t(m_loaded) >= m_project.Forms.size()) return true;
    TFormData& record = *m_project.Forms[size_t(m_loaded)];
    if (!m_working->StoreFormData(record)) return false;
    m_unsaved.insert(&record);
    m_formChanged = false;
    return true;
}

void DesignerWindow::showForm(int index) {
    // The steps of one form do not apply to another.
    if (loadForm(index)) m_undo.clear();
}

// Returns true only when a different form was loaded. Asking for the loaded form again just
// refreshes the views. If the current form can't be stored, nothing changes and it returns false.
bool DesignerWindow::loadForm(int index) {
    if (index < 0 || size_t(index) >= m_project.Forms.size()) return false;
    const int previous = m_loaded;
    if (index != m_loaded) {
        if (!storeWorkingForm()) return false;
        LoadFormData(*m_project.Forms[size_t(index)], *m_working, false);
        m_loaded = index;
        m_formChanged = false;
    }
    m_surface->clearSelection();
    m_surface->refresh();
    showProperties();
    // Another form of the same tree: only the two form nodes change.
    if (previous >= 0 && m_tree->formItem(index))
        refreshForms({previous, index});
    else
        refreshTree();
    return index != previous;
}

void DesignerWindow::afterProjectChange() {
    // Resetting m_loaded before showForm(0) means the previous project's form is never stored into
    // the new records, and the first form always loads.
    m_undo.clear();
    m_loaded = -1;
    m_formChanged = false;
    m_unsaved.clear();
    roleState().ProjectFileName = m_file;
    m_run.projectFile = m_file;
    // The working form shows its datasets' records, as the application will.
    m_run.openConnections();
    applyPalette();
    m_inspector->setWebProject(m_project.isWeb());
    refreshStatus();
    if (!m_project.Forms.empty()) {
        showForm(0);
    } else {
        m_working->InitForm(QString());
        showProperties();
        refreshTree();
    }
    m_tree->selectForm(m_project.Forms.empty() ? -1 : 0);
    // The tree may have selected that node already, without a word.
    showProperties();
}

void DesignerWindow::newProject(TApplicationType type) {
    m_file.clear();
    // The third argument is true only for a stand-alone web application.
    ResetProject(m_project, true, type == atWebStandAlone, m_messages);
    m_projectChanged = true;
    afterProjectChange();
    // Set after afterProjectChange. Although m_projectChanged is set, askToSave doesn't ask about
    // an untouched new project.
    m_fresh = true;
    roleState().FreshProject = true;
}

bool DesignerWindow::openProject(const QString& file) {
    m_file = QFileInfo(file).absoluteFilePath();
    bool ok = false;
    // A JSON project is read whole and parsed. Read errors go through ShowFileError with code 105,
    // and parse errors show the file name and the reason.
    if (isJsonFile(m_file)) {
        QByteArray json;
        QString error;
        int code = 0;
        if (!fileio::readAll(m_file, json, code))
            ShowFileError(m_messages, 105, m_file, code);
        else if (!(ok = ProjectFromJson(m_project, json, error)))
            ShowErrorBox(m_messages, m_file + QStringLiteral(": ") + error);
    } else {
        ok = LoadProjectFile(m_project, m_file, m_messages);
    }
    // A failed open leaves an empty normal project with no file name, marked fresh so closing it
    // doesn't ask to save.
    if (!ok) {
        ResetProject(m_project, true, false, m_messages);
        m_file.clear();
    }
    m_projectChanged = false;
    afterProjectChange();
    m_fresh = !ok;
    roleState().FreshProject = !ok;
    return ok;
}

bool DesignerWindow::saveProject() {
    // With no file name, it asks for one and goes through saveProjectAs, which sets m_file and
    // calls back here.
    if (m_file.isEmpty()) {
        const QString chosen = fileDialog(true, startFolder(), QString());
        return !chosen.isEmpty() && saveProjectAs(chosen);
    }
    if (!storeWorkingForm()) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The suffix of the file name picks the writer.
    const bool ok = isJsonFile(m_file) ? writeProjectJson() : writeProject();
    QApplication::restoreOverrideCursor();
    if (!ok) return false;
    m_unsaved.clear();
    roleState().ProjectFileName = m_file;
    m_projectChanged = false;
    m_fresh = false;
    // A successful save puts the project at the top of the recent list, then writes the settings
    // and the default file.
    PutRecentProject(m_settings.recent, m_project.AppTitle, m_file);
    m_settings.save(m_settingsFile);
    SaveDefaultFile(m_settingsFile, m_file);
    refreshStatus();
    refreshTree();
    return true;
}

bool DesignerWindow::writeProjectJson() {
    // The forms not held in memory stay where they were read from.
    QByteArray json;
    int error = 0;
    // Passes the last file read or written as the source for forms whose data isn't in memory.
    if (!ProjectToJson(m_project, m_run.projectFile, json, m_messages)) return false;
    // A failed write reports code 104 with the error from writeAtomically.
    if (fileio::writeAtomically(m_file, json, error)) return true;
    ShowFileError(m_messages, 104, m_file, error);
    return false;
}

bool DesignerWindow::writeProject() {
    // The writer moves the records to their places in the new file even when
    // writing it fails; a failure puts them back.
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const auto& form : m_project.Forms)
        places.emplace_back(form->Position, form->Length);
    // The old file can serve as the source only when it exists and isn't JSON. Otherwise the
    // project is written without one.
    const QString source = QFileInfo::exists(m_run.projectFile) && !isJsonFile(m_run.projectFile)
                               ? m_run.projectFile
                               : QString();
    if (!SaveProjectToFile(m_project, m_file, source, m_messages)) {
        for (size_t i = 0; i < places.size(); ++i)
            std::tie(m_project.Forms[i]->Position, m_project.Forms[i]->Length) = places[i];
        return false;
    }
    // The file now holds every form at its new place.
    for (const auto& form : m_project.Forms)
        form->FormInfoData.reset();
    // Later reads of form data come from the file just written.
    m_run.projectFile = m_file;
    return true;
}

bool DesignerWindow::saveProjectAs(const QString& file) {
    const QString previous = m_file;
    m_file = QFileInfo(file).absoluteFilePath();
    if (saveProject()) return true;
    // On failure the previous name comes back, so a cancelled or failed Save As leaves the project
    // pointing at its old file.
    m_file = previous;
    refreshStatus();
    return false;
}

bool DesignerWindow::askToSave() {
    // No question when nothing changed or the project is fresh. Yes returns the save's result, No
    // discards, and Cancel or any other answer stops the caller.
    if (!projectEditChanged() || m_fresh) return true;
    switch (showMessage(m_messages, QStringLiteral("Confirm"), QStringLiteral("Save changes to project?"),
                        MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::Yes)) {
    case MessageAnswer::Yes:
        return saveProject();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void DesignerWindow::onTreeSelection() {
    const int form = m_tree->selectedForm();
    // The project node, or no node at all, hides the design area.
    if (form < 0) {
        m_designArea->setVisible(false);
        showProperties();
        return;
    }
    TAuObject* object = m_tree->selectedObject();
    if (form != m_loaded) {
        // The node of a form that was not loaded names its object by place;
        // once loaded, the same place holds the live object.
        const std::vector<int> place = m_tree->selectedPlace();
        // Selecting a node of another form loads it, which clears the undo history.
        showForm(form);
        const QSignalBlocker quiet(m_tree);
        m_tree->selectPlace(form, place);
        object = m_tree->selectedObject();
    }
    // A form node gives a null object, which clears the surface's selection.
    m_surface->select(object);
    m_designArea->setVisible(true);
    updateEditActions();
    showProperties();
}

void DesignerWindow::onSurfaceSelection() {
    updateEditActions();
    showProperties();
    // The tree follows the surface without signals, so onTreeSelection doesn't run back into the
    // surface.
    const QSignalBlocker quiet(m_tree);
    if (TAuObject* object = m_surface->selectedObject())
        m_tree->selectObject(object);
    else
        m_tree->selectForm(m_loaded);
}

void DesignerWindow::updateEditActions() {
    updateTemplateActions();
    const bool object = m_surface->selectedObject() != nullptr;
    // Aligning needs more than one selected sibling.
    const bool aligned = m_surface->selectedSiblings().size() > 1;
    for (QAction* action : {m_cut, m_copy, m_duplicate, m_delete, m_alignToGrid, m_front, m_back})
        action->setEnabled(object);
    for (QAction* action : m_align)
        action->setEnabled(aligned);
    // Paste needs a loaded form and objects on the clipboard.
    m_paste->setEnabled(m_loaded >= 0 && !clipboardObjects().isEmpty());
    m_newTabSheet->setVisible(m_surface->selectedNotebook() != nullptr);
}

void DesignerWindow::surfaceEditStarting() {
    // The before snapshot of an edit. surfaceEdited compares against it and consumes it.
    m_before = takeSnapshot(*m_working);
}

void DesignerWindow::surfaceEdited(const QString& what) {
    QByteArray after = takeSnapshot(*m_working);
    // A step is pushed only when the form really changed, and m_before is emptied either way. The
    // form is still marked changed when nothing differs.
    if (after != m_before)
        m_undo.push(new FormSnapshotCommand(what, *m_working, std::exchange(m_before, {}), std::move(after),
                                            [this] { afterUndoStep(); }));
    setFormChanged();
    // A move or a size shows in the location rows.
    showProperties();
}

void DesignerWindow::inspectorEdited(const QString& what) {
    // A form's settings reach its window as the form is loaded from them.
    if (m_inspector->showsForm()) {
        // Reloads the working form from its own model, so a changed form setting reaches the
        // window. That replaces the objects, so the selection is cleared.
        restoreSnapshot(*m_working, takeModelSnapshot(*m_working));
        m_surface->clearSelection();
    }
    surfaceEdited(QStringLiteral("Change ") + what);
    m_surface->refresh();
}

void DesignerWindow::projectValueEdited(const QString& what, const std::function<void()>& undo,
                                        const std::function<void()>& redo) {
    // A form rename's followed references are undone and redone with the name.
    const std::function<void()> undoAll = [undo, extra = std::exchange(m_renameUndo, {})] {
        undo();
        if (extra) extra();
    };
    const std::function<void()> redoAll = [redo, extra = std::exchange(m_renameRedo, {})] {
        redo();
        if (extra) extra();
    };
    m_undo.push(new RecordValueCommand(QStringLiteral("Change ") + what, undoAll, redoAll, [this] {
        setProjectChanged();
        showProperties();
    }));
    setProjectChanged();
}

void DesignerWindow::afterUndoStep() {
    // The step loaded the form again: the objects the rows read are gone.
    m_surface->clearSelection();
    showProperties();
    m_surface->refresh();
    // Marks the form changed even when the undo returns it to its saved content.
    setFormChanged();
}

void DesignerWindow::showProperties() {
    // The project node counts only when it is both current and selected. Otherwise the rows show
    // the surface's selected object, then the loaded form when its node is selected, and otherwise
    // nothing.
    const bool projectNode = m_tree->currentItem() && m_tree->currentItem() == m_tree->projectItem() &&
                             m_tree->projectItem()->isSelected();
    if (projectNode)
        m_inspector->showProject(&m_project);
    else if (TAuObject* object = m_surface->selectedObject())
        m_inspector->showObject(object);
    else if (m_loaded >= 0 && m_tree->selectedForm() == m_loaded)
        m_inspector->showForm(m_working.get(), m_project.Forms[size_t(m_loaded)].get());
    else
        m_inspector->showObject(nullptr);
}

void DesignerWindow::previewForm() {
    if (m_loaded < 0) return;
    // For web projects the answer defaults to No.
    if (m_project.isWeb() &&
        showMessage(m_messages, QStringLiteral("Preview Form"),
                    QStringLiteral("The project is for Web Application. Can not preview form as a web page. "
                                   "Preview form as a Windows form?"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    const QByteArray stream = takeSnapshot(*m_working);
    // The preview runs its lists on a copy; nothing it does reaches the edited form.
    auto* preview = new TAutoRunForm(m_run);
    preview->session().IsPreview = true;
    // The Preview flag is set only for the modal run. The run context's stop flag is reset
    // afterwards.
    roleState().Preview = true;
    restoreSnapshot(*preview, stream);
    preview->execModal();
    roleState().Preview = false;
    m_run.stop = false;
    delete preview;
}

bool DesignerWindow::build() {
    // A project without a file must be saved first. Refusing or cancelling cancels the build.
    if (m_file.isEmpty()) {
        if (showMessage(m_messages, QStringLiteral("Save Project"), QStringLiteral("Save project?"),
                        MessageIcon::Question, MessageButtons::YesNo,
                        MessageAnswer::Yes) != MessageAnswer::Yes)
            return false;
        const QString chosen = fileDialog(true, startFolder(), QString());
        if (chosen.isEmpty() || !saveProjectAs(chosen)) return false;
    }
    BuildOptions options;
    options.projectFile = m_file;
    options.outputFile = GetOutputFileName(m_project, m_file);
    // The build stores the working form through the window and reads and writes the window's own
    // changed flag.
    DesignerBuildHost host([this] { return storeWorkingForm(); }, m_projectChanged);
    const bool ok = Compile(m_project, options, host, m_messages);
    // The build may store the form or change the flags, so the tree is redrawn.
    refreshTree();
    return ok;
}

void DesignerWindow::run() {
    if (!build()) return;
    // The application raises this window over the beacon when it ends.
    QProcess::startDetached(GetOutputFileName(m_project, m_file),
                            {m_file, QString::number(QCoreApplication::applicationPid())},
                            QFileInfo(m_file).absolutePath());
    if (!m_project.isWeb()) return;
    // Web projects are offered the local address on the project's WebPort in the browser.
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(m_project.WebPort);
    const QString text =
        QStringLiteral(
            "The application server started, listening on port: %1. You can find the application "
            "icon from the tray on system taskbar.\n"
            "If you want to shut down it, you can right click the icon and click the \"Shut Down\" "
            "popup menu item.\n"
            "Don't forget to shut down it before it run next time!\n"
            "You can visit it with URL \"%2\" to browse the web pages.\n"
            "Run browser?")
            .arg(m_project.WebPort)
            .arg(address);
    if (showMessage(m_messages, QStringLiteral("Application Run"), text, MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) == MessageAnswer::Yes)
        m_host.openUrl(QUrl(address), ShellVerb::Open);
}

QString DesignerWindow::helpDocument() {
    // Tries the two places relative to the program folder in order and returns the first that is a
    // file, as an absolute path. Returns empty when neither exists.
    const QString program = roleState().ProgramFolder;
    for (const QString& candidate : {program + QStringLiteral("/../share/doc/quellmaker/README.md"),
                                     program + QStringLiteral("/../README.md")})
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).absoluteFilePath();
    return {};
}

QStringList DesignerWindow::demoFolders() {
    const RoleState& state = roleState();
    return {state.PersonalFolder + QStringLiteral("/Dovetrel Projects/Demos"),
            state.ProgramFolder + QStringLiteral("/../share/quellmaker/examples"),
            state.ProgramFolder + QStringLiteral("/examples")};
}

void DesignerWindow::offerRecentProjects() {
    // An empty choice opens nothing.
    const QString chosen = RecentProjectsDialog::choose(m_settings.recent, demoFolders(), this);
    if (!chosen.isEmpty()) openProject(chosen);
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // A cancelled or failed save keeps the window open. Otherwise the settings are saved before it
    // closes.
    if (!askToSave()) {
        event->ignore();
        return;
    }
    m_settings.save(m_settingsFile);
    event->accept();
}

} // namespace dovetrel
