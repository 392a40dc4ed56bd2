// The control of a fade kind: shows the block through the kind's widget,
// routes the mouse to the form, and runs the fade transition that property
// assignment asks for. When the object has faded out, the pending change is
// applied, the form hears of the fade end, and the object fades back in.
#pragma once

#include "actions/ControlViews.h"
#include "actions/PropertyTable.h"
#include "objects/WidgetKindTable.h"

namespace dovetrel {

// Widget: constructed from (Block&, FormContext&), with applyBlock() and fade().
template <class Block, class Widget> class FadeControl final : public ObjectControl, public FadingView {
  public:
    FadeControl(TAuObject& object, FormContext& form, Block& block)
        : ObjectControl(object, form), m_block(block), m_widget(new Widget(block, form)) {
        setWidget(m_widget);
        forwardMouseEvents(m_widget);
        m_widget->fade().onFadeOver = [this] { fadeOver(); };
    }
    Widget& fadeWidget() const { return *m_widget; }
    void applyBlock() override { m_widget->applyBlock(); }

    bool fadeActive() const override { return m_block.FadeParam.Fade && !form().designing(); }
    PendingFadeChange& pendingChange() override { return m_pending; }
    void fadeOutForChange() override { m_widget->fade().doFadeCirculate(false); }

  private:
    void fadeOver() {
        if (m_pending.ShowText || m_pending.ChangePicture) ApplyPendingFadeChange(object());
        raise(ObjectEvent::FadeEnd);
    }

    Block& m_block;
    Widget* m_widget;
    PendingFadeChange m_pending;
};

template <class Block, class Widget> ControlPtr makeFadeControl(TAuObject& object, FormContext& form) {
    auto* block = dynamic_cast<Block*>(object.Block.get());
    if (!block) return nullptr;
    return std::make_unique<FadeControl<Block, Widget>>(object, form, *block);
}

} // namespace dovetrel
