/*
 * Describes the running program's view of each container kind: which events it raises, which
 * bracketed property names map to stored fields, and which are computed or handled as files.
 * Panel, group box and scroll box share one file handler for their child objects. Only the
 * notebook runs change actions and adds a computed page count. Tab sheets and splitters get mouse
 * events and nothing else.
 */
#include "objects/containers/ContainerEngine.h"

#include "actions/ActionForm.h"
#include "actions/ControlViews.h"
#include "actions/RunContext.h"
#include "model/ProjectFile.h"

namespace dovetrel {

namespace {

// "[Objects]": the container's children go into a file of objects, or are
// replaced by the objects of one.
bool childObjects(const FileTransfer& t) {
    // Only [Objects] is handled here. Saving writes the children out. Loading replaces them, and
    // only a successful load tells the form's controls so they can rebuild.
    if (t.property != QLatin1String("[Objects]")) return false;
    MessageSink& messages = t.form->run().messages();
    if (t.save)
        SaveChildObjects(t.object, t.file, messages);
    else if (LoadChildObjects(t.object, t.file, messages))
        if (FormControls* controls = formControls(t.form)) controls->childObjectsReplaced(t.object);
    // The result is false whether or not the property was handled.
    return false;
}

// Only direct children of kind otTabSheet are counted. For example, three sheets and one other
// child give 3. The count never fails.
bool pageCount(PropertyContext& c, TAuValue& out) {
    int32_t pages = 0;
    for (const auto& child : c.object.Objects)
        pages += child->ObjectType == otTabSheet;
    out = TAuValue::integer(pages);
    return true;
}

} // namespace

void registerContainerEngine(EngineKindTable& table) {
    // Panel, group box and scroll box take the same childObjects handler, so their [Objects]
    // property behaves the same.
    table.add(otPanel)
        .raises(kMouseEvents)
        .stored("[Caption]", "PanelBack.Caption")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .files(childObjects);
    // The page control raises no mouse-up; its page change is its change.
    table.add(otTabNotebook)
        .raises(kClickEvents | kEnterLeaveEvents |
                ObjectEvents{ObjectEvent::MouseDown, ObjectEvent::MouseMove, ObjectEvent::Change})
        .runsChangeActions()
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .stored("[ActiveIndex]", "DefaultActivePageIndex")
        .computed("[Count]", Accepts::None, pageCount);
    table.add(otTabSheet).raises(kMouseEvents).withoutBounds();
    table.add(otGroupBox)
        .raises(kMouseEvents)
        .stored("[Caption]", "Caption")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .files(childObjects);
    table.add(otScrollBox)
        .raises(kMouseEvents)
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .files(childObjects);
    table.add(otSplitter).raises(kMouseEvents).withoutBounds();
}

} // namespace dovetrel
