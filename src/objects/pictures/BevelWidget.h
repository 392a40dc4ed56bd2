// TAuBevel: a box, frame, line or spacer in a highlight and a shadow colour.
#pragma once

#include "objects/pictures/BevelBlock.h"

#include <QWidget>

namespace dovetrel {

class TAuBevel final : public QWidget {
  public:
    TAuBevel(BevelBlock& block, bool designing);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BevelBlock& m_block;
    bool m_designing;
};

} // namespace dovetrel
