#include "objects/ControlFactories.h"
#include "objects/containers/BoxWidgets.h"
#include "objects/containers/PanelWidget.h"
#include "objects/containers/TabNotebookWidget.h"

namespace dovetrel {

ControlPtr makeContainerControl(TAuObject& object, FormContext& form) {
    switch (object.ObjectType) {
    case otPanel:
        return std::make_unique<TAuPanel>(object, form);
    case otTabNotebook:
        return std::make_unique<TAuTabNotebook>(object, form);
    case otTabSheet:
        return std::make_unique<TAuTabSheet>(object, form);
    case otGroupBox:
        return std::make_unique<TAuGroupBox>(object, form);
    case otScrollBox:
        return std::make_unique<TAuScrollBox>(object, form);
    case otSplitter:
        return std::make_unique<TAuSplitter>(object, form);
    default:
        return nullptr;
    }
}

} // namespace dovetrel
