// The date-time picker and month calendar controls.
#pragma once

#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/InputWidgets.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

namespace dovetrel {

// Stored date-times count days from 30 December 1899; the fraction is the
// time of day, also for days before that date (-1.25 is 29 December, 6:00).
QDateTime dateTimeFromDays(double days);
double daysFromDateTime(const QDateTime& dateTime);

// A picker's custom format (d, dd, ddd, dddd, M…MMMM, y…yyyy, h/hh 12-hour,
// H/HH 24-hour, m, mm, s, ss, t/tt AM/PM, 'quoted text') as a Qt display
// format. Letters that are no field of the platform's format stay literal.
QString qtDateTimeFormat(const QString& format);

class AuDateTimePicker final : public InputControl<DateTimePickerBlock> {
  public:
    AuDateTimePicker(TAuObject& object, FormContext& form);
    QDateTimeEdit* edit() const { return m_edit; }
    QVariant changeValue() const override { return m_edit->dateTime(); }

  protected:
    void showBlock() override;

  private:
    QDateTimeEdit* m_edit;
};

class AuMonthCalendar final : public InputControl<MonthCalendarBlock> {
  public:
    AuMonthCalendar(TAuObject& object, FormContext& form);
    QCalendarWidget* calendar() const { return m_calendar; }

  protected:
    void showBlock() override;

  private:
    QCalendarWidget* m_calendar;
};

} // namespace dovetrel
