// "DBGrid Options": the grid's option bits 0 to 12 as check boxes. Bits 13
// and 14 (title click and hot tracking) are not offered and pass through.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;

namespace dovetrel {

class DBGridOptionsForm final : public QDialog {
  public:
    static constexpr int kOptionCount = 13;

    DBGridOptionsForm(int16_t options, QWidget* parent = nullptr);

    QCheckBox* check(int bit) const { return m_checks[size_t(bit)]; }
    // The options as checked, with the bits the dialog does not show as they came in.
    int16_t options() const;

  private:
    int16_t m_original;
    std::array<QCheckBox*, kOptionCount> m_checks{};
};

// True, with the new bits written into `options`, when the user chose "&OK".
bool EditDBGridOptions(int16_t& options, QWidget* parent);

} // namespace dovetrel
