/*
 * Keeps the in-memory project model consistent: it resets a project to its defaults, mirrors a
 * form's object tree into a name-and-kind index, stores a form model into its record, and keeps
 * child names unique and child order grouped. StoreFormData is the main path. It rebuilds the
 * record's index with BuildObjectInfo, then writes the form stream and keeps the offsets the
 * writer reports. MoveAuObject always ends with ReSetObjectsOrder, so a moved child ends up among
 * children of its own kind group.
 */
#include "model/ProjectOps.h"

#include "model/FieldAccess.h"
#include "model/KindTable.h"
#include "model/ObjectRecord.h"
#include "model/StreamPrimitives.h"

#include <algorithm>
#include <initializer_list>

namespace dovetrel {

void ResetProject(TAutoRunProject& p, bool createForm, bool web, MessageSink& messages) {
    // A fresh record holds every default; the lists are released in order.
    ClearActionList(p.OnStartActions);
    ClearActionList(p.OnExitActions);
    while (!p.Connections.empty())
        p.Connections.pop_back();
    while (!p.Forms.empty())
        p.Forms.pop_back();
    p = TAutoRunProject{};
    // Only the web flag changes what a fresh record gives: the application type and the title,
    // while a desktop project keeps the title "Application".
    p.ApplicationType = web ? atWebStandAlone : atNormal;
    if (web) p.AppTitle = QStringLiteral("Web Application");
    if (createForm) {
        auto record = std::make_unique<TFormData>();
        record->FormName = QStringLiteral("Form1");
        TFormModel form = InitForm(QStringLiteral("Form1"), web);
        StoreFormData(*record, form, messages);
        p.Forms.push_back(std::move(record));
    }
}

void BuildObjectInfo(const TAuObject* object, TObjectInfo* info) {
    if (!object || !info) return;
    info->ObjectName = object->ObjectName;
    info->ObjectType = object->ObjectType;
    // Entries of an earlier build are reused: a store rebuilds the whole
    // index of a form, usually with the same shape as before.
    const size_t n = object->Objects.size();
    // Shrinking drops trailing entries and growing leaves null slots for the next line to fill: an
    // index of 3 entries rebuilt for 5 children reuses entries 0 to 2 and creates 3 and 4.
    info->Objects.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (!info->Objects[i]) info->Objects[i] = std::make_unique<TObjectInfo>();
        BuildObjectInfo(object->Objects[i].get(), info->Objects[i].get());
    }
}

// The entry itself is not counted: a root with children A and B, where A has one child, gives (1 +
// 1) + (1 + 0) = 3.
int countObjects(const TObjectInfo& info) {
    int n = 0;
    for (const auto& child : info.Objects)
        n += 1 + countObjects(*child);
    return n;
}

bool StoreFormData(TFormData& record, TFormModel& form, MessageSink& messages) {
    BuildObjectInfo(form.Root.get(), &record.ObjectInfo);
    StreamWriter w(messages);
    // Reserves the size of the last stream, or the recorded length when none is held, to spare
    // regrowth.
    w.reserve(record.FormInfoData ? record.FormInfoData->size() : record.Length);
    FormStreamPositions positions;
    record.WebFormCaption = form.Settings.Caption;
    // The colour comes only from a panel root whose block has a colour-kind Color field; otherwise
    // WebFormColor keeps its previous value.
    if (form.Root->Block && form.Root->ObjectType == otPanel)
        if (const TColor* color = storedFieldAs<TColor>(*form.Root->Block, u"Color", StoredKind::Color))
            record.WebFormColor = *color;
    // On failure FormInfoData and the positions stay as before, while the index and caption are
    // already updated.
    if (!SaveFormStream(w, form, &positions)) return false;
    record.FormInfoData = w.takeData();
    record.WebFormObjectsPosition = int32_t(positions.objects);
    record.WebFormActionsPosition = int32_t(positions.actions);
    return true;
}

QString FreeObjectName(const TAuObject* parent, TObjectType kind) {
    const QString stem = KindDisplayName(kind);
    if (!parent) return QStringLiteral("UnKnowObject");
    // Ends within size()+1 tries, since each child takes at most one name: with stem Button,
    // children Button1 and Button3 give Button2.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        const bool taken = std::any_of(parent->Objects.begin(), parent->Objects.end(),
                                       [&](const auto& c) { return c->ObjectName == name; });
        if (!taken) return name;
    }
}

void MakeNameUnique(const TAuObject& parent, TAuObject& object) {
    const bool clash = std::any_of(parent.Objects.begin(), parent.Objects.end(), [&](const auto& c) {
        return c.get() != &object && c->ObjectName == object.ObjectName;
    });
    if (clash) object.ObjectName = FreeObjectName(&parent, object.ObjectType);
}

void MoveAuObject(TAuObject& parent, int index, int newIndex) {
    const int n = int(parent.Objects.size());
    if (index == newIndex || index < 0 || index >= n || newIndex < 0 || newIndex >= n) return;
    auto moved = std::move(parent.Objects[size_t(index)]);
    parent.Objects.erase(parent.Objects.begin() + index);
    parent.Objects.insert(parent.Objects.begin() + newIndex, std::move(moved));
    // The stable re-sort can undo a move across kind groups, so a move only changes order among
    // children of one group.
    ReSetObjectsOrder(parent);
}

void ReSetObjectsOrder(TAuObject& object) {
    auto rank = [](const std::unique_ptr<TAuObject>& o) {
        const KindInfo* k = findKindInfo(o->ObjectType);
        return k ? int(k->group) : int(KindGroup::Windowed);
    };
    std::stable_sort(object.Objects.begin(), object.Objects.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

void GetObjectNames(TAuObject& root, NameList list, bool web, QStringList& names) {
    forEachObject(root, [&](TAuObject& o) {
        const KindInfo* k = findKindInfo(o.ObjectType);
        if (!k) return;
        // On a desktop project the focus list also takes kinds flagged for desktop focus; names
        // are appended and the list is never cleared.
        const bool takes = k->nameLists.has(list) || (list == NameList::SetFocus && !web &&
                                                      k->nameLists.has(NameList::SetFocusDesktop));
        if (takes) names << objectPath(o);
    });
}

} // namespace dovetrel
