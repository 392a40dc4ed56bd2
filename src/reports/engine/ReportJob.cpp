/*
 * Lays a report out into pages. ReportJob::run builds a Layout, which gathers the report's bands
 * and links child bands, group headers and footers and sub-details to the bands they follow. It
 * then opens the datasets, walks the detail dataset record by record and prints bands down the
 * page and across its columns, starting a new page when a band would reach the page footer.
 * Expression totals are kept per object and take in each record before its band prints. Each
 * finished page goes to the sink, which can stop the run by returning false; progress is given as
 * a percentage of the known record count.
 */
#include "reports/engine/ReportJob.h"

#include "data/engine/LiveDataSet.h"
#include "data/objects/DataBlocks.h"
#include "objects/QtMapping.h"
#include "reports/engine/ReportItems.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportTextBlocks.h"

#include <map>

namespace dovetrel {

using data::Dataset;
using data::DatasetObject;

data::DatasetObject* ReportDatasetObject(ActionForm& form, const QString& name) {
    // An empty name, an unknown path or an object of a non-dataset kind gives nullptr.
    if (name.isEmpty()) return nullptr;
    TAuObject* object = form.findObject(name);
    if (!object || !isDatasetKind(object->ObjectType)) return nullptr;
    return data::datasetObjectOf(*object);
}

namespace {

bool isBand(const TAuObject& o) {
    // Both the object type and the block kind must match, so the casts on band blocks below read
    // the right block type.
    return o.Block && ((o.ObjectType == otRepBand && o.Block->kind() == otRepBand) ||
                       (o.ObjectType == otRepSubDetailBand && o.Block->kind() == otRepSubDetailBand));
}

uint8_t bandType(const TAuObject& o) {
    // A sub-detail band has no BandType of its own and counts as rbSubDetail.
    return o.ObjectType == otRepSubDetailBand ? uint8_t(ReportBandType::rbSubDetail)
                                              : static_cast<const RepBandBlock&>(*o.Block).BandType;
}

bool hasDetailBand(const TAuObject& report) {
    // Only an otRepBand of type rbDetail counts; without one the report has no dataset at all.
    for (const auto& child : report.Objects)
        if (isBand(*child) && child->ObjectType == otRepBand && bandType(*child) == ReportBandType::rbDetail)
            return true;
    return false;
}

} // namespace

data::DatasetObject* ReportDataset(ActionForm& form, const TAuObject& report) {
    if (!report.Block || report.Block->kind() != otReport || !hasDetailBand(report)) return nullptr;
    return ReportDatasetObject(form, static_cast<const ReportBlock&>(*report.Block).DataSetName);
}

void BindReportExpressions(ActionForm& form, TAuObject& object) {
    // Each expression whose DataSetName resolves is rewritten as a sum over the dataset's name and
    // DataFieldName, for example "SUM(Orders.Total)", the form ParseSumExpression reads; an
    // expression whose dataset is not found keeps its text. All children are visited recursively.
    if (object.ObjectType == otRepExpr && object.Block && object.Block->kind() == otRepExpr) {
        auto& expr = static_cast<RepExprBlock&>(*object.Block);
        if (DatasetObject* dataset = ReportDatasetObject(form, expr.DataSetName))
            expr.Expression = QStringLiteral("SUM(") + dataset->name() + QLatin1Char('.') +
                              expr.DataFieldName + QLatin1Char(')');
    }
    for (const auto& child : object.Objects)
        BindReportExpressions(form, *child);
}

namespace {

// A band of the report with what decides where and how often it prints.
struct Band {
    TAuObject* object = nullptr;
    uint8_t type = 0;
    bool forceNewPage = false;
    bool forceNewColumn = false;
    bool alignToBottom = false;
    QColor color;
    ReportFrame frame;
    Band* child = nullptr;
    // Sub-detail bands.
    DatasetObject* dataset = nullptr;
    bool printBefore = false;
    std::vector<Band*> header, footer; // group bands linked to this sub-detail
    std::vector<Band*> subDetails;     // sub-details whose master this band is
};

bool flowsInColumns(uint8_t type) {
    // Only these band types flow in columns; title, page and column headers, summary and the rest
    // span the whole printable width.
    return type == ReportBandType::rbDetail || type == ReportBandType::rbSubDetail ||
           type == ReportBandType::rbGroupHeader || type == ReportBandType::rbGroupFooter ||
           type == ReportBandType::rbChild;
}

} // namespace

class ReportJob::Layout {
  public:
    // The block cast relies on ReportJob::run having checked the report's kind. detailCount gives
    // the dataset's record count, 1 for a detail band with no dataset, and 0 with no detail band;
    // sum gives nullopt for an expression that has no kept total.
    Layout(ReportJob& job, const PageSink& sink, const Progress& progress)
        : m_job(job), m_form(*job.m_form), m_sink(sink), m_progress(progress),
          m_block(static_cast<const ReportBlock&>(*job.m_report->Block)) {
        collectBands();
        m_context.form = &m_form;
        m_context.title = m_block.ReportTitle;
        m_context.now = job.m_now;
        m_context.detailCount = [this]() -> qint64 {
            return m_reportDataset ? m_reportDataset->dataset().recordCount() : (m_detail ? 1 : 0);
        };
        m_context.sum = [this](const TAuObject& expr) -> std::optional<double> {
            const auto found = m_sums.find(&expr);
            if (found == m_sums.end()) return std::nullopt;
            return found->second.total;
        };
    }

    int run() {
        openDatasets();
        // With PrintIfEmpty off, an empty detail dataset ends the run with no pages and no call to
        // the sink.
        if (!m_block.PrintIfEmpty && m_detail && m_reportDataset && m_reportDataset->dataset().isEmpty())
            return 0;
        // An unknown record count leaves 0, which turns off per-record progress.
        if (m_reportDataset) m_known = m_reportDataset->dataset().knownRecordCount().value_or(0);
        startPage();
        if (m_detail) {
            for (Band* band : m_detailHeaders)
                printBand(*band);
            if (m_reportDataset) {
                Dataset& ds = m_reportDataset->dataset();
                // first() failing or landing at eof prints no records; m_stopped, set when the
                // sink refuses a page, ends the walk early.
                for (bool more = ds.first() && !ds.eof(); more && !m_stopped; more = ds.next() && !ds.eof()) {
                    ++m_context.detailNumber;
                    record(*m_detail, &ds, m_context.detailNumber);
                    // Progress stays at most 99 until the run ends: record 50 of 200 gives 25.
                    if (m_progress && m_known > 0)
                        m_progress(int(std::min<qint64>(99, m_context.detailNumber * 100 / m_known)));
                }
            } else {
                // A detail band with no dataset prints once, as record 1.
                m_context.detailNumber = 1;
                record(*m_detail, nullptr, 1);
            }
            for (Band* band : m_detailFooters)
                printBand(*band);
        }
        if (m_summary) printBand(*m_summary);
        // A stopped run does not hand its last page to the sink.
        if (!m_stopped) finishPage(true);
        if (m_progress) m_progress(100);
        return m_pageCount;
    }

  private:
    // In the first pass, a child band attaches to the band right before it when that band has
    // HasChild, and any other band in between breaks the link. Only the first band of each single
    // type is kept. The second pass links group bands to the sub-detail named by LinkBandName, or
    // else to the detail band, and nests each sub-detail under the master named by MasterBandName,
    // or else under the detail. Of sub-details sharing a name, emplace keeps the first.
    void collectBands() {
        for (const auto& child : m_job.m_report->Objects)
            if (isBand(*child)) m_bands.push_back(makeBand(*child));
        std::map<QString, Band*> subByName;
        Band* parentWaiting = nullptr;
        for (auto& b : m_bands) {
            Band* band = b.get();
            if (band->type == ReportBandType::rbChild && parentWaiting) {
                parentWaiting->child = band;
                parentWaiting = nullptr;
            }
            if (band->type != ReportBandType::rbChild) parentWaiting = nullptr;
            if (hasChild(*band->object)) parentWaiting = band;
            if (band->type == ReportBandType::rbSubDetail) subByName.emplace(band->object->ObjectName, band);
            auto first = [band](Band*& slot) {
                if (!slot) slot = band;
            };
            switch (band->type) {
            case ReportBandType::rbTitle:
                first(m_title);
                break;
            case ReportBandType::rbPageHeader:
                first(m_pageHeader);
                break;
            case ReportBandType::rbColumnHeader:
                first(m_columnHeader);
                break;
            case ReportBandType::rbDetail:
                first(m_detail);
                break;
            case ReportBandType::rbSummary:
                first(m_summary);
                break;
            case ReportBandType::rbPageFooter:
                first(m_pageFooter);
                break;
            case ReportBandType::rbOverlay:
                first(m_overlay);
                break;
            default:
                break;
            }
        }
        for (auto& b : m_bands) {
            Band* band = b.get();
            if (band->type == ReportBandType::rbGroupHeader || band->type == ReportBandType::rbGroupFooter) {
                const auto& block = static_cast<const RepBandBlock&>(*band->object->Block);
                const auto sub = subByName.find(block.LinkBandName);
                const bool header = band->type == ReportBandType::rbGroupHeader;
                if (sub != subByName.end())
                    (header ? sub->second->header : sub->second->footer).push_back(band);
                else
                    (header ? m_detailHeaders : m_detailFooters).push_back(band);
            } else if (band->type == ReportBandType::rbSubDetail) {
                const auto& block = static_cast<const RepSubDetailBandBlock&>(*band->object->Block);
                const auto master = subByName.find(block.MasterBandName);
                if (master != subByName.end() && master->second != band)
                    master->second->subDetails.push_back(band);
                else
                    m_reportSubDetails.push_back(band);
            }
        }
        // The report dataset is looked up only when there is a detail band.
        if (m_detail) m_reportDataset = ReportDatasetObject(m_form, m_block.DataSetName);
    }

    std::unique_ptr<Band> makeBand(TAuObject& o) {
        auto band = std::make_unique<Band>();
        band->object = &o;
        band->type = bandType(o);
        // Only sub-detail bands get a dataset and printBefore; other bands keep nullptr and false.
        if (o.ObjectType == otRepSubDetailBand) {
            const auto& b = static_cast<const RepSubDetailBandBlock&>(*o.Block);
            band->forceNewPage = b.ForceNewPage;
            band->forceNewColumn = b.ForceNewColumn;
            band->alignToBottom = b.AlignToBottom;
            band->color = toQColor(b.Color);
            band->frame = b.Frame;
            band->printBefore = b.PrintBefore;
            band->dataset = ReportDatasetObject(m_form, b.DataSetName);
        } else {
            const auto& b = static_cast<const RepBandBlock&>(*o.Block);
            band->forceNewPage = b.ForceNewPage;
            band->forceNewColumn = b.ForceNewColumn;
            band->alignToBottom = b.AlignToBottom;
            band->color = toQColor(b.Color);
            band->frame = b.Frame;
        }
        return band;
    }

    static bool hasChild(const TAuObject& o) {
        return o.ObjectType == otRepSubDetailBand
                   ? static_cast<const RepSubDetailBandBlock&>(*o.Block).HasChild
                   : static_cast<const RepBandBlock&>(*o.Block).HasChild;
    }

    void openDatasets() {
        // Inactive datasets are opened, with errors shown as message boxes. Only expressions whose
        // parsed dataset resolves get a total, starting at 0.
        auto open = [](DatasetObject* object) {
            if (object && !object->dataset().active()) data::DoActive(*object, true, data::kMessageBoxes);
        };
        open(m_reportDataset);
        for (auto& band : m_bands)
            open(band->dataset);
        // The sums add up the records their datasets print.
        std::vector<const TAuObject*> exprs;
        collectExpressions(*m_job.m_report, exprs);
        for (const TAuObject* expr : exprs)
            if (const auto target =
                    ParseSumExpression(static_cast<const RepExprBlock&>(*expr->Block).Expression))
                if (DatasetObject* object = ReportDatasetObject(m_form, target->dataset))
                    m_sums.emplace(expr, Sum{&object->dataset(), target->field, 0});
    }

    static void collectExpressions(const TAuObject& o, std::vector<const TAuObject*>& out) {
        if (o.ObjectType == otRepExpr && o.Block && o.Block->kind() == otRepExpr) out.push_back(&o);
        for (const auto& child : o.Objects)
            collectExpressions(*child, out);
    }

    // One record of a detail or sub-detail band: the sums take it in, then
    // the band and the sub-details around it print.
    void record(Band& band, Dataset* ds, qint64 number) {
        // Totals take in only fields of the dataset being walked, and before the band prints, so
        // the band shows the total including its own record: values 5 and 7 print 5, then 12. A
        // missing field adds nothing.
        if (ds)
            for (auto& [expr, sum] : m_sums)
                if (sum.dataset == ds)
                    if (const data::Field* field = ds->findField(sum.field)) sum.total += field->asFloat();
        for (Band* sub : subDetailsOf(band))
            if (sub->printBefore) subDetail(*sub);
        printBand(band, number);
        for (Band* sub : subDetailsOf(band))
            if (!sub->printBefore) subDetail(*sub);
    }

    const std::vector<Band*>& subDetailsOf(const Band& band) const {
        // The detail band's sub-details are the report-level ones; every other band uses its own
        // nested list.
        return band.type == ReportBandType::rbDetail ? m_reportSubDetails : band.subDetails;
    }

    void subDetail(Band& sub) {
        if (m_stopped) return;
        // A sub-detail without a dataset prints once as record 1 and adds to no totals.
        if (!sub.dataset) {
            record(sub, nullptr, 1);
            return;
        }
        Dataset& ds = sub.dataset->dataset();
        // An inactive or empty dataset prints nothing, not even the linked headers and footers.
        // Numbers count from 1 on each run, and the loop starts true because first() has already
        // moved to the first record.
        if (!ds.active() || !ds.first() || ds.eof()) return;
        for (Band* header : sub.header)
            printBand(*header);
        qint64 number = 0;
        for (bool more = true; more && !m_stopped; more = ds.next() && !ds.eof())
            record(sub, &ds, ++number);
        for (Band* footer : sub.footer)
            printBand(*footer);
    }

    // The band's items as they print now, in band coordinates, and the
    // band's height with what its stretching items need.
    double buildItems(const Band& band, double width, std::vector<PageItem>& items) {
        // Items are built anew each time, so page numbers and the band width are the current ones.
        // A band 20 high with a child at Top 10, Height 8 grown to 14 gets height max(20, 18 + 6)
        // = 24.
        m_context.bandWidth = width;
        m_context.pageNumber = m_page.number;
        items.clear();
        double height = std::max(0, band.object->Height);
        for (const auto& child : band.object->Objects) {
            std::optional<PageItem> item = BuildReportItem(m_context, *child);
            if (!item) continue;
            const double grown = item->rect.height() - std::max(0, child->Height);
            if (grown > 0) height = std::max(height, double(std::max(0, child->Top + child->Height)) + grown);
            items.push_back(std::move(*item));
        }
        return height;
    }

    void printBand(Band& band, qint64 record = 0) {
        if (m_stopped) return;
        const bool columns = flowsInColumns(band.type);
        const QRectF area = m_job.m_setup.printable();
        const double width = columns ? m_job.m_setup.columnWidth() : area.width();
        // Forced breaks apply only once some band has printed on the page, so a forced break on a
        // page's first band does nothing.
        if (band.forceNewPage && m_bodyStarted)
            newPage();
        else if (band.forceNewColumn && columns && m_bodyStarted)
            nextColumn();
        if (m_stopped) return;
        // A band across the page goes below everything in the columns, and
        // the columns that follow it start below it.
        if (!columns && m_column > 0) {
            m_y = m_lowest;
            m_column = 0;
        }
        std::vector<PageItem> items;
        double height = buildItems(band, width, items);
        // A band that would pass the limit by more than 0.001 moves to the next column, or to a
        // new page from the last column, and is built again there. On a fresh page the check no
        // longer applies, so a band taller than the space is placed anyway.
        if (m_y + height > m_limit + 0.001 && m_bodyStarted) {
            if (columns && m_column + 1 < m_job.m_setup.columns)
                nextColumn();
            else
                newPage();
            if (m_stopped) return;
            height = buildItems(band, width, items);
        }
        double top = m_y;
        // A bottom-aligned band touches the limit unless the page is already lower: with limit
        // 700, m_y 300 and height 50 it goes at 650, and m_y becomes 700.
        if (band.alignToBottom) top = std::max(m_y, m_limit - height);
        // A column's left edge steps by column width plus spacing: left 20, width 150, space 10,
        // column 2 gives 340.
        const double left = area.left() + (columns ? m_column * (width + m_job.m_setup.columnSpace) : 0);
        place(band, QRectF(left, top, width, height), record, items);
        m_y = band.alignToBottom ? std::max(top + height, m_limit) : top + height;
        m_lowest = std::max(m_lowest, m_y);
        // A full-width band sets where the next row of columns starts.
        if (!columns) m_columnTop = m_y;
        m_bodyStarted = true;
        // The child band prints with the same record number and its own break checks.
        if (band.child) printBand(*band.child, record);
    }

    void place(const Band& band, const QRectF& rect, qint64 record, std::vector<PageItem>& items) {
        // The band's index in m_page.bands ties its fill and items back to it.
        const int index = int(m_page.bands.size());
        m_page.bands.push_back(PageBand{band.type, rect, record});
        const bool white = band.color == Qt::white;
        // A fill item is added only for a non-white colour or a frame side to draw.
        if (!white || band.frame.DrawBottom || band.frame.DrawTop || band.frame.DrawLeft ||
            band.frame.DrawRight) {
            PageItem fill;
            fill.kind = PageItemKind::Fill;
            fill.rect = rect;
            fill.band = index;
            if (!white) fill.background = band.color;
            fill.frame = band.frame;
            m_page.items.push_back(std::move(fill));
        }
        for (PageItem& item : items) {
            // Items move from band coordinates to page coordinates.
            item.rect.translate(rect.topLeft());
            item.band = index;
            m_page.items.push_back(std::move(item));
        }
    }

    // Unlike printFixed, this places the band at a given top and leaves m_y alone; it serves the
    // page footer and the overlay.
    void placeFixed(Band& band, double top) {
        std::vector<PageItem> items;
        const QRectF area = m_job.m_setup.printable();
        const double height = buildItems(band, area.width(), items);
        place(band, QRectF(area.left(), top, area.width(), height), 0, items);
    }

    void startPage() {
        m_page = ReportPage{};
        m_page.number = ++m_pageCount;
        m_page.size = m_job.m_setup.paper;
        const QRectF area = m_job.m_setup.printable();
        m_y = area.top();
        m_column = 0;
        m_bodyStarted = false;
        m_lowest = m_y;
        // The page footer's designed height is reserved above the printable bottom as the limit
        // for body bands.
        const double footer = m_pageFooter ? std::max(0, m_pageFooter->object->Height) : 0;
        m_limit = area.bottom() - footer;
        // The page header prints on page 1 only with FirstPageHeader set, the title only on page
        // 1, and the column header on every page, in that order.
        if (m_pageHeader && (m_page.number > 1 || (m_block.Options & ReportOptions::FirstPageHeader)))
            printFixed(*m_pageHeader);
        if (m_title && m_page.number == 1) printFixed(*m_title);
        if (m_columnHeader) printFixed(*m_columnHeader);
        m_columnTop = m_y;
        m_lowest = m_y;
    }

    void printFixed(Band& band) {
        std::vector<PageItem> items;
        const QRectF area = m_job.m_setup.printable();
        const double height = buildItems(band, area.width(), items);
        place(band, QRectF(area.left(), m_y, area.width(), height), 0, items);
        m_y += height;
    }

    void finishPage(bool last) {
        // The page footer prints on every page but the last, and on the last only with
        // LastPageFooter; the overlay goes on last, at the printable top.
        if (m_pageFooter && (!last || (m_block.Options & ReportOptions::LastPageFooter)))
            placeFixed(*m_pageFooter,
                       m_job.m_setup.printable().bottom() - std::max(0, m_pageFooter->object->Height));
        if (m_overlay) placeFixed(*m_overlay, m_job.m_setup.printable().top());
        // A sink returning false stops the run; without a sink, pages are still counted but go
        // nowhere.
        if (m_sink && !m_sink(std::move(m_page))) m_stopped = true;
    }

    void newPage() {
        finishPage(false);
        if (!m_stopped) startPage();
    }

    void nextColumn() {
        // From the last column the layout moves to a new page; otherwise the next column starts at
        // m_columnTop.
        if (m_column + 1 >= m_job.m_setup.columns) {
            newPage();
            return;
        }
        ++m_column;
        m_y = m_columnTop;
    }

    struct Sum {
        Dataset* dataset;
        QString field;
        double total;
    };

    ReportJob& m_job;
    ActionForm& m_form;
    const PageSink& m_sink;
    const Progress& m_progress;
    const ReportBlock& m_block;
    std::vector<std::unique_ptr<Band>> m_bands;
    Band* m_title = nullptr;
    Band* m_pageHeader = nullptr;
    Band* m_columnHeader = nullptr;
    Band* m_detail = nullptr;
    Band* m_summary = nullptr;
    Band* m_pageFooter = nullptr;
    Band* m_overlay = nullptr;
    std::vector<Band*> m_detailHeaders, m_detailFooters, m_reportSubDetails;
    DatasetObject* m_reportDataset = nullptr;
    std::map<const TAuObject*, Sum> m_sums;
    ReportItemContext m_context;
    qint64 m_known = 0;

    ReportPage m_page;
    int m_pageCount = 0;
    double m_y = 0;
    double m_limit = 0;
    double m_columnTop = 0;
    double m_lowest = 0; // the bottom of the lowest band in the page's columns
    int m_column = 0;
    bool m_bodyStarted = false;
    bool m_stopped = false;
};

ReportJob::ReportJob(ActionForm& form, TAuObject& report)
    : m_form(&form), m_report(&report), m_now(QDateTime::currentDateTime()) {
    // A report whose block is of another kind keeps the default page setup.
    if (report.Block && report.Block->kind() == otReport)
        m_setup = ReportPageSetupOf(static_cast<const ReportBlock&>(*report.Block));
}

ReportJob::~ReportJob() = default;

int ReportJob::run(const PageSink& sink, const Progress& progress) {
    // A report whose block is missing or of another kind gives 0 pages; otherwise the page count
    // is returned.
    if (!m_report->Block || m_report->Block->kind() != otReport) return 0;
    Layout layout(*this, sink, progress);
    return layout.run();
}

} // namespace dovetrel
