/*
 * Turns a chart series' data source into a list of points. It either parses a typed data string
 * line by line or reads an open dataset in one of three ways: record by record, as aggregated
 * groups, or as the fields of its current record. SeriesLoadData dispatches on the series' data
 * source type, looks up the dataset through the caller's lookup function and hands it to
 * ReadChartDataset, which picks a reader and then sorts the points with SortChartPoints.
 * Calculated series parse "#word#field" expressions with ParseChartExpression to choose an
 * aggregate and a grouping. Field values become doubles through chartValue, and group keys are
 * ordered through compareValues.
 */
#include "reports/charts/ChartData.h"

#include "actions/ActionValue.h"
#include "actions/DateTimeText.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/DisplayFormat.h"
#include "model/Messages.h"
#include "model/RoleState.h"

#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <optional>

namespace dovetrel {

using data::Dataset;
using data::Field;

namespace {

// Number of sample lines a new series gets in AddChartSeries; their Y values come from
// bounded(kSampleRange), so they lie in 0..999.
constexpr int kSamplePoints = 7;
constexpr int kSampleRange = 1000;

// Strips control characters with TrimControl before TryStrToFloat; nothing when the text is no
// number, which callers turn into a bad line or a 0.
std::optional<double> chartNumber(const QString& text) {
    return TryStrToFloat(TrimControl(text));
}

// One line of a data string, or nothing when it is not a valid point.
std::optional<ChartPoint> parseLine(const QString& line) {
    const qsizetype comma = line.indexOf(u',');
    // No comma (-1) or a comma at index 0 (empty X) rejects the line, so an empty line is rejected
    // too; for "3,5,North" the comma is at 1, X is 3 and rest is "5,North".
    if (comma < 1) return std::nullopt;
    const std::optional<double> x = chartNumber(line.left(comma));
    if (!x) return std::nullopt;
    const QString rest = line.mid(comma + 1);
    const qsizetype second = rest.indexOf(u',');
    // An empty Y, as in "3,,Label", puts the second comma at 0 and rejects the line; with no
    // second comma (-1) all of rest is the Y text and the label stays empty.
    if (second == 0) return std::nullopt;
    ChartPoint point;
    point.X = *x;
    const std::optional<double> y = chartNumber(second < 0 ? rest : rest.left(second));
    if (!y) return std::nullopt;
    point.Y = *y;
    // The label keeps its blanks and any further commas.
    if (second > 0) point.Label = rest.mid(second + 1);
    return point;
}

// ---- dataset values -------------------------------------------------------

bool isNumberValue(const QVariant& v) {
    // Bool counts as a number, so compareValues orders false and true as 0 and 1; a string holding
    // digits does not count.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Date-time fields of some engines hold text, also in the user's own date format.
QDateTime dateTimeOf(const QVariant& v) {
    // Only a string value that the engine's own conversion leaves invalid is tried as date text;
    // its day serial is turned back into a QDateTime, and anything else that fails stays invalid.
    const QDateTime dt = data::DateTimeOfValue(v);
    if (dt.isValid() || v.typeId() != QMetaType::QString) return dt;
    const std::optional<double> serial = TryStrToDateTime(v.toString().trimmed());
    return serial ? data::SerialToDateTime(*serial) : QDateTime();
}

// A field value as a chart value: date-times are day serials, text that is
// no number counts 0.
double chartValue(const QVariant& v) {
    if (v.isNull()) return 0;
    if (data::IsDateTimeValue(v)) return data::DateTimeToSerial(dateTimeOf(v));
    if (v.typeId() == QMetaType::QString) return chartNumber(v.toString()).value_or(0);
    return v.toDouble();
}

int compareValues(const QVariant& a, const QVariant& b) {
    // Nulls sort first: a null a against a non-null b gives 0 - 1 = -1, the reverse gives 1, and
    // two nulls compare equal.
    if (a.isNull() || b.isNull()) return int(b.isNull()) - int(a.isNull());
    // Two numbers compare by value and two date-times by instant; any other mix, such as an
    // integer against a string, falls back to locale-aware text comparison of their string forms.
    if (isNumberValue(a) && isNumberValue(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (data::IsDateTimeValue(a) && data::IsDateTimeValue(b)) {
        const QDateTime x = dateTimeOf(a), y = dateTimeOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::localeAwareCompare(a.toString(), b.toString());
}

struct ValueLess {
    bool operator()(const QVariant& a, const QVariant& b) const { return compareValues(a, b) < 0; }
};

// The field named by a value source; nullptr for an empty name or no such field.
Field* sourceField(const Dataset& dataset, const QString& name) {
    return name.isEmpty() ? nullptr : dataset.findField(name);
}

// One point per record, read by position through valueAt and displayTextAt. The Y and label
// sources may carry a "#word#" prefix that ParseChartExpression strips, while the X source is used
// as a plain field name. Without a Y field the series gets no points.
ChartPoints readRecords(Dataset& dataset, const ChartSeriesEntry& series) {
    ChartPoints points;
    const SeriesCommonBlock& c = series.Common;
    Field* y = sourceField(dataset, ParseChartExpression(c.YValues.ValueSource).Field);
    if (!y) return points;
    Field* x = sourceField(dataset, c.XValues.ValueSource);
    Field* label = sourceField(dataset, ParseChartExpression(c.XLabelsSource).Field);
    const qint64 count = dataset.recordCount();
    for (qint64 pos = 0; pos < count; ++pos) {
        ChartPoint p;
        // Without an X field the points count from 0, as the sample lines do.
        p.X = x ? chartValue(dataset.valueAt(pos, *x)) : double(pos);
        p.Y = chartValue(dataset.valueAt(pos, *y));
        if (label) p.Label = dataset.displayTextAt(pos, *label);
        points.push_back(p);
    }
    return points;
}

// Reads the Y source as a ";"-separated list of field names and makes one point per found field
// from its current value. X counts 0, 1, 2 in list order, and unknown names are skipped without
// leaving a gap. Example: "Jan; Feb;Nope" gives (0, Jan) and (1, Feb).
ChartPoints readSingleRecord(Dataset& dataset, const ChartSeriesEntry& series) {
    ChartPoints points;
    if (dataset.isEmpty()) return points;
    const QStringList names = series.Common.YValues.ValueSource.split(u';', Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const Field* f = sourceField(dataset, name.trimmed());
        if (!f) continue;
        ChartPoint p;
        p.X = double(points.size());
        p.Y = chartValue(f->value());
        p.Label = f->fieldName();
        points.push_back(p);
    }
    return points;
}

enum class Aggregate { Sum, Count, High, Low, Avg };

// Case-insensitive whole-word match; any other word, empty included, gives nothing, which makes
// readCalculated fall back to reading record by record.
std::optional<Aggregate> aggregateOf(const QString& word) {
    static const std::pair<const char*, Aggregate> words[] = {{"SUM", Aggregate::Sum},
                                                              {"COUNT", Aggregate::Count},
                                                              {"HIGH", Aggregate::High},
                                                              {"LOW", Aggregate::Low},
                                                              {"AVG", Aggregate::Avg}};
    for (const auto& [name, aggregate] : words)
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return aggregate;
    return std::nullopt;
}

// Running totals for one group. low and high start from the first non-null value, so a group
// without values reports 0 for them, as it does for Sum and Avg.
struct Group {
    QString label;
    int count = 0; // of non-null values
    double sum = 0, low = 0, high = 0;

    void add(const QVariant& v) {
        if (v.isNull()) return;
        const double d = chartValue(v);
        low = count == 0 ? d : std::min(low, d);
        high = count == 0 ? d : std::max(high, d);
        sum += d;
        ++count;
    }
    double result(Aggregate aggregate) const {
        switch (aggregate) {
        case Aggregate::Sum:
            return sum;
        case Aggregate::Count:
            return count;
        case Aggregate::High:
            return high;
        case Aggregate::Low:
            return low;
        case Aggregate::Avg:
            // An empty group averages 0 instead of dividing by zero.
            return count ? sum / count : 0;
        }
        return 0;
    }
};

// Date-time groups take one part of the date: the hour of the day, the day
// of the month, the week of the year, the day of the week, the month, the
// quarter or the year. Groups follow the part's order.
enum class DatePart { Hour, Day, Week, WeekDay, Month, Quarter, Year };

// Whole-word match, so "WEEK" and "WEEKDAY" do not clash; a sort word or a plain field gives
// nothing.
std::optional<DatePart> datePartOf(const QString& word) {
    static const std::pair<const char*, DatePart> words[] = {
        {"HOUR", DatePart::Hour},       {"DAY", DatePart::Day},     {"WEEK", DatePart::Week},
        {"WEEKDAY", DatePart::WeekDay}, {"MONTH", DatePart::Month}, {"QUARTER", DatePart::Quarter},
        {"YEAR", DatePart::Year}};
    for (const auto& [name, part] : words)
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return part;
    return std::nullopt;
}

// Keys ignore the other parts of the date, so March of two different years shares one Month group.
// Week is the ISO week number and WeekDay is 1 = Monday to 7 = Sunday. Quarter maps May to (5 - 1)
// / 3 + 1 = 2.
int datePartKey(const QDateTime& dt, DatePart part) {
    const QDate d = dt.date();
    switch (part) {
    case DatePart::Hour:
        return dt.time().hour();
    case DatePart::Day:
        return d.day();
    case DatePart::Week:
        return d.weekNumber();
    case DatePart::WeekDay:
        return d.dayOfWeek();
    case DatePart::Month:
        return d.month();
    case DatePart::Quarter:
        return (d.month() - 1) / 3 + 1;
    case DatePart::Year:
        return d.year();
    }
    return 0;
}

// Uses the default QLocale's short names: WeekDay key 2 gives the short name of Tuesday, Quarter
// key 2 gives "Q2", and hours, days, weeks and years show the bare number.
QString datePartLabel(int key, DatePart part) {
    const QLocale locale;
    switch (part) {
    case DatePart::WeekDay:
        return locale.dayName(key, QLocale::ShortFormat);
    case DatePart::Month:
        return locale.monthName(key, QLocale::ShortFormat);
    case DatePart::Quarter:
        return QStringLiteral("Q%1").arg(key);
    default:
        return QString::number(key);
    }
}

// One point per group in the given order, with X counting 0, 1, 2 and Y the group's aggregate
// result.
ChartPoints groupPoints(const std::vector<const Group*>& groups, Aggregate aggregate) {
    ChartPoints points;
    for (const Group* g : groups) {
        ChartPoint p;
        p.X = double(points.size());
        p.Y = g->result(aggregate);
        p.Label = g->label;
        points.push_back(p);
    }
    return points;
}

ChartPoints readCalculated(Dataset& dataset, const ChartSeriesEntry& series) {
    const ChartExpression value = ParseChartExpression(series.Common.YValues.ValueSource);
    const std::optional<Aggregate> aggregate = aggregateOf(value.Word);
    // A value field without a function is read record by record.
    if (!aggregate) return readRecords(dataset, series);
    Field* y = sourceField(dataset, value.Field);
    // Counting needs no field: without one it counts the records.
    const bool countRecords = *aggregate == Aggregate::Count && value.Field.isEmpty();
    // A missing Y field gives no points, except for COUNT with an empty field; then y stays null,
    // and add only counts and never reads it.
    if (!y && !countRecords) return {};
    const ChartExpression labels = ParseChartExpression(series.Common.XLabelsSource);
    Field* label = sourceField(dataset, labels.Field);
    const qint64 count = dataset.recordCount();
    // COUNT without a field counts every record; with a field, g.add skips nulls, so COUNT gives
    // the number of non-null values.
    const auto add = [&](Group& g, qint64 pos) {
        if (countRecords)
            ++g.count;
        else
            g.add(dataset.valueAt(pos, *y));
    };

    // Date-part grouping needs both a date-part word and an existing label field, and records
    // whose label is no readable date-time are left out. Otherwise control falls through to
    // grouping by value, where the word only matters as a sort word.
    if (const std::optional<DatePart> part = datePartOf(labels.Word); part && label) {
        std::map<int, Group> groups;
        for (qint64 pos = 0; pos < count; ++pos) {
            const QDateTime dt = dateTimeOf(dataset.valueAt(pos, *label));
            if (!dt.isValid()) continue;
            const int key = datePartKey(dt, *part);
            Group& g = groups[key];
            // A fresh group has an empty label, so the label is set once, from the key that
            // created it.
            if (g.label.isEmpty()) g.label = datePartLabel(key, *part);
            add(g, pos);
        }
        std::vector<const Group*> ordered;
        // std::map iterates by ascending key, giving months January to December or Q1 to Q4.
        for (const auto& [key, g] : groups)
            ordered.push_back(&g);
        return groupPoints(ordered, *aggregate);
    }

    // Groups by the label field's value, in the order of their first record
    // unless a sort word orders them by value; without a label field all
    // records make one group.
    std::vector<Group> groups;
    // Maps each distinct label value to its index in groups: groups keeps first-seen order while
    // the map keeps value order for the sort words. Without a label field every key is the null
    // QVariant, so all records share group 0 with an empty label.
    std::map<QVariant, size_t, ValueLess> index;
    for (qint64 pos = 0; pos < count; ++pos) {
        const QVariant key = label ? dataset.valueAt(pos, *label) : QVariant();
        // try_emplace inserts only for a new value, so a group's label is the display text of its
        // first record.
        auto [it, added] = index.try_emplace(key, groups.size());
        if (added) {
            groups.emplace_back();
            if (label) groups.back().label = dataset.displayTextAt(pos, *label);
        }
        add(groups[it->second], pos);
    }
    std::vector<const Group*> ordered;
    // Only SORTASC and SORTDES, in any case, reorder the groups; any other word keeps first-seen
    // order.
    const bool ascending = labels.Word.compare(QLatin1String("SORTASC"), Qt::CaseInsensitive) == 0;
    const bool descending = labels.Word.compare(QLatin1String("SORTDES"), Qt::CaseInsensitive) == 0;
    if (ascending || descending) {
        for (const auto& [key, i] : index)
            ordered.push_back(&groups[i]);
        // Descending is the ascending map order reversed; equal values are already one group, so
        // no ties remain.
        if (descending) std::reverse(ordered.begin(), ordered.end());
    } else {
        for (const Group& g : groups)
            ordered.push_back(&g);
    }
    return groupPoints(ordered, *aggregate);
}

} // namespace

bool ParseChartDataString(ChartPoints& points, const QString& text, bool webApplication,
                          MessageSink& messages) {
    const QStringList lines = SplitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<ChartPoint> point = parseLine(lines[i]);
        if (!point) {
            if (roleState().DesignerRole || !webApplication)
                showMessage(messages, QStringLiteral("Information"),
                            QStringLiteral("Chart data error. (Line %1)").arg(i + 1),
                            MessageIcon::Information);
            return false;
        }
        points.push_back(*point);
    }
    return true;
}

ChartSeriesEntry* AddChartSeries(DBChartBlock& chart, int type) {
    // The type is checked as a numeric range from stLine to stPie.
    if (type < stLine || type > stPie) return nullptr;
    ChartSeriesEntry entry;
    entry.setSeriesType(TSeriesType(type));
    entry.DataSourceType = dstDataString;
    // Each sample line reads "i,random,Labeli", for example "2,417,Label2", and ends in CR LF, so
    // ParseChartDataString reads it back as one point.
    for (int i = 0; i < kSamplePoints; ++i)
        entry.DataString +=
            QStringLiteral("%1,%2,Label%1\r\n").arg(i).arg(QRandomGenerator::global()->bounded(kSampleRange));
    const auto taken = [&](const QString& title) {
        return std::any_of(chart.Series.begin(), chart.Series.end(),
                           [&](const ChartSeriesEntry& s) { return s.Common.Title == title; });
    };
    // Picks the smallest free number: with "Series 1" and "Series 3" taken, the new series becomes
    // "Series 2".
    int n = 1;
    while (taken(QStringLiteral("Series %1").arg(n)))
        ++n;
    entry.Common.Title = QStringLiteral("Series %1").arg(n);
    chart.Series.push_back(std::move(entry));
    return &chart.Series.back();
}

// Examples: "Amount" gives an empty word and field Amount; "#SUM#Amount" gives SUM and Amount;
// "#SUM" without a closing "#" gives SUM and an empty field; "##Amount" gives an empty word and
// Amount.
ChartExpression ParseChartExpression(const QString& text) {
    if (!text.startsWith(u'#')) return {QString(), text};
    const qsizetype second = text.indexOf(u'#', 1);
    if (second < 0) return {text.mid(1), QString()};
    return {text.mid(1, second - 1), text.mid(second + 1)};
}

// For non-empty parts this is the inverse of ParseChartExpression: ("SUM", "Amount") gives
// "#SUM#Amount", which parses back to the same pair.
QString ComposeChartExpression(const QString& word, const QString& field) {
    if (field.isEmpty()) return QString();
    if (word.isEmpty()) return field;
    return u'#' + word + u'#' + field;
}

void SortChartPoints(ChartPoints& points, const ChartSeriesEntry& series) {
    const SeriesValueList& x = series.Common.XValues;
    const SeriesValueList& y = series.Common.YValues;
    // When the X list sets an order, the key is X; only then is Y's order ignored. With X at
    // loNone, the Y list's order applies and the key is Y.
    const bool byX = x.Order != ValueListOrder::loNone;
    const uint8_t order = byX ? x.Order : y.Order;
    if (order == ValueListOrder::loNone) return;
    const auto key = [byX](const ChartPoint& p) { return byX ? p.X : p.Y; };
    // stable_sort keeps points with equal keys in their read order; any order other than
    // loAscending sorts descending.
    std::stable_sort(points.begin(), points.end(), [&](const ChartPoint& a, const ChartPoint& b) {
        return order == ValueListOrder::loAscending ? key(a) < key(b) : key(a) > key(b);
    });
}

ChartPoints ReadChartDataset(Dataset& dataset, const ChartSeriesEntry& series) {
    ChartPoints points;
    // A closed dataset, or a source type that reads no dataset, gives no points.
    if (!dataset.active()) return points;
    switch (series.DataSourceType) {
    case dstDataSet:
        points = readRecords(dataset, series);
        break;
    case dstCalculated:
        points = readCalculated(dataset, series);
        break;
    case dstSingleRecord:
        points = readSingleRecord(dataset, series);
        break;
    default:
        break;
    }
    SortChartPoints(points, series);
    return points;
}

data::DatasetObject* SeriesLoadData(const ChartSeriesEntry& series, ChartPoints& points,
                                    const FindChartDataset& findDataset, bool webApplication,
                                    MessageSink& messages) {
    // Clears the points first, so a missing dataset leaves none and a bad data string leaves only
    // the lines parsed before it.
    points.clear();
    data::DatasetObject* source = nullptr;
    switch (series.DataSourceType) {
    case dstDataString:
        ParseChartDataString(points, series.DataString, webApplication, messages);
        SortChartPoints(points, series);
        break;
    case dstDataSet:
    case dstCalculated:
    case dstSingleRecord:
        // An empty lookup function, or a name it does not find, reads nothing and returns nullptr.
        source = findDataset ? findDataset(series.DataSetName) : nullptr;
        if (source) points = ReadChartDataset(source->dataset(), series);
        break;
    default:
        break;
    }
    return source;
}

} // namespace dovetrel
