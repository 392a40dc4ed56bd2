// "Frame": edits the frame lines of a report, band or printable object. The
// pen style is carried unchanged (its list is present but hidden).
#pragma once

#include "reports/objects/ReportPartsBlocks.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace dovetrel {

class ReportFrameForm final : public QDialog {
  public:
    // Asks for a custom colour; an empty answer keeps the one shown.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial)>;

    explicit ReportFrameForm(const ReportFrame& frame, QWidget* parent = nullptr, ColorChooser choose = {});

    QComboBox* colorBox() const { return m_color; }
    QSpinBox* widthBox() const { return m_width; }
    QCheckBox* drawLeft() const { return m_left; }
    QCheckBox* drawRight() const { return m_right; }
    QCheckBox* drawTop() const { return m_top; }
    QCheckBox* drawBottom() const { return m_bottom; }
    QComboBox* styleList() const { return m_style; }
    QPushButton* okButton() const { return m_ok; }

    // The frame as the dialog's values now give it.
    ReportFrame frame() const;

  private:
    void showColor(TColor color);

    ReportFrame m_given;
    ColorChooser m_choose;
    QComboBox* m_color;
    QSpinBox* m_width;
    QCheckBox* m_left;
    QCheckBox* m_right;
    QCheckBox* m_top;
    QCheckBox* m_bottom;
    QComboBox* m_style;
    QPushButton* m_ok;
};

// True only when the dialog was accepted and a value differs from what it
// was given; then `frame` takes the dialog's values.
bool EditReportFrame(ReportFrame& frame, QWidget* parent);

} // namespace dovetrel
