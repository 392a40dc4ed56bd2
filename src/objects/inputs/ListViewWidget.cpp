/*
 * Builds the list view control: a stacked widget holds a QListView for the icon, small icon and
 * list styles and a QTableView for the report, and both share one QStandardItemModel, selection
 * model and delegate. showBlock compares the block with the copies kept from the last rebuild.
 * Only when the items, columns, colours or icon size differ does it rebuild the model and the item
 * images, painted by paintItemIcon. The selection is shown from the items' Selected flags, and the
 * user's moves are written back to them. The report view takes the model only the first time
 * vsReport is shown, and the stored view style waits until modelChanged has marked the form
 * loaded.
 */
#include "objects/inputs/ListViewWidget.h"

#include "objects/QtMapping.h"
#include "objects/inputs/ViewDelegateWidget.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <array>
#include <climits>

namespace dovetrel {

using namespace inputs;

namespace {

// Class names are compared without regard to case, so "ticon" matches "TIcon".
bool isClass(const TPicture& picture, const char* name) {
    return picture.ClassName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// True only for 0 to 0xFFFFFF, with nothing set above the low 24 bits. For any other value,
// paintItemIcon keys out no pixels by colour.
bool plainRgb(TColor color) {
    return color >= 0 && color <= 0xFFFFFF;
}

// Right and centre map to Qt's alignments; any other value, unknown ones included, gives left. All
// three are centred vertically.
Qt::Alignment columnAlignment(uint8_t alignment) {
    switch (alignment) {
    case InputAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case InputAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Compares field by field; the four-iterator std::equal also gives false when the two lists differ
// in length.
bool sameColumns(const std::vector<ListColumnBlock>& a, const std::vector<ListColumnBlock>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const ListColumnBlock& x, const ListColumnBlock& y) {
            return x.Alignment == y.Alignment && x.AutoSize == y.AutoSize && x.Caption == y.Caption &&
                   x.ImageIndex == y.ImageIndex && x.MaxWidth == y.MaxWidth && x.MinWidth == y.MinWidth &&
                   x.Tag == y.Tag && x.Width == y.Width;
        });
}

// CRLF is folded to LF before splitting, so "a\r\nb" gives "a" and "b". An empty text gives no
// entries rather than one empty entry.
QStringList subItemTexts(const QString& subItems) {
    if (subItems.isEmpty()) return {};
    QString text = subItems;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

} // namespace

// The image starts filled with the transparent colour. When there is none, or the picture is an
// icon or PNG, the view colour fills it instead.
QImage paintItemIcon(const TPicture& icon, QSize size, TColor viewColor, TColor transparentColor,
                     bool treeView) {
    QImage image(size, QImage::Format_ARGB32);
    const bool iconOrPng = isClass(icon, "TIcon") || isClass(icon, "TPngImage");
    QColor fill = toQColor(transparentColor);
    QColor pen = Qt::black;
    if (transparentColor == clNone || iconOrPng) fill = toQColor(viewColor);
    image.fill(fill);
    QPainter painter(&image);
    painter.setBrush(Qt::NoBrush);
    // Only a tree view with a transparent colour and an icon or PNG picture gets this outline.
    // When that colour is plain RGB, the keying pass below clears the outline again.
    if (treeView && transparentColor != clNone && iconOrPng) {
        pen = toQColor(transparentColor);
        painter.setPen(pen);
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    }
    // Tree views draw one pixel in from each edge: a 16x16 image takes its picture in the 14x14
    // rectangle starting at (1,1).
    const QRect target = treeView ? image.rect().adjusted(1, 1, -1, -1) : image.rect();
    if (!icon.isEmpty()) {
        const QImage picture = decodePicture(icon);
        // A picture that fails to decode draws nothing and leaves only the fill.
        if (isClass(icon, "TIcon") && !picture.isNull()) {
            // An icon resource keeps its own size when drawn; stretching
            // goes through a bitmap of that size.
            QImage own(picture.size(), QImage::Format_ARGB32);
            own.fill(fill);
            QPainter(&own).drawImage(0, 0, picture);
            painter.drawImage(target, own);
        } else if (!picture.isNull()) {
            painter.drawImage(target, picture);
        }
    } else {
        // An item without a picture shows a one-pixel outline. The pen is black unless the
        // tree-view branch above set it to the transparent colour.
        painter.setPen(pen);
        painter.drawRect(target.adjusted(0, 0, -1, -1));
    }
    painter.end();

    // Each pixel whose RGB equals the transparent colour becomes fully transparent, whatever its
    // alpha. This also clears the fill wherever the fill was that colour.
    if (plainRgb(transparentColor)) {
        const QRgb clear = toQColor(transparentColor).rgb() & RGB_MASK;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & RGB_MASK) == clear) line[x] = 0;
        }
    } else if (treeView && transparentColor == clNone) {
        // A tree view without a transparent colour has its outermost ring of pixels cleared
        // instead, 60 pixels on a 16x16 image.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                    image.setPixel(x, y, 0);
    }
    return image;
}

// The model, selection model and delegate are children of the stack and are deleted with it. Only
// the icon view takes the model here; the report waits for showViewStyle.
AuListView::AuListView(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_stack(new QStackedWidget), m_iconView(new QListView),
      m_reportView(new QTableView), m_model(new QStandardItemModel(m_stack)),
      m_selection(new QItemSelectionModel(m_model, m_stack)), m_delegate(new ViewDelegate(m_stack)) {
    setWidget(m_stack);
    m_iconView->setModel(m_model);
    m_iconView->setSelectionModel(m_selection);
    // Both views share the delegate and its settings. Both are single-select and read-only, and
    // both raise ListViewKeyDown on Return, Enter or Space.
    for (QAbstractItemView* view : std::array<QAbstractItemView*, 2>{m_iconView, m_reportView}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setItemDelegate(m_delegate);
        m_delegate->follow(view);
        m_stack->addWidget(view);
        // The form selects the tree node that the item stands for.
        watchKeys(view, [this](const QKeyEvent& event) {
            const int key = event.key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                raise(ObjectEvent::ListViewKeyDown);
            return false;
        });
    }
    // The report selects whole rows and shows no row numbers, no word wrap and no corner button.
    m_reportView->verticalHeader()->hide();
    m_reportView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_reportView->setWordWrap(false);
    m_reportView->setCornerButtonEnabled(false);
    // Column clicks stay off whatever the block says.
    m_reportView->horizontalHeader()->setSectionsClickable(false);
    m_reportView->horizontalHeader()->setHighlightSections(false);
    m_iconView->setWordWrap(true);
    m_iconView->setResizeMode(QListView::Adjust);
    // The control starts in the icon style whatever the block holds; showBlock switches style only
    // once the form is loaded.
    showViewStyle(ListViewBlock::vsIcon);
    relayMouse(m_stack, MouseEventSet::All);
    // Both views use m_selection, so this one connection covers user selection in every style.
    QObject::connect(m_selection, &QItemSelectionModel::selectionChanged, receiver(),
                     [this] { selectionChanged(); });
}

// The report view for vsReport; otherwise the list view, which serves the other three styles.
QAbstractItemView* AuListView::view() const {
    return m_viewStyle == ListViewBlock::vsReport ? static_cast<QAbstractItemView*>(m_reportView)
                                                  : m_iconView;
}

// Rows out of range, -1 included, give a null image.
QImage AuListView::itemImage(int row) const {
    return row >= 0 && size_t(row) < m_images.size() ? m_images[size_t(row)] : QImage();
}

// The report selects whole rows, so several indexes can come back: the first one's row is taken,
// or -1 when none is selected.
int AuListView::selectedRow() const {
    const QModelIndexList selected = m_selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The flag is set before the base call, so the block shown from there on already applies the
// stored ViewStyle.
void AuListView::modelChanged() {
    m_formLoaded = true;
    InputControl::modelChanged();
}

void AuListView::showViewStyle(uint8_t style) {
    m_viewStyle = style;
    if (style == ListViewBlock::vsReport) {
        // The report takes the model when it is first shown: setting the
        // model of a table costs as much as the rest of the control, and
        // most list views never show their report.
        if (m_reportView->model() != m_model) {
            m_reportView->setModel(m_model);
            m_reportView->setSelectionModel(m_selection);
            // rebuild skips showColumns while the report has no model, so the column widths are
            // set here when the model is first attached.
            showColumns();
        }
        m_stack->setCurrentWidget(m_reportView);
        return;
    }
    // vsIcon gives IconMode flowing left to right, vsSmallIcon ListMode left to right, and vsList
    // ListMode top to bottom. All three wrap and keep items in place.
    m_iconView->setViewMode(style == ListViewBlock::vsIcon ? QListView::IconMode : QListView::ListMode);
    m_iconView->setFlow(style == ListViewBlock::vsList ? QListView::TopToBottom : QListView::LeftToRight);
    m_iconView->setWrapping(true);
    m_iconView->setMovement(QListView::Static);
    m_stack->setCurrentWidget(m_iconView);
}

// Cheap fields are applied on every show. The model is rebuilt only when needed, and the selection
// and style are applied after it.
void AuListView::showBlock() {
    const ListViewBlock& b = block();
    applyFont(m_stack, b.Font);
    applyColor(m_stack, b.Color, QPalette::Base);
    for (QAbstractItemView* view : std::array<QAbstractItemView*, 2>{m_iconView, m_reportView}) {
        applyBorder(view, b.BorderStyle);
        view->setIconSize(QSize(b.IconWidth, b.IconHeight));
        applyTabStop(view, b.TabStop);
    }
    m_delegate->setHotTrack(b.HotTrack, b.HotTrackStyles & ListViewBlock::htUnderlineHot,
                            b.HotTrackStyles & ListViewBlock::htUnderlineCold,
                            b.HotTrackStyles & ListViewBlock::htHandPoint);
    // The icon size counts as changed only when images exist, so with no items a new size needs no
    // rebuild.
    const bool iconsChanged =
        !m_images.empty() && m_images.front().size() != QSize(b.IconWidth, b.IconHeight);
    // Items are compared pair by pair with sameItemsButSelection and must also match in number.
    const bool sameItems = std::equal(b.Items.begin(), b.Items.end(), m_shownItems.begin(),
                                      m_shownItems.end(), sameItemsButSelection);
    // !m_built forces the first rebuild even for an empty block, whose empty lists would otherwise
    // compare equal to the empty copies.
    if (!m_built || iconsChanged || !sameItems || !sameColumns(b.Columns, m_shownColumns) ||
        m_shownColor != b.Color || m_shownTransparent != b.IconTransparentColor)
        rebuild();
    showSelection();
    m_reportView->setShowGrid(b.GridLines);
    m_delegate->setRowSelect(b.RowSelect);
    showSelectionWhenInactive(m_stack, !b.HideSelection);
    // Before the form is loaded, the style stays vsIcon as set in the constructor.
    if (m_formLoaded) showViewStyle(b.ViewStyle);
}

// Clears and refills the model and images from the block, then keeps copies of what it built for
// the next showBlock to compare against.
void AuListView::rebuild() {
    const ListViewBlock& b = block();
    m_shownColor = b.Color;
    m_shownTransparent = b.IconTransparentColor;
    m_model->clear();
    m_images.clear();
    // Sizes below 1 are raised to 1, so a 0x0 setting still gives 1x1 images.
    const QSize iconSize(std::max(1, b.IconWidth), std::max(1, b.IconHeight));
    for (const TListViewItem& item : b.Items)
        m_images.push_back(paintItemIcon(item.Icon, iconSize, b.Color, b.IconTransparentColor, false));
    // The model always has at least one column, so items show even without columns. Three columns
    // give the caption plus two sub-item cells.
    const int columns = std::max<int>(1, int(b.Columns.size()));
    m_model->setColumnCount(columns);
    for (size_t j = 0; j < b.Columns.size(); ++j) {
        const ListColumnBlock& column = b.Columns[j];
        auto* header = new QStandardItem(column.Caption);
        header->setTextAlignment(columnAlignment(column.Alignment));
        header->setData(column.Tag, Qt::UserRole);
        // A header's image index picks one of the item images; an index out of range leaves the
        // header without an icon.
        if (column.ImageIndex >= 0 && size_t(column.ImageIndex) < m_images.size())
            header->setIcon(QPixmap::fromImage(m_images[size_t(column.ImageIndex)]));
        m_model->setHorizontalHeaderItem(int(j), header);
    }
    for (size_t i = 0; i < b.Items.size(); ++i) {
        const TListViewItem& item = b.Items[i];
        QList<QStandardItem*> row;
        row << new QStandardItem(QPixmap::fromImage(m_images[i]), item.Caption);
        // Cell j shows sub-item j-1, and a missing sub-item shows empty because texts.value
        // returns an empty string past the end. Each cell takes its column's alignment.
        const QStringList texts = subItemTexts(item.SubItems);
        for (int j = 1; j < columns; ++j) {
            auto* cell = new QStandardItem(texts.value(j - 1));
            cell->setTextAlignment(columnAlignment(b.Columns[size_t(j)].Alignment));
            row << cell;
        }
        // Cells are only selectable and enabled, never editable.
        for (QStandardItem* cell : row)
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_model->appendRow(row);
    }
    m_shownItems = b.Items;
    m_shownColumns = b.Columns;
    m_built = true;
    // Column widths apply only once the report has the model; until then showViewStyle sets them
    // on first attach.
    if (m_reportView->model() == m_model) showColumns();
}

// Each width is clamped between MinWidth and MaxWidth, where a MaxWidth of 0 or less means no
// limit and a MinWidth above the limit is cut to it. Width 50, MinWidth 80 and MaxWidth 60 give
// 60; with MaxWidth 0 they give 80. AutoSize columns stretch.
void AuListView::showColumns() {
    QHeaderView* header = m_reportView->horizontalHeader();
    for (size_t j = 0; j < m_shownColumns.size(); ++j) {
        const ListColumnBlock& column = m_shownColumns[j];
        const int most = column.MaxWidth > 0 ? column.MaxWidth : INT_MAX;
        m_reportView->setColumnWidth(int(j), std::clamp(column.Width, std::min(column.MinWidth, most), most));
        header->setSectionResizeMode(int(j),
                                     column.AutoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

// The first item flagged Selected is the selected one.
void AuListView::showSelection() {
    // m_shownRow follows the block even when the view already shows that row, so selectionChanged
    // compares against the block's choice.
    const std::vector<TListViewItem>& items = block().Items;
    const auto flagged =
        std::find_if(items.begin(), items.end(), [](const TListViewItem& i) { return i.Selected; });
    m_shownRow = flagged == items.end() ? -1 : int(flagged - items.begin());
    // When the view already shows the row, nothing is set, which avoids a selection signal and
    // keeps the current index.
    if (selectedRow() == m_shownRow) return;
    // For -1, or a row past the model, the index is invalid and the selection is cleared. The
    // selection signals this sends are ignored, since showBlock runs while applying() is true.
    const QModelIndex index = m_model->index(m_shownRow, 0);
    if (index.isValid())
        m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_selection->clear();
}

// Writes the user's choice into the items: only the chosen row keeps Selected set, and moving to
// no selection (-1) clears every flag. ListViewChange is raised after the flags are written.
void AuListView::selectionChanged() {
    if (applying()) return;
    const int row = selectedRow();
    // Only a move to another item is a change: reselecting the same one is none.
    if (row == m_shownRow) return;
    m_shownRow = row;
    std::vector<TListViewItem>& items = block().Items;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].Selected = int(i) == row;
    raise(ObjectEvent::ListViewChange);
}

} // namespace dovetrel
