// The note's picture: a rounded note with a soft shadow and a three-tone
// rim, carrying one of twelve arrows, a Bind or Pad picture, or nothing.
#pragma once

#include "objects/shapes/BalloonNoteBlocks.h"

#include <QImage>
#include <QPolygon>

namespace dovetrel {

// The arrow triangle of ring `ring` for graphics 0 to 11; empty otherwise.
QPolygon NoteArrow(int graphic, QSize size, int ring);

// The insets of the note's body: left, top, right and bottom.
QMargins NoteInsets(int graphic);

// Where the text goes.
QRect NoteTextRect(int graphic, int margin, QSize size);

// The built-in pictures with alpha drawn at the top of the note: Bind (60 x
// 37), a binder clip, and Pad (70 x 33), a strip of tape.
const QImage& NoteBindPicture();
const QImage& NotePadPicture();

QImage RenderNotePicture(const NoteBlock& block, QSize size);

} // namespace dovetrel
