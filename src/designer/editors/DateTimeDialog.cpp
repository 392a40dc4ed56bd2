/*
 * Implements two dialogs that edit a moment stored as a number of days, converted through
 * dateTimeFromDays and daysFromDateTime. DateTimeDialog shows a date editor, a time editor or
 * both, depending on its mode; DateDialog shows a calendar. Each static Select function returns
 * nothing on Cancel, and result returns nothing when the chosen moment equals the starting one.
 */
#include "designer/editors/DateTimeDialog.h"

#include "designer/editors/EditorButtons.h"
#include "objects/inputs/DateWidgets.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace dovetrel {

DateTimeDialog::DateTimeDialog(Mode mode, double value, QWidget* parent) : QDialog(parent), m_initial(value) {
    setWindowTitle(QStringLiteral("Date Time"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const QDateTime shown = dateTimeFromDays(value);
    // The mode decides which editors exist: TimeOnly leaves out the date editor and DateOnly
    // leaves out the time editor.
    if (mode != TimeOnly) {
        m_date = new QDateEdit(shown.date(), this);
        m_date->setCalendarPopup(true);
        form->addRow(QStringLiteral("Date:"), m_date);
    }
    if (mode != DateOnly) {
        m_time = new QTimeEdit(shown.time(), this);
        m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        form->addRow(QStringLiteral("Time:"), m_time);
    }
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<double> DateTimeDialog::SelectDateTime(Mode mode, double value, QWidget* parent) {
    DateTimeDialog dialog(mode, value, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

// Two moments are compared as date-times rather than day counts, and a value is returned only when
// they differ.
std::optional<double> DateTimeDialog::result() const {
    const QDateTime initial = dateTimeFromDays(m_initial);
    // A part the dialog does not show keeps its value.
    const QDate date = m_date ? m_date->date() : initial.date();
    const QTime time = m_time ? m_time->time() : initial.time();
    const double value = daysFromDateTime(QDateTime(date, time));
    if (QDateTime(date, time) == initial) return std::nullopt;
    return value;
}

DateDialog::DateDialog(double value, QWidget* parent) : QDialog(parent), m_initial(value) {
    setWindowTitle(QStringLiteral("Select Date"));
    auto* layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setSelectedDate(dateTimeFromDays(value).date());
    layout->addWidget(m_calendar);
    layout->addWidget(okCancelButtons(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<double> DateDialog::SelectDate(double value, QWidget* parent) {
    DateDialog dialog(value, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

// Only the date can change here; the starting time of day is carried into the new value.
std::optional<double> DateDialog::result() const {
    const QDateTime initial = dateTimeFromDays(m_initial);
    if (m_calendar->selectedDate() == initial.date()) return std::nullopt;
    return daysFromDateTime(QDateTime(m_calendar->selectedDate(), initial.time()));
}

} // namespace dovetrel
