// One run of a report: its bands laid out page by page, reading the
// datasets the report binds to record by record. The bands and items are
// the report object's children as the form holds them; nothing is copied
// until a band prints.
//
// Bands print in this order: on each page the page header (from the second
// page on, or on the first too with the first-page-header option), the
// title (first page only) and the column header; then the detail band once
// for each record of the report's dataset (once when the report has a
// detail band but no dataset), each record followed (or, with PrintBefore,
// preceded) by the sub-detail bands whose master is the report, each of
// which prints once for each record of its own dataset and is followed by
// the sub-detail bands whose master it is; finally the summary. Group header
// and footer bands whose LinkBandName names a sub-detail band print before
// and after that band's records (when it has any); the others print before
// the first and after the last detail record. A band with HasChild is
// followed by the next child band among the report's children. The page
// footer closes every page but the last one without the last-page-footer
// option; the overlay band prints over each page at the top of its
// printable area. Detail, sub-detail, group and child bands flow down the
// report's columns; the others span the page.
#pragma once

#include "actions/ActionForm.h"
#include "reports/engine/ReportPage.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace dovetrel {

namespace data {
class Dataset;
class DatasetObject;
} // namespace data

// The dataset object of the form's otDBQuery or otDBTable object of that
// name, or nullptr: report bindings name nothing else.
data::DatasetObject* ReportDatasetObject(ActionForm& form, const QString& name);

// The report's dataset: the one its DataSetName names, but only when the
// report has a detail band.
data::DatasetObject* ReportDataset(ActionForm& form, const TAuObject& report);

// Builds the expressions of the otRepExpr objects below `object`:
// SUM(<dataset object>.<DataFieldName>) when DataSetName names a dataset
// object of the form; others keep theirs.
void BindReportExpressions(ActionForm& form, TAuObject& object);

class ReportJob {
  public:
    // `report` is an otReport object of `form`; both outlive the job.
    ReportJob(ActionForm& form, TAuObject& report);
    ~ReportJob();
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    TAuObject& report() const { return *m_report; }
    const ReportPageSetup& pageSetup() const { return m_setup; }
    // The clock that time and date items print; the time the job was made
    // unless set.
    void setNow(const QDateTime& now) { m_now = now; }

    // Each finished page; false stops the run.
    using PageSink = std::function<bool(ReportPage&& page)>;
    // How far the run is, 0 to 100.
    using Progress = std::function<void(int percent)>;

    // Opens the report's datasets (reporting failures in boxes), lays the
    // report out from its dataset's first record and hands the pages over
    // as they are finished. Returns the number of pages made; 0 when the
    // report has records to print and none (PrintIfEmpty off). The
    // datasets stay on their last record.
    int run(const PageSink& sink, const Progress& progress = {});

  private:
    class Layout;
    ActionForm* m_form;
    TAuObject* m_report;
    ReportPageSetup m_setup;
    QDateTime m_now;
};

} // namespace dovetrel
