/*
 * Builds a new form, and writes or reads a form stream as one record: the TFormSettings fields
 * through the record visitor, then the root object inside the same record body. The save can also
 * report, through FormStreamPositions, where the root's children and the actions begin.
 */
#include "model/FormStream.h"

#include "model/BlockCodec.h"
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
    // Each storedFieldAs result below is dereferenced, so the panel block must list these fields
    // with these kinds.
    ObjectBlock& panel = *form.Root->Block;
    *storedFieldAs<TColor>(panel, u"Color", StoredKind::Color) = web ? clWhite : clBtnFace;
    *storedFieldAs<uint8_t>(panel, u"PanelBack.Border", StoredKind::Byte) = 0; // pbbNone
    storedFieldAs<QString>(panel, u"PanelBack.Caption", StoredKind::String)->clear();
    // Copied after the panel's changes, so the status bar starts with the panel's default font.
    form.Settings.StatusBarFont = *storedFieldAs<TFontData>(panel, u"Font", StoredKind::Font);
    return form;
}

bool SaveFormStream(StreamWriter& s, TFormModel& form, FormStreamPositions* positions) {
    using Settings = Record<TFormSettings>;
    return WriteRecord(s, Settings::type,
                       [&](RecordVisitor& v) {
                           Settings::fields(v, form.Settings);
                           // The root is written inside the settings record, after the settings
                           // fields, and LoadFormStream reads it from the same place.
                           must(WriteAuObject(s, *form.Root, positions ? &positions->objects : nullptr));
                       },
                       {"actions", positions ? &positions->actions : nullptr});
}

bool LoadFormStream(StreamReader& s, TFormModel& form) {
    using Settings = Record<TFormSettings>;
    return ReadRecord(s, Settings::type, [&](RecordVisitor& v) {
        Settings::fields(v, form.Settings);
        // Any root the form held before is released and replaced with a fresh object before the
        // read.
        form.Root = NewAuObject();
        must(ReadAuObject(s, *form.Root));
    });
}

} // namespace dovetrel
