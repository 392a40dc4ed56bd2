// Object templates on the design surface: dropping one onto the form and
// keeping the selected objects as custom templates.
#include "designer/DesignSurface.h"
#include "designer/templates/TemplateLibrary.h"
#include "designer/templates/TemplatePanel.h"
#include "model/FieldAccess.h"
#include "model/Messages.h"
#include "model/ProjectFile.h"
#include "model/ProjectOps.h"
#include "objects/ObjectControl.h"
#include "runtime/AutoRunForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace dovetrel {

namespace {

// The panel background's styles: normal, centre, stretch, tile.
uint8_t backgroundStyle(ObjectBlock& image) {
    // False when the field is missing or is not stored as a boolean.
    const auto flag = [&](const char16_t* path) {
        const StoredField f = findStoredField(image, QStringView(path));
        return f.kind == StoredKind::Boolean && f.as<bool>();
    };
    // The flags are tested in this order, so AutoSize outranks Stretch and Stretch outranks
    // Center.
    if (flag(u"AutoSize")) return 3;
    if (flag(u"Stretch")) return 2;
    if (flag(u"Center")) return 1;
    return 0;
}

} // namespace

// Loads the template into a new object and returns nullptr when loading fails or gives no block.
// An icon image may instead become the form icon, and an image from the BackImages group may
// become the container's background; both of these return nullptr. Any other object is placed at
// the point, named uniquely, appended to the container and left as the only selection.
TAuObject* DesignSurface::dropTemplate(const QString& file, const QString& group, const QPoint& at) {
    TAuObject* r = root();
    if (!r) return nullptr;
    auto object = NewAuObject();
    if (!LoadObjectTemplate(file, *object, m_form.messages()) || !object->Block) return nullptr;
    TAuObject& container = containerAt(*r, at, &m_form);

    if (object->ObjectType == otImage) {
        TPicture* picture = storedFieldAs<TPicture>(*object->Block, u"Picture", StoredKind::Picture);
        // The icon case only applies when the picture's class name matches TIcon in any letter
        // case and the user answers Yes.
        if (picture && picture->ClassName.compare(QLatin1String("TIcon"), Qt::CaseInsensitive) == 0 &&
            showMessage(m_form.messages(), QStringLiteral("Set Form Icon or Add an Object"),
                        QStringLiteral("You can set form icon or add a new object. Set form icon?"),
                        MessageIcon::Question, MessageButtons::YesNo,
                        MessageAnswer::Yes) == MessageAnswer::Yes) {
            emit editStarting();
            m_form.settings().Icon = *picture;
            emit edited(QStringLiteral("Set Form Icon"));
            return nullptr;
        }
        // The background route needs the container's block to have both the picture field and the
        // style field.
        TPicture* back = container.Block ? storedFieldAs<TPicture>(*container.Block, u"PanelBack.Picture",
                                                                   StoredKind::Picture)
                                         : nullptr;
        uint8_t* style =
            container.Block
                ? storedFieldAs<uint8_t>(*container.Block, u"PanelBack.BackImageStyle", StoredKind::Byte)
                : nullptr;
        if (picture && group == QLatin1String("BackImages") && back && style) {
            emit editStarting();
            *back = *picture;
            *style = backgroundStyle(*object->Block);
            if (ObjectControl* control = controlOf(container)) control->modelChanged();
            refresh();
            emit edited(QStringLiteral("Background Image"));
            return nullptr;
        }
        // A dropped picture fills the place it is given.
        if (bool* autoSize = storedFieldAs<bool>(*object->Block, u"AutoSize", StoredKind::Boolean))
            *autoSize = false;
        if (bool* stretch = storedFieldAs<bool>(*object->Block, u"Stretch", StoredKind::Boolean))
            *stretch = true;
    }

    emit editStarting();
    const ObjectControl* host = controlOf(container);
    // The point becomes relative to the container's child area. Dropping at (120,90) on an area
    // whose corner is at (100,60) gives (20,30), which grid snapping with step 8 turns into
    // (24,32).
    const QPoint origin =
        host && host->childParent() ? host->childParent()->mapTo(&m_form, QPoint(0, 0)) : QPoint();
    const QPoint place = at - origin;
    object->Left = snap ? snapToStep(place.x(), grid.x) : place.x();
    object->Top = snap ? snapToStep(place.y(), grid.y) : place.y();
    object->Selected = false;
    MakeNameUnique(container, *object);
    clearSelection();
    TAuObject* added = container.appendChild(std::move(object));
    m_form.session().childObjectsReplaced(container);
    added->Selected = true;
    refresh();
    emit edited(QStringLiteral("Add ") + added->ObjectName);
    emit selectionChanged();
    return added;
}

// Skips kinds that cannot be templates. It stops at the first failed save and returns the files
// written up to that point. Each object is marked selected again after its save.
QStringList DesignSurface::saveSelectionAsTemplates(const QString& folder) {
    QStringList written;
    for (TAuObject* object : selectedSiblings()) {
        if (!canBeObjectTemplate(object->ObjectType)) continue;
        const QString file = nextObjectTemplateFile(folder, object->ObjectType);
        ObjectControl* control = controlOf(*object);
        const QByteArray preview = previewBitmap(control ? control->widget() : nullptr, QSize(64, 48));
        // The template keeps the object as it is, not its selection.
        object->Selected = false;
        const bool saved = SaveObjectTemplate(file, *object, preview, m_form.messages());
        object->Selected = true;
        if (!saved) break;
        written << file;
    }
    return written;
}

void DesignSurface::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsTemplates && event->mimeData()->hasFormat(kTemplateMimeType)) event->acceptProposedAction();
}

void DesignSurface::dropEvent(QDropEvent* event) {
    if (!acceptsTemplates) return;
    // The drag data must be exactly two lines, the template file and its group; anything else is
    // ignored without accepting the drop.
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(kTemplateMimeType)).split(u'\n');
    if (parts.size() != 2) return;
    event->acceptProposedAction();
    dropTemplate(parts[0], parts[1], event->position().toPoint());
}

} // namespace dovetrel
