// The design surface's editing commands: the clipboard, alignment and the
// stacking order of the selected siblings.
#include "designer/DesignSurface.h"
#include "designer/ObjectClipboard.h"
#include "model/ProjectOps.h"
#include "objects/ObjectControl.h"
#include "runtime/AutoRunForm.h"

#include <QWidget>
#include <algorithm>

namespace dovetrel {

// Collects the selected children of the primary selection's parent, in the parent's child order,
// so the primary object is included too; it is empty when nothing is selected or when the root
// itself is the selection, since the root has no parent.
std::vector<TAuObject*> DesignSurface::selectedSiblings() const {
    const TAuObject* first = selectedObject();
    std::vector<TAuObject*> siblings;
    if (!first || !first->Parent) return siblings;
    for (const auto& child : first->Parent->Objects)
        if (child->Selected) siblings.push_back(child.get());
    return siblings;
}

// Tab sheets are left out of the copy. m_pasteFrom becomes the top-left corner of the copied
// group: objects at (40,30) and (20,50) give (20,30). Resetting m_pasteOff to 8 makes the first
// paste put that corner at (8,8) in its target, and each later paste 8 pixels further.
void DesignSurface::copySelection() {
    std::vector<TAuObject*> copied;
    for (TAuObject* object : selectedSiblings())
        if (object->ObjectType != otTabSheet) copied.push_back(object);
    if (copied.empty()) return;
    const QByteArray data = writeObjects(copied, m_form.messages());
    if (data.isEmpty()) return;
    putObjectsOnClipboard(data);
    m_pasteFrom = QPoint(copied.front()->Left, copied.front()->Top);
    for (const TAuObject* object : copied)
        m_pasteFrom = QPoint(std::min(m_pasteFrom.x(), object->Left), std::min(m_pasteFrom.y(), object->Top));
    m_pasteOff = 8;
}

void DesignSurface::cutSelection() {
    copySelection();
    deleteSelection();
}

// Pastes into the selected object when its kind holds children, otherwise into its parent; with
// nothing selected, the root receives the objects.
void DesignSurface::paste() {
    TAuObject* r = root();
    const QByteArray data = clipboardObjects();
    if (!r || data.isEmpty()) return;
    TAuObject* target = selectedObject();
    if (!target)
        target = r;
    else if (!receivesObjects(target->ObjectType))
        target = target->Parent;
    pasteInto(*target, data, m_pasteFrom);
}

// Uses a source point of (0,0), so each copy moves only by the offset of 8 from its own original.
// The copy offset is saved and restored around the call because pasteInto advances it.
void DesignSurface::duplicateSelection() {
    const std::vector<TAuObject*> siblings = selectedSiblings();
    if (siblings.empty()) return;
    std::vector<TAuObject*> copied;
    std::copy_if(siblings.begin(), siblings.end(), std::back_inserter(copied),
                 [](const TAuObject* o) { return o->ObjectType != otTabSheet; });
    if (copied.empty()) return;
    const QByteArray data = writeObjects(copied, m_form.messages());
    if (data.isEmpty()) return;
    // Every copy lands beside its own original; the offsets of the last Copy stay.
    const int keepOff = m_pasteOff;
    m_pasteOff = 8;
    pasteInto(*copied.front()->Parent, data, QPoint(0, 0));
    m_pasteOff = keepOff;
}

// Each pasted object is shifted by m_pasteOff minus the group corner, then clamped into the host's
// child area (or the form). With a room 300 wide, Width 100 and Left 250, Left becomes 200; an
// object wider than the room gets Left 0. The selection is cleared before reading, so only the new
// objects end up selected.
void DesignSurface::pasteInto(TAuObject& target, const QByteArray& data, QPoint from) {
    emit editStarting();
    clearSelection();
    const std::vector<TAuObject*> added = readObjects(data, target, m_form.messages());
    const ObjectControl* host = controlOf(target);
    const QSize room = host && host->childParent() ? host->childParent()->size() : m_form.size();
    for (TAuObject* object : added) {
        object->Selected = true;
        MakeNameUnique(target, *object);
        object->Left += m_pasteOff - from.x();
        object->Top += m_pasteOff - from.y();
        object->Left = std::max(0, std::min(object->Left, room.width() - object->Width));
        object->Top = std::max(0, std::min(object->Top, room.height() - object->Height));
    }
    // When nothing was read, the offset does not advance and no edit is reported, though
    // editStarting has already been emitted.
    if (added.empty()) return;
    m_pasteOff += 8;
    m_form.session().childObjectsReplaced(target);
    refresh();
    emit edited(QStringLiteral("Paste"));
    emit selectionChanged();
}

// Every sibling, the primary one included, is aligned to the primary object's bounds using integer
// halves. For Center, a primary at Left 100 with Width 80 and a sibling with Width 40 gives Left
// 100+40-20 = 120.
void DesignSurface::alignSelection(Align how) {
    const std::vector<TAuObject*> siblings = selectedSiblings();
    const TAuObject* primary = selectedObject();
    if (siblings.empty() || !primary) return;
    emit editStarting();
    for (TAuObject* o : siblings) {
        switch (how) {
        case Align::ToGrid:
            o->Left = snapToStep(o->Left, grid.x);
            o->Top = snapToStep(o->Top, grid.y);
            break;
        case Align::Left:
            o->Left = primary->Left;
            break;
        case Align::Center:
            o->Left = primary->Left + primary->Width / 2 - o->Width / 2;
            break;
        case Align::Right:
            o->Left = primary->Left + primary->Width - o->Width;
            break;
        case Align::Top:
            o->Top = primary->Top;
            break;
        case Align::Middle:
            o->Top = primary->Top + primary->Height / 2 - o->Height / 2;
            break;
        case Align::Bottom:
            o->Top = primary->Top + primary->Height - o->Height;
            break;
        }
        showChange(*o);
    }
    refresh();
    emit edited(QStringLiteral("Align"));
}

void DesignSurface::bringToFront() {
    changeOrder(true);
}

void DesignSurface::sendToBack() {
    changeOrder(false);
}

// Moves the object to the last index of its parent's children (front) or to index 0 (back). Hit
// testing tries the last child first, and the widget is raised or lowered to match. Nothing
// happens when the object is already at that end, or when it is the root or a tab sheet.
void DesignSurface::changeOrder(bool front) {
    TAuObject* object = selectedObject();
    if (!object || !object->Parent || object->ObjectType == otTabSheet) return;
    TAuObject& parent = *object->Parent;
    const auto it = std::find_if(parent.Objects.begin(), parent.Objects.end(),
                                 [object](const auto& c) { return c.get() == object; });
    const int index = int(it - parent.Objects.begin());
    const int last = int(parent.Objects.size()) - 1;
    if (index == (front ? last : 0)) return;
    emit editStarting();
    MoveAuObject(parent, index, front ? last : 0);
    if (ObjectControl* control = controlOf(*object); control && control->widget()) {
        if (front)
            control->widget()->raise();
        else
            control->widget()->lower();
    }
    refresh();
    emit edited(front ? QStringLiteral("Bring to Front") : QStringLiteral("Send to Back"));
    emit selectionChanged();
}

} // namespace dovetrel
