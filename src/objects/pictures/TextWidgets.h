// The text kinds: TAuSimpleText, a label whose block also holds a variable's
// values, and TAuMultilineText, a word-wrapped label that can type or scroll
// its text in.
#pragma once

#include "objects/pictures/SimpleTextBlocks.h"

#include <QTimer>
#include <QWidget>

namespace dovetrel {

class TAuSimpleText final : public QWidget {
  public:
    TAuSimpleText(SimpleTextBlock& block, bool designing);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SimpleTextBlock& m_block;
    bool m_designing;
};

enum TTextAnimState : int32_t { asRunning, asPausingBeforeRun, asPausingBeforeShow };

class TAuMultilineText final : public QWidget {
  public:
    TAuMultilineText(MultilineTextBlock& block, bool designing);

    // Shows the block; a pausing text waits AnimDelay, as after a read.
    void applyBlock();
    // One step of the animation; the timer calls it at run time.
    void tick();

    int animState() const { return m_state; }
    int animPosition() const { return m_position; }
    int animCount() const { return m_count; }
    const QTimer& timer() const { return m_timer; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool animating() const;
    // Height of `text` word-wrapped into the control's width.
    int textHeight(const QString& text) const;
    // Ends a run once the text is complete or has scrolled out of sight.
    void checkRunEnd();
    void setTimerInterval(int milliseconds);

    MultilineTextBlock& m_block;
    bool m_designing;
    QTimer m_timer;
    // The running animation; not stored, so every load starts pausing.
    int m_state = asPausingBeforeRun;
    int m_position = 0; // characters typed or pixels scrolled
    int m_count = 0;    // runs started
};

} // namespace dovetrel
