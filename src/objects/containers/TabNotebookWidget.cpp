#include "objects/containers/TabNotebookWidget.h"

#include "objects/QtMapping.h"

#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>

namespace dovetrel {

namespace {

// A tab bar whose tabs may have a fixed width and height; 0 keeps the
// natural size. Along a vertical bar the tab's width is its extent down the bar.
class NotebookTabBar final : public QTabBar {
  public:
    void setTabSize(int width, int height) {
        m_width = width;
        m_height = height;
        updateGeometry();
        update();
    }

  protected:
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        const bool vertical = shape() == RoundedWest || shape() == RoundedEast || shape() == TriangularWest ||
                              shape() == TriangularEast;
        const int along = vertical ? s.height() : s.width();
        const int across = vertical ? s.width() : s.height();
        const int w = m_width > 0 ? m_width : along;
        const int h = m_height > 0 ? m_height : across;
        return vertical ? QSize(h, w) : QSize(w, h);
    }

  private:
    int m_width = 0;
    int m_height = 0;
};

// Swallows enter and leave on the tab bar: the page control around it
// already reports them, and the notebook must not enter twice.
class EnterLeaveFilter final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::Enter || event->type() == QEvent::Leave;
    }
};

// The notebook's box: a borderless area that the page control covers.
class NotebookBox final : public QWidget {
  public:
    NotebookBox() {
        setAttribute(Qt::WA_NoMousePropagation);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }
    QWidget* pages = nullptr;

  protected:
    void resizeEvent(QResizeEvent*) override {
        if (pages) pages->setGeometry(rect());
    }
};

// A tab icon of the image list's size: white, with the sheet's picture
// stretched over it. A bitmap's transparent colour (its bottom-left pixel)
// is masked out; other graphics keep their own transparency over the white.
QIcon tabIcon(const TPicture& picture, const QSize& size) {
    if (picture.isEmpty() || size.isEmpty()) return {};
    QImage bitmap(size, QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    const QImage graphic = decodePicture(picture);
    if (!graphic.isNull()) {
        QPainter p(&bitmap);
        const QRect target(QPoint(0, 0), size);
        if (picture.ClassName == QLatin1String("TBitmap")) {
            p.drawImage(target, graphic.convertToFormat(QImage::Format_RGB32));
            p.end();
            const QRgb transparent = graphic.pixel(0, graphic.height() - 1) | 0xFF000000u;
            for (int y = 0; y < bitmap.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
                for (int x = 0; x < bitmap.width(); ++x)
                    if (line[x] == transparent) line[x] = 0;
            }
        } else if (picture.ClassName == QLatin1String("TIcon")) {
            QImage own(graphic.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            QPainter(&own).drawImage(0, 0, graphic);
            p.drawImage(target, own);
        } else {
            p.drawImage(target, graphic);
        }
    }
    return QIcon(QPixmap::fromImage(bitmap));
}

} // namespace

class PageControl final : public QTabWidget {
  public:
    PageControl() {
        setTabBar(m_bar = new NotebookTabBar);
        setAttribute(Qt::WA_NoMousePropagation);
    }
    NotebookTabBar* bar() const { return m_bar; }
    // Set while the program itself changes, adds or removes pages: only a
    // user's page change raises the notebook's change event.
    bool quiet = false;
    template <class F> void quietly(F&& change) {
        const bool was = quiet;
        quiet = true;
        change();
        quiet = was;
    }

  private:
    NotebookTabBar* m_bar;
};

TAuTabNotebook::TAuTabNotebook(TAuObject& object, FormContext& form)
    : ObjectControl(object, form), m_block(static_cast<TabNotebookBlock&>(*object.Block)) {
    auto* box = new NotebookBox;
    m_pages = new PageControl;
    m_pages->setParent(box);
    box->pages = m_pages;
    setWidget(box);
    forwardMouseEvents(m_pages);
    forwardMouseEvents(m_pages->tabBar());
    m_pages->tabBar()->installEventFilter(new EnterLeaveFilter(m_pages->tabBar()));
    m_pageChanged = QObject::connect(m_pages, &QTabWidget::currentChanged, m_pages,
                                     [this](int index) { pageChanged(index); });
}

void TAuTabNotebook::pageChanged(int index) {
    if (!m_holdStored) m_block.DefaultActivePageIndex = index;
    if (!m_pages->quiet && !form().designing()) raise(ObjectEvent::Change);
}

TAuTabNotebook::~TAuTabNotebook() {
    QObject::disconnect(m_pageChanged);
}

QWidget* TAuTabNotebook::childParent() const {
    return m_pages;
}

QTabWidget* TAuTabNotebook::pageControl() const {
    return m_pages;
}

void TAuTabNotebook::applyBlock() {
    static constexpr QTabWidget::TabPosition positions[] = {QTabWidget::North, QTabWidget::South,
                                                            QTabWidget::West, QTabWidget::East};
    m_pages->setTabPosition(m_block.TabPosition < 4 ? positions[m_block.TabPosition] : QTabWidget::North);
    m_pages->bar()->setTabSize(m_block.TabWidth, m_block.TabHeight);
    m_pages->setFont(toQFont(m_block.Font));
    QPalette text = m_pages->palette();
    text.setColor(QPalette::WindowText, toQColor(m_block.Font.Color));
    text.setColor(QPalette::ButtonText, toQColor(m_block.Font.Color));
    m_pages->setPalette(text);
    QPalette back = widget()->palette();
    back.setColor(QPalette::Window, toQColor(m_block.Color));
    widget()->setPalette(back);
    rebuildIcons();
    const Qt::FocusPolicy focus = m_block.TabStop ? Qt::TabFocus : Qt::NoFocus;
    m_pages->setFocusPolicy(focus);
    m_pages->tabBar()->setFocusPolicy(focus);
    setActivePageIndex(m_block.DefaultActivePageIndex);
}

QVariant TAuTabNotebook::changeValue() const {
    return m_pages->currentIndex();
}

void TAuTabNotebook::childrenLoaded() {
    rebuildIcons();
    if (m_pages->count() > 1) {
        m_holdStored = true;
        setActivePageIndex(0);
        setActivePageIndex(1);
        m_holdStored = false;
    }
    setActivePageIndex(m_block.DefaultActivePageIndex);
}

void TAuTabNotebook::rebuildIcons() {
    const QSize size(m_block.IconWidth, m_block.IconHeight);
    m_pages->setIconSize(size);
    for (const auto& child : object().Objects) {
        auto* sheet = dynamic_cast<TAuTabSheet*>(controlOf(*child));
        if (!sheet || !sheet->widget()) continue;
        const int index = m_pages->indexOf(sheet->widget());
        if (index >= 0) m_pages->setTabIcon(index, tabIcon(sheet->block().Icon, size));
    }
    m_pages->tabBar()->updateGeometry();
    syncPages();
}

int TAuTabNotebook::activePageIndex() const {
    return m_pages->currentIndex();
}

void TAuTabNotebook::setActivePageIndex(int index) {
    if (index < 0 || index >= m_pages->count()) return;
    m_pages->quietly([&] { m_pages->setCurrentIndex(index); });
    syncPages();
}

void TAuTabNotebook::insertSheet(TAuTabSheet& sheet) {
    int index = 0;
    for (const auto& child : object().Objects) {
        if (child.get() == &sheet.object()) break;
        const ObjectControl* other = controlOf(*child);
        if (other && other->widget() && m_pages->indexOf(other->widget()) >= 0) ++index;
    }
    m_holdStored = true;
    m_pages->quietly([&] { m_pages->insertTab(index, sheet.widget(), sheet.block().Caption); });
    m_holdStored = false;
}

void TAuTabNotebook::syncPages() {
    const int current = m_pages->currentIndex();
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setVisible(i == current);
    if (current < 0) return;
    QWidget* stack = m_pages->widget(current)->parentWidget();
    if (stack && stack->layout()) stack->layout()->setGeometry(stack->contentsRect());
}

TAuTabSheet::TAuTabSheet(TAuObject& object, FormContext& form)
    : ObjectControl(object, form), m_block(static_cast<TabSheetBlock&>(*object.Block)) {
    auto* page = new QWidget;
    page->setAttribute(Qt::WA_NoMousePropagation);
    setWidget(page);
    forwardMouseEvents(page);
}

TAuTabSheet::~TAuTabSheet() {
    // The page leaves its page control before the widget goes, and a page
    // control losing a page has not been changed by a user. The sheet may
    // already be out of its object tree, so the page control is found
    // through the widget.
    QWidget* page = widget();
    QWidget* stack = page ? page->parentWidget() : nullptr;
    if (auto* pages = stack ? dynamic_cast<PageControl*>(stack->parentWidget()) : nullptr)
        pages->quietly([&] { pages->removeTab(pages->indexOf(page)); });
}

TAuTabNotebook* TAuTabSheet::notebook() const {
    return object().Parent ? dynamic_cast<TAuTabNotebook*>(controlOf(*object().Parent)) : nullptr;
}

void TAuTabSheet::applyBlock() {
    TAuTabNotebook* book = notebook();
    if (!book) return;
    // The first showing joins the page control that the sheet was created in;
    // later ones may bring a new icon.
    if (!m_joined) {
        book->insertSheet(*this);
        m_joined = true;
    } else {
        book->rebuildIcons();
    }
    QTabWidget* pages = book->pageControl();
    pages->setTabText(pages->indexOf(widget()), m_block.Caption);
}

} // namespace dovetrel
