/*
 * Writes a QTextDocument as rich text that RtfReader can read back, and as plain 1252 text.
 * Writer::run walks the blocks and their fragments once and builds the body first. Each fragment's
 * format becomes a Run, and only the control words that differ from the previous Run are written.
 * Paragraph controls are written only when a block's format differs from the one before. Fonts and
 * colours are numbered as runs first use them, so both tables are produced after the body and
 * placed in front of it.
 */
#include "objects/inputs/RtfWriter.h"

#include "objects/inputs/RtfCodePage.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace dovetrel {

namespace {

// The character formatting of one run, with font and colours as table indexes. Runs are compared
// as a whole.
struct Run {
    int font = 0;
    int halfPoints = 0;
    int color = 0; // colour table index, 0: automatic
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const Run&) const = default;
};

QByteArray escaped(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == 0x2028 || u == 0x2029) {
            // Line and paragraph separators inside a block both become \line, which RtfReader
            // reads back as U+2028.
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (const int b = rtf::toCp1252(c); b >= 0x80) {
            out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else if (u >= 0x80) {
            // Readers without Unicode show the '?' instead.
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

class Writer {
  public:
    // Font 0 is always the default family, which matches \deff0 in the header.
    explicit Writer(const QTextDocument& document) : m_document(document), m_default(document.defaultFont()) {
        m_fonts << m_default.family();
    }

    QByteArray run() {
        QByteArray body;
        // A control word before text needs a space to end it.
        bool delimit = false;
        // Appends control words and records that a space must follow them if text comes next.
        const auto controls = [&](const QByteArray& words) {
            body += words;
            delimit = delimit || !words.isEmpty();
        };
        bool firstBlock = true;
        QTextBlockFormat previous;
        // Font and size of -1 match no real run, so the first fragment writes both. The flags
        // start false, so they are written only where they are true.
        Run current{-1, -1, 0, 0, false, false, false, false};
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            // The first block always gets \pard; later blocks get it only when their paragraph
            // format changes, because the reader keeps paragraph state across \par.
            if (firstBlock || !sameParagraph(format, previous)) controls(paragraphControls(format));
            firstBlock = false;
            previous = format;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const Run next = runOf(fragment.charFormat());
                controls(runControls(next, current));
                current = next;
                // One space ends the control words. The reader's control parser consumes it, so it
                // is not read as text.
                if (delimit) body += ' ';
                delimit = false;
                body += escaped(fragment.text());
            }
            // Every block ends with \par. The reader's finish removes the empty block that follows
            // the last one.
            body += "\\par\r\n";
            delimit = false;
        }

        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(m_fonts[i]) + ";}";
        rtf += "}\r\n";
        if (!m_colors.isEmpty()) {
            // The leading ';' makes an empty entry 0, so the 1-based numbers from colorIndex line
            // up.
            rtf += "{\\colortbl ;";
            for (const QColor& c : m_colors)
                rtf += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                       "\\blue" + QByteArray::number(c.blue()) + ';';
            rtf += "}\r\n";
        }
        rtf += "\\viewkind4\\uc1";
        rtf += body;
        rtf += "}\r\n";
        return rtf;
    }

  private:
    int defaultHalfPoints() const {
        const double points =
            m_default.pointSizeF() > 0 ? m_default.pointSizeF() : m_default.pixelSize() * 0.75;
        return int(std::lround(points * 2));
    }

    int fontIndex(const QString& family) {
        // A family seen before reuses its number.
        const qsizetype i = m_fonts.indexOf(family);
        if (i >= 0) return int(i);
        m_fonts << family;
        return int(m_fonts.size() - 1);
    }

    int colorIndex(const QColor& color) {
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == rgb.rgb()) return int(i + 1);
        m_colors << rgb;
        return int(m_colors.size());
    }

    Run runOf(const QTextCharFormat& f) {
        Run run;
        const QStringList families = f.fontFamilies().toStringList();
        run.font = fontIndex(!families.isEmpty() ? families.first() : m_default.family());
        // Unset properties fall back to the default font's, so every run states its size and flags
        // explicitly.
        run.halfPoints = f.hasProperty(QTextFormat::FontPointSize) ? int(std::lround(f.fontPointSize() * 2))
                                                                   : defaultHalfPoints();
        run.bold =
            f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : m_default.bold();
        run.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : m_default.italic();
        run.underline =
            f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                ? f.fontUnderline()
                : m_default.underline();
        run.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : m_default.strikeOut();
        // A brush of style NoBrush gives no colour, leaving index 0 (automatic).
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            run.color = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            run.highlight = colorIndex(f.background().color());
        return run;
    }

    static QByteArray runControls(const Run& next, const Run& current) {
        QByteArray out;
        const auto flag = [&out](bool now, bool before, const char* on, const char* off) {
            if (now != before) out += now ? on : off;
        };
        // Only differences from the previous run are written, because the reader's state carries
        // from run to run within the body.
        if (next.font != current.font) out += "\\f" + QByteArray::number(next.font);
        if (next.halfPoints != current.halfPoints) out += "\\fs" + QByteArray::number(next.halfPoints);
        if (next.color != current.color) out += "\\cf" + QByteArray::number(next.color);
        if (next.highlight != current.highlight) out += "\\highlight" + QByteArray::number(next.highlight);
        flag(next.bold, current.bold, "\\b", "\\b0");
        flag(next.italic, current.italic, "\\i", "\\i0");
        flag(next.underline, current.underline, "\\ul", "\\ulnone");
        flag(next.strike, current.strike, "\\strike", "\\strike0");
        return out;
    }

    static bool sameParagraph(const QTextBlockFormat& a, const QTextBlockFormat& b) {
        return a.alignment() == b.alignment() && a.leftMargin() == b.leftMargin() &&
               a.rightMargin() == b.rightMargin() && a.textIndent() == b.textIndent() &&
               a.topMargin() == b.topMargin() && a.bottomMargin() == b.bottomMargin();
    }

    static QByteArray paragraphControls(const QTextBlockFormat& f) {
        constexpr double kTwipsPerPixel = 15.0;
        const auto twips = [](double pixels) {
            return QByteArray::number(std::lround(pixels * kTwipsPerPixel));
        };
        QByteArray out = "\\pard";
        if (f.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
            // Centre is tested before right, so a mask that has both is written as centred.
            if (a & Qt::AlignHCenter)
                out += "\\qc";
            else if (a & Qt::AlignRight)
                out += "\\qr";
            else if (a & Qt::AlignJustify)
                out += "\\qj";
            else
                out += "\\ql";
        }
        // Pixels back to twips, so 48 px gives \li720.
        if (f.leftMargin() != 0) out += "\\li" + twips(f.leftMargin());
        if (f.rightMargin() != 0) out += "\\ri" + twips(f.rightMargin());
        if (f.textIndent() != 0) out += "\\fi" + twips(f.textIndent());
        if (f.topMargin() != 0) out += "\\sb" + twips(f.topMargin());
        if (f.bottomMargin() != 0) out += "\\sa" + twips(f.bottomMargin());
        return out;
    }

    const QTextDocument& m_document;
    const QFont m_default;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

QByteArray writeRtf(const QTextDocument& document) {
    return Writer(document).run();
}

QByteArray writePlainText(const QTextDocument& document) {
    QString text = document.toPlainText();
    // Paragraph breaks come out of toPlainText as '\n', and each becomes CR LF.
    text.replace(u'\n', QStringLiteral("\r\n"));
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = rtf::toCp1252(c);
        // Characters with no 1252 byte become '?'.
        out += b >= 0 ? char(b) : '?';
    }
    return out;
}

} // namespace dovetrel
