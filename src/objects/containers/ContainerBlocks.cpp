#include "objects/containers/ContainerBlocks.h"

#include "objects/containers/PanelBlock.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeContainerBlock(TObjectType kind) {
    switch (kind) {
    case otPanel:
        return std::make_unique<PanelBlock>();
    default:
        return nullptr;
    }
}

} // namespace dovetrel
