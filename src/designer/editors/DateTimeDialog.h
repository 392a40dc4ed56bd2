// "Date Time" (a date, a time, or both) and "Select Date" (one calendar).
// Values are stored date-times: days since 30 December 1899, the fraction the
// time of day. Each gives a value only when it differs from the initial one.
#pragma once

#include <QDialog>
#include <optional>

class QCalendarWidget;
class QDateEdit;
class QTimeEdit;

namespace dovetrel {

class DateTimeDialog final : public QDialog {
    Q_OBJECT

  public:
    enum Mode { DateOnly = 0, TimeOnly = 1, DateAndTime = 2 };

    DateTimeDialog(Mode mode, double value, QWidget* parent = nullptr);

    static std::optional<double> SelectDateTime(Mode mode, double value, QWidget* parent = nullptr);

    QDateEdit* dateEdit() const { return m_date; }
    QTimeEdit* timeEdit() const { return m_time; }
    std::optional<double> result() const;

  private:
    double m_initial;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
};

class DateDialog final : public QDialog {
    Q_OBJECT

  public:
    DateDialog(double value, QWidget* parent = nullptr);

    static std::optional<double> SelectDate(double value, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    std::optional<double> result() const;

  private:
    double m_initial;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace dovetrel
