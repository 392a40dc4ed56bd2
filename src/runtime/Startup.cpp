/*
 * Starts and runs a built application. The role comes from the executable's name and version
 * block. A cached style keeps the standard icons that Qt would otherwise decode on every request.
 * The attached project is loaded, its start list runs, and the main form, if any, is shown until
 * it closes. Windows still open are then deleted, the connections cleared and the project reset,
 * in that order, before the exit code is returned.
 */
#include "runtime/Startup.h"

#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/Records.h"
#include "model/RoleState.h"
#include "platform/IconSection.h"
#include "platform/SpecialFolders.h"
#include "platform/VersionBlock.h"
#include "runtime/DesignerBeacon.h"
#include "runtime/ProjectActions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace dovetrel {

namespace {

// True only for non-empty text made of ASCII digits: "42" gives true, while "", "4a" and "-1" give
// false.
bool isDecimal(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A standard icon made by its style the first time it is drawn or asked
// about. The extension button of a menu bar shows only when the menu does
// not fit, and its icon would decode three pictures and load every image
// format plugin at the start of any form with a menu. Each request reaches
// the made icon at the pixel size its own engine would be asked for.
class DeferredIconEngine final : public QIconEngine {
  public:
    // The maker runs at most once, on the first call that needs the icon.
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        // Without a paint device the application's pixel ratio is used.
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        // A 16x16 rect at ratio 2 asks for a 32x32 pixmap at scale 2, which scaledPixmap turns
        // back into a 16x16 request at ratio 2.
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // At a ratio above 1 the icon would scale the size again.
        if (!(qApp->devicePixelRatio() > 1.0)) return icon().actualSize(size, mode, state);
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Always at ratio 1; scaledPixmap handles higher ratios.
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // A scale of 1 or below falls back to the ratio-1 pixmap.
        if (!(scale > 1.0)) return pixmap(size, mode, state);
        return icon().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override {
        // The copy keeps the maker, or the made icon when it already exists, so every copy makes
        // at most one icon.
        auto* copy = new DeferredIconEngine(m_make);
        copy->m_icon = m_icon;
        return copy;
    }

  private:
    // Every override reaches the icon through here, so even isNull or iconName makes it; the maker
    // is dropped afterwards.
    QIcon& icon() {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// Qt's styles decode the pictures of a standard icon anew each time one is
// asked for, and every month calendar asks for its arrows, every menu bar
// for its extension button: the running application keeps those icons once
// made. They differ only with the layout direction, which is part of the key.
class StandardIconCache final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        bool deferred = false;
        // Extension buttons get a deferred icon and arrows get the style's icon at once; both are
        // cached, and all other icons pass through uncached.
        switch (which) {
        case SP_ToolBarHorizontalExtensionButton:
        case SP_ToolBarVerticalExtensionButton:
            deferred = true;
            break;
        case SP_ArrowUp:
        case SP_ArrowDown:
        case SP_ArrowLeft:
        case SP_ArrowRight:
        case SP_ArrowBack:
        case SP_ArrowForward:
            break;
        default:
            return QProxyStyle::standardIcon(which, option, widget);
        }
        // Each direction is 0 to 2, or 3 where the caller gave no option or widget.
        const uint key = uint(which) << 8 | uint(option ? option->direction : 3) << 4 |
                         uint(widget ? widget->layoutDirection() : 3) << 2 |
                         uint(QGuiApplication::layoutDirection());
        // m_icons is mutable because this override is const; the first request with a key fills
        // it.
        auto icon = m_icons.constFind(key);
        if (icon == m_icons.cend())
            icon = m_icons.insert(key, deferred ? deferredIcon(which, option, widget)
                                                : QProxyStyle::standardIcon(which, option, widget));
        return *icon;
    }

  private:
    QIcon deferredIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
        // The icon is made after this call returns, so the maker keeps its own copy of the option.
        const std::optional<QStyleOption> asked =
            option ? std::optional<QStyleOption>(*option) : std::nullopt;
        // If the base style or the widget is gone by then, the application's style makes the icon,
        // or no widget is passed.
        const QPointer<QStyle> style = baseStyle();
        const QPointer<const QWidget> asker = widget;
        return QIcon(new DeferredIconEngine([which, asked, style, asker] {
            const QStyle* maker = style ? style.data() : QApplication::style();
            return maker->standardIcon(which, asked ? &*asked : nullptr, asker.data());
        }));
    }

    mutable QHash<uint, QIcon> m_icons;
};

} // namespace

void InstallRuntimeStyle() {
    // The proxy wraps a fresh instance of the current style, chosen by its name.
    QApplication::setStyle(new StandardIconCache(QApplication::style()->name()));
}

bool IsDesignerExecutable(const QString& executableName, QByteArrayView versionBlock) {
    // Both the file name and the version block's original filename must match, ignoring case. A
    // renamed copy, or a block without that string, runs the runtime role.
    if (executableName.compare(QLatin1String(ProductConstants::ExecutableName), Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<QString> original =
        version::versionString(versionBlock, u"StringFileInfo\\040904E4\\OriginalFilename");
    return original &&
           original->compare(QLatin1String(ProductConstants::OriginalFilename), Qt::CaseInsensitive) == 0;
}

void InitRoleState(const QString& executablePath, QByteArrayView versionBlock, const QStringList& arguments) {
    RoleState& state = roleState();
    const QFileInfo exe(executablePath);
    // Nothing from an earlier call survives the reset.
    state = RoleState{};
    state.ProgramFolder = exe.absolutePath();
    state.ExecutableName = exe.fileName();
    state.DesignerRole = IsDesignerExecutable(state.ExecutableName, versionBlock);
    if (!state.DesignerRole) {
        // In the runtime role the executable itself is the project file.
        state.ProjectFileName = exe.absoluteFilePath();
        return;
    }
    SetApplicationTitle(QLatin1String(ProductConstants::Title));
    state.PersonalFolder = GetSpecialFolderPath(sfPersonal);
    state.LocalDataFolder = GetSpecialFolderPath(sfLocalAppData);
    const QString settingsFolder =
        state.LocalDataFolder + u'/' + QLatin1String(ProductConstants::LocalDataFolder);
    // The settings folder is created before any settings file is written there.
    QDir().mkpath(settingsFolder);
    // The settings file takes the executable's base name, so "name.exe" gives "name.ini".
    state.SettingsFile = settingsFolder + u'/' + exe.completeBaseName() + QStringLiteral(".ini");
    // The first argument opens a project only when it names an existing file.
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile())
        state.ProjectFileName = QFileInfo(arguments.first()).absoluteFilePath();
}

void SetApplicationTitle(const QString& title) {
    roleState().ApplicationTitle = title;
    // Without a GUI application, only the role state holds the title.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(title);
}

DesktopRun::DesktopRun(MessageSink& messages) : host(messages), run(project, host, messages) {}

RuntimeStart StartProject(DesktopRun& app) {
    const TAutoRunProject& p = app.project;
    RunContext& run = app.run;
    SetApplicationTitle(p.AppTitle);
    // A web project stops here, before commands, connections or forms are touched.
    if (p.isWeb()) return RuntimeStart::StartWebServer;
    InstallRuntimeCommands();
    // The runner and the connections are ready before any list runs.
    run.runner = &DoProjectAction;
    run.openConnections();
    if (!p.Forms.empty()) {
        app.mainForm = std::make_unique<TAutoRunForm>(run);
        // run.mainForm points at the session before the start list runs.
        run.mainForm = &app.mainForm->session();
        LoadFormData(*p.Forms.front(), *app.mainForm, false);
        app.mainForm->DoPosition();
        app.mainForm->session().FormIndex = 0;
    }
    run.runStartActions();
    // Ended when the project has no forms or an Exit in the start list set the stop flag.
    if (p.Forms.empty() || run.stop) return RuntimeStart::Ended;
    return RuntimeStart::ShowMainForm;
}

RuntimeStart StartRuntimeRole(DesktopRun& app) {
    app.run.projectFile = roleState().ProjectFileName;
    if (!LoadAttachedProject(app.project, app.run.projectFile, app.run.messages())) {
        showMessage(app.run.messages(), QStringLiteral("Error"),
                    QStringLiteral("Failed to load data. The application terminated."), MessageIcon::Error);
        // Failed makes RunApplication skip the event loop and return 1.
        return RuntimeStart::Failed;
    }
    return StartProject(app);
}

int RunApplication(RuntimeStart start, DesktopRun& app, const QStringList& arguments) {
    const std::unique_ptr<TAutoRunForm>& mainForm = app.mainForm;
    // Ended and Failed starts skip the event loop but still go through the teardown below.
    if (start == RuntimeStart::ShowMainForm && mainForm) {
        // The run ends when the main window closes, whatever else is open.
        QApplication::setQuitOnLastWindowClosed(false);
        // The connection is queued, so quit happens after the handlers of closed have returned.
        QObject::connect(mainForm.get(), &TAutoRunForm::closed, qApp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        mainForm->show();
        QApplication::exec();
    }
    // Windows still open go without their close sequence.
    std::vector<QPointer<TAutoRunForm>> others;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TAutoRunForm*>(window); form && form != mainForm.get())
            others.push_back(form);
    for (const QPointer<TAutoRunForm>& form : others)
        delete form.data();
    app.mainForm.reset();
    app.run.connections().clear();
    ResetProject(app.project, false, false, app.run.messages());
    // A decimal second argument is passed to RaiseDesignerWindow as a number.
    if (arguments.size() >= 2 && isDecimal(arguments[1])) RaiseDesignerWindow(arguments[1].toLongLong());
    return start == RuntimeStart::Failed ? 1 : 0;
}

int RunRuntimeRole(const QStringList& arguments, MessageSink& messages) {
    // A built application carries the project's icon in its own icon section.
    installApplicationIcon();
    // The style is in place before any window is created.
    InstallRuntimeStyle();
    DesktopRun app(messages);
    const RuntimeStart start = StartRuntimeRole(app);
    return RunApplication(start, app, arguments);
}

} // namespace dovetrel
