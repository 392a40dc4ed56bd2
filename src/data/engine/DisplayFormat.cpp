/*
 * Renders numeric display formats and converts date-times to and from serial numbers. FormatFloat
 * chooses a section by the value's sign. analyse turns that section into tokens and digit counts,
 * and render fills the tokens using the default QLocale's separators. Date-times pass through the
 * actions' serial encoding and decoding. RoundHalfEven switches the floating-point rounding mode
 * only for its own call.
 */
#include "data/engine/DisplayFormat.h"

#include "actions/DateTimeText.h"

#include <QLocale>
#include <cfenv>
#include <cmath>
#include <vector>

namespace dovetrel::data {

namespace {

// The sections of a format split at ';' outside quotes.
QStringList splitSections(const QString& format) {
    // Quote characters stay in the section text for analyse to read. A ';' between quotes does not
    // split, so "0;(0)" gives "0" and "(0)", while "'a;b'0" stays one section.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

struct Token {
    enum Kind { Literal, IntDigit, Point, FracDigit, Exponent } kind;
    QString text; // the literal, the placeholder character, or the exponent sign and digit count
};

struct Layout {
    std::vector<Token> tokens;
    // The minimum integer digits: every place from the first '0' rightward, so "#0#" gives 2.
    int intZeros = 0;
    int intPlaces = 0;
    // The minimum fraction digits: the position of the last '0' after the point, so ".#0#" gives
    // 2.
    int fracZeros = 0;
    int fracPlaces = 0;
    bool thousands = false;
    bool scientific = false;
    int exponentDigits = 0;
    bool exponentPlus = false;
};

Layout analyse(const QString& section) {
    Layout l;
    bool afterPoint = false;
    bool seenDigit = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            // An unclosed quote makes the rest of the section literal. i jumps to the closing
            // quote.
            const qsizetype stop = end < 0 ? section.size() : end;
            l.tokens.push_back({Token::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            if (afterPoint) {
                l.tokens.push_back({Token::FracDigit, QString(c)});
                ++l.fracPlaces;
                if (c == u'0') l.fracZeros = l.fracPlaces;
            } else {
                l.tokens.push_back({Token::IntDigit, QString(c)});
                ++l.intPlaces;
                if (c == u'0' || l.intZeros > 0) ++l.intZeros;
            }
        } else if (c == u'.' && !afterPoint && !l.scientific) {
            afterPoint = true;
            l.tokens.push_back({Token::Point, {}});
        } else if (c == u',' && !afterPoint) {
            // A comma emits no token; anywhere before the point it only turns grouping on.
            l.thousands = true;
        } else if ((c == u'E' || c == u'e') && seenDigit && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            l.scientific = true;
            l.exponentPlus = section[i + 1] == u'+';
            qsizetype j = i + 2;
            while (j < section.size() && section[j] == u'0')
                ++j;
            l.exponentDigits = int(j - i - 2);
            l.tokens.push_back({Token::Exponent, QString(c)});
            // "E+00" gives exponentDigits 2, and i lands on the last zero so that the loop's ++i
            // moves past it.
            i = j - 1;
        } else {
            l.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    return l;
}

QString groupThousands(const QString& digits, QChar separator) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each group of three counted from the right: "1234567" becomes
        // "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

QString render(const Layout& l, double value) {
    const QLocale locale;
    int exponent = 0;
    double magnitude = std::fabs(value);
    if (l.scientific && magnitude != 0) {
        const int intDigits = std::max(1, l.intPlaces);
        // Scales the value to intDigits integer digits. With "0.00E+00" and 12345, exponent is 4
        // and magnitude 1.2345, which renders as "1.23E+04".
        exponent = int(std::floor(std::log10(magnitude))) - (intDigits - 1);
        magnitude /= std::pow(10.0, exponent);
    }
    // Fixed notation with the most decimals the format can show, then the
    // optional ones dropped from the right.
    QString fixed = QString::number(magnitude, 'f', l.fracPlaces);
    QString intPart = fixed.section(u'.', 0, 0);
    QString fracPart = l.fracPlaces > 0 ? fixed.section(u'.', 1, 1) : QString();
    // Trailing zeros are dropped only beyond fracZeros.
    while (fracPart.size() > l.fracZeros && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // A lone zero is cleared so that '#' shows nothing. "#.##" with 0.5 gives ".5".
    if (intPart == QLatin1String("0")) intPart.clear();
    while (intPart.size() < l.intZeros)
        intPart.prepend(u'0');
    // A value that rounds to zero shows no sign.
    const bool negative =
        value < 0 && (intPart.count(u'0') != intPart.size() || fracPart.count(u'0') != fracPart.size());

    QString out;
    if (negative) out += u'-';
    // Integer digits fill the placeholders from the right; the leftmost one takes the rest.
    std::vector<QString> intFill(size_t(l.intPlaces));
    if (l.thousands) {
        // With grouping, the whole grouped number goes to the first placeholder and the others
        // stay empty. "#,##0" with 1234567 gives "1,234,567".
        if (l.intPlaces > 0) intFill[0] = groupThousands(intPart, locale.groupSeparator().at(0));
    } else {
        qsizetype d = intPart.size();
        // "#0" with 123 puts "3" in place 1 and the remaining "12" in place 0.
        for (int p = l.intPlaces - 1; p >= 0; --p) {
            if (p == 0)
                intFill[0] = intPart.left(d);
            else if (d > 0)
                intFill[size_t(p)] = intPart.mid(--d, 1);
        }
    }
    int intIndex = 0;
    int fracIndex = 0;
    for (const Token& t : l.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::IntDigit:
            out += intFill[size_t(intIndex++)];
            break;
        case Token::Point:
            // The point appears only when fraction digits remain, so "#.##" with 5 gives "5", not
            // "5.".
            if (!fracPart.isEmpty()) out += locale.decimalPoint();
            break;
        case Token::FracDigit:
            if (fracIndex < fracPart.size()) out += fracPart[fracIndex];
            ++fracIndex;
            break;
        case Token::Exponent: {
            out += t.text;
            // A negative exponent always shows '-'. '+' appears only when the format was written
            // with "E+".
            if (exponent < 0)
                out += u'-';
            else if (l.exponentPlus)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(l.exponentDigits, u'0');
            break;
        }
        }
    }
    return out;
}

} // namespace

double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode, so FE_TONEAREST gives ties to even (2.5 to 2,
    // 3.5 to 4). The caller's mode is restored afterwards.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(saved);
    return rounded;
}

QString FloatToStr(double value) {
    QLocale locale;
    // No group separator is used, and 'g' with 15 digits drops trailing zeros.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString FormatFloat(const QString& format, double value) {
    if (format.isEmpty()) return FloatToStr(value);
    const QStringList sections = splitSections(format);
    QString section = sections[0];
    double shown = value;
    // The negative section applies only when it exists and is non-empty. The value is negated so
    // the section supplies its own sign: "0;(0)" with -5 gives "(5)".
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        shown = -value;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    return render(analyse(section), shown);
}

QString FormatDateTime(const QString& format, const QDateTime& value) {
    return dovetrel::FormatDateTime(format, DateTimeToSerial(value));
}

double DateTimeToSerial(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    // When EncodeDateTime yields no value, the serial becomes 0.
    return EncodeDateTime({date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                           time.msec()})
        .value_or(0.0);
}

QDateTime SerialToDateTime(double serial) {
    const DateTimeParts p = DecodeDateTime(serial);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

} // namespace dovetrel::data
