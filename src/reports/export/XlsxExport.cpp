// The spreadsheet export (.xlsx through libxlsxwriter): one row for each
// line of a printed band, one cell for each text on it from the left.
// Page headers, page footers and overlays are page furniture and stay out;
// the column header is written once. Numbers stay numbers.
#include "reports/export/ReportWriters.h"
#include "reports/objects/ReportBandBlocks.h"

#include <QFile>
#include <xlsxwriter.h>

namespace dovetrel {

namespace {

bool sheetBand(uint8_t type, bool firstPage) {
    switch (type) {
    case ReportBandType::rbPageHeader:
    case ReportBandType::rbPageFooter:
    case ReportBandType::rbOverlay:
        return false;
    case ReportBandType::rbColumnHeader:
        return firstPage;
    default:
        return true;
    }
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

bool WriteXlsx(ReportJob& job, const QString& path, QString& error) {
    lxw_workbook_options options{};
    // Rows are written in order and then let go of: memory stays flat.
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book) {
        error = QStringLiteral("Cannot write the spreadsheet file.");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_row_t row = 0;
    lxw_error failure = LXW_NO_ERROR;
    job.run([&](ReportPage&& page) {
        for (int band = 0; band < int(page.bands.size()); ++band) {
            if (!sheetBand(page.bands[size_t(band)].type, page.number == 1)) continue;
            for (const auto& line : BandLines(page, band)) {
                if (row >= LXW_ROW_MAX) return false;
                lxw_col_t column = 0;
                for (const PageItem* item : line) {
                    lxw_format* format = item->font.bold() ? bold : nullptr;
                    lxw_error e;
                    if (isNumber(item->value))
                        e = worksheet_write_number(sheet, row, column, item->value.toDouble(), format);
                    else {
                        const QString text =
                            item->kind == PageItemKind::RichText ? item->value.toString() : item->text;
                        e = text.isEmpty() ? LXW_NO_ERROR
                                           : worksheet_write_string(sheet, row, column,
                                                                    text.toUtf8().constData(), format);
                    }
                    if (e != LXW_NO_ERROR && failure == LXW_NO_ERROR) failure = e;
                    if (++column >= LXW_COL_MAX) break;
                }
                ++row;
            }
        }
        return failure == LXW_NO_ERROR;
    });
    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR) failure = closed;
    if (failure != LXW_NO_ERROR) {
        error = QStringLiteral("Cannot write the spreadsheet file: %1")
                    .arg(QString::fromUtf8(lxw_strerror(failure)));
        return false;
    }
    return true;
}

} // namespace dovetrel
