/*
 * Builds the frame dialog from a given frame: a colour list, a width box, four side check boxes
 * and a hidden pen style list. frame() reads the controls back over a copy of that frame, so the
 * style and any other field without a control come back unchanged. The colour list's first entry
 * holds a custom colour, filled either by a chooser passed in or, without one, by QColorDialog.
 * EditReportFrame runs the dialog modally and writes back only a frame that was accepted and
 * differs from the one given.
 */
#include "reports/dialogs/ReportFrameDialog.h"

#include "objects/QtMapping.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/ListWidgets.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// The colour list offers the standard, extended and system colours, a custom entry and readable
// names.
constexpr uint8_t kColorStyle = ColorBoxBlock::cbStandardColors | ColorBoxBlock::cbExtendedColors |
                                ColorBoxBlock::cbSystemColors | ColorBoxBlock::cbCustomColor |
                                ColorBoxBlock::cbPrettyNames;

// Each colour entry keeps its colour as an int in its item data; this turns it back into a TColor.
TColor colorAt(const QComboBox& box, int index) {
    return TColor(box.itemData(index).toInt());
}

} // namespace

ReportFrameForm::ReportFrameForm(const ReportFrame& frame, QWidget* parent, ColorChooser choose)
    : QDialog(parent), m_given(frame), m_choose(std::move(choose)) {
    setWindowTitle(QStringLiteral("Frame"));
    // The default chooser opens QColorDialog with this dialog as parent; an invalid result, as
    // from a cancelled dialog, becomes nullopt so the list keeps its colour.
    if (!m_choose)
        m_choose = [this](const QColor& initial) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(initial, this);
            if (!chosen.isValid()) return std::nullopt;
            return chosen;
        };
    m_color = new QComboBox(this);
    addColorBoxItems(*m_color, kColorStyle);
    m_width = new QSpinBox(this);
    // QSpinBox clamps a given width outside 1 to 9999 when it is set further down.
    m_width->setRange(1, 9999);
    m_left = new QCheckBox(QStringLiteral("Draw Left"), this);
    m_right = new QCheckBox(QStringLiteral("Draw Right"), this);
    m_top = new QCheckBox(QStringLiteral("Draw Top"), this);
    m_bottom = new QCheckBox(QStringLiteral("Draw Bottom"), this);
    m_style = new QComboBox(this);
    for (const char* name : {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"})
        m_style->addItem(QLatin1String(name));
    // The style list follows the frame but stays hidden, and frame() never reads it, so the given
    // Style passes through unchanged.
    m_style->setCurrentIndex(frame.Style);
    m_style->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Color:"), m_color);
    form->addRow(QStringLiteral("Width:"), m_width);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* box : {m_left, m_right, m_top, m_bottom})
        layout->addWidget(box);
    layout->addWidget(m_style);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    showColor(frame.Color);
    m_width->setValue(frame.Width);
    m_left->setChecked(frame.DrawLeft);
    m_right->setChecked(frame.DrawRight);
    m_top->setChecked(frame.DrawTop);
    m_bottom->setChecked(frame.DrawBottom);

    // activated fires only on a user's pick, not on setCurrentIndex, so showColor does not open
    // the chooser. The chosen colour is packed with red in the low byte, green next and blue above
    // it: pure blue (0, 0, 255) gives 0xFF0000.
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        if (index != 0) return;
        // "Custom..." asks for any colour; declined, the box keeps what it had.
        if (const std::optional<QColor> chosen = m_choose(toQColor(colorAt(*m_color, 0))))
            setColorBoxCustom(*m_color, TColor(chosen->red() | chosen->green() << 8 | chosen->blue() << 16));
    });
}

// The search starts at 1 to skip the custom entry at 0, and the first entry holding the same
// colour is selected. A colour that no entry holds becomes the custom entry's value with index 0
// selected, so frame() still returns it.
void ReportFrameForm::showColor(TColor color) {
    for (int i = 1; i < m_color->count(); ++i)
        if (colorAt(*m_color, i) == color) {
            m_color->setCurrentIndex(i);
            return;
        }
    setColorBoxCustom(*m_color, color);
    m_color->setCurrentIndex(0);
}

ReportFrame ReportFrameForm::frame() const {
    // Copying the given frame keeps every field this dialog has no control for.
    ReportFrame f = m_given;
    f.Color = colorAt(*m_color, m_color->currentIndex());
    f.Width = m_width->value();
    f.DrawLeft = m_left->isChecked();
    f.DrawRight = m_right->isChecked();
    f.DrawTop = m_top->isChecked();
    f.DrawBottom = m_bottom->isChecked();
    return f;
}

bool EditReportFrame(ReportFrame& frame, QWidget* parent) {
    ReportFrameForm form(frame, parent);
    // An accepted dialog whose frame equals the given one also returns false and leaves `frame` as
    // it was.
    if (form.exec() != QDialog::Accepted || form.frame() == frame) return false;
    frame = form.frame();
    return true;
}

} // namespace dovetrel
