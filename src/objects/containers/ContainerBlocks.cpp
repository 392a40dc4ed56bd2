/*
 * Supplies the container family's block factory and its rows in the kind table. makeContainerBlock
 * returns a fresh default block for each of the six container kinds and nullptr for any other
 * kind. Because of that, every row can carry the same factory pointer. registerContainerKinds adds
 * one row per kind, and each row points back at that shared factory.
 */
#include "objects/containers/ContainerBlocks.h"

#include "objects/containers/BoxBlocks.h"
#include "objects/containers/PanelBlock.h"
#include "objects/containers/TabNotebookBlock.h"

namespace dovetrel {

std::unique_ptr<ObjectBlock> makeContainerBlock(TObjectType kind) {
    // Each case builds the block type of its own kind. An unknown kind falls to default and yields
    // nullptr rather than a wrong block.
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

// The numbers and flags in each row go to the kind table as they stand. The last brace list holds
// NameList values for the kind; it is empty for the tab sheet and the splitter.
void registerContainerKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otPanel, "otPanel", "Panel", Windowed, 4089, 4090, 0, 193, 193, makeContainerBlock, true, {LoadObjectsParent, RepContainer, LoadObject, SaveObject, SetValue}},
        {otTabNotebook, "otTabNotebook", "TabNotebook", Windowed, 4085, 4086, 1, 289, 193, makeContainerBlock, false, {SetValue}},
        {otTabSheet, "otTabSheet", "TabSheet", Windowed, 4083, 4084, 0, 0, 0, makeContainerBlock, true, {}},
        {otGroupBox, "otGroupBox", "GroupBox", Windowed, 4081, 4082, 0, 193, 193, makeContainerBlock, true, {LoadObjectsParent, LoadObject, SaveObject, SetValue}},
        {otScrollBox, "otScrollBox", "ScrollBox", Windowed, 4067, 4068, 0, 289, 193, makeContainerBlock, true, {LoadObjectsParent, LoadObject, SaveObject, SetValue}},
        {otSplitter, "otSplitter", "Splitter", Graphic, 4079, 4080, 0, 5, 0, makeContainerBlock, false, {}},
    });
    // clang-format on
}

} // namespace dovetrel
