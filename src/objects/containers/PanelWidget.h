// TAuPanel: the panel kind, also every form's root object. Its client area is
// painted by its TPanelBack.
#pragma once

#include "objects/ObjectControl.h"
#include "objects/containers/PanelBackPainter.h"

namespace dovetrel {

class TAuPanel final : public ObjectControl {
  public:
    TAuPanel(TAuObject& object, FormContext& form);
    void applyBlock() override;

    TPanelBack& panelBack() { return m_back; }
    // Shows or leaves the designer's grid (nullptr); only the designer's
    // working form sets it, on its root panel.
    void setDesignGrid(const DesignGrid* grid);

  private:
    PanelBlock& m_block;
    TPanelBack m_back;
};

} // namespace dovetrel
