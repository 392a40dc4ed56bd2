/*
 * Builds the "Mask" dialog, a line edit holding the mask above a list of named samples. Making a
 * sample the current row copies its stored mask into the edit. Picking the already-current row
 * again after typing doesn't reapply it. result compares the edit's text with the mask the dialog
 * was built with.
 */
#include "designer/editors/MaskEditorDialog.h"

#include "designer/editors/EditorButtons.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// One sample row: the label and example shown in the list, and the mask it puts into the edit.
struct MaskSample {
    const char* name;
    const char* example;
    const char* mask;
};

constexpr MaskSample kSamples[] = {
    {"Phone", "(415)555-1212", "!\\(999\\)000-0000;1;_"},      {"Extension", "15450", "!99999;1;_"},
    {"Social Security", "555-55-5555", "000\\-00\\-0000;1;_"}, {"Short Zip Code", "90504", "00000;1;_"},
    {"Long Zip Code", "90504-0000", "00000\\-9999;1;_"},       {"Date", "06/27/94", "!99/99/00;1;_"},
    {"Long Time", "09:05:15PM", "!90:00:00>LL;1;_"},           {"Short Time", "13:45", "!90:00;1;_"},
};

} // namespace

MaskEditorDialog::MaskEditorDialog(const QString& mask, QWidget* parent) : QDialog(parent), m_initial(mask) {
    setWindowTitle(QStringLiteral("Mask"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_mask = new QLineEdit(mask, this);
    form->addRow(QStringLiteral("Mask:"), m_mask);
    m_samples = new QListWidget(this);
    for (const MaskSample& s : kSamples) {
        // Each row shows the name and example separated by a tab. The mask rides in Qt::UserRole,
        // so the visible text never has to be parsed back.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1\t%2").arg(QLatin1String(s.name), QLatin1String(s.example)), m_samples);
        item->setData(Qt::UserRole, QLatin1String(s.mask));
    }
    // Choosing a sample puts its mask into the edit.
    connect(m_samples, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) m_mask->setText(item->data(Qt::UserRole).toString());
    });
    form->addRow(QStringLiteral("Samples:"), m_samples);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
}

std::optional<QString> MaskEditorDialog::result() const {
    // Text typed back to the starting mask counts as no change, so OK then gives nothing.
    if (m_mask->text() == m_initial) return std::nullopt;
    return m_mask->text();
}

} // namespace dovetrel
