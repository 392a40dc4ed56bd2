/*
 * Builds the scroll bar, track bar and progress bar controls on Qt's scroll bar, slider and
 * progress bar. Each showBlock copies the block's range first and its position after, so Qt clamps
 * the position into the new range. The scroll bar and track bar write a moved position back into
 * the block and raise Change, except while the block is being applied. The track bar and progress
 * bar use private subclasses with their own painting. The track bar adds a hideable thumb, a
 * selection band and, when needed, a style that sets the thumb length. The progress bar draws a
 * sunken frame filled in blocks or smoothly.
 */
#include "objects/inputs/RangeWidgets.h"

#include "objects/QtMapping.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <cmath>

namespace dovetrel {

using namespace inputs;

AuScrollBar::AuScrollBar(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_bar(new QScrollBar) {
    // The bar sits inside a frameless box with zero margins, so the box is the control's widget
    // and the bar covers all of it.
    auto* box = new QFrame;
    box->setFrameShape(QFrame::NoFrame);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar fills the box whatever size a bar would like to have.
    m_bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(m_bar);
    setWidget(box);
    relayMouse(box, MouseEventSet::None);
    // The bar's change counts for the object that owns it.
    QObject::connect(m_bar, &QScrollBar::valueChanged, receiver(), [this](int position) {
        if (applying()) return;
        block().Position = position;
        raise(ObjectEvent::Change);
    });
}

void AuScrollBar::showBlock() {
    const ScrollBarBlock& b = block();
    m_bar->setOrientation(b.Kind == ScrollBarBlock::sbVertical ? Qt::Vertical : Qt::Horizontal);
    // The cast keeps the low 16 bits, so a LargeChange of 70000 becomes a page step of 4464.
    m_bar->setPageStep(int16_t(b.LargeChange));
    // The platform's range includes the page: the position goes up to
    // Max - PageSize + 1.
    const int highest = b.Max - std::max(b.PageSize - 1, 0);
    // If the page is wider than the range, highest falls below Min and the range shrinks to Min
    // alone.
    m_bar->setRange(b.Min, std::max(b.Min, highest));
    // The value is set after the range, so a Position outside it is clamped to the new ends.
    m_bar->setValue(b.Position);
    m_bar->setSingleStep(int16_t(b.SmallChange));
    applyTabStop(m_bar, b.TabStop);
}

// The length of the thumb across the track.
class ThumbStyle final : public QProxyStyle {
  public:
    int thickness = 0;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Both thickness metrics return the set length, so the groove and the handle agree.
        if (metric == PM_SliderThickness || metric == PM_SliderControlThickness) return thickness;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The platform's track bar: the border width insets the track, the thumb can
// be hidden, and a selection range shows as a band along the track.
class AuTrackBar::Track final : public QSlider {
  public:
    static constexpr int kDefaultThumbLength = 20;

    bool sliderVisible = true;
    int selStart = 0;
    int selEnd = 0;

    void setThumbLength(int length) {
        // The style, once made, is a direct child of the track, so a later call finds and reuses
        // it.
        auto* style = findChild<ThumbStyle*>(QString(), Qt::FindDirectChildrenOnly);
        // Only a thumb of another length than the default pays for a style.
        if (length == kDefaultThumbLength && !style) return;
        if (!style) {
            style = new ThumbStyle;
            // The track owns the style as a child because setStyle does not take ownership.
            style->setParent(this);
            setStyle(style);
        }
        style->thickness = length;
        // The size hint depends on the thumb thickness, so the geometry is recomputed.
        updateGeometry();
        update();
    }

  protected:
    void initStyleOption(QStyleOptionSlider* option) const override {
        QSlider::initStyleOption(option);
        // Using the contents rect makes the margins from BorderWidth inset the groove, ticks and
        // handle.
        option->rect = contentsRect();
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        // The groove and ticks are drawn first, then the selection band, then the handle, so the
        // handle covers the band.
        option.subControls = QStyle::SC_SliderGroove;
        if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
        painter.drawComplexControl(QStyle::CC_Slider, option);
        paintSelection(painter, option);
        if (sliderVisible) {
            option.subControls = QStyle::SC_SliderHandle;
            painter.drawComplexControl(QStyle::CC_Slider, option);
        }
    }

  private:
    void paintSelection(QPainter& painter, const QStyleOptionSlider& option) {
        // An empty or reversed selection, or a range with no width, draws no band.
        if (selEnd <= selStart || maximum() <= minimum()) return;
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        const bool horizontal = orientation() == Qt::Horizontal;
        const int handleLength = horizontal ? handle.width() : handle.height();
        // The handle's centre can move over the groove's length less one handle length.
        const int span = (horizontal ? groove.width() : groove.height()) - handleLength;
        // Maps a value to the pixel under the handle's centre. With range 0 to 10, span 100 and
        // value 5 this gives 50 plus half the handle length.
        const auto at = [&](int value) {
            const int v = std::clamp(value, minimum(), maximum());
            return QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, option.upsideDown) +
                   handleLength / 2;
        };
        // Sorting the two ends lets an upside-down slider still give a band with a positive
        // length.
        const int from = std::min(at(selStart), at(selEnd));
        const int to = std::max(at(selStart), at(selEnd));
        QRect band;
        // The band is 3 pixels thick, centred across the groove.
        if (horizontal)
            band = QRect(groove.left() + from, groove.center().y() - 1, to - from + 1, 3);
        else
            band = QRect(groove.center().x() - 1, groove.top() + from, 3, to - from + 1);
        painter.fillRect(band, palette().color(QPalette::Highlight));
    }
};

AuTrackBar::AuTrackBar(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_track(new Track) {
    setWidget(m_track);
    relayMouse(m_track, MouseEventSet::None);
    QObject::connect(m_track, &QSlider::valueChanged, receiver(), [this](int position) {
        if (applying()) return;
        block().Position = position;
        raise(ObjectEvent::Change);
    });
}

QSlider* AuTrackBar::slider() const {
    return m_track;
}

void AuTrackBar::showBlock() {
    const TrackBarBlock& b = block();
    // A negative BorderWidth gives no inset.
    const int border = std::max(0, b.BorderWidth);
    m_track->setContentsMargins(border, border, border, border);
    // A Max below Min collapses the range to Min.
    m_track->setRange(b.Min, std::max(b.Min, b.Max));
    m_track->setSingleStep(b.LineSize);
    const bool vertical = b.Orientation == TrackBarBlock::trVertical;
    m_track->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // A vertical platform track bar has its minimum at the top.
    m_track->setInvertedAppearance(vertical);
    m_track->setInvertedControls(vertical);
    m_track->setPageStep(b.PageSize);
    // The value is set after the range and is clamped into it.
    m_track->setValue(b.Position);
    m_track->selStart = b.SelStart;
    m_track->selEnd = b.SelEnd;
    m_track->sliderVisible = b.SliderVisible;
    applyTabStop(m_track, b.TabStop);
    m_track->setThumbLength(b.ThumbLength);
    QSlider::TickPosition ticks = QSlider::NoTicks;
    // tsNone gives no ticks. Otherwise tmBoth puts ticks on both sides, tmTopLeft above, and any
    // other value below.
    if (b.TickStyle != TrackBarBlock::tsNone) {
        ticks = b.TickMarks == TrackBarBlock::tmBoth      ? QSlider::TicksBothSides
                : b.TickMarks == TrackBarBlock::tmTopLeft ? QSlider::TicksAbove
                                                          : QSlider::TicksBelow;
    }
    m_track->setTickPosition(ticks);
    // Manual ticks are only the two ends until ticks are added one by one.
    m_track->setTickInterval(b.TickStyle == TrackBarBlock::tsManual ? std::max(1, b.Max - b.Min)
                                                                    : std::max(1, b.Frequency));
    m_track->update();
}

// The platform's progress bar: a sunken track filled from the minimum side,
// in blocks unless smooth.
class AuProgressBar::Bar final : public QProgressBar {
  public:
    bool smooth = false;

  protected:
    // The shadow on the top and left edges with the highlight on the bottom and right edges makes
    // the frame look sunken.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect frame = contentsRect();
        painter.fillRect(frame, toQColor(clBtnFace));
        painter.setPen(toQColor(clBtnShadow));
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(toQColor(clBtnHighlight));
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
        // The fill sits 2 pixels inside the frame.
        const QRect inner = frame.adjusted(2, 2, -2, -2);
        // A range with no width would divide by zero, so nothing is filled.
        if (inner.isEmpty() || maximum() <= minimum()) return;
        // With range 0 to 100 and value 10 the fraction is 0.1, so a track 200 pixels long fills
        // 20.
        const double fraction = double(value() - minimum()) / double(maximum() - minimum());
        const bool horizontal = orientation() == Qt::Horizontal;
        const int length = horizontal ? inner.width() : inner.height();
        const int filled = int(std::lround(length * fraction));
        const int thickness = horizontal ? inner.height() : inner.width();
        // A track 18 pixels thick gives blocks of 12 with gaps of 2. A fill of 20 is drawn as 12,
        // then 6 starting at 14. Smooth fills in one piece.
        const int blockLength = smooth ? filled : std::max(2, thickness * 2 / 3);
        const int gap = smooth ? 0 : 2;
        const QColor chunk = toQColor(clHighlight);
        for (int at = 0; at < filled; at += blockLength + gap) {
            const int part = std::min(blockLength, filled - at);
            if (horizontal)
                painter.fillRect(inner.left() + at, inner.top(), part, inner.height(), chunk);
            else
                painter.fillRect(inner.left(), inner.bottom() + 1 - at - part, inner.width(), part, chunk);
        }
    }
};

AuProgressBar::AuProgressBar(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_bar(new Bar) {
    setWidget(m_bar);
    // Only the painted fill shows, with no percentage text.
    m_bar->setTextVisible(false);
    relayMouse(m_bar, MouseEventSet::None);
}

QProgressBar* AuProgressBar::progressBar() const {
    return m_bar;
}

void AuProgressBar::showBlock() {
    const ProgressBarBlock& b = block();
    const int border = std::max(0, b.BorderWidth);
    m_bar->setContentsMargins(border, border, border, border);
    m_bar->setRange(b.Min, std::max(b.Min, b.Max));
    m_bar->setOrientation(b.Orientation == ProgressBarBlock::pbVertical ? Qt::Vertical : Qt::Horizontal);
    // Qt ignores a value outside the range; the platform's bar stops at the ends.
    m_bar->setValue(std::clamp(b.Position, m_bar->minimum(), m_bar->maximum()));
    m_bar->smooth = b.Smooth;
    applyTabStop(m_bar, b.TabStop);
    m_bar->update();
}

// Reports the bar's current position, which the range may have clamped.
QVariant AuScrollBar::changeValue() const {
    return m_bar->value();
}

// Reports the slider's current position, which the range may have clamped.
QVariant AuTrackBar::changeValue() const {
    return slider()->value();
}

} // namespace dovetrel
