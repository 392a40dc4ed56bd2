#include "objects/media/MediaBlocks.h"

#include "objects/media/PlayerBlocks.h"
#include "objects/media/SlideShowBlock.h"
#include "objects/media/WebBrowserBlock.h"

namespace dovetrel {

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

} // namespace dovetrel
