// TAuFadeButton: a semi-transparent button body with soft corners; its
// picture and caption are drawn unfaded on top.
#pragma once

#include "objects/PictureGraphic.h"
#include "objects/effects/FadeButtonBlock.h"
#include "objects/effects/FadeImage.h"

namespace dovetrel {

// The button body of size W x H: back colour, frame and corner pixels, and
// the alpha of the outer ring and the rounded corners.
QImage FadeButtonBody(int width, int height, TColor back, TColor border);

class TAuFadeButton final : public FadePngImage {
  public:
    TAuFadeButton(FadeButtonBlock& block, FormContext& form);

  protected:
    QImage renderImage() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    FadeButtonBlock& m_block;
    PictureGraphic m_picture;
};

} // namespace dovetrel
