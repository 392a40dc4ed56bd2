/*
 * Builds the Qt widgets behind group boxes, scroll boxes and splitters and keeps them in step with
 * their blocks through applyBlock. The group box draws its own frame and caption, in a classic
 * look in the designer and through the style otherwise. The scroll box puts its children on a
 * content widget inside a QScrollArea and, outside the designer, grows that widget to cover
 * unaligned children whenever a ChildWatcher reports a change. A splitter drag runs beginDrag,
 * dragTo and endDrag from SplitterView's mouse events: beginDrag finds the touching sibling and
 * its size limit, moves either resize it live or move a SplitLine, and endDrag commits the size to
 * the widget and the stored object, then asks the container to realign.
 */
#include "objects/containers/BoxWidgets.h"

#include "objects/Drawing.h"
#include "objects/QtMapping.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <functional>

namespace dovetrel {

namespace {

// The values compared with an object's Align: alNone is 0 through alClient 5.
enum AlignKind : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Draws a one-pixel outline with right and bottom exclusive: left 0 and right 10 put the side
// lines at x 0 and x 9.
void fillFrame(QPainter& p, int left, int top, int right, int bottom, const QColor& color) {
    p.fillRect(left, top, right - left, 1, color);
    p.fillRect(left, bottom - 1, right - left, 1, color);
    p.fillRect(left, top, 1, bottom - top, color);
    p.fillRect(right - 1, top, 1, bottom - top, color);
}

class GroupBoxView final : public QWidget {
  public:
    // Clicks stop here instead of reaching parent widgets; margins are set now to fit the initial
    // font.
    explicit GroupBoxView(bool classic) : m_classic(classic) {
        setAttribute(Qt::WA_NoMousePropagation);
        setAutoFillBackground(true);
        updateMargins();
    }
    void setCaption(const QString& caption) {
        m_caption = caption;
        update();
    }

  protected:
    void changeEvent(QEvent* event) override {
        // Margins depend on the font height, so they follow every font change.
        if (event->type() == QEvent::FontChange) updateMargins();
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The frame starts half a text line down, so the caption sits across its top edge.
        const int frameTop = fontMetrics().height() / 2;
        const QRect caption = captionRect();
        const QColor back = palette().color(QPalette::Window);
        if (m_classic) {
            p.fillRect(rect(), back);
            // The light outline, one pixel down and right, is drawn first and the dark one over
            // it, giving an etched line.
            fillFrame(p, 1, frameTop + 1, width(), height(), toQColor(clBtnHighlight));
            fillFrame(p, 0, frameTop, width() - 1, height() - 1, toQColor(clBtnShadow));
            if (m_caption.isEmpty()) return;
            // The caption's background is painted over the frame so the text breaks the line.
            p.fillRect(caption, back);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(caption, Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, m_caption);
            return;
        }
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = QRect(0, frameTop, width(), height() - frameTop);
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        // The caption plus 2 pixels on each side is clipped out so the style's frame stops short
        // of the text.
        if (!m_caption.isEmpty()) p.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-2, 0, 2, 0)));
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &p, this);
        // Clipping is turned off again before the caption text is drawn.
        p.setClipping(false);
        style()->drawItemText(&p, caption, Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, palette(),
                              isEnabled(), m_caption, QPalette::WindowText);
    }

  private:
    // Aligned children stay inside the frame and below the caption.
    void updateMargins() { setContentsMargins(2, fontMetrics().height() + 2, 2, 2); }
    // The caption sits 8 pixels in from the leading edge.
    QRect captionRect() const {
        const QFontMetrics fm = fontMetrics();
        // Measured with mnemonics shown, so an ampersand marker adds no width.
        const int w = fm.boundingRect(QRect(), Qt::TextShowMnemonic | Qt::TextSingleLine, m_caption).width();
        // Right-to-left puts the caption 8 pixels from the right: width 200 and text 50 give x
        // 142.
        const int x = layoutDirection() == Qt::RightToLeft ? width() - 8 - w : 8;
        return QRect(x, 0, w, fm.height());
    }

    const bool m_classic;
    QString m_caption;
};

// Calls back when the content's children are added, removed, moved,
// resized, shown or hidden.
class ChildWatcher final : public QObject {
  public:
    // The watcher is a child of the content, so it goes when the content does.
    ChildWatcher(QWidget* content, std::function<void()> changed)
        : QObject(content), m_content(content), m_changed(std::move(changed)) {
        content->installEventFilter(this);
    }
    // Adding or removing a child is seen on the content; moves, resizes, showing and hiding are
    // seen on each child widget that gets the filter when added. It returns false so every event
    // still reaches its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // ChildAdded events from a child's own children are ignored.
            if (watched != m_content) break;
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            m_changed();
            break;
        case QEvent::ChildRemoved:
            if (watched == m_content) m_changed();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched != m_content) m_changed();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QWidget* m_content;
    std::function<void()> m_changed;
};

class SplitterView final : public QWidget {
  public:
    SplitterView(TAuSplitter& splitter, bool designing) : m_splitter(splitter), m_designing(designing) {
        setAttribute(Qt::WA_NoMousePropagation);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        // Bevel: light top and left edges, dark bottom and right ones; the block is read at each
        // paint.
        if (m_splitter.block().Beveled) {
            const QColor light = toQColor(clBtnHighlight), dark = toQColor(clBtnShadow);
            p.fillRect(0, 0, width(), 1, light);
            p.fillRect(0, 0, 1, height(), light);
            p.fillRect(0, height() - 1, width(), 1, dark);
            p.fillRect(width() - 1, 0, 1, height(), dark);
        }
        if (m_designing) DrawDesignOutline(p, rect());
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Only the left button starts a drag; m_dragging keeps moves and releases from acting
        // without one.
        if (e->button() != Qt::LeftButton) return;
        m_dragging = true;
        m_splitter.beginDrag(e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_dragging) m_splitter.dragTo(e->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Releasing another button leaves the drag going.
        if (e->button() != Qt::LeftButton || !m_dragging) return;
        m_dragging = false;
        m_splitter.endDrag(e->globalPosition().toPoint());
    }

  private:
    TAuSplitter& m_splitter;
    const bool m_designing;
    bool m_dragging = false;
};

// Where the dragged edge would go, for the line and pattern resize styles.
class SplitLine final : public QWidget {
  public:
    SplitLine(QWidget* host, bool pattern) : QWidget(host), m_pattern(pattern) {
        // The line lets mouse events pass to what lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // Pattern style draws a dotted black bar, line style a solid one.
        QPainter(this).fillRect(rect(), QBrush(Qt::black, m_pattern ? Qt::Dense4Pattern : Qt::SolidPattern));
    }

  private:
    const bool m_pattern;
};

} // namespace

// ---- TAuGroupBox ----

TAuGroupBox::TAuGroupBox(TAuObject& object, FormContext& form)
    : ObjectControl(object, form), m_block(static_cast<GroupBoxBlock&>(*object.Block)) {
    // The designer outside a preview shows the classic look; a run shows the style's.
    auto* view = new GroupBoxView(form.designing());
    setWidget(view);
    forwardMouseEvents(view);
}

void TAuGroupBox::applyBlock() {
    // The constructor set a GroupBoxView as the widget, so this cast holds.
    auto* view = static_cast<GroupBoxView*>(widget());
    view->setCaption(m_block.Caption);
    view->setFont(toQFont(m_block.Font));
    QPalette palette = view->palette();
    // The caption takes the font's colour, the background the block's Color.
    palette.setColor(QPalette::WindowText, toQColor(m_block.Font.Color));
    palette.setColor(QPalette::Window, toQColor(m_block.Color));
    view->setPalette(palette);
}

// ---- TAuScrollBox ----

TAuScrollBox::TAuScrollBox(TAuObject& object, FormContext& form)
    : ObjectControl(object, form), m_block(static_cast<ScrollBoxBlock&>(*object.Block)) {
    auto* area = new QScrollArea;
    area->setAttribute(Qt::WA_NoMousePropagation);
    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_NoMousePropagation);
    m_content->setAutoFillBackground(true);
    // A resizable area stretches the content to the viewport but never below its minimum size, so
    // scroll bars show only once updateScrollRange sets a minimum past the viewport.
    area->setWidgetResizable(true);
    area->setWidget(m_content);
    setWidget(area);
    forwardMouseEvents(m_content);
    // In the designer the bars stay off and no watcher is made, so the range is never updated.
    if (form.designing()) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        new ChildWatcher(m_content, [this] { updateScrollRange(); });
    }
}

QScrollArea* TAuScrollBox::scrollArea() const {
    return static_cast<QScrollArea*>(widget());
}

// Child objects are placed on the content widget, not on the scroll area.
QWidget* TAuScrollBox::childParent() const {
    return m_content;
}

void TAuScrollBox::applyBlock() {
    QScrollArea* area = scrollArea();
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, toQColor(m_block.Color));
    palette.setColor(QPalette::WindowText, toQColor(m_block.Font.Color));
    area->setPalette(palette);
    // Area, viewport and content all get the palette so the whole box shows the block's colour.
    area->viewport()->setPalette(palette);
    m_content->setPalette(palette);
    // Only bsSingle gives the sunken frame; any other value gives none.
    area->setFrameStyle(m_block.BorderStyle == ScrollBoxBlock::bsSingle ? QFrame::WinPanel | QFrame::Sunken
                                                                        : QFrame::NoFrame);
    area->setFont(toQFont(m_block.Font));
}

void TAuScrollBox::childrenLoaded() {
    updateScrollRange();
}

void TAuScrollBox::updateScrollRange() {
    // This also stops the call from childrenLoaded in the designer.
    if (form().designing()) return;
    // Aligned children follow the visible area, so they never widen it.
    QSize extent(0, 0);
    // The extent is the farthest right and bottom edge: children at (10,20) sized 100x50 and at
    // (200,0) sized 30x30 give 230x70. Aligned, hidden, widgetless or reparented children are
    // skipped.
    for (const auto& child : object().Objects) {
        const ObjectControl* control = controlOf(*child);
        if (child->Align != alNone || !control || !control->widget()) continue;
        const QWidget* w = control->widget();
        if (w->parentWidget() != m_content || w->isHidden()) continue;
        extent = extent.expandedTo(QSize(w->x() + w->width(), w->y() + w->height()));
    }
    // With a resizable area this minimum is the scroll range.
    m_content->setMinimumSize(extent);
}

// ---- TAuSplitter ----

TAuSplitter::TAuSplitter(TAuObject& object, FormContext& form)
    : ObjectControl(object, form), m_block(static_cast<SplitterBlock&>(*object.Block)) {
    auto* view = new SplitterView(*this, form.designing());
    // The split cursor is chosen from Align at construction, and only when the object's Cursor is
    // 0.
    if (object.Cursor == 0) view->setCursor(alongX() ? Qt::SplitHCursor : Qt::SplitVCursor);
    setWidget(view);
    forwardMouseEvents(view);
}

TAuSplitter::~TAuSplitter() {
    // The line is a child of the container, so one left by an unfinished drag is deleted here; the
    // QPointer is null if it is already gone.
    delete m_line.data();
}

void TAuSplitter::applyBlock() {
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, toQColor(m_block.Color));
    widget()->setPalette(palette);
    widget()->update();
}

bool TAuSplitter::alongX() const {
    // Only top and bottom splitters resize heights; left, right, client and none all drag
    // sideways.
    return object().Align != alTop && object().Align != alBottom;
}

// The neighbour is a visible sibling on the same parent widget whose span overlaps the splitter's
// and whose edge meets it on the aligned side: for a left-aligned splitter at x 100, one whose
// left plus width is 100. Left and any other value take the default case. The first match in
// Objects order wins.
QWidget* TAuSplitter::findNeighbour() const {
    const QWidget* me = widget();
    if (!object().Parent || !me || !me->parentWidget()) return nullptr;
    const QRect g = me->geometry();
    for (const auto& child : object().Parent->Objects) {
        const ObjectControl* control = controlOf(*child);
        if (child.get() == &object() || !control || !control->widget()) continue;
        QWidget* w = control->widget();
        if (w->parentWidget() != me->parentWidget() || w->isHidden()) continue;
        const QRect r = w->geometry();
        // QRect::bottom() is top plus height minus 1, so this tests that the two vertical ranges
        // share a row.
        const bool besideY = r.top() <= g.bottom() && r.top() + r.height() > g.top();
        const bool besideX = r.left() <= g.right() && r.left() + r.width() > g.left();
        bool touches = false;
        switch (object().Align) {
        case alRight:
            touches = besideY && r.left() == g.left() + g.width();
            break;
        case alTop:
            touches = besideX && r.top() + r.height() == g.top();
            break;
        case alBottom:
            touches = besideX && r.top() == g.top() + g.height();
            break;
        default:
            touches = besideY && r.left() + r.width() == g.left();
            break;
        }
        if (touches) return w;
    }
    return nullptr;
}

// The neighbour may grow until what lies beyond the splitter, up to the
// next child aligned against it, is MinSize.
int TAuSplitter::largestSize() const {
    const QWidget* me = widget();
    const QWidget* host = me->parentWidget();
    const QRect free = host->contentsRect();
    const QRect n = m_neighbour->geometry();
    const uint8_t align = object().Align;
    // The alignment of children on the far side, whose edge limits the neighbour's growth.
    const uint8_t facing = align == alRight    ? alLeft
                           : align == alTop    ? alBottom
                           : align == alBottom ? alTop
                                               : alRight;
    // Starts at the far edge of the container's contents: a left splitter in contents 400 wide
    // starts at 400, and a right-aligned child at x 350 lowers it to 350.
    int boundary = align == alRight    ? free.left()
                   : align == alTop    ? free.top() + free.height()
                   : align == alBottom ? free.top()
                                       : free.left() + free.width();
    for (const auto& child : object().Parent->Objects) {
        const ObjectControl* control = controlOf(*child);
        if (child->Align != facing || !control || !control->widget()) continue;
        const QWidget* w = control->widget();
        if (w == me || w->parentWidget() != host || w->isHidden()) continue;
        const QRect r = w->geometry();
        switch (align) {
        case alRight:
            boundary = std::max(boundary, r.left() + r.width());
            break;
        case alTop:
            boundary = std::min(boundary, r.top());
            break;
        case alBottom:
            boundary = std::max(boundary, r.top() + r.height());
            break;
        default:
            boundary = std::min(boundary, r.left());
            break;
        }
    }
    // With neighbour left 0, splitter width 3, MinSize 1 and boundary 350, a left splitter allows
    // 350 - 0 - 3 - 1 = 346. Too little room gives a negative limit.
    switch (align) {
    case alRight:
        return n.left() + n.width() - boundary - me->width() - m_block.MinSize;
    case alTop:
        return boundary - n.top() - me->height() - m_block.MinSize;
    case alBottom:
        return n.top() + n.height() - boundary - me->height() - m_block.MinSize;
    default:
        return boundary - n.left() - me->width() - m_block.MinSize;
    }
}

int TAuSplitter::sizeAt(const QPoint& at) const {
    // For left and top splitters moving away from the neighbour grows it; for right and bottom
    // ones the sign flips.
    int delta = alongX() ? at.x() - m_start.x() : at.y() - m_start.y();
    if (object().Align == alRight || object().Align == alBottom) delta = -delta;
    // Start size 100 and a 30-pixel move give 130, unless the limit from beginDrag is lower.
    int size = std::min(m_startSize + delta, m_maxSize);
    // Below MinSize the size snaps to 0 with AutoSnap, otherwise holds at MinSize: MinSize 20 and
    // 15 give 0 or 20. The final max keeps a negative limit from giving a negative size.
    if (size < m_block.MinSize) size = m_block.AutoSnap ? 0 : m_block.MinSize;
    return std::max(size, 0);
}

void TAuSplitter::beginDrag(const QPoint& at) {
    // With no touching sibling the whole drag does nothing; the QPointer also goes null if the
    // neighbour is deleted mid-drag.
    m_neighbour = findNeighbour();
    if (!m_neighbour) return;
    m_start = at;
    // Start size and limit are taken once, at the press.
    m_startSize = alongX() ? m_neighbour->width() : m_neighbour->height();
    m_maxSize = largestSize();
    // rsUpdate resizes live and rsNone shows nothing; only the two line styles show the line,
    // first at the present edge.
    if (m_block.ResizeStyle == SplitterBlock::rsLine || m_block.ResizeStyle == SplitterBlock::rsPattern)
        showLine(m_startSize);
}

void TAuSplitter::dragTo(const QPoint& at) {
    if (!m_neighbour) return;
    const int size = sizeAt(at);
    // With rsNone neither branch acts, so only endDrag resizes.
    if (m_block.ResizeStyle == SplitterBlock::rsUpdate)
        resizeNeighbour(size);
    else if (m_line)
        showLine(size);
}

void TAuSplitter::endDrag(const QPoint& at) {
    if (!m_neighbour) return;
    // Whatever the style, the release applies the final size, removes the line and ends the drag.
    resizeNeighbour(sizeAt(at));
    delete m_line.data();
    m_neighbour = nullptr;
}

void TAuSplitter::resizeNeighbour(int size) {
    if (alongX())
        m_neighbour->resize(size, m_neighbour->height());
    else
        m_neighbour->resize(m_neighbour->width(), size);
    // The stored Width or Height of the neighbour's object is set too, so the new size stays with
    // the object.
    for (const auto& child : object().Parent->Objects) {
        const ObjectControl* control = controlOf(*child);
        if (!control || control->widget() != m_neighbour) continue;
        (alongX() ? child->Width : child->Height) = size;
    }
    // The container's alignment places the neighbour, the splitter and the rest again.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_neighbour->parentWidget(), &relayout);
}

void TAuSplitter::showLine(int size) {
    QWidget* host = widget()->parentWidget();
    // Made on first use as a child of the container; its pattern is fixed from the style at that
    // moment.
    if (!m_line) m_line = new SplitLine(host, m_block.ResizeStyle == SplitterBlock::rsPattern);
    const QRect g = widget()->geometry(), n = m_neighbour->geometry();
    // The line is the splitter's rectangle moved to where its edge would go for the size:
    // left-aligned, a neighbour at x 0 sized 130 puts it at x 130.
    QRect line = g;
    switch (object().Align) {
    case alRight:
        // Neighbour left 300 and width 100 with size 130 put the line at 400 - 130 minus the
        // splitter's width.
        line.moveLeft(n.left() + n.width() - size - g.width());
        break;
    case alTop:
        line.moveTop(n.top() + size);
        break;
    case alBottom:
        line.moveTop(n.top() + n.height() - size - g.height());
        break;
    default:
        line.moveLeft(n.left() + size);
        break;
    }
    m_line->setGeometry(line);
    // Raised so it shows over the siblings it crosses.
    m_line->raise();
    m_line->show();
}

} // namespace dovetrel
