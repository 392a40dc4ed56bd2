// TAuShape: a figure with fill, outline, picture and text that fades like
// every picture fade kind and can move, zoom or fade in and out.
#pragma once

#include "objects/effects/FadeImage.h"
#include "objects/shapes/ShapeBlock.h"

namespace dovetrel {

class TAuShape final : public FadePngImage {
  public:
    TAuShape(ShapeBlock& block, FormContext& form);

    // One step of the animation; its timer calls it in the runtime or a preview.
    void tick();
    int animState() const { return m_state; }
    int animPosition() const { return m_position; }
    int animCount() const { return m_count; }
    const TickSource& animationTimer() const { return *m_timer; }

  protected:
    QImage renderImage() override;
    void blockRead() override;

  private:
    void setAnimState(int state);

    ShapeBlock& m_block;
    bool m_running;
    TickSourcePtr m_timer;
    int m_state = 1;
    int m_position = 0;
    int m_count = 0;
};

} // namespace dovetrel
