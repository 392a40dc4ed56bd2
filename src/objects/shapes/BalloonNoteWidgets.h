// TAuBalloon and TAuNote: picture fade kinds whose picture is built by
// BalloonPicture and NotePicture.
#pragma once

#include "objects/effects/FadeImage.h"
#include "objects/shapes/BalloonNoteBlocks.h"

namespace dovetrel {

class TAuBalloon final : public FadePngImage {
  public:
    TAuBalloon(BalloonBlock& block, FormContext& form);

  protected:
    QImage renderImage() override;

  private:
    BalloonBlock& m_block;
};

class TAuNote final : public FadePngImage {
  public:
    TAuNote(NoteBlock& block, FormContext& form);

  protected:
    QImage renderImage() override;

  private:
    NoteBlock& m_block;
};

} // namespace dovetrel
