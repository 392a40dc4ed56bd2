// The push button, check box and radio button controls.
#pragma once

#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/InputWidgets.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace dovetrel {

// Breaks a caption into lines that fit `width` at word boundaries; the
// caption's own line breaks stay. A word wider than the width keeps a line
// of its own. Mnemonic ampersands take no room.
QString wrapCaption(const QString& caption, const QFont& font, int width);

// A button kind's widget, whose caption wraps at the widget's width when the
// block asks for it.
template <class Base> class CaptionButton : public Base {
  public:
    void setCaption(const QString& caption, bool wordWrap);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The platform's check box and radio button react anywhere on the control.
    bool hitButton(const QPoint& pos) const override;

  private:
    void rewrap();
    int textWidth() const;

    QString m_caption;
    bool m_wordWrap = false;
};

class AuStandardButton final : public InputControl<StandardButtonBlock> {
  public:
    AuStandardButton(TAuObject& object, FormContext& form);
    QPushButton* button() const { return m_button; }

  protected:
    void showBlock() override;

  private:
    class WindowKeys;

    CaptionButton<QPushButton>* m_button;
};

class AuCheckBox final : public InputControl<CheckBoxBlock> {
  public:
    AuCheckBox(TAuObject& object, FormContext& form);
    QCheckBox* checkBox() const;

  protected:
    void showBlock() override;

  private:
    class Box;
    Box* m_box;
};

class AuRadioButton final : public InputControl<RadioButtonBlock> {
  public:
    AuRadioButton(TAuObject& object, FormContext& form);
    QRadioButton* radioButton() const { return m_button; }

  protected:
    void showBlock() override;

  private:
    CaptionButton<QRadioButton>* m_button;
};

} // namespace dovetrel
