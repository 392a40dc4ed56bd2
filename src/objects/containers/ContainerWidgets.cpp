/*
 * Binds each container kind to the factory of its control class, so the widget table can build the
 * matching control for an object of that kind. There is one line per kind, six kinds in all.
 */
#include "objects/containers/ContainerWidgets.h"

#include "objects/containers/BoxWidgets.h"
#include "objects/containers/PanelWidget.h"
#include "objects/containers/TabNotebookWidget.h"

namespace dovetrel {

void registerContainerControls(WidgetKindTable& table) {
    table.add(otPanel, {.control = makeControl<TAuPanel>});
    table.add(otTabNotebook, {.control = makeControl<TAuTabNotebook>});
    table.add(otTabSheet, {.control = makeControl<TAuTabSheet>});
    table.add(otGroupBox, {.control = makeControl<TAuGroupBox>});
    table.add(otScrollBox, {.control = makeControl<TAuScrollBox>});
    table.add(otSplitter, {.control = makeControl<TAuSplitter>});
}

} // namespace dovetrel
