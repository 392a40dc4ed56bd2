#include "model/FormStream.h"

#include "model/FieldAccess.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "model/Routine.h"
#include "model/StreamPrimitives.h"

namespace dovetrel {

TFormModel InitForm(const QString& caption, bool web) {
    TFormModel form;
    form.Settings.Caption = caption;
    form.Root = NewAuObject();
    form.Root->ObjectType = otPanel;
    form.Root->Align = 5; // client
    // The root is a plain panel: no border, no caption, the page's colour.
    form.Root->Block = CreateObjectBlock(otPanel);
    ObjectBlock& panel = *form.Root->Block;
    *storedFieldAs<TColor>(panel, u"Color", StoredKind::Color) = web ? clWhite : clBtnFace;
    *storedFieldAs<uint8_t>(panel, u"PanelBack.Border", StoredKind::Byte) = 0; // pbbNone
    storedFieldAs<QString>(panel, u"PanelBack.Caption", StoredKind::String)->clear();
    form.Settings.StatusBarFont = *storedFieldAs<TFontData>(panel, u"Font", StoredKind::Font);
    return form;
}

bool SaveFormStream(StreamWriter& s, TFormModel& form, FormStreamPositions* positions) {
    TFormSettings& f = form.Settings;
    return runRoutine(s, routine::WriteForm, [&] {
        s.writeI32(0);
        must(WriteStreamString(s, f.Caption));
        s.writeU8(f.BorderIcons);
        s.writeU8(f.BorderStyle);
        s.writeU8(f.FormPositionType);
        s.writeI32(f.FormPositionMargin);
        s.writeU8(f.FormPosition);
        s.writeU8(f.FormWindowState);
        s.writeU8(f.FormStyle);
        s.writeBool(f.TransparentColor);
        s.writeI32(f.TransparentColorValue);
        s.writeI32(f.FormAlpha);
        s.writeBool(f.FormFade);
        s.writeI32(f.FormFadeInStep);
        s.writeI32(f.FormFadeOutStep);
        must(WriteStreamPicture(s, f.Icon));
        if (positions) positions->actions = s.pos();
        must(WriteActionList(s, f.OnShowActions));
        must(WriteActionList(s, f.OnCloseActions));
        s.writeI32(int32_t(f.MainMenu.size()));
        for (const TMenuItemData& item : f.MainMenu)
            must(WriteMenuItem(s, item));
        s.writeI32(f.StatusBarHeight);
        must(WriteStreamFont(s, f.StatusBarFont));
        s.writeI32(int32_t(f.StatusPanels.size()));
        for (const TStatusPanelData& p : f.StatusPanels)
            must(WriteStatusPanel(s, p));
        s.writeI32(f.FormPositionX);
        s.writeI32(f.FormPositionY);
        s.writeI32(f.Width);
        s.writeI32(f.Height);
        must(WriteAuObject(s, *form.Root, positions ? &positions->objects : nullptr));
    });
}

bool LoadFormStream(StreamReader& s, TFormModel& form) {
    TFormSettings& f = form.Settings;
    return runRoutine(s, routine::ReadForm, [&] {
        checkVersion(s.readI32(), 0);
        must(ReadStreamString(s, f.Caption));
        f.BorderIcons = s.readU8();
        f.BorderStyle = s.readU8();
        f.FormPositionType = TFormPositionType(s.readU8());
        f.FormPositionMargin = s.readI32();
        f.FormPosition = TFormPosition(s.readU8());
        f.FormWindowState = s.readU8();
        f.FormStyle = s.readU8();
        f.TransparentColor = s.readBool();
        f.TransparentColorValue = s.readI32();
        f.FormAlpha = s.readI32();
        f.FormFade = s.readBool();
        f.FormFadeInStep = s.readI32();
        f.FormFadeOutStep = s.readI32();
        must(ReadStreamPicture(s, f.Icon));
        must(ReadActionList(s, f.OnShowActions));
        must(ReadActionList(s, f.OnCloseActions));
        f.MainMenu.clear();
        f.MainMenu.resize(size_t(s.readCount(kMinMenuItemBytes)));
        for (TMenuItemData& item : f.MainMenu)
            must(ReadMenuItem(s, &item));
        f.StatusBarHeight = s.readI32();
        must(ReadStreamFont(s, f.StatusBarFont));
        f.StatusPanels.clear();
        f.StatusPanels.resize(size_t(s.readCount(4 + 1 + 4 + 4)));
        for (TStatusPanelData& p : f.StatusPanels)
            must(ReadStatusPanel(s, &p));
        f.FormPositionX = s.readI32();
        f.FormPositionY = s.readI32();
        f.Width = s.readI32();
        f.Height = s.readI32();
        form.Root = NewAuObject();
        must(ReadAuObject(s, *form.Root));
        form.Root->Align = 5;
    });
}

} // namespace dovetrel
