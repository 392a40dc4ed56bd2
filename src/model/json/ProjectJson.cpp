#include "model/json/ProjectJson.h"

#include "model/KindTable.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "model/json/JsonCodec.h"

#include <QJsonDocument>
#include <array>

namespace dovetrel {

using namespace json;

namespace {

constexpr std::array<const char*, 6> kActionListKeys = {"OnClickActions",     "OnDblClickActions",
                                                        "OnEnterActions",     "OnLeaveActions",
                                                        "OnMouseDownActions", "OnMouseUpActions"};

QJsonObject objectJson(TAuObject& o) {
    QJsonObject json{
        {QStringLiteral("ObjectName"), o.ObjectName},
        {QStringLiteral("Hint"), o.Hint},
        {QStringLiteral("ObjectType"), QString::fromLatin1(kindInfo(o.ObjectType).enumName)},
        {QStringLiteral("Enable"), o.Enable},
        {QStringLiteral("Visible"), o.Visible},
        {QStringLiteral("Align"), enumJson(o.Align, kAlignNames)},
        {QStringLiteral("Locked"), o.Locked},
        {QStringLiteral("MoveHandle"), o.MoveHandle},
        {QStringLiteral("Cursor"), intJson(o.Cursor)},
        {QStringLiteral("Left"), intJson(o.Left)},
        {QStringLiteral("Top"), intJson(o.Top)},
        {QStringLiteral("Width"), intJson(o.Width)},
        {QStringLiteral("Height"), intJson(o.Height)},
        {QStringLiteral("PopupMenu"), menuItemsJson(o.PopupMenu.value_or(std::vector<TMenuItemData>()))},
        {QStringLiteral("properties"), blockJson(*o.Block)},
    };
    for (size_t i = 0; i < kActionListKeys.size(); ++i)
        json.insert(QLatin1String(kActionListKeys[i]), actionsJson(*o.actionLists[i]));
    QJsonArray children;
    for (auto& child : o.Objects)
        children.append(objectJson(*child));
    json.insert(QStringLiteral("objects"), children);
    return json;
}

void objectFrom(const QJsonValue& v, const QString& path, TAuObject& o, int& depth) {
    DepthGuard nest(depth, path);
    ObjectIn in(v, path);
    o.ObjectName = in.string(QStringLiteral("ObjectName"));
    o.Hint = in.string(QStringLiteral("Hint"));
    const QString kindName = in.string(QStringLiteral("ObjectType"));
    const int kind = kindFromEnumName(kindName);
    if (kind < 0)
        fail(in.path(QStringLiteral("ObjectType")), QStringLiteral("unknown kind \"%1\"").arg(kindName));
    o.ObjectType = TObjectType(kind);
    o.Enable = in.boolean(QStringLiteral("Enable"));
    o.Visible = in.boolean(QStringLiteral("Visible"));
    o.Align = in.u8(QStringLiteral("Align"), &kAlignNames);
    o.Locked = in.boolean(QStringLiteral("Locked"));
    o.MoveHandle = in.boolean(QStringLiteral("MoveHandle"));
    o.Cursor = in.i16(QStringLiteral("Cursor"));
    o.Left = in.i32(QStringLiteral("Left"));
    o.Top = in.i32(QStringLiteral("Top"));
    o.Width = in.i32(QStringLiteral("Width"));
    o.Height = in.i32(QStringLiteral("Height"));
    for (size_t i = 0; i < kActionListKeys.size(); ++i)
        in.actions(QLatin1String(kActionListKeys[i]), *o.actionLists[i], depth);
    // No popup items and no popup menu are stored alike.
    std::vector<TMenuItemData> popup;
    menuItemsFrom(in.take(QStringLiteral("PopupMenu")), in.path(QStringLiteral("PopupMenu")), popup, depth);
    if (popup.empty())
        o.PopupMenu.reset();
    else
        o.PopupMenu = std::move(popup);
    o.Block = CreateObjectBlock(o.ObjectType);
    if (!o.Block)
        fail(in.path(QStringLiteral("ObjectType")), QStringLiteral("no property block for %1").arg(kindName));
    blockFrom(in.take(QStringLiteral("properties")), in.path(QStringLiteral("properties")), *o.Block, depth);
    const QJsonArray children = in.array(QStringLiteral("objects"));
    const QString childrenPath = in.path(QStringLiteral("objects"));
    o.Objects.clear();
    for (qsizetype i = 0; i < children.size(); ++i) {
        auto child = NewAuObject();
        objectFrom(children[i], indexPath(childrenPath, i), *child, depth);
        o.appendChild(std::move(child));
    }
    in.finish();
}

QJsonObject formJson(const TFormData& record, TFormModel& form) {
    const TFormSettings& f = form.Settings;
    QJsonArray panels;
    for (const TStatusPanelData& p : f.StatusPanels)
        panels.append(statusPanelJson(p));
    return QJsonObject{
        {QStringLiteral("FormName"), record.FormName},
        {QStringLiteral("Caption"), f.Caption},
        {QStringLiteral("BorderIcons"), setJson(f.BorderIcons, kBorderIconNames)},
        {QStringLiteral("BorderStyle"), enumJson(f.BorderStyle, kFormBorderStyleNames)},
        {QStringLiteral("FormPositionType"), enumJson(f.FormPositionType, kFormPositionTypeNames)},
        {QStringLiteral("FormPositionMargin"), intJson(f.FormPositionMargin)},
        {QStringLiteral("FormPosition"), enumJson(f.FormPosition, kFormPositionNames)},
        {QStringLiteral("FormWindowState"), enumJson(f.FormWindowState, kWindowStateNames)},
        {QStringLiteral("FormStyle"), enumJson(f.FormStyle, kFormStyleNames)},
        {QStringLiteral("TransparentColor"), f.TransparentColor},
        {QStringLiteral("TransparentColorValue"), colorJson(f.TransparentColorValue)},
        {QStringLiteral("FormAlpha"), intJson(f.FormAlpha)},
        {QStringLiteral("FormFade"), f.FormFade},
        {QStringLiteral("FormFadeInStep"), intJson(f.FormFadeInStep)},
        {QStringLiteral("FormFadeOutStep"), intJson(f.FormFadeOutStep)},
        {QStringLiteral("Icon"), pictureJson(f.Icon)},
        {QStringLiteral("OnShowActions"), actionsJson(f.OnShowActions)},
        {QStringLiteral("OnCloseActions"), actionsJson(f.OnCloseActions)},
        {QStringLiteral("MainMenu"), menuItemsJson(f.MainMenu)},
        {QStringLiteral("StatusBarHeight"), intJson(f.StatusBarHeight)},
        {QStringLiteral("StatusBarFont"), fontJson(f.StatusBarFont)},
        {QStringLiteral("StatusPanels"), panels},
        {QStringLiteral("FormPositionX"), intJson(f.FormPositionX)},
        {QStringLiteral("FormPositionY"), intJson(f.FormPositionY)},
        {QStringLiteral("Width"), intJson(f.Width)},
        {QStringLiteral("Height"), intJson(f.Height)},
        {QStringLiteral("root"), objectJson(*form.Root)},
    };
}

void formFrom(const QJsonValue& v, const QString& path, TFormData& record) {
    ObjectIn in(v, path);
    TFormModel form;
    TFormSettings& f = form.Settings;
    // Every form stream is read on its own: nesting starts afresh.
    int depth = 0;
    record.FormName = in.string(QStringLiteral("FormName"));
    f.Caption = in.string(QStringLiteral("Caption"));
    f.BorderIcons = in.set(QStringLiteral("BorderIcons"), kBorderIconNames);
    f.BorderStyle = in.u8(QStringLiteral("BorderStyle"), &kFormBorderStyleNames);
    f.FormPositionType =
        TFormPositionType(in.u8(QStringLiteral("FormPositionType"), &kFormPositionTypeNames));
    f.FormPositionMargin = in.i32(QStringLiteral("FormPositionMargin"));
    f.FormPosition = TFormPosition(in.u8(QStringLiteral("FormPosition"), &kFormPositionNames));
    f.FormWindowState = in.u8(QStringLiteral("FormWindowState"), &kWindowStateNames);
    f.FormStyle = in.u8(QStringLiteral("FormStyle"), &kFormStyleNames);
    f.TransparentColor = in.boolean(QStringLiteral("TransparentColor"));
    f.TransparentColorValue = in.color(QStringLiteral("TransparentColorValue"));
    f.FormAlpha = in.i32(QStringLiteral("FormAlpha"));
    f.FormFade = in.boolean(QStringLiteral("FormFade"));
    f.FormFadeInStep = in.i32(QStringLiteral("FormFadeInStep"));
    f.FormFadeOutStep = in.i32(QStringLiteral("FormFadeOutStep"));
    in.picture(QStringLiteral("Icon"), f.Icon);
    in.actions(QStringLiteral("OnShowActions"), f.OnShowActions, depth);
    in.actions(QStringLiteral("OnCloseActions"), f.OnCloseActions, depth);
    menuItemsFrom(in.take(QStringLiteral("MainMenu")), in.path(QStringLiteral("MainMenu")), f.MainMenu,
                  depth);
    f.StatusBarHeight = in.i32(QStringLiteral("StatusBarHeight"));
    in.font(QStringLiteral("StatusBarFont"), f.StatusBarFont);
    const QJsonArray panels = in.array(QStringLiteral("StatusPanels"));
    f.StatusPanels.assign(size_t(panels.size()), TStatusPanelData{});
    for (qsizetype i = 0; i < panels.size(); ++i)
        statusPanelFrom(panels[i], indexPath(in.path(QStringLiteral("StatusPanels")), i),
                        f.StatusPanels[size_t(i)]);
    f.FormPositionX = in.i32(QStringLiteral("FormPositionX"));
    f.FormPositionY = in.i32(QStringLiteral("FormPositionY"));
    f.Width = in.i32(QStringLiteral("Width"));
    f.Height = in.i32(QStringLiteral("Height"));
    form.Root = NewAuObject();
    objectFrom(in.take(QStringLiteral("root")), in.path(QStringLiteral("root")), *form.Root, depth);
    in.finish();
    // The refusal below is what the caller hears of a failure.
    QuietMessageSink quiet;
    if (!StoreFormData(record, form, quiet)) fail(path, QStringLiteral("the form cannot be stored"));
}

QJsonObject projectJson(const TAutoRunProject& p) {
    QJsonArray connections;
    for (const TDBConnectionData& c : p.Connections)
        connections.append(connectionJson(c));
    return QJsonObject{
        {QStringLiteral("AppTitle"), p.AppTitle},
        {QStringLiteral("AppFileDescription"), p.AppFileDescription},
        {QStringLiteral("AppCompanyName"), p.AppCompanyName},
        {QStringLiteral("AppLegalCopyright"), p.AppLegalCopyright},
        {QStringLiteral("AppFileName"), p.AppFileName},
        {QStringLiteral("AppOutputDir"), p.AppOutputDir},
        {QStringLiteral("AppFileVersionMajor"), intJson(p.AppFileVersionMajor)},
        {QStringLiteral("AppFileVersionMinor"), intJson(p.AppFileVersionMinor)},
        {QStringLiteral("AppFileVersionRelease"), intJson(p.AppFileVersionRelease)},
        {QStringLiteral("AppFileVersionBuild"), intJson(p.AppFileVersionBuild)},
        {QStringLiteral("AppIconFileStream"), bytesJson(p.AppIconFileStream.value_or(QByteArray()))},
        {QStringLiteral("OnStartActions"), actionsJson(p.OnStartActions)},
        {QStringLiteral("OnExitActions"), actionsJson(p.OnExitActions)},
        {QStringLiteral("ApplicationType"), enumJson(p.ApplicationType, kApplicationTypeNames)},
        {QStringLiteral("WebSessionTimeout"), intJson(p.WebSessionTimeout)},
        {QStringLiteral("WebPort"), intJson(p.WebPort)},
        {QStringLiteral("TerminateMessage"), p.TerminateMessage},
        {QStringLiteral("SecurityType"), enumJson(p.SecurityType, kSecurityTypeNames)},
        {QStringLiteral("SecurityUserAuthList"), p.SecurityUserAuthList},
        {QStringLiteral("SecurityUserAuthLabel"), p.SecurityUserAuthLabel},
        {QStringLiteral("SecurityPasswordLabel"), p.SecurityPasswordLabel},
        {QStringLiteral("SecurityErrorMessage"), p.SecurityErrorMessage},
        {QStringLiteral("SecurityTitle"), p.SecurityTitle},
        {QStringLiteral("SecurityOKButtonCaption"), p.SecurityOKButtonCaption},
        {QStringLiteral("SecurityCancelButtonCaption"), p.SecurityCancelButtonCaption},
        {QStringLiteral("SplashScreenName"), p.SplashScreenName},
        {QStringLiteral("SplashScreenTime"), intJson(p.SplashScreenTime)},
        {QStringLiteral("ExitFormName"), p.ExitFormName},
        {QStringLiteral("ExitFormTime"), intJson(p.ExitFormTime)},
        {QStringLiteral("FullScreenName"), p.FullScreenName},
        {QStringLiteral("Reserved1"), intJson(p.Reserved1)},
        {QStringLiteral("Reserved2"), doubleJson(p.Reserved2)},
        {QStringLiteral("Reserved3"), p.Reserved3},
        {QStringLiteral("connections"), connections},
    };
}

void projectFrom(const QJsonValue& v, TAutoRunProject& p) {
    ObjectIn in(v, QString());
    int depth = 0;
    p.SecurityType = TSecurityType(in.u8(QStringLiteral("SecurityType"), &kSecurityTypeNames));
    p.SecurityUserAuthList = in.string(QStringLiteral("SecurityUserAuthList"));
    p.SecurityUserAuthLabel = in.string(QStringLiteral("SecurityUserAuthLabel"));
    p.SecurityPasswordLabel = in.string(QStringLiteral("SecurityPasswordLabel"));
    p.SecurityErrorMessage = in.string(QStringLiteral("SecurityErrorMessage"));
    p.SecurityTitle = in.string(QStringLiteral("SecurityTitle"));
    p.SecurityOKButtonCaption = in.string(QStringLiteral("SecurityOKButtonCaption"));
    p.SecurityCancelButtonCaption = in.string(QStringLiteral("SecurityCancelButtonCaption"));
    p.SplashScreenName = in.string(QStringLiteral("SplashScreenName"));
    p.SplashScreenTime = in.i32(QStringLiteral("SplashScreenTime"));
    p.ExitFormName = in.string(QStringLiteral("ExitFormName"));
    p.ExitFormTime = in.i32(QStringLiteral("ExitFormTime"));
    p.FullScreenName = in.string(QStringLiteral("FullScreenName"));
    p.Reserved1 = in.u8(QStringLiteral("Reserved1"));
    p.Reserved2 = in.f64(QStringLiteral("Reserved2"));
    p.Reserved3 = in.string(QStringLiteral("Reserved3"));
    // The project file keeps only the two application types.
    const uint8_t type = in.u8(QStringLiteral("ApplicationType"), &kApplicationTypeNames);
    if (type > atWebStandAlone)
        fail(in.path(QStringLiteral("ApplicationType")),
             QStringLiteral("expected atNormal or atWebStandAlone"));
    p.ApplicationType = TApplicationType(type);
    p.WebSessionTimeout = in.i32(QStringLiteral("WebSessionTimeout"));
    p.WebPort = in.u32(QStringLiteral("WebPort"));
    p.TerminateMessage = in.string(QStringLiteral("TerminateMessage"));
    p.AppTitle = in.string(QStringLiteral("AppTitle"));
    p.AppFileDescription = in.string(QStringLiteral("AppFileDescription"));
    p.AppCompanyName = in.string(QStringLiteral("AppCompanyName"));
    p.AppLegalCopyright = in.string(QStringLiteral("AppLegalCopyright"));
    p.AppFileName = in.string(QStringLiteral("AppFileName"));
    p.AppOutputDir = in.string(QStringLiteral("AppOutputDir"));
    p.AppFileVersionMajor = in.i32(QStringLiteral("AppFileVersionMajor"));
    p.AppFileVersionMinor = in.i32(QStringLiteral("AppFileVersionMinor"));
    p.AppFileVersionRelease = in.i32(QStringLiteral("AppFileVersionRelease"));
    p.AppFileVersionBuild = in.i32(QStringLiteral("AppFileVersionBuild"));
    const QJsonArray connections = in.array(QStringLiteral("connections"));
    p.Connections.assign(size_t(connections.size()), TDBConnectionData{});
    for (qsizetype i = 0; i < connections.size(); ++i)
        connectionFrom(connections[i], indexPath(in.path(QStringLiteral("connections")), i),
                       p.Connections[size_t(i)]);
    // No icon and an empty icon are stored alike.
    const QByteArray icon = in.bytes(QStringLiteral("AppIconFileStream"));
    if (icon.isEmpty())
        p.AppIconFileStream.reset();
    else
        p.AppIconFileStream = icon;
    in.actions(QStringLiteral("OnStartActions"), p.OnStartActions, depth);
    in.actions(QStringLiteral("OnExitActions"), p.OnExitActions, depth);
    const QJsonArray forms = in.array(QStringLiteral("forms"));
    p.Forms.clear();
    for (qsizetype i = 0; i < forms.size(); ++i) {
        auto record = std::make_unique<TFormData>();
        formFrom(forms[i], indexPath(in.path(QStringLiteral("forms")), i), *record);
        p.Forms.push_back(std::move(record));
    }
    in.finish();
}

} // namespace

bool ProjectToJson(const TAutoRunProject& p, const QString& projectFile, QByteArray& json,
                   MessageSink& messages) {
    QJsonObject root = projectJson(p);
    QJsonArray forms;
    for (const auto& record : p.Forms) {
        TFormModel form;
        if (!ReadFormFromFile(*record, projectFile, form, messages)) return false;
        forms.append(formJson(*record, form));
    }
    root.insert(QStringLiteral("forms"), forms);
    json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    return true;
}

bool ProjectFromJson(TAutoRunProject& project, const QByteArray& json, QString& error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error =
            QStringLiteral("JSON syntax error at offset %1: %2").arg(parse.offset).arg(parse.errorString());
        return false;
    }
    TAutoRunProject built;
    try {
        projectFrom(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()),
                    built);
    } catch (const JsonFailure& failure) {
        error = failure.message;
        return false;
    }
    project = std::move(built);
    return true;
}

QJsonObject ObjectBlockToJson(ObjectBlock& block) {
    return blockJson(block);
}

bool ObjectBlockFromJson(const QJsonObject& json, ObjectBlock& block, QString& error) {
    int depth = 0;
    try {
        blockFrom(json, QString(), block, depth);
    } catch (const JsonFailure& failure) {
        error = failure.message;
        return false;
    }
    return true;
}

} // namespace dovetrel
