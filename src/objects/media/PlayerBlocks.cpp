/*
 * Names the stored fields of the three player blocks for a field visitor. Both border styles are
 * read and written through PlayerBorder's names, bsNone and bsSingle in enum order.
 */
#include "objects/media/PlayerBlocks.h"

namespace dovetrel {

const EnumNames PlayerBorder::names{{"bsNone", "bsSingle"}};

void MediaPlayerBlock::fields(FieldVisitor& v) {
    v.boolean("Active", Active);
    v.boolean("ControlBarVisible", ControlBarVisible);
    v.boolean("FBorder", FBorder);
    v.boolean("IsRepeat", IsRepeat);
    v.string("FMediaFile", FMediaFile);
}

void FlashPlayerBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.u8("BorderStyle", BorderStyle, &PlayerBorder::names);
    v.boolean("FLoop", FLoop);
    v.boolean("FContextMenu", FContextMenu);
    v.string("FMovieFile", FMovieFile);
}

void PDFReaderBlock::fields(FieldVisitor& v) {
    v.color("Color", Color);
    v.u8("BorderStyle", BorderStyle, &PlayerBorder::names);
    v.string("FFileName", FFileName);
}

} // namespace dovetrel
