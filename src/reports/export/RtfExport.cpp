// The rich text export: the report's paper and margins, one paragraph for
// each line of a band with tab stops where its texts stand, a page break
// between pages.
#include "reports/export/ReportWriters.h"

#include <QFile>
#include <cmath>
#include <map>

namespace dovetrel {

namespace {

// RTF counts twips, 1440 to the inch, and report pixels come kReportDpi to the inch, so one inch
// of pixels gives 1440 twips, rounded to the nearest.
int twips(double pixels) {
    return int(std::lround(pixels * 1440 / kReportDpi));
}

QByteArray escaped(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            // Signed 16-bit code units, each with '?' for readers without Unicode.
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

// Collects body paragraphs as pages come and registers each font and colour on first use;
// document() must come last, because it writes the font and colour tables ahead of the body.
class RtfBuilder {
  public:
    // Fonts and colours as the tables number them; the tables are written at the end.
    int font(const QString& family) {
        // The map's size is taken before the insertion, so the first family gets 0; the map orders
        // by name, so m_fontOrder keeps the order of first use that the table needs.
        const auto [it, added] = m_fonts.emplace(family, int(m_fonts.size()));
        if (added) m_fontOrder.push_back(family);
        return it->second;
    }
    int color(const QColor& c) {
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        // Numbering starts at 1 because the colour table written by document() opens with an empty
        // entry at index 0. Alpha is masked off, so colours that differ only in alpha share an
        // entry.
        const auto [it, added] = m_colors.emplace(rgb, int(m_colors.size()) + 1);
        if (added) m_colorOrder.push_back(rgb);
        return it->second;
    }

    // Writes one paragraph; each item gets a tab stop measured from `left`. A left-aligned item's
    // stop is at its left edge, a right-aligned one's is a right stop at its right edge, and a
    // centred one's is a centre stop at its middle.
    void line(const std::vector<const PageItem*>& items, double left) {
        QByteArray tabs;
        QByteArray text;
        for (const PageItem* item : items) {
            const QString content =
                item->kind == PageItemKind::RichText ? item->value.toString() : item->text;
            double stop = item->rect.left() - left;
            QByteArray kind;
            if (item->alignment & Qt::AlignRight) {
                stop = item->rect.right() - left;
                kind = "\\tqr";
            } else if (item->alignment & Qt::AlignHCenter) {
                stop = item->rect.center().x() - left;
                kind = "\\tqc";
            }
            // An item at or left of the margin gets no stop and runs straight on from the previous
            // text. For example, with the margin at 40 and the item at 100, the stop is at
            // twips(60).
            if (stop > 0) {
                tabs += kind + "\\tx" + QByteArray::number(twips(stop));
                text += "\\tab ";
            }
            const QFont& f = item->font;
            // \fs counts half points, so pixels are turned into points through kReportDpi and
            // doubled, with at least 2 (one point).
            text += "{\\f" + QByteArray::number(font(f.family())) + "\\fs" +
                    QByteArray::number(std::max(2, int(std::lround(f.pixelSize() * 72.0 / kReportDpi * 2)))) +
                    "\\cf" + QByteArray::number(color(item->color)) + (f.bold() ? "\\b" : "") +
                    (f.italic() ? "\\i" : "") + (f.underline() ? "\\ul" : "") + ' ' + escaped(content) + '}';
        }
        // \pard\plain resets paragraph and character formatting, so the previous line's tab stops
        // do not carry over.
        m_body += "\\pard\\plain" + tabs + ' ' + text + "\\par\n";
    }
    void pageBreak() { m_body += "\\page\n"; }

    // The header declares code page 1252 and font 0 as the default. Next come the font table, the
    // colour table, and the paper and margins in twips from the page setup. The body closes the
    // group.
    QByteArray document(const ReportPageSetup& setup) const {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
        for (size_t i = 0; i < m_fontOrder.size(); ++i)
            out += "{\\f" + QByteArray::number(int(i)) + "\\fnil " + escaped(m_fontOrder[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (QRgb rgb : m_colorOrder)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
                   "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
        out += "}\n\\paperw" + QByteArray::number(twips(setup.paper.width())) + "\\paperh" +
               QByteArray::number(twips(setup.paper.height())) + "\\margl" +
               QByteArray::number(twips(setup.margins.left())) + "\\margr" +
               QByteArray::number(twips(setup.margins.right())) + "\\margt" +
               QByteArray::number(twips(setup.margins.top())) + "\\margb" +
               QByteArray::number(twips(setup.margins.bottom())) + (setup.landscape ? "\\landscape" : "") +
               '\n';
        return out + m_body + "}\n";
    }

  private:
    // The maps answer lookups; the order vectors give the table order.
    std::map<QString, int> m_fonts;
    std::vector<QString> m_fontOrder;
    std::map<QRgb, int> m_colors;
    std::vector<QRgb> m_colorOrder;
    QByteArray m_body;
};

} // namespace

// Builds the whole document in memory and writes it once at the end; a page break goes before
// every page except the first, and each band's lines go in band order.
bool WriteRtf(ReportJob& job, const QString& path, QString& error) {
    RtfBuilder rtf;
    const double left = job.pageSetup().margins.left();
    bool first = true;
    job.run([&](ReportPage&& page) {
        if (!first) rtf.pageBreak();
        first = false;
        for (int band = 0; band < int(page.bands.size()); ++band)
            for (const auto& line : BandLines(page, band))
                rtf.line(line, left);
        return true;
    });
    QFile file(path);
    // Fails if opening, writing or flushing fails; the file closes when `file` goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf.document(job.pageSetup())) < 0 || !file.flush()) {
        error = QStringLiteral("Cannot write the file: %1").arg(file.errorString());
        return false;
    }
    return true;
}

} // namespace dovetrel
