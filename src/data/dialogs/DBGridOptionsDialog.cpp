/*
 * Shows the grid's option bits as check boxes and builds the value back from them. The constructor
 * ticks one box per shown bit from the value it receives. `options()` combines the ticked boxes
 * with the bits the dialog does not show. `EditDBGridOptions` runs the form modally and writes
 * into the caller's value only when the user accepts.
 */
#include "data/dialogs/DBGridOptionsDialog.h"

#include "data/dialogs/DefinitionDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

const char* const kOptionTexts[DBGridOptionsForm::kOptionCount] = {
    "Editing",        "Always Show Editor", "Titles",      "Indicator",  "Column Resize",
    "Column Lines",   "Row Lines",          "Tabs",        "Row Select", "Always Show Selection",
    "Confirm Delete", "Cancel On Exit",     "Multi Select"};

// With 13 options this mask is bits 0 to 12 (0x1FFF), the bits that have a check box.
constexpr uint16_t kShownBits = (1u << DBGridOptionsForm::kOptionCount) - 1;

} // namespace

DBGridOptionsForm::DBGridOptionsForm(int16_t options, QWidget* parent)
    : QDialog(parent), m_original(options) {
    setWindowTitle(QStringLiteral("DBGrid Options"));
    auto* grid = new QGridLayout;
    // Two columns, filled top to bottom: with 13 options this gives 7 rows, so bits 0–6 go in the
    // first column and bits 7–12 in the second.
    const int rows = (kOptionCount + 1) / 2;
    for (int bit = 0; bit < kOptionCount; ++bit) {
        auto* box = new QCheckBox(QString::fromLatin1(kOptionTexts[bit]), this);
        box->setChecked(uint16_t(options) & (1u << bit));
        grid->addWidget(box, bit % rows, bit / rows);
        m_checks[size_t(bit)] = box;
    }
    auto* buttons = new QHBoxLayout;
    data::addOkCancel(*this, buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

int16_t DBGridOptionsForm::options() const {
    // Starts from the incoming value with the shown bits cleared, so bits 13 to 15 survive
    // unchanged whatever is ticked.
    uint16_t bits = uint16_t(m_original) & ~kShownBits;
    for (int bit = 0; bit < kOptionCount; ++bit)
        if (m_checks[size_t(bit)]->isChecked()) bits |= uint16_t(1u << bit);
    return int16_t(bits);
}

bool EditDBGridOptions(int16_t& options, QWidget* parent) {
    DBGridOptionsForm form(options, parent);
    if (form.exec() != QDialog::Accepted) return false;
    options = form.options();
    return true;
}

} // namespace dovetrel
