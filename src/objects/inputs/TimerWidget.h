// The timer control: a timer whose ticks raise the object's change event at
// run time, shown only in the designer as a 24 × 24 symbol.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/TimerBlock.h"

#include <QTimer>

namespace dovetrel {

class AuTimer final : public InputControl<TimerBlock> {
  public:
    AuTimer(TAuObject& object, FormContext& form);
    QTimer* timer() const { return m_timer; }

  protected:
    void showBlock() override;

  private:
    QTimer* m_timer;
};

} // namespace dovetrel
