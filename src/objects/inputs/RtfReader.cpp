#include "objects/inputs/RtfReader.h"

#include "objects/inputs/RtfCodePage.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <map>
#include <vector>

namespace dovetrel {

bool isRtf(const QByteArray& data) {
    return data.startsWith("{\\rtf");
}

namespace {

// Character formatting as the control words set it. charFormat turns it into a QTextCharFormat at
// each insertion.
struct CharState {
    int font = -1;      // font table number; -1: none given
    int halfPoints = 0; // 0: none given
    int color = 0;      // colour table index; 0: automatic
    // A colour table index like color; 0 means none.
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
};

struct ParState {
    Qt::Alignment alignment; // empty: none given
    int leftIndent = 0;      // twips, as are the rest
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
};

// Where bytes and control words currently go. Skip drops both.
enum class Dest { Text, FontTable, ColorTable, Skip };

struct State {
    CharState ch;
    ParState par;
    Dest dest = Dest::Text;
    int uc = 1; // characters that stand in for each \u
};

// codePage 0 means the font uses the document's code page.
struct Font {
    QString name;
    int codePage = 0;
};

// Groups whose content is no text of the document.
bool skippedDestination(const QByteArray& word) {
    static const char* const kSkipped[] = {
        "stylesheet",   "info",       "pict",      "object",    "header",
        "footer",       "headerl",    "headerr",   "headerf",   "footerl",
        "footerr",      "footerf",    "ftnsep",    "ftnsepc",   "ftncn",
        "aftnsep",      "aftnsepc",   "aftncn",    "listtable", "listoverridetable",
        "revtbl",       "rsidtbl",    "xmlnstbl",  "themedata", "colorschememapping",
        "latentstyles", "datastore",  "generator", "fldinst",   "footnote",
        "annotation",   "nonshppict", "shp",       "bkmkstart", "bkmkend",
        "filetbl",      "pgdsctbl",   "operator",  "author",
    };
    // Matching is exact. control split any numeric parameter off the word before this check.
    for (const char* skipped : kSkipped)
        if (word == skipped) return true;
    return false;
}

// Returns a null QChar for words that name no special character, which lets textKeyword go on to
// test other words. \cell becomes a tab, so table cells read as tab-separated text.
QChar specialCharacter(const QByteArray& word) {
    static const std::pair<const char*, char16_t> kSpecial[] = {
        {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},   {"line", 0x2028},      {"tab", u'\t'},
        {"cell", u'\t'},
    };
    for (const auto& [name, c] : kSpecial)
        if (word == name) return QChar(c);
    return {};
}

class Reader {
  public:
    Reader(const QByteArray& data, QTextDocument& document) : m_data(data), m_cursor(&document) {}

    // The closing brace of the outermost group only pops the stack. A further '}' or the end of
    // the data ends reading.
    void run() {
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos++];
            switch (c) {
            case '{':
                // Pending text is flushed under the format of the group it was typed in, before
                // the state changes.
                flush();
                m_stack.push_back(m_state);
                m_skip = 0;
                break;
            case '}':
                flush();
                if (m_stack.empty()) return finish();
                // A font entry closed by its group brace without a ';' is still stored.
                if (m_state.dest == Dest::FontTable) endFont();
                m_state = m_stack.back();
                m_stack.pop_back();
                m_skip = 0;
                break;
            case '\\':
                control();
                break;
            // Raw line breaks are layout in rich text, not text.
            case '\r':
            case '\n':
                break;
            default:
                byte(uint8_t(c));
                break;
            }
        }
        finish();
    }

  private:
    // Reads what follows a backslash. A non-letter is a control symbol. Otherwise the run of
    // letters is the word, followed by an optional signed decimal parameter and one delimiting
    // space, which is consumed.
    void control() {
        // A backslash at the very end of the data is dropped.
        if (m_pos >= m_data.size()) return;
        const char c = m_data[m_pos];
        if (!std::isalpha(uint8_t(c))) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && std::isalpha(uint8_t(m_data[m_pos])))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasParam = false;
        int param = 0;
        const qsizetype numberStart = m_pos;
        if (m_pos < m_data.size() && m_data[m_pos] == '-') ++m_pos;
        while (m_pos < m_data.size() && std::isdigit(uint8_t(m_data[m_pos])))
            ++m_pos;
        // A lone '-' is no parameter and goes back to the text. For example, "\b-x" reads the word
        // b with no parameter, then "-x" as text.
        if (m_pos > numberStart && !(m_pos == numberStart + 1 && m_data[numberStart] == '-')) {
            hasParam = true;
            // A number out of int range makes toInt give 0.
            param = m_data.mid(numberStart, m_pos - numberStart).toInt();
        } else {
            m_pos = numberStart;
        }
        // Only one space is the delimiter; any further spaces are text.
        if (m_pos < m_data.size() && m_data[m_pos] == ' ') ++m_pos;
        // Flushed before the word acts, since the word may change the font and with it the code
        // page.
        flush();
        keyword(word, hasParam, param);
    }

    void symbol(char c) {
        switch (c) {
        // \'hh is two hex digits for one byte of the current code page. Too few bytes left, or
        // invalid hex, gives byte 0.
        case '\'': {
            const bool ok = m_pos + 2 <= m_data.size();
            const int value = ok ? m_data.mid(m_pos, 2).toInt(nullptr, 16) : 0;
            m_pos = std::min(m_pos + 2, m_data.size());
            byte(uint8_t(value));
            break;
        }
        case '\\':
        case '{':
        case '}':
            byte(uint8_t(c));
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        // Text and formatting words later in this group are dropped. Words checked before the
        // destination test, such as \fonttbl or \ansicpg, still act.
        case '*':
            m_state.dest = Dest::Skip;
            break;
        // A backslash before a line break is a paragraph mark.
        case '\r':
        case '\n':
            flush();
            paragraph();
            break;
        default:
            break;
        }
    }

    void keyword(const QByteArray& word, bool hasParam, int param) {
        // A flag word turns on when it has no parameter or a nonzero one, so \b turns bold on and
        // \b0 turns it off.
        const bool on = !hasParam || param != 0;
        if (word == "fonttbl") {
            m_state.dest = Dest::FontTable;
        } else if (word == "colortbl") {
            m_state.dest = Dest::ColorTable;
        } else if (skippedDestination(word)) {
            m_state.dest = Dest::Skip;
        } else if (word == "ansicpg") {
            m_codePage = param;
        } else if (word == "mac") {
            m_codePage = 10000;
        } else if (word == "pc") {
            m_codePage = 437;
        } else if (word == "pca") {
            m_codePage = 850;
        } else if (word == "uc") {
            // Negative counts become 0.
            m_state.uc = std::max(0, param);
        } else if (word == "u") {
            character(QChar(char16_t(param < 0 ? param + 65536 : param)));
            // The next uc bytes are the fallback for readers without Unicode, and byte() drops
            // them. A \'hh escape counts as one byte.
            m_skip = m_state.uc;
        } else if (m_state.dest == Dest::FontTable) {
            if (word == "f") {
                endFont();
                m_fontNumber = param;
            } else if (word == "fcharset") {
                // Attached to the font named by the latest \f in the table.
                m_fonts[m_fontNumber].codePage = rtf::codePageOfCharset(param);
            } else if (word == "cpg") {
                // When \cpg and \fcharset both appear, the later one wins.
                m_fonts[m_fontNumber].codePage = param;
            }
        } else if (m_state.dest == Dest::ColorTable) {
            if (word == "red") m_red = param;
            if (word == "green") m_green = param;
            if (word == "blue") m_blue = param;
            // Any control word inside the table marks the entry as given. An entry with none, such
            // as the table's leading ';', stays automatic.
            m_colorGiven = true;
        } else if (m_state.dest == Dest::Text) {
            textKeyword(word, on, param);
        }
    }

    void textKeyword(const QByteArray& word, bool on, int param) {
        CharState& ch = m_state.ch;
        ParState& par = m_state.par;
        if (const QChar special = specialCharacter(word); !special.isNull()) {
            character(special);
        } else if (word == "par" || word == "row" || word == "page" || word == "sect") {
            paragraph();
        } else if (word == "pard") {
            // \pard resets only paragraph formatting; \plain below does the same for character
            // formatting.
            par = ParState();
        } else if (word == "plain") {
            ch = CharState();
        } else if (word == "b") {
            ch.bold = on;
        } else if (word == "i") {
            ch.italic = on;
        } else if (word == "strike" || word == "striked") {
            ch.strike = on;
        } else if (word == "v") {
            ch.hidden = on;
        } else if (word == "ulnone") {
            ch.underline = false;
        } else if (word.startsWith("ul") && word != "ulc") {
            ch.underline = on;
        } else if (word == "f") {
            ch.font = param;
        } else if (word == "fs") {
            ch.halfPoints = param;
        } else if (word == "cf") {
            ch.color = param;
        } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
            ch.highlight = param;
        } else if (word == "ql") {
            par.alignment = Qt::AlignLeft;
        } else if (word == "qr") {
            par.alignment = Qt::AlignRight;
        } else if (word == "qc") {
            par.alignment = Qt::AlignHCenter;
        } else if (word == "qj") {
            par.alignment = Qt::AlignJustify;
        } else if (word == "li") {
            par.leftIndent = param;
        } else if (word == "ri") {
            par.rightIndent = param;
        } else if (word == "fi") {
            par.firstIndent = param;
        } else if (word == "sb") {
            par.spaceBefore = param;
        } else if (word == "sa") {
            par.spaceAfter = param;
        }
    }

    // A byte of text in the current font's code page.
    void byte(uint8_t b) {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::Text:
            // Kept undecoded, because a multibyte code page needs its bytes together.
            m_pending += char(b);
            break;
        case Dest::FontTable:
            // A ';' ends a font entry; endFont decodes its name.
            if (b == ';')
                endFont();
            else
                m_fontName += char(b);
            break;
        case Dest::ColorTable:
            if (b == ';') {
                // Each ';' appends one entry, so index 1 is the first colour after the leading ';'
                // and index 0 stays invalid.
                m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorGiven = false;
            }
            break;
        case Dest::Skip:
            break;
        }
    }

    void character(QChar c) {
        if (m_state.dest != Dest::Text) return;
        // Pending bytes go in first so the text keeps its order.
        flush();
        insert(QString(c));
    }

    void endFont() {
        // Called on ';', on the next \f, and when the table's group closes. The name is cleared
        // after storing, so a second call with no new name does nothing.
        if (m_fontNumber < 0 || m_fontName.isEmpty()) return;
        Font& font = m_fonts[m_fontNumber];
        // The font's own code page wins over the document's. For example, \cpg1251 makes this
        // font's name decode as 1251, whatever \ansicpg says.
        font.name = rtf::decode(m_fontName.trimmed(), font.codePage ? font.codePage : m_codePage);
        m_fontName.clear();
    }

    // The current font's code page if it has one, otherwise the document's.
    int codePage() const {
        const auto font = m_fonts.find(m_state.ch.font);
        if (font != m_fonts.end() && font->second.codePage != 0) return font->second.codePage;
        return m_codePage;
    }

    void flush() {
        if (m_pending.isEmpty()) return;
        const QByteArray bytes = m_pending;
        m_pending.clear();
        // Decoded with the code page in effect now, which is why every font change must flush
        // first.
        insert(rtf::decode(bytes, codePage()));
    }

    void insert(const QString& text) {
        // Hidden (\v) text is dropped, and m_endedWithParagraph keeps its value.
        if (m_state.ch.hidden) return;
        m_cursor.insertText(text, charFormat());
        m_endedWithParagraph = false;
    }

    QTextCharFormat charFormat() const {
        const CharState& ch = m_state.ch;
        QTextCharFormat f;
        // Only the properties that were given are set, so unset ones follow the document's
        // defaults.
        if (const auto font = m_fonts.find(ch.font); font != m_fonts.end() && !font->second.name.isEmpty())
            f.setFontFamilies({font->second.name});
        // \fs counts half points, so \fs24 gives 12 pt.
        if (ch.halfPoints > 0) f.setFontPointSize(ch.halfPoints / 2.0);
        if (ch.bold) f.setFontWeight(QFont::Bold);
        if (ch.italic) f.setFontItalic(true);
        if (ch.underline) f.setFontUnderline(true);
        if (ch.strike) f.setFontStrikeOut(true);
        if (const QColor c = color(ch.color); c.isValid()) f.setForeground(c);
        if (const QColor c = color(ch.highlight); c.isValid()) f.setBackground(c);
        return f;
    }

    QColor color(int index) const {
        // Index 0 and indexes past the table give an invalid colour, which leaves the property
        // unset.
        return index > 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : QColor();
    }

    QTextBlockFormat blockFormat() const {
        const ParState& par = m_state.par;
        // Twips at 96 pixels per inch.
        constexpr double kTwipsPerPixel = 15.0;
        QTextBlockFormat f;
        if (par.alignment) f.setAlignment(par.alignment);
        // For example, \li720 gives 720 / 15 = 48 pixels.
        if (par.leftIndent) f.setLeftMargin(par.leftIndent / kTwipsPerPixel);
        if (par.rightIndent) f.setRightMargin(par.rightIndent / kTwipsPerPixel);
        if (par.firstIndent) f.setTextIndent(par.firstIndent / kTwipsPerPixel);
        if (par.spaceBefore) f.setTopMargin(par.spaceBefore / kTwipsPerPixel);
        if (par.spaceAfter) f.setBottomMargin(par.spaceAfter / kTwipsPerPixel);
        return f;
    }

    void paragraph() {
        if (m_state.dest != Dest::Text) return;
        // The format goes onto the block being ended. The new block gets its format at its own
        // paragraph mark or in finish.
        m_cursor.setBlockFormat(blockFormat());
        // The new block starts with the current character format, so an empty paragraph keeps its
        // font and size.
        m_cursor.insertBlock(QTextBlockFormat(), charFormat());
        m_endedWithParagraph = true;
    }

    void finish() {
        flush();
        // The mark that ends the last paragraph opens no new one.
        if (m_endedWithParagraph && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid())
            m_cursor.deletePreviousChar();
        else if (!m_endedWithParagraph)
            m_cursor.setBlockFormat(blockFormat());
        // Leaves the reader at the end of the data whichever way it finished.
        m_pos = m_data.size();
    }

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    State m_state;
    // Saved states of the enclosing groups, innermost last.
    std::vector<State> m_stack;
    int m_skip = 0;
    // 1252 until \ansicpg, \mac, \pc or \pca sets it.
    int m_codePage = 1252;
    QByteArray m_pending;
    // The font table by font number; numbers may be sparse.
    std::map<int, Font> m_fonts;
    // Number of the font entry being read; -1 before any \f.
    int m_fontNumber = -1;
    QByteArray m_fontName;
    std::vector<QColor> m_colors;
    // Components of the colour table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;
    // True when the last thing inserted was a paragraph mark. finish uses it to drop the trailing
    // empty block.
    bool m_endedWithParagraph = false;
};

} // namespace

void readRtf(const QByteArray& data, QTextDocument& document) {
    // Cleared first, so both paths replace the content.
    document.clear();
    if (isRtf(data)) {
        Reader(data, document).run();
        return;
    }
    // A UTF-8 byte order mark is dropped with its three bytes. Otherwise each byte is one 1252
    // character.
    QString text = data.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(data.mid(3)) : rtf::decode(data, 1252);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One trailing line break is dropped, so "a\r\n" gives the single paragraph "a".
    if (text.endsWith(u'\n')) text.chop(1);
    document.setPlainText(text);
}

} // namespace dovetrel
