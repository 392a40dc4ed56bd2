// TAuLabel (FadeLabel) and TAuText (FadeText): effect texts whose opacity is
// their font effect's alpha, fading with the fade parameters and animating
// one effect value in and out.
#pragma once

#include "objects/effects/EffectText.h"
#include "objects/effects/FadeState.h"
#include "objects/effects/FadeTextBlocks.h"
#include "objects/effects/TextAnimation.h"

#include <QWidget>

namespace dovetrel {

class FormContext;

// What both kinds share; the kinds say which text goes where.
class FadeEffectText : public QWidget {
  public:
    FadeEffectText(TFontData& font, TextEffectBlock& effect, FadeParamBlock& param, TextAnimationBlock& anim,
                   FormContext& form);

    FadeState& fade() { return m_fade; }
    TextAnimation& animation() { return m_animation; }
    // The first call follows the block's read: the opacity rests at
    // NormalAlpha and the animation pauses before its first run. Later calls fade to a changed NormalAlpha.
    void applyBlock();

  protected:
    virtual QString text() const = 0;
    virtual EffectTextLayout textLayout() const = 0;
    virtual int border() const = 0;
    virtual bool autoSize() const = 0;
    // The background of a text that is not transparent; invalid for none.
    virtual QColor background() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int styleValue(int style) const;
    void applyStyle(int style, int value);
    void fitText();

    TFontData& m_font;
    TextEffectBlock& m_effect;
    FadeParamBlock& m_param;
    bool m_designing;
    FadeState m_fade;
    TextAnimation m_animation;
    bool m_read = false;
    int m_shownNormalAlpha = 0;
};

class TAuLabel final : public FadeEffectText {
  public:
    TAuLabel(LabelBlock& block, FormContext& form);

  protected:
    QString text() const override { return m_block.Caption; }
    EffectTextLayout textLayout() const override;
    int border() const override { return m_block.Border; }
    bool autoSize() const override { return m_block.AutoSize; }
    QColor background() const override;

  private:
    LabelBlock& m_block;
};

class TAuText final : public FadeEffectText {
  public:
    TAuText(TextBlock& block, FormContext& form);

  protected:
    QString text() const override { return m_block.Text.join(u'\n'); }
    EffectTextLayout textLayout() const override;
    int border() const override { return m_block.Border; }
    bool autoSize() const override { return m_block.AutoSize; }
    QColor background() const override;

  private:
    TextBlock& m_block;
};

} // namespace dovetrel
