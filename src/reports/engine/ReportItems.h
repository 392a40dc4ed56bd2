// The printable objects of a band as page items: one builder per report
// item kind, looked up by kind. A builder reads the object's block and, for
// data items, the current record of the dataset it names.
#pragma once

#include "actions/ActionForm.h"
#include "reports/engine/ReportPage.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace dovetrel {

// What items print beside their own blocks.
struct ReportItemContext {
    ActionForm* form = nullptr;
    int pageNumber = 1;
    qint64 detailNumber = 0; // the report's current detail record, from 1
    std::function<qint64()> detailCount;
    QString title;
    QDateTime now;
    // The running total of an otRepExpr object; nothing when its expression
    // is no sum over a dataset of the form.
    std::function<std::optional<double>(const TAuObject& expr)> sum;
    double bandWidth = 0;
};

// The item of a printable object, placed in its band's coordinates and
// grown by AutoStretch; nullopt for objects that do not print.
std::optional<PageItem> BuildReportItem(const ReportItemContext& context, const TAuObject& object);

// The dataset and field a sum expression adds up: "SUM(<dataset>.<field>)"
// with the dataset's object path before the last dot.
struct SumTarget {
    QString dataset;
    QString field;
};
std::optional<SumTarget> ParseSumExpression(const QString& expression);

} // namespace dovetrel
