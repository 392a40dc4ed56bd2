/*
 * Creates the blocks for the five media kinds and registers their kind-table rows, each with
 * names, group, default size, the shared factory and its name lists.
 */
#include "objects/media/MediaBlocks.h"

#include "objects/media/PlayerBlocks.h"
#include "objects/media/SlideShowBlock.h"
#include "objects/media/WebBrowserBlock.h"

namespace dovetrel {

// One factory serves every media row because it switches on the kind; any other kind gives null.
std::unique_ptr<ObjectBlock> makeMediaBlock(TObjectType kind) {
    switch (kind) {
    case otSlideShow:
        return std::make_unique<SlideShowBlock>();
    case otWebBrowser:
        return std::make_unique<WebBrowserBlock>();
    case otMediaPlayer:
        return std::make_unique<MediaPlayerBlock>();
    case otFlashPlayer:
        return std::make_unique<FlashPlayerBlock>();
    case otPDFReader:
        return std::make_unique<PDFReaderBlock>();
    default:
        return nullptr;
    }
}

// The sizes 289 by 193 and 193 by 193 match the sizes the widgets give themselves when built.
void registerMediaKinds(KindTable& table) {
    using enum NameList;
    using enum KindGroup;
    // clang-format off
    table.add({
        {otSlideShow, "otSlideShow", "SlideShow", Graphic, 0, 0, 0, 193, 193, makeMediaBlock, false, {SlideShow, SetValue}},
        {otWebBrowser, "otWebBrowser", "WebBrowser", Windowed, 0, 0, 0, 289, 193, makeMediaBlock, false, {SetValue}},
        {otMediaPlayer, "otMediaPlayer", "MediaPlayer", Windowed, 0, 0, 0, 289, 193, makeMediaBlock, false, {MediaPlayer, SetValue}},
        {otFlashPlayer, "otFlashPlayer", "FlashPlayer", Windowed, 0, 0, 0, 289, 193, makeMediaBlock, false, {SetValue}},
        {otPDFReader, "otPDFReader", "PDFReader", Windowed, 0, 0, 0, 289, 193, makeMediaBlock, false, {SetValue}},
    });
    // clang-format on
}

} // namespace dovetrel
