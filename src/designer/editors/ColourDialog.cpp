/*
 * Builds the colour dialog from a named colour list ending in a Custom entry, None and Custom...
 * buttons, a palette picture, recent and custom swatch buttons and a value readout. Every way of
 * picking a colour goes through setColour, which refreshes the readout and the list through
 * showColour. The shared ColourMemory changes only in addCustom, which changes the custom colours,
 * and in result, which changes the recent ones. showSwatches redraws the buttons from that memory.
 */
#include "designer/editors/ColourDialog.h"

#include "designer/ColourNames.h"
#include "objects/QtMapping.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// Each cell is one fill of 24 by 16 pixels plus one grey line, so the picture is 12*25+1 = 301 by
// 8*17+1 = 137 pixels.
constexpr int kCellX = 25, kCellY = 17;
constexpr int kColumns = 12, kRows = 8;

// Hues across, from light to dark down, and a grey scale in the last column.
QColor paletteCell(int column, int row) {
    // The grey column runs from value 255 down to 0 in steps of row*255/7, so row 3 gives 146.
    // Other columns take hue column*360/11. The upper four rows keep full value and rise in
    // saturation (64, 128, 192, capped at 255); the lower four keep full saturation and fall in
    // value (207, 159, 111, 63).
    if (column == kColumns - 1) return QColor::fromHsv(0, 0, 255 - row * 255 / (kRows - 1));
    const int value = row < kRows / 2 ? 255 : 255 - (row - kRows / 2 + 1) * 48;
    const int saturation = row < kRows / 2 ? 64 + row * 64 : 255;
    return QColor::fromHsv(column * 360 / (kColumns - 1), std::min(saturation, 255), value);
}

QImage paletteImage() {
    // The extra pixel in each direction holds the closing line on the right and bottom; the grey
    // fill left between the cells forms every line.
    QImage image(kColumns * kCellX + 1, kRows * kCellY + 1, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            p.fillRect(c * kCellX + 1, r * kCellY + 1, kCellX - 1, kCellY - 1, paletteCell(c, r));
    return image;
}

// True within one pixel of a multiple of step. With step 25, 26 is caught through 25, while 12 is
// not.
bool nearLine(int v, int step) {
    return (v - 1) % step == 0 || v % step == 0 || (v + 1) % step == 0;
}

QIcon swatch(TColor colour) {
    QPixmap pixmap(20, 16);
    pixmap.fill(toQColor(colour));
    return QIcon(pixmap);
}

// Clicks on the palette label reach the dialog.
class PaletteLabel final : public QLabel {
  public:
    explicit PaletteLabel(ColourDialog& dialog) : m_dialog(dialog) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override { m_dialog.clickPalette(event->position().toPoint()); }

  private:
    ColourDialog& m_dialog;
};

} // namespace

ColourDialog::ColourDialog(TColor initial, ColourMemory& memory, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_colour(initial), m_memory(memory) {
    setWindowTitle(QStringLiteral("Select Color"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_list = new QComboBox(this);
    m_list->setMaxVisibleItems(12);
    for (const ColourName& c : colourNames())
        m_list->addItem(swatch(c.value), QString::fromLatin1(c.name), c.value);
    m_list->addItem(QStringLiteral("Custom"));
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_list->itemData(index);
        if (value.isValid()) setColour(value.toInt());
    });
    top->addWidget(m_list, 1);
    auto* none = new QPushButton(QStringLiteral("None"), this);
    connect(none, &QPushButton::clicked, this, [this] { setColour(clNone); });
    top->addWidget(none);
    auto* custom = new QPushButton(QStringLiteral("Custom..."), this);
    connect(custom, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(toQColor(m_colour), this, QString(), QColorDialog::DontUseNativeDialog);
        if (chosen.isValid()) setColour(fromQColor(chosen));
    });
    top->addWidget(custom);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* recent = new QVBoxLayout;
    auto* customs = new QVBoxLayout;
    // The buttons read the memory by index when clicked, so they follow later shifts made by
    // addCustom.
    for (size_t i = 0; i < m_recent.size(); ++i) {
        m_recent[i] = new QToolButton(this);
        connect(m_recent[i], &QToolButton::clicked, this, [this, i] { setColour(m_memory.recent[i]); });
        recent->addWidget(m_recent[i]);
        m_custom[i] = new QToolButton(this);
        connect(m_custom[i], &QToolButton::clicked, this, [this, i] { setColour(m_memory.custom[i]); });
        customs->addWidget(m_custom[i]);
    }
    middle->addLayout(recent);
    m_palette = new PaletteLabel(*this);
    m_palette->setPixmap(QPixmap::fromImage(paletteImage()));
    m_palette->setFixedSize(m_palette->pixmap().size());
    middle->addWidget(m_palette);
    auto* add = new QPushButton(QStringLiteral("Add ->"), this);
    connect(add, &QPushButton::clicked, this, &ColourDialog::addCustom);
    middle->addWidget(add);
    middle->addLayout(customs);
    layout->addLayout(middle);

    auto* values = new QHBoxLayout;
    m_sample = new QLabel(this);
    m_sample->setFixedSize(40, 20);
    m_sample->setAutoFillBackground(true);
    values->addWidget(m_sample);
    for (QLabel** label : {&m_red, &m_green, &m_blue, &m_value}) {
        *label = new QLabel(this);
        values->addWidget(*label);
    }
    layout->addLayout(values);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A fixed-size constraint keeps the dialog at its layout's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showSwatches();
    showColour();
}

std::optional<TColor> ColourDialog::SelectColor(TColor initial, ColourMemory& memory, QWidget* parent) {
    ColourDialog dialog(initial, memory, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

void ColourDialog::setColour(TColor colour) {
    m_colour = colour;
    showColour();
}

// Gives nothing when the colour is back to its starting value. A new colour goes to the front of
// the recent colours and the oldest one drops off, so [a,b,c,d,e] with f becomes [f,a,b,c,d]. A
// colour already present leaves the order unchanged.
std::optional<TColor> ColourDialog::result() {
    if (m_colour == m_initial) return std::nullopt;
    auto& recent = m_memory.recent;
    if (std::find(recent.begin(), recent.end(), m_colour) == recent.end()) {
        std::move_backward(recent.begin(), recent.end() - 1, recent.end());
        recent[0] = m_colour;
    }
    return m_colour;
}

// Clicks near a grid line pick nothing. Otherwise the colour comes from the pixel under the click:
// (30,10) lies in column 1, row 0.
void ColourDialog::clickPalette(QPoint at) {
    if (nearLine(at.x(), kCellX) || nearLine(at.y(), kCellY)) return;
    const QImage image = m_palette->pixmap().toImage();
    if (!image.rect().contains(at)) return;
    setColour(fromQColor(image.pixelColor(at)));
}

// Shifts the custom colours one place back, dropping the last, even when the colour is already
// among them.
void ColourDialog::addCustom() {
    auto& custom = m_memory.custom;
    std::move_backward(custom.begin(), custom.end() - 1, custom.end());
    custom[0] = m_colour;
    showSwatches();
}

QString ColourDialog::componentsText() const {
    return QStringList{m_red->text(), m_green->text(), m_blue->text(), m_value->text()}.join(u' ');
}

void ColourDialog::showColour() {
    // System colours show their current values.
    const QColor shown = toQColor(m_colour);
    m_red->setText(QStringLiteral("R: %1").arg(shown.red()));
    m_green->setText(QStringLiteral("G: %1").arg(shown.green()));
    m_blue->setText(QStringLiteral("B: %1").arg(shown.blue()));
    // Shows the stored colour value as eight upper-case hex digits, so 255 reads 000000FF.
    m_value->setText(QStringLiteral("%1").arg(uint32_t(m_colour), 8, 16, QLatin1Char('0')).toUpper());
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, shown);
    m_sample->setPalette(palette);
    const int listed = m_list->findData(m_colour);
    // A colour not among the named ones selects the last item, Custom.
    m_list->setCurrentIndex(listed >= 0 ? listed : m_list->count() - 1);
}

void ColourDialog::showSwatches() {
    for (size_t i = 0; i < m_recent.size(); ++i) {
        m_recent[i]->setIcon(swatch(m_memory.recent[i]));
        m_custom[i]->setIcon(swatch(m_memory.custom[i]));
    }
}

} // namespace dovetrel
