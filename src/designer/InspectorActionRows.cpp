// The inspector's action rows: each shows "[Actions]" or "[None]" and opens
// the action editor on a copy of its list. A confirmed copy replaces the list
// inside the row's change, so it is one edit of the inspector and one undo step.
#include "designer/PropertyInspector.h"

#include "actions/EngineKindTable.h"

namespace dovetrel {

namespace {

// The kinds without the common action section (OnClick ... OnMouseLeave).
bool withoutActionSection(TObjectType kind) {
    switch (kind) {
    case otTimer:
    case otDBQuery:
    case otDBTable:
    case otDBNavigator:
    case otDBGrid:
    case otDBRichText:
    case otDBImage:
    case otDBChart:
    case otScrollBar:
    case otTrackBar:
    case otProgressBar:
    case otColorBox:
    case otReport:
    case otWebBrowser:
    case otMediaPlayer:
    case otFlashPlayer:
    case otPDFReader:
        return true;
    default:
        return kind >= otRepBand && kind <= otRepContainer;
    }
}

} // namespace

void PropertyInspector::addActionRow(const char* name, TAuActions& list) {
    addActionRow(
        name, [&list]() -> TAuActions& { return list; }, false);
}

void PropertyInspector::addActionRow(const char* name, const std::function<TAuActions&()>& list,
                                     bool projectList) {
    const QString caption = QLatin1String(name);
    m_rows.push_back(
        {caption,
         Editor::Picked,
         {},
         [list] { return list().empty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]"); },
         {},
         [this, list, caption, projectList] {
             TAuActions copy = list();
             if (!actionEditor ||
                 !actionEditor(copy, projectList, QStringLiteral("Actions (%1)").arg(caption)))
                 return false;
             list() = std::move(copy);
             return true;
         }});
    if (!projectList) return;
    // A project list is undone as a whole value, outside the form's steps.
    m_rows.back().keep = [list] { return QVariant::fromValue(list()); };
    m_rows.back().put = [list](const QVariant& v) { list() = v.value<TAuActions>(); };
}

void PropertyInspector::addActionRows() {
    TAuObject& o = *m_object;
    const TObjectType kind = o.ObjectType;
    if (!withoutActionSection(kind)) {
        addActionRow("OnClick", o.OnClickActions);
        addActionRow("OnDoubleClick", o.OnDblClickActions);
        addActionRow("OnMouseEnter", o.OnEnterActions);
        addActionRow("OnMouseLeave", o.OnLeaveActions);
    }
    // The custom-action section: what the kind's last list means to its form.
    if (kind == otSimpleText)
        addActionRow("CustomActions", o.OnMouseUpActions);
    else if (kind == otTimer)
        addActionRow("OnTimer", o.OnMouseUpActions);
    else if (kind == otDBQuery || kind == otDBTable) {
        addActionRow("AfterScroll", o.OnMouseUpActions);
        addActionRow("AfterInsert", o.OnMouseDownActions);
        addActionRow("AfterPost", o.OnEnterActions);
        addActionRow("AfterDelete", o.OnDblClickActions);
        addActionRow("OnCalcFields", o.OnLeaveActions);
    } else if (KindRunsChangeActions(kind))
        addActionRow("OnChange", o.OnMouseUpActions);
}

} // namespace dovetrel
