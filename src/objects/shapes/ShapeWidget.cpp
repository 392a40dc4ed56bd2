/*
 * Runs the shape control's in and out animation as a four-state machine. A timer calls tick, which
 * moves the position on by the current state's step and then either sets the fade opacity directly
 * or rebuilds the picture. When the picture is rebuilt, renderImage asks ShapeAnimationFrame for
 * the figure's rectangle and next state. setAnimState keeps the timer's interval in step with the
 * state.
 */
#include "objects/shapes/ShapeWidget.h"

#include "objects/ObjectControl.h"
#include "objects/shapes/ShapePicture.h"

namespace dovetrel {

TAuShape::TAuShape(ShapeBlock& block, FormContext& form)
    : FadePngImage(block.FadeParam, form), m_block(block), m_running(!form.designing()),
      m_timer(NewTickSource(form)) {
    setMinimumSize(1, 1);
    m_timer->onTick = [this] { tick(); };
}

// Every load pauses before the first run, with no runs counted.
void TAuShape::blockRead() {
    m_count = 0;
    m_position = 0;
    setAnimState(saPauseBeforeIn);
}

void TAuShape::setAnimState(int state) {
    // Indexed by the state enum, so the order is: way in, pause before in, way out, pause before
    // out; any other state is ignored.
    const int intervals[] = {m_block.AnimInInterval, m_block.AnimInDelay, m_block.AnimOutInterval,
                             m_block.AnimOutDelay};
    if (state < 0 || state > 3) return;
    m_state = state;
    // While the form is being designed the timer never runs.
    if (m_running)
        m_timer->setInterval(intervals[state]);
    else
        m_timer->stop();
}

QImage TAuShape::renderImage() {
    const EdgeRect client{0, 0, width(), height()};
    std::optional<EdgeRect> rect;
    if (m_block.AnimActive && m_running) {
        const ShapeFrame frame = ShapeAnimationFrame(m_block, client, m_state, m_position);
        if (frame.nextState) setAnimState(*frame.nextState);
        if (frame.alphaBlend) setAlphaBlend(*frame.alphaBlend);
        rect = frame.rect;
    } else {
        rect = EdgeRect{m_block.LeftMargin, m_block.TopMargin, width() - m_block.RightMargin,
                        height() - m_block.BottomMargin};
    }
    return RenderShapePicture(m_block, size(), rect);
}

void TAuShape::tick() {
    const ShapeBlock& b = m_block;
    if (!b.AnimActive) return;
    switch (m_state) {
    case saPauseBeforeIn:
        if (b.AnimRepeatCount > 0) {
            // A positive repeat count counts runs. With 2, the first two pauses start runs and the
            // third leaves m_count at 3, so the line above returns from then on without counting
            // further. Zero or less repeats forever.
            if (m_count > b.AnimRepeatCount) return;
            if (++m_count > b.AnimRepeatCount) return;
        }
        m_position = 0;
        setAnimState(saWayIn);
        // A fade-out ends at opacity 0, so each new run starts again from the normal opacity.
        if (b.AnimOutStyle == ShapeAnimOut::Fade) setAlphaBlend(b.FadeParam.NormalAlpha);
        break;
    case saPauseBeforeOut:
        m_position = 0;
        setAnimState(saWayOut);
        break;
    case saWayIn:
        m_position += b.AnimInStep;
        break;
    case saWayOut:
        m_position += b.AnimOutStep;
        break;
    default:
        break;
    }
    if (!m_running) return;
    if (m_state == saWayIn && b.AnimInStyle == ShapeAnimIn::None) {
        setAnimState(saPauseBeforeOut);
    } else if (m_state == saWayIn && b.AnimInStyle == ShapeAnimIn::Fade) {
        // Fade-in uses the position as the opacity. With NormalAlpha 200 and step 30 it goes 30,
        // 60, …, 180, then 200 at position 210, which also starts the pause. Only the opacity
        // changes, so the picture is not rebuilt.
        const int v = std::min(m_position, b.FadeParam.NormalAlpha);
        if (v == b.FadeParam.NormalAlpha) setAnimState(saPauseBeforeOut);
        setAlphaBlend(v);
        return;
    } else if (m_state == saWayOut && b.AnimOutStyle == ShapeAnimOut::None) {
        setAnimState(saPauseBeforeIn);
    } else if (m_state == saWayOut && b.AnimOutStyle == ShapeAnimOut::Fade) {
        const int v = std::max(b.FadeParam.NormalAlpha - m_position, 0);
        if (v == 0) setAnimState(saPauseBeforeIn);
        setAlphaBlend(v);
        return;
    }
    buildImage();
}

} // namespace dovetrel
