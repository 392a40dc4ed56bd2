/*
 * Implements the list box, combo box and colour box controls, together with the colour box's named
 * colour tables. Each showBlock writes the block into its widget. The list and combo boxes copy
 * the user's current row back into ItemIndex through a signal that is ignored while the block is
 * shown. The colour box writes Selected and raises Change only when the user activates an entry.
 * It fills its entries from the style bits once per style, keeps a first custom entry when that
 * bit is set, and finds or adds an entry for the selected colour on each show.
 */
#include "objects/inputs/ListWidgets.h"

#include "objects/QtMapping.h"

#include <QColorDialog>
#include <QIconEngine>
#include <QPainter>
#include <QStyledItemDelegate>
#include <span>

namespace dovetrel {

using namespace inputs;

namespace {

// One entry of a colour table: the colour value, its cl name, and the name shown when the style
// asks for pretty names.
struct NamedColor {
    TColor color;
    const char* name;
    const char* pretty;
};

constexpr TColor clDefault = 0x20000000;

// Within each group, entries appear in the box in this table order.
const NamedColor kStandardColors[] = {
    {0x000000, "clBlack", "Black"}, {0x000080, "clMaroon", "Maroon"},   {0x008000, "clGreen", "Green"},
    {0x008080, "clOlive", "Olive"}, {0x800000, "clNavy", "Navy"},       {0x800080, "clPurple", "Purple"},
    {0x808000, "clTeal", "Teal"},   {0x808080, "clGray", "Gray"},       {0xC0C0C0, "clSilver", "Silver"},
    {0x0000FF, "clRed", "Red"},     {0x00FF00, "clLime", "Lime"},       {0x00FFFF, "clYellow", "Yellow"},
    {0xFF0000, "clBlue", "Blue"},   {0xFF00FF, "clFuchsia", "Fuchsia"}, {0xFFFF00, "clAqua", "Aqua"},
    {0xFFFFFF, "clWhite", "White"},
};

const NamedColor kExtendedColors[] = {
    {0xC0DCC0, "clMoneyGreen", "Money Green"},
    {0xF0CAA6, "clSkyBlue", "Sky Blue"},
    {0xF0FBFF, "clCream", "Cream"},
    {0xA4A0A0, "clMedGray", "Medium Gray"},
};

// systemColor(25) is not listed, so it gets no entry.
const NamedColor kSystemColors[] = {
    {systemColor(0), "clScrollBar", "Scroll Bar"},
    {systemColor(1), "clBackground", "Background"},
    {systemColor(2), "clActiveCaption", "Active Caption"},
    {systemColor(3), "clInactiveCaption", "Inactive Caption"},
    {systemColor(4), "clMenu", "Menu Background"},
    {systemColor(5), "clWindow", "Window Background"},
    {systemColor(6), "clWindowFrame", "Window Frame"},
    {systemColor(7), "clMenuText", "Menu Text"},
    {systemColor(8), "clWindowText", "Window Text"},
    {systemColor(9), "clCaptionText", "Caption Text"},
    {systemColor(10), "clActiveBorder", "Active Border"},
    {systemColor(11), "clInactiveBorder", "Inactive Border"},
    {systemColor(12), "clAppWorkSpace", "Application Workspace"},
    {systemColor(13), "clHighlight", "Highlight Background"},
    {systemColor(14), "clHighlightText", "Highlight Text"},
    {systemColor(15), "clBtnFace", "Button Face"},
    {systemColor(16), "clBtnShadow", "Button Shadow"},
    {systemColor(17), "clGrayText", "Gray Text"},
    {systemColor(18), "clBtnText", "Button Text"},
    {systemColor(19), "clInactiveCaptionText", "Inactive Caption Text"},
    {systemColor(20), "clBtnHighlight", "Button Highlight"},
    {systemColor(21), "cl3DDkShadow", "3D Dark Shadow"},
    {systemColor(22), "cl3DLight", "3D Light"},
    {systemColor(23), "clInfoText", "Info Text"},
    {systemColor(24), "clInfoBk", "Info Background"},
    {systemColor(26), "clHotLight", "Hot Light"},
    {systemColor(27), "clGradientActiveCaption", "Gradient Active Caption"},
    {systemColor(28), "clGradientInactiveCaption", "Gradient Inactive Caption"},
    {systemColor(29), "clMenuHighlight", "Menu Highlight"},
    {systemColor(30), "clMenuBar", "Menu Bar"},
};

const NamedColor kNone{clNone, "clNone", "None"};
const NamedColor kDefault{clDefault, "clDefault", "Default"};

} // namespace

// Searches standard, extended, system, None and Default in that order and returns the first
// match's name. A colour found in none of them, such as 0x123456, gives an empty string.
QString colorBoxName(TColor color, bool pretty) {
    const auto name = [pretty](const NamedColor& c) {
        return QString::fromLatin1(pretty ? c.pretty : c.name);
    };
    using Table = std::span<const NamedColor>;
    for (Table table : {Table(kStandardColors), Table(kExtendedColors), Table(kSystemColors),
                        Table(&kNone, 1), Table(&kDefault, 1)})
        for (const NamedColor& c : table)
            if (c.color == color) return name(c);
    return {};
}

// Only the current row is written back to ItemIndex, with no event raised. With multi-select, the
// other selected rows are not stored.
AuListBox::AuListBox(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_list(new QListWidget) {
    setWidget(m_list);
    relayMouse(m_list, MouseEventSet::All);
    QObject::connect(m_list, &QListWidget::currentRowChanged, receiver(), [this](int row) {
        if (!applying()) block().ItemIndex = row;
    });
}

// The list is cleared and refilled from Items on every show; the items come before ItemIndex, as
// the block requires.
void AuListBox::showBlock() {
    const ListBoxBlock& b = block();
    m_list->clear();
    m_list->addItems(b.Items);
    applyFont(m_list, b.Font);
    m_list->setSelectionMode(b.MultiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    // An index outside the items, such as 5 with three items or -1, leaves no current row and
    // nothing selected.
    const bool inRange = b.ItemIndex >= 0 && b.ItemIndex < m_list->count();
    // Under multi-select the indexed item is marked selected before it becomes current.
    if (inRange && b.MultiSelect) m_list->item(b.ItemIndex)->setSelected(true);
    if (inRange) {
        m_list->setCurrentRow(b.ItemIndex);
    } else {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
    }
    applyColor(m_list, b.Color, QPalette::Base);
    applyBorder(m_list, b.BorderStyle);
    applyTabStop(m_list, b.TabStop);
}

AuComboBox::AuComboBox(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_box(new QComboBox) {
    setWidget(m_box);
    // The platform's combo box reports a click once an entry is chosen.
    relayMouse(m_box, MouseEventSet::AllButClick);
    // activated fires only for user choices, even when the same entry is picked again, so Click is
    // raised for each pick but never when showBlock sets the index.
    QObject::connect(m_box, &QComboBox::activated, receiver(), [this] { raise(ObjectEvent::Click); });
    // clear, addItems and setCurrentIndex in showBlock also fire this signal; applying() keeps
    // them from overwriting ItemIndex.
    QObject::connect(m_box, &QComboBox::currentIndexChanged, receiver(), [this](int index) {
        if (!applying()) block().ItemIndex = index;
    });
}

void AuComboBox::showBlock() {
    const ComboBoxBlock& b = block();
    m_box->clear();
    m_box->addItems(b.Items);
    applyFont(m_box, b.Font);
    // A DropDownCount below 1 still shows one row.
    m_box->setMaxVisibleItems(std::max(1, b.DropDownCount));
    // An out-of-range ItemIndex leaves the box empty, with no current entry (-1).
    m_box->setCurrentIndex(b.ItemIndex >= 0 && b.ItemIndex < m_box->count() ? b.ItemIndex : -1);
    applyColor(m_box, b.Color, QPalette::Base);
    applyColor(m_box, b.Color, QPalette::Button);
    applyTabStop(m_box, b.TabStop);
}

// Entries as tall as the block's item height.
class AuColorBox::RowHeight final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set from ItemHeight by showBlock. Only the height of the size hint is replaced; the width
    // stays the style's.
    int height = 16;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height};
    }
};

// A colour with a black outline, made at the size the box shows it when it
// is first shown: a box holds some fifty entries, and a picture made for
// each of them in advance would cost most of the form's start.
class SwatchEngine final : public QIconEngine {
  public:
    explicit SwatchEngine(const QColor& color) : m_color(color) {}

    // paint goes through pixmap, so both paths draw the same swatch at the requested size.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The outline runs along the last row and column inside the picture: for 12x12, the
        // rectangle from (0,0) to (11,11).
        QPixmap picture(size);
        picture.fill(m_color);
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
        painter.end();
        // The disabled and selected looks are derived as for any picture.
        return mode == QIcon::Normal ? picture : QIcon(picture).pixmap(size, mode, state);
    }
    QIconEngine* clone() const override { return new SwatchEngine(m_color); }

  private:
    QColor m_color;
};

// Each call makes a new engine, and the QIcon takes ownership of it.
static QIcon swatch(TColor color) {
    return QIcon(new SwatchEngine(toQColor(color)));
}

// Gives a dollar sign and eight zero-padded upper-case hex digits, so 0x123456 becomes
// "$00123456".
static QString hexName(TColor color) {
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QChar(u'0')).toUpper();
}

// Entries come in a fixed order: Custom..., None, Default, then the standard, extended and system
// tables, each only when its style bit is set. Every entry keeps its colour as int item data,
// which colorAt reads back. With cbCustomColor set, the custom entry is index 0. The default style
// gives 1 + 16 + 4 + 30 = 51 entries.
void addColorBoxItems(QComboBox& box, uint8_t style) {
    box.clear();
    const bool pretty = style & ColorBoxBlock::cbPrettyNames;
    const auto add = [&](const NamedColor& c) {
        box.addItem(swatch(c.color), QString::fromLatin1(pretty ? c.pretty : c.name), int(c.color));
    };
    if (style & ColorBoxBlock::cbCustomColor)
        box.addItem(swatch(clBlack), QStringLiteral("Custom..."), int(clBlack));
    if (style & ColorBoxBlock::cbIncludeNone) add(kNone);
    if (style & ColorBoxBlock::cbIncludeDefault) add(kDefault);
    if (style & ColorBoxBlock::cbStandardColors)
        for (const NamedColor& c : kStandardColors)
            add(c);
    if (style & ColorBoxBlock::cbExtendedColors)
        for (const NamedColor& c : kExtendedColors)
            add(c);
    if (style & ColorBoxBlock::cbSystemColors)
        for (const NamedColor& c : kSystemColors)
            add(c);
}

// Only entry 0 changes, so the box must have been filled with cbCustomColor set. The text stays
// "Custom...".
void setColorBoxCustom(QComboBox& box, TColor color) {
    box.setItemData(0, int(color));
    box.setItemIcon(0, swatch(color));
}

// The delegate is a child of the box. With MouseEventSet::None, the only event this control raises
// is Change, from choose.
AuColorBox::AuColorBox(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_box(new QComboBox), m_rowHeight(new RowHeight(m_box)) {
    setWidget(m_box);
    m_box->setItemDelegate(m_rowHeight);
    relayMouse(m_box, MouseEventSet::None);
    // activated fires only for user picks, so setCurrentIndex in showBlock never reaches choose.
    QObject::connect(m_box, &QComboBox::activated, receiver(), [this](int index) { choose(index); });
}

// A missing entry has no item data and reads back as 0.
TColor AuColorBox::colorAt(int index) const {
    return TColor(m_box->itemData(index).toInt());
}

// Refills only on the first call or when the style changes, so entries that entryOf appended for
// unlisted colours stay until then.
void AuColorBox::fill(uint8_t style) {
    if (m_filled && style == m_filledStyle) return;
    m_filled = true;
    m_filledStyle = style;
    addColorBoxItems(*m_box, style);
}

// Looks past the custom entry for the first entry holding the colour. An unlisted colour goes into
// the custom entry when there is one; otherwise a new entry named by hexName is appended and kept.
// For 0x123456 without cbCustomColor, "$00123456" is added at the end.
int AuColorBox::entryOf(TColor color) {
    const bool custom = m_filledStyle & ColorBoxBlock::cbCustomColor;
    for (int i = custom ? 1 : 0; i < m_box->count(); ++i)
        if (colorAt(i) == color) return i;
    if (custom) {
        // The custom entry holds any colour that has no entry of its own.
        setColorBoxCustom(*m_box, color);
        return 0;
    }
    m_box->addItem(swatch(color), hexName(color), int(color));
    return m_box->count() - 1;
}

void AuColorBox::choose(int index) {
    ColorBoxBlock& b = block();
    // In the designer the custom entry is taken as it stands, without the dialog.
    if (index == 0 && (m_filledStyle & ColorBoxBlock::cbCustomColor) && !form().designing()) {
        const QColor chosen = QColorDialog::getColor(toQColor(colorAt(0)), m_box);
        // A cancelled dialog gives an invalid colour. The box then returns to the entry of the
        // stored Selected, and nothing is written or raised.
        if (!chosen.isValid()) {
            m_box->setCurrentIndex(entryOf(b.Selected));
            return;
        }
        // Red goes in the low byte and blue in bits 16 to 23: red 0x12, green 0x34 and blue 0x56
        // give 0x563412.
        const TColor color = TColor(chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
        setColorBoxCustom(*m_box, color);
    }
    // Every pick, even of the colour already selected, stores Selected and raises Change.
    b.Selected = colorAt(index);
    raise(ObjectEvent::Change);
}

void AuColorBox::showBlock() {
    const ColorBoxBlock& b = block();
    applyColor(m_box, b.Color, QPalette::Base);
    applyColor(m_box, b.Color, QPalette::Button);
    m_box->setMaxVisibleItems(std::max(1, b.DropDownCount));
    applyFont(m_box, b.Font);
    m_rowHeight->height = std::max(1, b.ItemHeight);
    // Swatches are 4 pixels smaller than the row: ItemHeight 16 gives 12x12, and heights of 5 or
    // less give 1x1.
    const int side = std::max(1, b.ItemHeight - 4);
    m_box->setIconSize(QSize(side, side));
    // fill runs before entryOf, so the lookup sees the current style's entries and custom flag.
    fill(b.Style);
    m_box->setCurrentIndex(entryOf(b.Selected));
    applyTabStop(m_box, b.TabStop);
}

// The current colour as an unsigned number, or -1 when no entry is current.
QVariant AuColorBox::changeValue() const {
    const int index = m_box->currentIndex();
    return index < 0 ? QVariant(-1) : QVariant(uint(colorAt(index)));
}

} // namespace dovetrel
