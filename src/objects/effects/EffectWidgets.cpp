// The controls of the fade button, the fade label and text, and the
// scrolling text.
#include "objects/effects/EffectWidgets.h"

#include "objects/effects/FadeButtonWidget.h"
#include "objects/effects/FadeControl.h"
#include "objects/effects/FadeTextWidgets.h"
#include "objects/effects/ScrollTextWidget.h"

namespace dovetrel {

namespace {

// Wraps a TAuScrollText that is built straight from the block. applyBlock just forwards to the
// widget.
class ScrollTextControl final : public ObjectControl {
  public:
    ScrollTextControl(TAuObject& object, FormContext& form, ScrollTextBlock& block)
        : ObjectControl(object, form), m_widget(new TAuScrollText(block, form)) {
        // Mouse events from the widget are forwarded, matching the mouse events the engine lists
        // for this kind.
        setWidget(m_widget);
        forwardMouseEvents(m_widget);
    }
    void applyBlock() override { m_widget->applyBlock(); }

  private:
    TAuScrollText* m_widget;
};

ControlPtr makeScrollTextControl(TAuObject& object, FormContext& form) {
    // If the object has no block or a block of another type, the maker returns nullptr instead of
    // a control.
    auto* block = dynamic_cast<ScrollTextBlock*>(object.Block.get());
    if (!block) return nullptr;
    return std::make_unique<ScrollTextControl>(object, form, *block);
}

} // namespace

// The three fade kinds share the makeFadeControl template, each paired with its block type and
// widget. Only the scrolling text has its own control class.
void registerEffectControls(WidgetKindTable& table) {
    table.add(otScrollText, {.control = makeScrollTextControl});
    table.add(otFadeButton, {.control = makeFadeControl<FadeButtonBlock, TAuFadeButton>});
    table.add(otLabel, {.control = makeFadeControl<LabelBlock, TAuLabel>});
    table.add(otText, {.control = makeFadeControl<TextBlock, TAuText>});
}

} // namespace dovetrel
