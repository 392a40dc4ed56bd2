// The in-memory project model: plain records that own their children.
#pragma once

#include "model/Color.h"
#include "model/ObjectType.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace dovetrel {

class ObjectBlock;

// The live control of an object, owned by its record. Only the widget layer
// knows what it is; the model just releases it after the children.
class ObjectView {
  public:
    virtual ~ObjectView() = default;
    // The record's block or header was changed by name (an action): show it.
    virtual void modelChanged() {}
    // Where the control sits in its parent now: an aligned control is
    // placed by its parent, not by its stored bounds. Nothing when unknown.
    virtual std::optional<QRect> placedBounds() const { return std::nullopt; }
};

enum TCommandType : uint8_t {
    ctDatabase,
    ctDataSet,
    ctDataSetLocate,
    ctExecuteSQL,
    ctDBGridNextPage,
    ctDBGridPriorPage,
    ctPreviewPreport,
    ctPrintReport,
    ctPrinterSetup,
    ctCloseForm,
    ctExit,
    ctShowForm,
    ctShowFormModal,
    ctMessage,
    ctShellExecute,
    ctSetPropertyValue,
    ctIfThenElse,
    ctLoop,
    ctLoadFromFile,
    ctSaveToFile,
    ctDialog,
    ctDoCustomActions,
    ctSetFocus,
    ctOpenRunFile,
    ctVisitWebsite,
    ctSendEmail,
    ctPrintDocument,
    ctBrowse,
    ctPlaySound,
    ctStopSound,
    ctPlayBackMusic,
    ctStopBackMusic,
    ctSlideShow,
    ctMediaPlayer,
    ctLoadChildObjects,
    ctGoToForm,
    ctFileAndDir,
    ctString,
    ctColor,
    ctDateTime,
    ctRegistry,
    ctShell,
    ctApplication,
    ctArithmetic
};
inline constexpr int kCommandTypeCount = 44;

enum TApplicationType : uint8_t { atNormal, atWebStandAlone };
enum TSecurityType : uint8_t { stNone, stUser, stAuthentication };
enum TFormPositionType : uint8_t { fptScreen, fptWorkArea, fptDesktop };
enum TFormPosition : uint8_t {
    fpDesigned,
    fpCenter,
    fpLeftCenter,
    fpTopCenter,
    fpRightCenter,
    fpBottomCenter,
    fpLeft,
    fpTop,
    fpRight,
    fpBottom,
    fpLeftTopCorner,
    fpTopRightCorner,
    fpRightBottomCorner,
    fpBottomLeftCorner
};

// A font block: face, colour, size in points, character set, style bits
// (0 bold, 1 italic, 2 underline, 3 strike-out).
struct TFontData {
    QString Name = QStringLiteral("Tahoma");
    TColor Color = clWindowText;
    int32_t Size = 8;
    uint8_t Charset = 1;
    uint8_t Style = 0;
    bool operator==(const TFontData&) const = default;
};

// A picture keeps the graphic's class name and its file bytes exactly as
// stored; decoding happens only where a picture is shown.
struct TPicture {
    QString ClassName;
    QByteArray Data;
    bool isEmpty() const { return ClassName.isEmpty() || Data.isEmpty(); }
    bool operator==(const TPicture&) const = default;
};

struct TAuAction;
using TAuActions = std::vector<TAuAction>;

struct TAuAction {
    TCommandType Command = ctDatabase;
    QString Param1, Param2, Param3, Param4;
    bool OptionBool = false;
    int32_t OptionInt = 0;
    TAuActions Actions1;
    TAuActions Actions2;
    bool operator==(const TAuAction&) const = default;
};

void ClearActionList(TAuActions& list);

// One item of a popup or main menu; the hint carries the packed name and actions.
struct TMenuItemData {
    QString Caption;
    QString Hint;
    int16_t ShortCut = 0;
    bool RadioItem = false;
    uint8_t GroupIndex = 0;
    bool Enabled = true;
    bool Default = false;
    bool Checked = false;
    bool AutoCheck = false;
    bool Visible = true;
    TPicture Glyph;
    std::vector<TMenuItemData> Items;
    bool operator==(const TMenuItemData&) const = default;
};

struct TStatusPanelData {
    uint8_t Alignment = 0;
    QString Text;
    int32_t Width = 50;
    bool operator==(const TStatusPanelData&) const = default;
};

struct TListViewItem {
    QString Name;
    QString Caption;
    TPicture Icon;
    bool Selected = false;
    QString SubItems;
    TAuActions ObjectItemActions;
    std::vector<TListViewItem> ListViewItems;
    bool operator==(const TListViewItem&) const = default;
};

struct TObjectInfo {
    QString ObjectName = QStringLiteral("Unknown");
    TObjectType ObjectType = otPanel;
    std::vector<std::unique_ptr<TObjectInfo>> Objects;
};

struct TAuObject {
    TAuObject();
    ~TAuObject();
    TAuObject(const TAuObject&) = delete;
    TAuObject& operator=(const TAuObject&) = delete;

    QString ObjectName;
    TObjectType ObjectType = otPanel;
    uint8_t Align = 0;
    bool Enable = true;
    bool Visible = true;
    bool Locked = false;
    bool MoveHandle = false;
    int16_t Cursor = 0;
    QString Hint;
    int32_t Left = 0, Top = 0, Width = 100, Height = 100;
    TAuActions OnClickActions, OnDblClickActions, OnEnterActions, OnLeaveActions, OnMouseDownActions,
        OnMouseUpActions;
    std::vector<std::unique_ptr<TAuObject>> Objects;
    // Present when the object has a popup menu; its top-level items.
    std::optional<std::vector<TMenuItemData>> PopupMenu;
    // The kind's stored properties; the live control shows these.
    std::unique_ptr<ObjectBlock> Block;
    TAuObject* Parent = nullptr; // not owned
    bool Selected = false;
    // Declared after the block: released before it, after the children.
    std::unique_ptr<ObjectView> Control;

    TAuActions* actionLists[6] = {&OnClickActions, &OnDblClickActions,  &OnEnterActions,
                                  &OnLeaveActions, &OnMouseDownActions, &OnMouseUpActions};

    TAuObject* appendChild(std::unique_ptr<TAuObject> child);
    std::unique_ptr<TAuObject> takeChild(int index);
};

using TAuObjectPtr = std::unique_ptr<TAuObject>;

std::unique_ptr<TAuObject> NewAuObject();
void FreeAuObject(std::unique_ptr<TAuObject>& object);

struct TFormData {
    QString FormName = QStringLiteral("Unknown");
    int32_t Position = 0;
    int32_t OldPosition = 0;
    QString WebFormCaption;
    TColor WebFormColor = 0;
    int32_t WebFormObjectsPosition = 0;
    int32_t WebFormActionsPosition = 0;
    int32_t Length = 0;
    TObjectInfo ObjectInfo;
    // The form stream when the form changed since the file was written.
    std::optional<QByteArray> FormInfoData;
};

enum TDBConnectionType : uint8_t { dctAccess, dctFile, dctString };

// The stored part of a database connection.
struct TDBConnectionData {
    QString DBConnectionName;
    QString DBConnectionString;
    TDBConnectionType DBConnectionType = dctAccess;
    int32_t ConnectionTimeout = 15;
    bool LoginPrompt = false;
    bool DBConnected = false;
    bool operator==(const TDBConnectionData&) const = default;
};

struct TAutoRunProject {
    QString AppTitle = QStringLiteral("Application");
    QString AppFileDescription;
    QString AppCompanyName;
    QString AppLegalCopyright;
    QString AppFileName;
    QString AppOutputDir;
    int32_t AppFileVersionMajor = 1;
    int32_t AppFileVersionMinor = 0;
    int32_t AppFileVersionRelease = 0;
    int32_t AppFileVersionBuild = 0;
    std::optional<QByteArray> AppIconFileStream;
    TAuActions OnStartActions;
    TAuActions OnExitActions;
    std::vector<std::unique_ptr<TFormData>> Forms;
    TApplicationType ApplicationType = atNormal;
    int32_t WebSessionTimeout = 10;
    uint32_t WebPort = 8888;
    QString TerminateMessage = QStringLiteral("Good bye.");
    TSecurityType SecurityType = stNone;
    QString SecurityUserAuthList = QStringLiteral("UserName,Password");
    QString SecurityUserAuthLabel = QStringLiteral("User/AuthCode: ");
    QString SecurityPasswordLabel = QStringLiteral("Password: ");
    QString SecurityErrorMessage = QStringLiteral("Invalid user name, password or authentication code.");
    QString SecurityTitle = QStringLiteral("Please input your user name, password or authentication code.");
    QString SecurityOKButtonCaption = QStringLiteral("OK");
    QString SecurityCancelButtonCaption = QStringLiteral("Cancel");
    QString SplashScreenName;
    int32_t SplashScreenTime = 3000;
    QString ExitFormName;
    int32_t ExitFormTime = 3000;
    QString FullScreenName;
    uint8_t Reserved1 = 0;
    double Reserved2 = 0;
    QString Reserved3;

    // Not a field of the record, but stored with it.
    std::vector<TDBConnectionData> Connections;
    // Absolute offset of the connection count in the file last read.
    qint64 ConnectionBlockOffset = 0;

    bool isWeb() const { return ApplicationType == atWebStandAlone; }
};

} // namespace dovetrel
