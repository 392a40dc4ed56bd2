// The exports of the printed texts: plain text pages on a character grid
// and comma-separated values, one line per detail record.
#include "reports/export/ReportWriters.h"
#include "reports/objects/ReportBandBlocks.h"

#include <QFile>
#include <cmath>

namespace dovetrel {

namespace {

// Twelve characters to the inch across, six lines to the inch down.
constexpr double kCharWidth = kReportDpi / 12;
// pageText divides pixel offsets by these two sizes to get columns and rows.
constexpr double kLineHeight = kReportDpi / 6;

// Opens on construction; once a write fails, later writes are skipped, so one check in finish
// covers the whole run.
class TextFile {
  public:
    explicit TextFile(const QString& path) : m_file(path) { m_ok = m_file.open(QIODevice::WriteOnly); }
    void write(const QString& text) {
        if (m_ok) m_ok = m_file.write(text.toUtf8()) >= 0;
    }
    bool finish(QString& error) {
        // Closed before the check, so an error from the final flush is also seen.
        m_file.close();
        if (!m_ok || m_file.error() != QFileDevice::NoError)
            error = QStringLiteral("Cannot write the file: %1").arg(m_file.errorString());
        return m_ok && m_file.error() == QFileDevice::NoError;
    }

  private:
    QFile m_file;
    bool m_ok = false;
};

QString oneLine(QString text) {
    // "\r\n" is replaced first, so a two-character line break gives one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString plainOf(const PageItem& item) {
    return item.kind == PageItemKind::RichText ? item.value.toString() : item.text;
}

// A page's texts placed on the character grid; a text never overwrites the
// one before it on its line.
QString pageText(const ReportPage& page) {
    std::vector<QString> rows;
    // Rows and columns count from the top left corner of the printed bands.
    double top = page.bands.empty() ? 0 : page.bands.front().rect.top();
    // Starts from the first band and lowers to the smallest top and left among all bands, so the
    // grid's origin is the top left corner of the printed bands.
    double left = page.bands.empty() ? 0 : page.bands.front().rect.left();
    for (const PageBand& band : page.bands) {
        top = std::min(top, band.rect.top());
        left = std::min(left, band.rect.left());
    }
    for (int band = 0; band < int(page.bands.size()); ++band)
        for (const auto& line : BandLines(page, band)) {
            const auto row =
                size_t(std::max(0.0, std::round((line.front()->rect.top() - top) / kLineHeight)));
            if (rows.size() <= row) rows.resize(row + 1);
            for (const PageItem* item : line) {
                const QString text = oneLine(plainOf(*item));
                if (text.isEmpty()) continue;
                double x = item->rect.left() - left;
                if (item->alignment & Qt::AlignRight)
                    x = item->rect.right() - left - text.size() * kCharWidth;
                else if (item->alignment & Qt::AlignHCenter)
                    x = item->rect.center().x() - left - text.size() * kCharWidth / 2;
                QString& out = rows[row];
                qsizetype column = qsizetype(std::max(0.0, std::round(x / kCharWidth)));
                // When the row already holds text, the column is at least one past its end; for
                // example, "Total" followed by a text aiming at column 3 gives "Total Sum".
                if (!out.isEmpty()) column = std::max(column, out.size() + 1);
                // leftJustified only pads and never truncates, so earlier text on the row stays
                // whole.
                out = out.leftJustified(column, QLatin1Char(' ')) + text;
            }
        }
    QString text;
    // Rows that no text reached stay empty and become blank lines, which keeps vertical gaps.
    for (const QString& row : rows)
        text += row + QLatin1Char('\n');
    return text;
}

// Quotes only fields that contain a comma, a quote, CR or LF, and doubles inner quotes: a"b
// becomes "a""b".
QString csvField(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : text)
        if (special.contains(c)) quote = true;
    if (!quote) return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

// A form feed separates pages; none comes before the first page or after the last.
bool WriteText(ReportJob& job, const QString& path, QString& error) {
    TextFile file(path);
    bool first = true;
    job.run([&](ReportPage&& page) {
        if (!first) file.write(QStringLiteral("\f"));
        first = false;
        file.write(pageText(page));
        return true;
    });
    return file.finish(error);
}

// Writes one CRLF-terminated record for each detail band; a page without a detail band writes
// nothing.
bool WriteCsv(ReportJob& job, const QString& path, QString& error) {
    TextFile file(path);
    job.run([&](ReportPage&& page) {
        for (int band = 0; band < int(page.bands.size()); ++band) {
            if (page.bands[size_t(band)].type != ReportBandType::rbDetail) continue;
            QStringList fields;
            for (const PageItem* item : BandTexts(page, band))
                fields << csvField(plainOf(*item));
            file.write(fields.join(QLatin1Char(',')) + QLatin1String("\r\n"));
        }
        return true;
    });
    return file.finish(error);
}

} // namespace dovetrel
