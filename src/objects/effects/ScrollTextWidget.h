// TAuScrollText: an effect text that scrolls up through its area over a
// colour or a background picture, fading in at the bottom and out at the top.
#pragma once

#include "objects/PictureGraphic.h"
#include "objects/TickSource.h"
#include "objects/effects/ScrollTextBlock.h"

#include <QWidget>
#include <optional>

namespace dovetrel {

class FormContext;

class TAuScrollText final : public QWidget {
  public:
    TAuScrollText(ScrollTextBlock& block, FormContext& form);

    // Shows the block; FadeHeight becomes the lowest height the text takes.
    void applyBlock();
    // One step: the text moves up by ScrollStep; a text that has left the
    // top starts again from the bottom after RepeatDelay, RepeatCount times
    // (0: for ever).
    void tick();

    // Where the top of the text (head space included) stands now: below the
    // bottom edge before the first step, at the top in the designer.
    int textTop() const { return m_top.value_or(m_designing ? 0 : height()); }
    int runs() const { return m_runs; }
    const TickSource& timer() const { return *m_timer; }
    // The height of head space, text and tail space.
    int contentHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ScrollTextBlock& m_block;
    bool m_designing;
    TickSourcePtr m_timer;
    PictureGraphic m_background;
    bool m_read = false;
    bool m_pausing = false;
    std::optional<int> m_top; // none: the run has not moved yet
    int m_runs = 0;
};

} // namespace dovetrel
