// TAuGroupBox, TAuScrollBox and TAuSplitter.
#pragma once

#include "objects/ObjectControl.h"
#include "objects/containers/BoxBlocks.h"

#include <QPoint>
#include <QPointer>

class QScrollArea;

namespace dovetrel {

class TAuGroupBox final : public ObjectControl {
  public:
    TAuGroupBox(TAuObject& object, FormContext& form);
    void applyBlock() override;

  private:
    GroupBoxBlock& m_block;
};

// Scroll bars appear only at run time and in a preview, when children reach
// past the visible area; in the designer the box never scrolls.
class TAuScrollBox final : public ObjectControl {
  public:
    TAuScrollBox(TAuObject& object, FormContext& form);
    void applyBlock() override;
    QWidget* childParent() const override;
    void childrenLoaded() override;

    QScrollArea* scrollArea() const;
    // Sizes the scrolled area to reach the right and bottom edges of the
    // children that are not aligned.
    void updateScrollRange();

  private:
    ScrollBoxBlock& m_block;
    QWidget* m_content;
};

// Dragging the splitter resizes the sibling it touches on the side it is
// aligned to; the container then aligns its children again.
class TAuSplitter final : public ObjectControl {
  public:
    TAuSplitter(TAuObject& object, FormContext& form);
    ~TAuSplitter() override;
    void applyBlock() override;

    const SplitterBlock& block() const { return m_block; }
    // The splitter's widget drives a drag with these (global positions).
    void beginDrag(const QPoint& at);
    void dragTo(const QPoint& at);
    void endDrag(const QPoint& at);

  private:
    bool alongX() const;
    QWidget* findNeighbour() const;
    int largestSize() const;
    int sizeAt(const QPoint& at) const;
    void resizeNeighbour(int size);
    void showLine(int size);

    SplitterBlock& m_block;
    // Set while a drag is under way.
    QPointer<QWidget> m_neighbour;
    QPoint m_start;
    int m_startSize = 0;
    int m_maxSize = 0;
    // The line that shows where the edge goes, for the line and pattern styles.
    QPointer<QWidget> m_line;
};

} // namespace dovetrel
