/*
 * Connects the balloon and note blocks to the fade picture widget. Each widget passes its block's
 * fade parameters to FadePngImage, and in renderImage builds its picture from the block at the
 * widget's current size.
 */
#include "objects/shapes/BalloonNoteWidgets.h"

#include "objects/shapes/BalloonPicture.h"
#include "objects/shapes/NotePicture.h"

namespace dovetrel {

TAuBalloon::TAuBalloon(BalloonBlock& block, FormContext& form)
    : FadePngImage(block.FadeParam, form), m_block(block) {
    setMinimumSize(40, 40);
}

QImage TAuBalloon::renderImage() {
    return RenderBalloonPicture(m_block, size());
}

TAuNote::TAuNote(NoteBlock& block, FormContext& form) : FadePngImage(block.FadeParam, form), m_block(block) {
    setMinimumSize(1, 1);
}

QImage TAuNote::renderImage() {
    return RenderNotePicture(m_block, size());
}

} // namespace dovetrel
