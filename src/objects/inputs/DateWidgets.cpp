/*
 * Converts between stored day numbers and QDateTime, translates stored display formats into Qt's
 * format syntax, and drives a QDateTimeEdit and a QCalendarWidget from the blocks. Both controls
 * work in UTC, so no local-time conversion alters a stored time. User changes go back into the
 * block unless showBlock is applying it, and showBlock pushes the block onto the widget.
 */
#include "objects/inputs/DateWidgets.h"

#include <QLocale>
#include <cmath>

namespace dovetrel {

using namespace inputs;

static constexpr qint64 kMsecsPerDay = 24 * 60 * 60 * 1000;

static QDate dayZero() {
    return QDate(1899, 12, 30);
}

QDateTime dateTimeFromDays(double days) {
    // For a negative number the fraction is still the time of day: -1.25 gives 29 December 1899 at
    // 06:00. The cap keeps a fraction that rounds to a whole day inside that day.
    const double whole = std::trunc(days);
    const qint64 msecs =
        std::min<qint64>(std::llround(std::fabs(days - whole) * kMsecsPerDay), kMsecsPerDay - 1);
    return QDateTime(dayZero().addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

double daysFromDateTime(const QDateTime& dateTime) {
    const qint64 whole = dayZero().daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / double(kMsecsPerDay);
    // Mirrors the reading: 29 December 1899 at 06:00 gives -1 - 0.25 = -1.25.
    return whole >= 0 ? double(whole) + fraction : double(whole) - fraction;
}

QString qtDateTimeFormat(const QString& format) {
    QString qt;
    QString literal;
    // Collected literal text is quoted for Qt, each quote in it doubled.
    const auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        qt += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        literal.clear();
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Quoted text, '' standing for one quote.
            qsizetype j = i + 1;
            for (; j < format.size(); ++j) {
                if (format[j] != u'\'') {
                    literal += format[j];
                } else if (j + 1 < format.size() && format[j + 1] == u'\'') {
                    literal += u'\'';
                    ++j;
                } else {
                    break;
                }
            }
            i = j + 1;
            continue;
        }
        // A letter and its repeats form one field; e.g. "dddd" is a run of 4.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        QString field;
        switch (c.unicode()) {
        case u'd':
        case u'M':
            // Runs above 4 are cut to 4, so "ddddd" becomes "dddd".
            field = QString(std::min<qsizetype>(run, 4), c);
            break;
        case u'y':
            // "y" and "yy" give "yy"; three or more give "yyyy".
            field = run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'h':
        case u'H':
        case u'm':
        case u's':
            field = QString(std::min<qsizetype>(run, 2), c);
            break;
        case u't':
            // Any run of t shows AM or PM.
            field = QStringLiteral("AP");
            break;
        default:
            if (c.isLetter()) {
                // Other letters are quoted, since Qt could read them as fields of its own.
                literal += QString(run, c);
            } else {
                // Qt reads no other character as a field.
                flushLiteral();
                qt += QString(run, c);
            }
            i += run;
            continue;
        }
        flushLiteral();
        qt += field;
        i += run;
    }
    flushLiteral();
    return qt;
}

namespace {

// The locale's long time format without its time zone field.
QString longTimeFormat() {
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString plain;
    bool quoted = false;
    for (QChar c : format) {
        // Quoted text is kept whole, so a t inside quotes stays.
        if (c == u'\'') quoted = !quoted;
        // Unquoted t is the time zone field.
        if (!quoted && c == u't') continue;
        plain += c;
    }
    // Trimming removes the space the zone field leaves at an end.
    return plain.trimmed();
}

QString displayFormat(const DateTimePickerBlock& b) {
    // A custom format comes first, then the time kind, then the long or short date.
    if (!b.Format.isEmpty()) return qtDateTimeFormat(b.Format);
    if (b.Kind == DateTimePickerBlock::dtkTime) return longTimeFormat();
    return QLocale().dateFormat(b.DateFormat == DateTimePickerBlock::dfLong ? QLocale::LongFormat
                                                                            : QLocale::ShortFormat);
}

} // namespace

AuDateTimePicker::AuDateTimePicker(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_edit(new QDateTimeEdit) {
    setWidget(m_edit);
    m_edit->setTimeSpec(Qt::UTC);
    // The earliest date that can be chosen is 1 January 100.
    m_edit->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC));
    relayMouse(m_edit, MouseEventSet::All);
    // A loaded picker that shows the time of loading holds that time.
    if (block().SetNow) block().DateTime = nowAsDateTime();
    QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, receiver(), [this](const QDateTime& value) {
        if (applying()) return;
        DateTimePickerBlock& b = block();
        // When the time is shown, the whole shown value is stored.
        if (m_edit->displayedSections() & QDateTimeEdit::TimeSections_Mask) {
            b.DateTime = daysFromDateTime(value);
        } else {
            // Only the date was shown: the time of day stays exactly as stored.
            const double fraction = std::fabs(b.DateTime - std::trunc(b.DateTime));
            const double day = double(dayZero().daysTo(value.date()));
            b.DateTime = day >= 0 ? day + fraction : day - fraction;
        }
        // Raised only for the user's edits, since showBlock's own changes return above.
        raise(ObjectEvent::Change);
    });
}

void AuDateTimePicker::showBlock() {
    const DateTimePickerBlock& b = block();
    applyColor(m_edit, b.Color, QPalette::Base);
    m_edit->setCalendarPopup(b.DateMode == DateTimePickerBlock::dmComboBox);
    applyFont(m_edit, b.Font);
    m_edit->setDisplayFormat(displayFormat(b));
    m_edit->setDateTime(dateTimeFromDays(b.DateTime));
}

AuMonthCalendar::AuMonthCalendar(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_calendar(new QCalendarWidget) {
    setWidget(m_calendar);
    m_calendar->setMinimumDate(QDate(100, 1, 1));
    relayMouse(m_calendar, MouseEventSet::ClickHover);
    QObject::connect(m_calendar, &QCalendarWidget::selectionChanged, receiver(), [this] {
        // The selected day is stored as a whole number, dropping any time of day.
        if (!applying()) block().Date = double(dayZero().daysTo(m_calendar->selectedDate()));
    });
}

void AuMonthCalendar::showBlock() {
    const MonthCalendarBlock& b = block();
    // Only the date part of the stored value is selected.
    m_calendar->setSelectedDate(dateTimeFromDays(b.Date).date());
    applyTabStop(m_calendar, b.TabStop);
}

} // namespace dovetrel
