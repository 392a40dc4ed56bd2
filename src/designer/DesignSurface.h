// The design surface: a picture of the working form with the selection marks
// on top. The live controls stay in the working form, so what is drawn is
// what runs; the mouse and the keyboard change the objects' records and the
// controls follow them.
#pragma once

#include "designer/SurfaceGeometry.h"
#include "model/ObjectType.h"
#include "objects/containers/PanelBackPainter.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace dovetrel {

class TAutoRunForm;

class DesignSurface final : public QWidget {
    Q_OBJECT

  public:
    explicit DesignSurface(TAutoRunForm& form, QWidget* parent = nullptr);

    // The kind of the pressed palette button; nothing for the select tool.
    std::function<std::optional<TObjectType>()> paletteKind;
    Grid grid;
    bool snap = true;
    bool showGrid = true;

    // Paints the working form again and follows its size.
    void refresh();
    // Adds an object of the kind at the point, as a click with that palette
    // button does; returns the new object, or nullptr when it was refused.
    TAuObject* addObject(TObjectType kind, const QPoint& at);
    // Removes the selected objects with their children.
    void deleteSelection();
    void clearSelection();
    void select(TAuObject* object);
    // The first selected object, children before parents.
    TAuObject* selectedObject() const;
    // The selected objects that share the first selected object's parent.
    std::vector<TAuObject*> selectedSiblings() const;

    // The editing commands act on the selected siblings.
    void copySelection();
    void cutSelection();
    // Pastes the objects on the clipboard into the selected container (the
    // parent of another selected object; the form without a selection),
    // each paste after one copy 8 pixels further right and down.
    void paste();
    // A copy of the selected siblings 8 pixels right of and below them.
    void duplicateSelection();
    enum class Align { ToGrid, Left, Center, Right, Top, Middle, Bottom };
    // Aligns the selected siblings with the first selected object (ToGrid:
    // each on the nearest grid point).
    void alignSelection(Align how);
    void bringToFront();
    void sendToBack();
    // The notebook of the selected notebook or sheet, else nullptr.
    TAuObject* selectedNotebook() const;
    // Adds a sheet to that notebook and selects it; nullptr without one.
    TAuObject* newTabSheet();

    // Reads the object template into a new object at the point, in the
    // container there. An icon picture may become the form's icon instead,
    // and a picture of the "BackImages" group dropped on a panel its
    // background. Returns the added object; nullptr when nothing was added
    // (a template that cannot be read is discarded).
    TAuObject* dropTemplate(const QString& file, const QString& group, const QPoint& at);
    // Writes each selected sibling that may be a template as the next
    // numbered template of `folder`; returns the files written.
    QStringList saveSelectionAsTemplates(const QString& folder);
    // Web pages take no templates.
    bool acceptsTemplates = true;

  signals:
    // An edit is about to change the form, and has changed it.
    void editStarting();
    void edited(const QString& what);
    void selectionChanged();
    // The palette goes back to the select tool.
    void objectAdded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    TAuObject* root() const;
    // A press on a tab of the notebook shows that tab's sheet; false when
    // the point is on no other tab.
    bool showTabAt(TAuObject& hit, const QPoint& at);
    void applyToSelection(int handle, int dx, int dy, bool limited);
    void showChange(TAuObject& object);
    void pasteInto(TAuObject& target, const QByteArray& data, QPoint from);
    void changeOrder(bool front);
    QSize parentSize(const TAuObject& object) const;

    TAutoRunForm& m_form;
    DesignGrid m_designGrid; // the root panel paints it
    QPixmap m_picture;
    // The form's border: a strip right of and below the picture that sizes
    // the form as the right (4), bottom-right (5) and bottom (6) handles do.
    static constexpr int kFormGrip = 6;
    int formGripAt(const QPoint& at) const;
    void sizeForm(int dx, int dy);
    enum class Mode { Idle, Rectangle, Dragging, FormSizing } m_mode = Mode::Idle;
    int m_handle = 0;
    QPoint m_pressed;
    QPoint m_last;
    QRect m_band;
    bool m_moved = false;
    // Pastes after one copy cascade from the copied group's top-left corner.
    int m_pasteOff = 8;
    QPoint m_pasteFrom;
};

} // namespace dovetrel
