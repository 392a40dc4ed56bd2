/*
 * Finds and renames the action parameters that refer to an object or a form by name. A parameter
 * counts only when the command's panel row for it has a caption and fills from an object list, or
 * from the form list for forms. Search and rename share one test, so Find Usages reports exactly
 * what a rename would change. The recursive walks descend into both nested lists of every action.
 * forEachFormActionList reaches every list a form holds, unpacking menu-item lists from their
 * hints and packing them back when the visitor reports a change.
 */
#include "designer/ActionReferences.h"

#include "actions/EngineKindTable.h"
#include "designer/ActionCommands.h"
#include "model/FormStream.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "model/StreamPrimitives.h"

namespace dovetrel {

namespace {

// The object lists, the same ones kindFilter in the name code maps to a kind predicate; parameters
// filled from any other list are never renamed.
bool namesObjects(ParamList list) {
    switch (list) {
    case ParamList::Datasets:
    case ParamList::Queries:
    case ParamList::Grids:
    case ParamList::Reports:
    case ParamList::SlideShows:
    case ParamList::MediaPlayers:
    case ParamList::LoadParents:
    case ParamList::LoadObjects:
    case ParamList::SaveObjects:
    case ParamList::FocusObjects:
    case ParamList::Variables:
    case ParamList::ValueObjects:
        return true;
    default:
        return false;
    }
}

// Other fields give nullptr, and their rows are skipped.
QString* fieldOf(TAuAction& a, ParamField field) {
    switch (field) {
    case ParamField::Param1:
        return &a.Param1;
    case ParamField::Param2:
        return &a.Param2;
    case ParamField::Param3:
        return &a.Param3;
    case ParamField::Param4:
        return &a.Param4;
    default:
        return nullptr;
    }
}

// The action's own parameters that name the object (or with `form` the
// form) `name`; renamed when a replacement is given. A form name has no
// children, so only the whole parameter names it.
int renameInAction(TAuAction& a, const QString& name, const QString* replacement, bool form = false) {
    int count = 0;
    for (const ParamRow& row : panelRows(a)) {
        if (!row.caption) continue;
        const bool named = form ? row.list == ParamList::Forms : namesObjects(row.list);
        QString* text = named ? fieldOf(a, row.field) : nullptr;
        // Skipped: rows without a caption, rows not filled from the matching list, and parameters
        // that don't match. A form name must equal the whole parameter, and an empty name matches
        // nothing.
        if (!text || !(form ? !name.isEmpty() && *text == name : namesReference(*text, name))) continue;
        ++count;
        // Keeps a child's rest of path: renaming "Panel1" to "Box" turns "Panel1.Edit1" into
        // "Box.Edit1".
        if (replacement) *text = *replacement + text->mid(name.size());
    }
    return count;
}

void visitMenu(std::vector<TMenuItemData>& items, const QString& owner, const ActionListVisit& visit) {
    // Unpack and repack problems go to a quiet sink instead of being shown.
    QuietMessageSink quiet;
    for (TMenuItemData& item : items) {
        TAuActions actions;
        // Items whose hint holds no list are not visited, but their sub-items still are.
        if (UnpackActions(item.Hint, actions, quiet) && !actions.empty()) {
            // The name in front of the packed list is read before the visit, so repacking keeps
            // it.
            const QString name = GetPackedName(item.Hint);
            if (visit(owner, item.Caption, actions)) PackActions(name, actions, item.Hint, quiet);
        }
        visitMenu(item.Items, owner, visit);
    }
}

} // namespace

QString actionListName(TObjectType kind, int list) {
    // Datasets name all six lists their own way. The list index must be 0 to 5, since both tables
    // are indexed without a check.
    if (kind == otDBQuery || kind == otDBTable) {
        static const char* const kDataset[] = {"OnClick",      "AfterDelete", "AfterPost",
                                               "OnCalcFields", "AfterInsert", "AfterScroll"};
        return QLatin1String(kDataset[list]);
    }
    // List 5 is renamed for a few kinds; any other kind keeps OnMouseUp.
    if (list == 5) {
        if (kind == otSimpleText) return QStringLiteral("CustomActions");
        if (kind == otTimer) return QStringLiteral("OnTimer");
        if (KindRunsChangeActions(kind)) return QStringLiteral("OnChange");
    }
    static const char* const kLists[] = {"OnClick",      "OnDoubleClick", "OnMouseEnter",
                                         "OnMouseLeave", "OnMouseDown",   "OnMouseUp"};
    return QLatin1String(kLists[list]);
}

bool namesReference(const QString& parameter, const QString& name) {
    if (name.isEmpty()) return false;
    if (parameter == name) return true;
    // A child path needs a dot right after the name: "Panel1.Edit1" names "Panel1", but "Panel10"
    // does not.
    return parameter.size() > name.size() && parameter.startsWith(name) && parameter[name.size()] == u'.';
}

int renameReferences(TAuActions& list, const QString& name, const QString* replacement) {
    int count = 0;
    for (TAuAction& a : list) {
        count += renameInAction(a, name, replacement);
        count += renameReferences(a.Actions1, name, replacement);
        count += renameReferences(a.Actions2, name, replacement);
    }
    return count;
}

int renameFormReferences(TAuActions& list, const QString& name, const QString* replacement) {
    int count = 0;
    for (TAuAction& a : list) {
        count += renameInAction(a, name, replacement, true);
        count += renameFormReferences(a.Actions1, name, replacement);
        count += renameFormReferences(a.Actions2, name, replacement);
    }
    return count;
}

void findReferences(const TAuActions& list, const QString& name,
                    const std::function<void(const TAuAction&)>& found) {
    // Each action is reported at most once, however many of its parameters match, and before the
    // actions nested in it.
    for (const TAuAction& a : list) {
        // Without a replacement the action is only read.
        if (renameInAction(const_cast<TAuAction&>(a), name, nullptr) > 0) found(a);
        findReferences(a.Actions1, name, found);
        findReferences(a.Actions2, name, found);
    }
}

void forEachFormActionList(TFormSettings& settings, TAuObject& root, const ActionListVisit& visit) {
    const QString form = QStringLiteral("[Form]");
    // Form and object lists are edited in place through the reference, so the visitor's result
    // matters only for menu items.
    visit(form, QStringLiteral("OnShow"), settings.OnShowActions);
    visit(form, QStringLiteral("OnClose"), settings.OnCloseActions);
    visitMenu(settings.MainMenu, form, visit);
    forEachObject(root, [&](TAuObject& o) {
        const QString owner = objectPath(o);
        // Each object's six lists in index order, named as the inspector names them.
        for (int i = 0; i < 6; ++i)
            visit(owner, actionListName(o.ObjectType, i), *o.actionLists[i]);
        if (o.PopupMenu) visitMenu(*o.PopupMenu, owner, visit);
    });
}

} // namespace dovetrel
