// The controls of the picture, text and button kinds. Each shows its
// object's block through the kind's widget and routes the mouse to the form.
#include "objects/pictures/PictureWidgets.h"

#include "objects/pictures/BevelWidget.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/ImageButtonWidget.h"
#include "objects/pictures/ImageWidget.h"
#include "objects/pictures/TextWidgets.h"

namespace dovetrel {

namespace {

// Unlike the kinds in BlockControl, the image widget does not read the block itself. applyBlock
// copies each block field, plus the object's Align, into the TImageEx setters.
class ImageControl final : public ObjectControl {
  public:
    ImageControl(TAuObject& object, FormContext& form, ImageBlock& block)
        : ObjectControl(object, form), m_block(block), m_image(new TImageEx(form.designing())) {
        setWidget(m_image);
        forwardMouseEvents(m_image);
    }
    void applyBlock() override {
        m_image->setAlignKind(object().Align);
        m_image->setProportional(m_block.Proportional);
        m_image->setPicture(m_block.Picture);
        m_image->setAutoSize(m_block.AutoSize);
        m_image->setCenter(m_block.Center);
        m_image->setStretch(m_block.Stretch);
        m_image->setTransparent(m_block.Transparent);
    }

  private:
    ImageBlock& m_block;
    TImageEx* m_image;
};

// The kinds whose widget paints straight from the block.
template <class Block, class Widget> class BlockControl final : public ObjectControl {
  public:
    BlockControl(TAuObject& object, FormContext& form, Block& block)
        : ObjectControl(object, form), m_widget(new Widget(block, form.designing())) {
        setWidget(m_widget);
        forwardMouseEvents(m_widget);
    }
    void applyBlock() override {
        // The requires-expression is checked at compile time. It picks the widget's own applyBlock
        // when it has one; TAuMultilineText has one, because it must re-arm its timer. Otherwise
        // it falls back to a plain repaint.
        if constexpr (requires(Widget & w) { w.applyBlock(); })
            m_widget->applyBlock();
        else
            m_widget->update();
    }

  private:
    Widget* m_widget;
};

// Returns null when the object's block is not of the expected type, so a mismatched object gets no
// control instead of a bad cast.
template <class Block, class Make> ControlPtr withBlock(TAuObject& object, Make make) {
    auto* block = dynamic_cast<Block*>(object.Block.get());
    return block ? make(*block) : nullptr;
}

// The factory registered for the block kinds: it checks the block type through withBlock, then
// builds a BlockControl over that block.
template <class Block, class Widget> ControlPtr makeBlockControl(TAuObject& object, FormContext& form) {
    return withBlock<Block>(object, [&](Block& block) -> ControlPtr {
        return std::make_unique<BlockControl<Block, Widget>>(object, form, block);
    });
}

ControlPtr makeImageControl(TAuObject& object, FormContext& form) {
    return withBlock<ImageBlock>(object, [&](ImageBlock& block) -> ControlPtr {
        return std::make_unique<ImageControl>(object, form, block);
    });
}

} // namespace

// Images get their own control; the other four kinds share BlockControl, each with its own block
// and widget type.
void registerPictureControls(WidgetKindTable& table) {
    table.add(otImage, {.control = makeImageControl});
    table.add(otImageButton, {.control = makeBlockControl<ImageButtonBlock, TAuImageButton>});
    table.add(otSimpleText, {.control = makeBlockControl<SimpleTextBlock, TAuSimpleText>});
    table.add(otMultilineText, {.control = makeBlockControl<MultilineTextBlock, TAuMultilineText>});
    table.add(otBevel, {.control = makeBlockControl<BevelBlock, TAuBevel>});
}

} // namespace dovetrel
