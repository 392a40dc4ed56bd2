// The controls of the shape, the balloon and the note.
#include "objects/shapes/ShapeWidgets.h"

#include "objects/effects/FadeControl.h"
#include "objects/shapes/BalloonNoteWidgets.h"
#include "objects/shapes/ShapeWidget.h"

namespace dovetrel {

void registerShapeControls(WidgetKindTable& table) {
    table.add(otShape, {.control = makeFadeControl<ShapeBlock, TAuShape>});
    table.add(otBalloon, {.control = makeFadeControl<BalloonBlock, TAuBalloon>});
    table.add(otNote, {.control = makeFadeControl<NoteBlock, TAuNote>});
}

} // namespace dovetrel
