// Anti-aliased effect text: the text as a QPainter path, filled with its
// colour, gradient or texture, with outline, blur, spray, noise, mirrors and
// rotation, over a soft shadow, all at the effect's alpha.
#pragma once

#include "objects/effects/FadeBlocks.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRect>

class QPainter;

namespace dovetrel {

struct EffectTextLayout {
    int alignment = 0; // 0 left, 1 right, 2 centre
    int layout = 0;    // 0 top, 1 centre, 2 bottom
    bool wordWrap = true;
    int rowPitch = 0; // extra pixels between rows
    bool antialias = true;
};

// The text's outlines laid out in `rect` (word-wrapped to its width when
// asked); lines are split at line breaks.
QPainterPath EffectTextPath(const QString& text, const QFont& font, const QRect& rect,
                            const EffectTextLayout& layout);

// The size the laid-out text takes, wrapped to `width` when word wrap is on.
QSize EffectTextExtent(const QString& text, const QFont& font, int width, const EffectTextLayout& layout);

// Blurs a premultiplied ARGB image in place with three box passes of `radius`.
void BoxBlur(QImage& image, int radius);

// Draws the text into `rect` with the effect; `color` is the font colour.
void DrawEffectText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color, const TextEffectBlock& effect, const EffectTextLayout& layout);

} // namespace dovetrel
