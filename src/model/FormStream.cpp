#include "model/FormStream.h"

#include "model/Routine.h"
#include "objects/BlockCodec.h"
#include "objects/ObjectRecord.h"
#include "objects/containers/PanelBlock.h"

namespace dovetrel {

TFormModel InitForm(const QString& caption, bool web) {
    TFormModel form;
    form.Settings.Caption = caption;
    form.Root = NewAuObject();
    form.Root->ObjectType = otPanel;
    form.Root->Align = 5; // client
    auto panel = std::make_unique<PanelBlock>();
    panel->Color = web ? clWhite : clBtnFace;
    panel->PanelBack.Border = pbbNone;
    panel->PanelBack.Caption.clear();
    form.Settings.StatusBarFont = panel->Font;
    form.Root->Block = std::move(panel);
    return form;
}

bool SaveFormStream(StreamWriter& s, TFormModel& form, FormStreamPositions* positions) {
    using Settings = Record<TFormSettings>;
    return WriteRecord(s, Settings::type,
                       [&](RecordVisitor& v) {
                           Settings::fields(v, form.Settings);
                           must(WriteAuObject(s, *form.Root, positions ? &positions->objects : nullptr));
                       },
                       {"actions", positions ? &positions->actions : nullptr});
}

bool LoadFormStream(StreamReader& s, TFormModel& form) {
    using Settings = Record<TFormSettings>;
    return ReadRecord(s, Settings::type, [&](RecordVisitor& v) {
        Settings::fields(v, form.Settings);
        form.Root = NewAuObject();
        must(ReadAuObject(s, *form.Root));
    });
}

} // namespace dovetrel
