// The exports that paint the pages: PDF (text stays text, so it can be
// selected and searched) and SVG.
#include "reports/engine/ReportPainter.h"
#include "reports/export/ReportWriters.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace dovetrel {

bool WritePdf(ReportJob& job, const QString& path, QString& error) {
    const ReportPageSetup& setup = job.pageSetup();
    QPdfWriter writer(path);
    // Report pixels are the writer's units, so pages paint without a scale.
    writer.setResolution(int(kReportDpi));
    writer.setPageLayout(QPageLayout(setup.pageSize(),
                                     setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    const auto& block = static_cast<const ReportBlock&>(*job.report().Block);
    writer.setTitle(block.ReportTitle);
    writer.setCreator(QStringLiteral("Dovetrel"));
    QPainter painter;
    int pages = 0;
    bool ok = true;
    job.run([&](ReportPage&& page) {
        if (pages++ == 0)
            ok = painter.begin(&writer);
        else
            ok = writer.newPage();
        if (ok) PaintReportPage(painter, page);
        return ok;
    });
    // A report without pages still makes a valid document of one empty page.
    if (pages == 0) ok = painter.begin(&writer);
    if (painter.isActive()) ok = painter.end() && ok;
    if (!ok) error = QStringLiteral("Cannot write the PDF file.");
    return ok;
}

// Pages one below the other in one picture.
bool WriteSvg(ReportJob& job, const QString& path, QString& error) {
    std::vector<ReportPage> pages;
    job.run([&](ReportPage&& page) {
        pages.push_back(std::move(page));
        return true;
    });
    const QSizeF paper = job.pageSetup().paper;
    const QSize size(qCeil(paper.width()), qCeil(paper.height() * std::max<size_t>(1, pages.size())));
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(int(kReportDpi));
    svg.setTitle(static_cast<const ReportBlock&>(*job.report().Block).ReportTitle);
    QPainter painter;
    if (!painter.begin(&svg)) {
        error = QStringLiteral("Cannot write the SVG file.");
        return false;
    }
    for (const ReportPage& page : pages) {
        painter.fillRect(QRectF(QPointF(0, 0), paper), Qt::white);
        PaintReportPage(painter, page);
        painter.translate(0, paper.height());
    }
    return painter.end();
}

} // namespace dovetrel
