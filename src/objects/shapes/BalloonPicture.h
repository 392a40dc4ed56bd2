// The balloon's picture: a bevelled body in a palette derived from its
// colours, soft corners and one of eight arrows copied from pixel templates.
#pragma once

#include "objects/Drawing.h"
#include "objects/shapes/BalloonNoteBlocks.h"

#include <QImage>
#include <array>

namespace dovetrel {

// The 256 colours: K darkened (0-63), K lightened (64-127), the border (128-255).
std::array<QRgb, 256> BalloonPalette(TColor border, TColor body);

// The body rectangle for the arrow in a picture of `size`.
EdgeRect BalloonBodyRect(int arrow, QSize size);

// Where the caption goes.
QRect BalloonTextRect(int arrow, int margin, QSize size);

QImage RenderBalloonPicture(const BalloonBlock& block, QSize size);

} // namespace dovetrel
