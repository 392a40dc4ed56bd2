// The kinds that host a player component in a scroll box: otMediaPlayer,
// otFlashPlayer and otPDFReader. Their file paths may be project-relative.
#pragma once

#include "model/ObjectBlock.h"

namespace dovetrel {

// The border of the scroll box that hosts a player; kept in a scope of its
// own because other families store border styles of their own controls.
struct PlayerBorder {
    enum : uint8_t { bsNone, bsSingle };
    static const EnumNames names;
};

struct MediaPlayerBlock final : KindBlock<otMediaPlayer> {
    // Playback starts when the form is first shown, not when the block is read.
    bool Active = true;
    // Applied at once on reading, like FBorder.
    bool ControlBarVisible = true;
    bool FBorder = true;
    bool IsRepeat = true;
    QString FMediaFile;

    void fields(FieldVisitor& v) override;
};

struct FlashPlayerBlock final : KindBlock<otFlashPlayer> {
    TColor Color = clWhite;
    uint8_t BorderStyle = PlayerBorder::bsSingle;
    bool FLoop = true;
    bool FContextMenu = true;
    // The movie is loaded after the whole block has been read.
    QString FMovieFile;

    void fields(FieldVisitor& v) override;
};

struct PDFReaderBlock final : KindBlock<otPDFReader> {
    TColor Color = clWhite;
    uint8_t BorderStyle = PlayerBorder::bsSingle;
    // The document is loaded after the whole block has been read.
    QString FFileName;

    void fields(FieldVisitor& v) override;
};

} // namespace dovetrel
