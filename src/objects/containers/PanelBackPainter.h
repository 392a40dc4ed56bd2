// TPanelBack: what a panel shows on its client area, the fill, the picture,
// the caption and the border, or on the designer's working form the grid.
#pragma once

#include "objects/Drawing.h"
#include "objects/containers/PanelBlock.h"

#include <QImage>
#include <QSize>

namespace dovetrel {

// The designer's grid, owned by the designer and shared with the root panel
// of its working form.
struct DesignGrid {
    int stepX = 8;
    int stepY = 8;
    // While objects are dragged the grid picture is not redrawn.
    bool dragging = false;
};

class TPanelBack {
  public:
    explicit TPanelBack(const PanelBlock& panel) : m_panel(panel) {}

    // Takes the stored values after a read or a change.
    void blockChanged();
    // A grid turns the background into the design grid (PaintGrid); nullptr
    // paints the panel's own looks.
    void setDesignGrid(const DesignGrid* grid) { m_grid = grid; }
    bool paintGrid() const { return m_grid != nullptr; }

    // Paints the client area (0, 0) to `client`. Nothing is clipped: callers
    // clip to the control.
    void paint(QPainter& painter, const QSize& client, const QWidget* control);

  private:
    void paintFillAndPicture(QPainter& painter, const EdgeRect& r) const;
    void paintBorder(QPainter& painter, const EdgeRect& r) const;

    const PanelBlock& m_panel;
    const DesignGrid* m_grid = nullptr;
    TPicture m_decodedFrom;
    QImage m_picture;
    // The last grid picture, drawn again unchanged while the designer drags.
    QImage m_gridBitmap;
};

} // namespace dovetrel
