/*
 * Builds a panel's widget: a QFrame whose contents area is painted by the panel's TPanelBack and
 * whose frame comes from the stored border byte. TAuPanel owns the TPanelBack and hands it to the
 * view by reference. applyBlock pushes the block into the background, palette, frame and font,
 * then asks for a repaint. setDesignGrid switches the background between the grid and the panel's
 * own look.
 */
#include "objects/containers/PanelWidget.h"

#include "objects/QtMapping.h"

#include <QFrame>
#include <QPainter>

namespace dovetrel {

namespace {

// The panel's widget: a frame without scroll bars whose client area shows
// the background.
class PanelView final : public QFrame {
  public:
    explicit PanelView(TPanelBack& back) : m_back(back) {
        setAttribute(Qt::WA_NoMousePropagation);
        setAutoFillBackground(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect client = contentsRect();
        // The painter is clipped to the contents and shifted so the background sees its own (0,
        // 0). The frame is drawn after the restore, so it lands outside the contents.
        p.save();
        p.setClipRect(client);
        p.translate(client.topLeft());
        m_back.paint(p, client.size(), this);
        p.restore();
        drawFrame(&p);
    }

  private:
    TPanelBack& m_back;
};

} // namespace

TAuPanel::TAuPanel(TAuObject& object, FormContext& form)
    : ObjectControl(object, form), m_block(static_cast<PanelBlock&>(*object.Block)), m_back(m_block) {
    auto* view = new PanelView(m_back);
    setWidget(view);
    // The background takes the mouse for the whole panel and reports it as the panel's.
    forwardMouseEvents(view);
}

void TAuPanel::applyBlock() {
    auto* view = static_cast<QFrame*>(widget());
    // The picture is decoded before the update below asks for a repaint.
    m_back.blockChanged();
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, toQColor(m_block.Color));
    palette.setColor(QPalette::WindowText, toQColor(m_block.Font.Color));
    view->setPalette(palette);
    if (m_block.BorderStyle == 1) {
        view->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    } else {
        view->setFrameStyle(QFrame::NoFrame);
    }
    view->setFont(toQFont(m_block.Font));
    view->update();
}

void TAuPanel::setDesignGrid(const DesignGrid* grid) {
    m_back.setDesignGrid(grid);
    widget()->update();
}

} // namespace dovetrel
