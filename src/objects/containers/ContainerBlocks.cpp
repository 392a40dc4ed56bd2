#include "objects/containers/ContainerBlocks.h"

#include "objects/containers/BoxBlocks.h"
#include "objects/containers/PanelBlock.h"
#include "objects/containers/TabNotebookBlock.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeContainerBlock(TObjectType kind) {
    switch (kind) {
    case otPanel:
        return std::make_unique<PanelBlock>();
    case otTabNotebook:
        return std::make_unique<TabNotebookBlock>();
    case otTabSheet:
        return std::make_unique<TabSheetBlock>();
    case otGroupBox:
        return std::make_unique<GroupBoxBlock>();
    case otScrollBox:
        return std::make_unique<ScrollBoxBlock>();
    case otSplitter:
        return std::make_unique<SplitterBlock>();
    default:
        return nullptr;
    }
}

} // namespace dovetrel
