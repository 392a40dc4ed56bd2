/*
 * Builds the synthetic forms the benchmarks time. availableKinds keeps each kind index for which
 * CreateObjectBlock yields a block. makeForms fills each form with a panel followed by up to nine
 * children of those kinds until the form's count is reached. Each child gets a free name, a hint
 * and one click action.
 */
#include "BenchProject.h"

#include "model/ProjectOps.h"
#include "model/KindTable.h"

namespace dovetrel::bench {

namespace {

std::vector<TObjectType> availableKinds() {
    std::vector<TObjectType> kinds;
    for (int k = 0; k < kObjectTypeCount; ++k)
        if (CreateObjectBlock(TObjectType(k))) kinds.push_back(TObjectType(k));
    return kinds;
}

TAuObject* addObject(TAuObject& parent, TObjectType kind) {
    auto o = NewAuObject();
    o->ObjectType = kind;
    o->ObjectName = FreeObjectName(&parent, kind);
    o->Block = CreateObjectBlock(kind);
    o->Block->initNew(o->ObjectName);
    o->Hint = QStringLiteral("hint for ") + o->ObjectName;
    o->OnClickActions.push_back(
        TAuAction{ctSetPropertyValue, "Label1", "Caption", "0", "", false, 0, {}, {}});
    return parent.appendChild(std::move(o));
}

} // namespace

int kindCount() {
    return int(availableKinds().size());
}

std::vector<TFormModel> makeForms(int forms, int objectsPerForm) {
    const auto kinds = availableKinds();
    std::vector<TFormModel> result;
    size_t next = 0;
    for (int f = 0; f < forms; ++f) {
        TFormModel form = InitForm(QStringLiteral("Form%1").arg(f + 1), false);
        int made = 0;
        while (made < objectsPerForm) {
            TAuObject* panel = addObject(*form.Root, otPanel);
            ++made;
            // The panel counts toward objectsPerForm, so 300 gives 30 panels with 9 children each.
            // next is never reset, so the kind rotation carries on from one form to the next.
            for (int i = 0; i < 9 && made < objectsPerForm; ++i, ++made)
                addObject(*panel, kinds[next++ % kinds.size()]);
        }
        result.push_back(std::move(form));
    }
    return result;
}

} // namespace dovetrel::bench
