/*
 * Lists each stored record type's fields in stream order through a RecordVisitor, so one function
 * per type serves the binary reader, the writer and the JSON form. A reader fills the references
 * it is given and a writer reads them. The name tables map a stored ordinal or bit to the name the
 * visitor reports, and byteEnum carries one-byte enums as raw ordinals. Optional model values
 * become a plain value for the visit and are turned back afterwards, so absent and empty end up
 * alike. The marks note stream offsets a caller may ask for.
 */
#include "model/RecordFields.h"

#include <array>

namespace dovetrel {

namespace {

// Position in a table is the stored value, so order must follow the enum or bit order: Style 5
// (bits 0 and 2) names fsBold and fsUnderline.
const EnumNames kFontStyleNames{{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
// Index i names TCommandType ordinal i; the 44 entries match kCommandTypeCount, and inserting a
// name would rename every later stored byte.
const EnumNames kCommandNames{{"ctDatabase",
                               "ctDataSet",
                               "ctDataSetLocate",
                               "ctExecuteSQL",
                               "ctDBGridNextPage",
                               "ctDBGridPriorPage",
                               "ctPreviewPreport",
                               "ctPrintReport",
                               "ctPrinterSetup",
                               "ctCloseForm",
                               "ctExit",
                               "ctShowForm",
                               "ctShowFormModal",
                               "ctMessage",
                               "ctShellExecute",
                               "ctSetPropertyValue",
                               "ctIfThenElse",
                               "ctLoop",
                               "ctLoadFromFile",
                               "ctSaveToFile",
                               "ctDialog",
                               "ctDoCustomActions",
                               "ctSetFocus",
                               "ctOpenRunFile",
                               "ctVisitWebsite",
                               "ctSendEmail",
                               "ctPrintDocument",
                               "ctBrowse",
                               "ctPlaySound",
                               "ctStopSound",
                               "ctPlayBackMusic",
                               "ctStopBackMusic",
                               "ctSlideShow",
                               "ctMediaPlayer",
                               "ctLoadChildObjects",
                               "ctGoToForm",
                               "ctFileAndDir",
                               "ctString",
                               "ctColor",
                               "ctDateTime",
                               "ctRegistry",
                               "ctShell",
                               "ctApplication",
                               "ctArithmetic"}};
const EnumNames kStatusAlignmentNames{{"taLeftJustify", "taRightJustify", "taCenter"}};
const EnumNames kConnectionTypeNames{{"dctAccess", "dctFile", "dctString"}};
const EnumNames kAlignNames{{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
const EnumNames kBorderIconNames{{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
const EnumNames kFormBorderStyleNames{
    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const EnumNames kFormPositionTypeNames{{"fptScreen", "fptWorkArea", "fptDesktop"}};
const EnumNames kFormPositionNames{{"fpDesigned", "fpCenter", "fpLeftCenter", "fpTopCenter", "fpRightCenter",
                                    "fpBottomCenter", "fpLeft", "fpTop", "fpRight", "fpBottom",
                                    "fpLeftTopCorner", "fpTopRightCorner", "fpRightBottomCorner",
                                    "fpBottomLeftCorner"}};
const EnumNames kWindowStateNames{{"wsNormal", "wsMinimized", "wsMaximized"}};
const EnumNames kFormStyleNames{{"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
const EnumNames kApplicationTypeNames{{"atNormal", "atWebStandAlone"}};
const EnumNames kSecurityTypeNames{{"stNone", "stUser", "stAuthentication"}};

// Paired by index with TAuObject::actionLists, which holds the same six lists in the same order.
constexpr std::array<const char*, 6> kActionListNames = {"OnClickActions",     "OnDblClickActions",
                                                         "OnEnterActions",     "OnLeaveActions",
                                                         "OnMouseDownActions", "OnMouseUpActions"};

// An enumeration stored as its ordinal byte; bytes without a member are kept.
template <class E> void byteEnum(RecordVisitor& v, const char* name, E& value, const EnumNames* names) {
    // A one-byte enum makes the ordinal's round trip through uint8_t lossless.
    static_assert(sizeof(E) == 1);
    auto ordinal = uint8_t(value);
    v.u8(name, ordinal, names);
    // A writer leaves the ordinal unchanged, and a reader's byte is cast back as it is: a stored
    // Command of 60, past the 44 commands, reads as TCommandType(60) and writes back as 60.
    value = E(ordinal);
}

} // namespace

void Record<TFontData>::fields(RecordVisitor& v, TFontData& font) {
    v.string("Name", font.Name);
    v.color("Color", font.Color);
    v.i32("Size", font.Size);
    v.u8("Charset", font.Charset);
    v.set("Style", font.Style, kFontStyleNames);
}

void Record<TAuAction>::fields(RecordVisitor& v, TAuAction& action) {
    // Commands outside the known set are kept: the dispatcher ignores them.
    byteEnum(v, "Command", action.Command, &kCommandNames);
    v.string("Param1", action.Param1);
    v.string("Param2", action.Param2);
    v.string("Param3", action.Param3);
    v.string("Param4", action.Param4);
    v.boolean("OptionBool", action.OptionBool);
    v.i32("OptionInt", action.OptionInt);
    // Each nested list is visited as a whole action list, so an action can hold actions of its own
    // to whatever depth the readers' nesting bound allows.
    v.actions("Actions1", action.Actions1);
    v.actions("Actions2", action.Actions2);
}

void Record<TMenuItemData>::fields(RecordVisitor& v, TMenuItemData& item) {
    v.string("Caption", item.Caption);
    v.menuHint("Hint", item.Hint);
    v.i16("ShortCut", item.ShortCut);
    v.boolean("RadioItem", item.RadioItem);
    v.u8("GroupIndex", item.GroupIndex);
    v.boolean("Enabled", item.Enabled);
    v.boolean("Default", item.Default);
    v.boolean("Checked", item.Checked);
    v.boolean("AutoCheck", item.AutoCheck);
    v.boolean("Visible", item.Visible);
    v.picture("Glyph", item.Glyph);
    // Submenu items come last, after the item's own fields, and recurse through this same field
    // list.
    v.recordList("Items", item.Items);
}

void Record<TStatusPanelData>::fields(RecordVisitor& v, TStatusPanelData& panel) {
    // Alignment stays a plain byte rather than an enum; the name table only labels it.
    v.u8("Alignment", panel.Alignment, &kStatusAlignmentNames);
    v.string("Text", panel.Text);
    v.i32("Width", panel.Width);
}

void Record<TListViewItem>::fields(RecordVisitor& v, TListViewItem& item) {
    v.string("Name", item.Name);
    v.string("Caption", item.Caption);
    v.picture("Icon", item.Icon);
    v.boolean("Selected", item.Selected);
    v.string("SubItems", item.SubItems);
    v.actions("ObjectItemActions", item.ObjectItemActions);
    // Child items recurse after the item's own actions.
    v.recordList("ListViewItems", item.ListViewItems);
}

void Record<TDBConnectionData>::fields(RecordVisitor& v, TDBConnectionData& connection) {
    v.string("DBConnectionName", connection.DBConnectionName);
    v.string("DBConnectionString", connection.DBConnectionString);
    // The connection type is a typed one-byte enum, so it goes through byteEnum rather than u8.
    byteEnum(v, "DBConnectionType", connection.DBConnectionType, &kConnectionTypeNames);
    v.i32("ConnectionTimeout", connection.ConnectionTimeout);
    v.boolean("LoginPrompt", connection.LoginPrompt);
    v.boolean("DBConnected", connection.DBConnected);
}

void Record<TAuObject>::fields(RecordVisitor& v, TAuObject& object) {
    v.string("ObjectName", object.ObjectName);
    v.string("Hint", object.Hint);
    // The kind travels through a local byte that a reader may overwrite. That byte, not
    // ObjectType, is handed to block, where readers set the object's kind and make its block, so
    // kind must be visited before block.
    auto kind = uint8_t(object.ObjectType);
    v.kind("ObjectType", kind);
    v.boolean("Enable", object.Enable);
    v.boolean("Visible", object.Visible);
    v.u8("Align", object.Align, &kAlignNames);
    v.boolean("Locked", object.Locked);
    v.boolean("MoveHandle", object.MoveHandle);
    v.i16("Cursor", object.Cursor);
    v.i32("Left", object.Left);
    v.i32("Top", object.Top);
    v.i32("Width", object.Width);
    v.i32("Height", object.Height);
    for (size_t i = 0; i < kActionListNames.size(); ++i)
        v.actions(kActionListNames[i], *object.actionLists[i]);
    // No popup menu and one without items are stored alike.
    if (!object.PopupMenu) object.PopupMenu.emplace();
    v.recordList("PopupMenu", *object.PopupMenu);
    // After a read of zero items, or a write of an object without a menu (which writes zero
    // items), the optional is emptied again, so a model without a popup stays without one.
    if (object.PopupMenu->empty()) object.PopupMenu.reset();
    v.block("properties", object, kind);
    // Moving this line would change the offset callers receive for the child count.
    v.mark("objects");
    v.children("objects", object);
}

void Record<TFormSettings>::fields(RecordVisitor& v, TFormSettings& settings) {
    TFormSettings& f = settings;
    v.string("Caption", f.Caption);
    v.set("BorderIcons", f.BorderIcons, kBorderIconNames);
    v.u8("BorderStyle", f.BorderStyle, &kFormBorderStyleNames);
    byteEnum(v, "FormPositionType", f.FormPositionType, &kFormPositionTypeNames);
    v.i32("FormPositionMargin", f.FormPositionMargin);
    byteEnum(v, "FormPosition", f.FormPosition, &kFormPositionNames);
    v.u8("FormWindowState", f.FormWindowState, &kWindowStateNames);
    v.u8("FormStyle", f.FormStyle, &kFormStyleNames);
    v.boolean("TransparentColor", f.TransparentColor);
    v.color("TransparentColorValue", f.TransparentColorValue);
    v.i32("FormAlpha", f.FormAlpha);
    v.boolean("FormFade", f.FormFade);
    v.i32("FormFadeInStep", f.FormFadeInStep);
    v.i32("FormFadeOutStep", f.FormFadeOutStep);
    v.picture("Icon", f.Icon);
    // Records the offset where OnShowActions begin, ahead of the menu and status bar fields.
    v.mark("actions");
    v.actions("OnShowActions", f.OnShowActions);
    v.actions("OnCloseActions", f.OnCloseActions);
    v.recordList("MainMenu", f.MainMenu);
    v.i32("StatusBarHeight", f.StatusBarHeight);
    v.font("StatusBarFont", f.StatusBarFont);
    v.recordList("StatusPanels", f.StatusPanels);
    v.i32("FormPositionX", f.FormPositionX);
    v.i32("FormPositionY", f.FormPositionY);
    v.i32("Width", f.Width);
    v.i32("Height", f.Height);
}

void Record<TAutoRunProject>::fields(RecordVisitor& v, TAutoRunProject& project) {
    TAutoRunProject& p = project;
    // Version 0 records lack these; they keep the defaults of a reset project.
    if (v.since(1)) {
        byteEnum(v, "SecurityType", p.SecurityType, &kSecurityTypeNames);
        v.string("SecurityUserAuthList", p.SecurityUserAuthList);
        v.string("SecurityUserAuthLabel", p.SecurityUserAuthLabel);
        v.string("SecurityPasswordLabel", p.SecurityPasswordLabel);
        v.string("SecurityErrorMessage", p.SecurityErrorMessage);
        v.string("SecurityTitle", p.SecurityTitle);
        v.string("SecurityOKButtonCaption", p.SecurityOKButtonCaption);
        v.string("SecurityCancelButtonCaption", p.SecurityCancelButtonCaption);
        v.string("SplashScreenName", p.SplashScreenName);
        v.i32("SplashScreenTime", p.SplashScreenTime);
        v.string("ExitFormName", p.ExitFormName);
        v.i32("ExitFormTime", p.ExitFormTime);
        v.string("FullScreenName", p.FullScreenName);
        v.u8("Reserved1", p.Reserved1);
        v.f64("Reserved2", p.Reserved2);
        v.string("Reserved3", p.Reserved3);
    }
    // These fields follow in every version.
    byteEnum(v, "ApplicationType", p.ApplicationType, &kApplicationTypeNames);
    v.i32("WebSessionTimeout", p.WebSessionTimeout);
    v.u32("WebPort", p.WebPort);
    v.string("TerminateMessage", p.TerminateMessage);
    v.string("AppTitle", p.AppTitle);
    v.string("AppFileDescription", p.AppFileDescription);
    v.string("AppCompanyName", p.AppCompanyName);
    v.string("AppLegalCopyright", p.AppLegalCopyright);
    v.string("AppFileName", p.AppFileName);
    v.string("AppOutputDir", p.AppOutputDir);
    v.i32("AppFileVersionMajor", p.AppFileVersionMajor);
    v.i32("AppFileVersionMinor", p.AppFileVersionMinor);
    v.i32("AppFileVersionRelease", p.AppFileVersionRelease);
    v.i32("AppFileVersionBuild", p.AppFileVersionBuild);
    v.mark("connections");
    v.recordList("connections", p.Connections);
    // No icon and an empty one are stored alike.
    QByteArray icon = p.AppIconFileStream.value_or(QByteArray());
    v.bytes("AppIconFileStream", icon);
    // An empty result, read or written, leaves the icon absent; a read of a non-empty icon makes
    // it present.
    if (icon.isEmpty())
        p.AppIconFileStream.reset();
    else
        p.AppIconFileStream = std::move(icon);
    // The project's start and exit actions close the record, after the icon.
    v.actions("OnStartActions", p.OnStartActions);
    v.actions("OnExitActions", p.OnExitActions);
}

void Record<TFormData>::fields(RecordVisitor& v, TFormData& header) {
    // Stream order differs from declaration order: the web form fields come first, then name,
    // position and length, while OldPosition, ObjectInfo and FormInfoData are not visited.
    v.string("WebFormCaption", header.WebFormCaption);
    v.color("WebFormColor", header.WebFormColor);
    v.i32("WebFormObjectsPosition", header.WebFormObjectsPosition);
    v.i32("WebFormActionsPosition", header.WebFormActionsPosition);
    v.string("FormName", header.FormName);
    v.i32("Position", header.Position);
    v.i32("Length", header.Length);
}

void Record<TObjectInfo>::fields(RecordVisitor& v, TObjectInfo& info) {
    v.string("ObjectName", info.ObjectName);
    // With no name table the kind byte is visited as a bare ordinal and kept whatever its value.
    byteEnum(v, "ObjectType", info.ObjectType, nullptr);
    // On write the count is the current size. On read the resize callback clears the entries and
    // creates count new ones before each is visited. The entries are unique_ptr, and the vector
    // helper of RecordVisitor would leave them null, so this resize creates each one.
    int32_t count = int32_t(info.Objects.size());
    v.recordList(
        "Objects", type, count,
        [&](int n) {
            info.Objects.clear();
            for (int i = 0; i < n; ++i)
                info.Objects.push_back(std::make_unique<TObjectInfo>());
        },
        [&](RecordVisitor& e, int i) { fields(e, *info.Objects[size_t(i)]); });
}

} // namespace dovetrel
