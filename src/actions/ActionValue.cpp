/*
 * Conversions between the action engine's tagged values and text. There are factories for each
 * value kind, and parsers for integers, floats, dates and booleans that either return nothing or
 * raise ActionError. Matching formatters write values back as text. It also reads a dataset field
 * as a plain value, recognises a picture's class from its bytes, and splits or trims text. Number
 * parsing and formatting share the locale set up by numberLocale.
 */
#include "actions/ActionValue.h"

#include "actions/DateTimeText.h"
#include "actions/Dispatcher.h"

#include <QLocale>
#include <cmath>

namespace dovetrel {

// Each factory sets the id and one member and leaves the rest at their defaults. integer, number
// and richText take the id, so one member can carry several kinds, such as a date held in
// FloatValue.
TAuValue TAuValue::string(QString text) {
    TAuValue v;
    v.Id = vidString;
    v.StringValue = std::move(text);
    return v;
}

TAuValue TAuValue::integer(int32_t value, int32_t id) {
    TAuValue v;
    v.Id = id;
    v.IntegerValue = value;
    return v;
}

TAuValue TAuValue::number(double value, int32_t id) {
    TAuValue v;
    v.Id = id;
    v.FloatValue = value;
    return v;
}

TAuValue TAuValue::boolean(bool value) {
    TAuValue v;
    v.Id = vidBoolean;
    v.BooleanValue = value;
    return v;
}

TAuValue TAuValue::field(ActionField* field) {
    TAuValue v;
    v.Id = vidField;
    v.FieldValue = field;
    return v;
}

TAuValue TAuValue::font(const TFontData& font) {
    TAuValue v;
    v.Id = vidFont;
    v.FontValue = font;
    return v;
}

TAuValue TAuValue::picture(const TPicture& picture) {
    TAuValue v;
    v.Id = vidImage;
    v.ImageValue = picture;
    return v;
}

TAuValue TAuValue::richText(const QByteArray& document, int32_t id) {
    TAuValue v;
    v.Id = id;
    v.RichTextValue = document;
    return v;
}

TAuValue TAuValue::null() {
    TAuValue v;
    v.Id = vidNull;
    return v;
}

// Ids in the integer group read IntegerValue; every other id reads FloatValue as it stands.
double numberOf(const TAuValue& value) {
    return isIntegerGroup(value.Id) ? double(value.IntegerValue) : value.FloatValue;
}

namespace {

// Leading spaces are skipped, trailing ones are not. After an optional sign, a $ or 0x prefix
// selects hexadecimal. The magnitude is capped at 32 bits digit by digit, so the 64-bit sum never
// overflows. For example, "-$FF" gives -255 and "$FFFFFFFF" gives -1. "-2147483648" passes while
// "2147483648" fails, and "", "-", "$" and "0x" fail since no digit follows.
std::optional<int32_t> tryStrToInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return std::nullopt;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = text[i].isDigit() ? text[i].unicode() - u'0'
                          : base == 16 && text[i].toLower() >= u'a' && text[i].toLower() <= u'f'
                              ? text[i].toLower().unicode() - u'a' + 10
                              : -1;
        if (digit < 0 || digit >= base) return std::nullopt;
        magnitude = magnitude * uint64_t(base) + uint64_t(digit);
        if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    }
    // Hexadecimal texts may spell all 32 bits; decimal ones stay in range.
    if (base == 10 && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return std::nullopt;
    const uint32_t bits = uint32_t(magnitude);
    return int32_t(negative ? 0u - bits : bits);
}

// Parsing refuses group separators and formatting writes none, so text such as "1,000" in a locale
// that groups with commas is not read as a thousand.
QLocale numberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return locale;
}

QString quoted(const QString& text) {
    return u'\'' + text + u'\'';
}

} // namespace

// Failures raise ActionError naming the text in single quotes, as in 'abc' is not a valid integer
// value.
int32_t StrToInt(const QString& text) {
    if (const std::optional<int32_t> v = tryStrToInt(text)) return *v;
    throw ActionError{quoted(text) + QStringLiteral(" is not a valid integer value")};
}

// The text is trimmed first, and the decimal point is the default locale's.
std::optional<double> TryStrToFloat(const QString& text) {
    bool ok = false;
    const double v = numberLocale().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return v;
}

double StrToFloat(const QString& text) {
    if (const std::optional<double> v = TryStrToFloat(text)) return *v;
    throw ActionError{quoted(text) + QStringLiteral(" is not a valid floating point value")};
}

double StrToDateTime(const QString& text) {
    if (const std::optional<double> v = TryStrToDateTime(text)) return *v;
    throw ActionError{quoted(text) + QStringLiteral(" is not a valid date and time")};
}

// TRUE and FALSE match in any case, while 1 and 0 match only exactly. Without trim, " 1" gives
// nothing.
std::optional<bool> BooleanFromText(const QString& text, bool trim) {
    const QString t = trim ? text.trimmed() : text;
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) return true;
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) return false;
    return std::nullopt;
}

QString BooleanToText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString FloatToStr(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // This check also catches -0.0, so both zeros print as "0".
    if (value == 0) return QStringLiteral("0");
    const QLocale locale = numberLocale();
    const double magnitude = std::abs(value);
    // Magnitudes of 1e15 or more, or below 1e-5, take exponent form. 1e20 comes as "1e+20" and
    // becomes "1E20", and 1.5e-7 becomes "1.5E-7", because toInt drops the exponent's plus sign
    // and zero padding.
    if (magnitude >= 1e15 || magnitude < 1e-5) {
        // Mantissa, "E", and the exponent with a sign only when negative.
        const QString e = QString::number(value, 'e', QLocale::FloatingPointShortest);
        const qsizetype at = e.indexOf(u'e');
        QString mantissa = e.left(at);
        mantissa.replace(u'.', locale.decimalPoint());
        return mantissa + u'E' + QString::number(e.mid(at + 1).toInt());
    }
    // Everything between is fixed-point with the fewest digits that read back as the same value,
    // such as 0.1.
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

int32_t TruncToInt(double value) {
    // The 9.2e18 bound keeps the cast to int64_t in range. Keeping the low 32 bits then makes
    // 4294967297.9 give 1 and -1.5 give -1.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        throw ActionError{QStringLiteral("Invalid floating point operation")};
    // Only the low 32 bits of the truncated number are kept.
    return int32_t(uint32_t(uint64_t(int64_t(std::trunc(value)))));
}

// Colours print as their decimal integer, and a field reads through asString. A null field pointer
// gives empty text, as do fonts, pictures, rich text and null.
QString ValueText(const TAuValue& value) {
    switch (value.Id) {
    case vidString:
        return value.StringValue;
    case vidInteger:
    case vidColor:
        return QString::number(value.IntegerValue);
    case vidFloat:
        return FloatToStr(value.FloatValue);
    case vidDateTime:
        return DateTimeToStr(value.FloatValue);
    case vidDate:
        return DateToStr(value.FloatValue);
    case vidTime:
        return TimeToStr(value.FloatValue);
    case vidBoolean:
        return BooleanToText(value.BooleanValue);
    case vidField:
        return value.FieldValue ? value.FieldValue->asString() : QString();
    default:
        return {};
    }
}

// The text, integer, boolean, float and date-time families map to the matching value kind. Reading
// goes through the field, so a value that does not convert raises ActionError. Blob and Other
// return false and leave out untouched.
bool FieldToPlain(const ActionField& field, TAuValue& out) {
    switch (field.dataType()) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::WideString:
    case FieldType::FixedWideChar:
    case FieldType::WideMemo:
        out = TAuValue::string(field.asString());
        return true;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
    case FieldType::LongWord:
    case FieldType::ShortInt:
    case FieldType::Byte:
        out = TAuValue::integer(field.asInteger());
        return true;
    case FieldType::Boolean:
        out = TAuValue::boolean(field.asBoolean());
        return true;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::Extended:
    case FieldType::Single:
        out = TAuValue::number(field.asFloat(), vidFloat);
        return true;
    case FieldType::Date:
        out = TAuValue::number(field.asDateTime(), vidDate);
        return true;
    case FieldType::Time:
        out = TAuValue::number(field.asDateTime(), vidTime);
        return true;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        out = TAuValue::number(field.asDateTime(), vidDateTime);
        return true;
    case FieldType::Blob:
    case FieldType::Other:
        break;
    }
    return false;
}

// The first signature the leading bytes match, in this order, picks the class, and the bytes are
// kept unchanged. Signatures holding NUL bytes are built with explicit lengths, since a C string
// would end at the first one. The metafile check also looks 40 bytes in; mid past the end is
// empty, so short data simply fails.
std::optional<TPicture> PictureFromBytes(const QByteArray& data) {
    const auto starts = [&](const char* signature, qsizetype at = 0) {
        return data.mid(at).startsWith(QByteArray(signature));
    };
    QString className;
    if (starts("\x89PNG\r\n\x1a\n"))
        className = QStringLiteral("TPngImage");
    else if (starts("\xFF\xD8\xFF"))
        className = QStringLiteral("TJPEGImage");
    else if (starts("GIF87a") || starts("GIF89a"))
        className = QStringLiteral("TGIFImage");
    else if (starts("BM"))
        className = QStringLiteral("TBitmap");
    else if (data.size() >= 4 && data.startsWith(QByteArray("\0\0\1\0", 4)))
        className = QStringLiteral("TIcon");
    else if (starts(" EMF", 40) || starts("\xD7\xCD\xC6\x9A"))
        className = QStringLiteral("TMetafile");
    else if (starts("II*") || data.startsWith(QByteArray("MM\0*", 4)))
        className = QStringLiteral("TWICImage");
    else
        return std::nullopt;
    return TPicture{className, data};
}

// Class names match in any case; an unknown one gives an empty extension.
QString PictureExtension(const QString& className) {
    static const std::pair<const char*, const char*> kExtensions[] = {
        {"TGIFImage", ".gif"}, {"TPngImage", ".png"}, {"TJPEGImage", ".jpg"}, {"TBitmap", ".bmp"},
        {"TIcon", ".ico"},     {"TWICImage", ".tif"}, {"TMetafile", ".emf"},
    };
    for (const auto& [name, extension] : kExtensions)
        if (className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QLatin1String(extension);
    return {};
}

// Strips every code unit up to the space from both ends, control characters included, so a tab
// before "ab" and a newline after it leave "ab".
QString TrimControl(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (end > begin && text[end - 1] <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

// CR, LF and CRLF each end a line, and a last piece without an ending is added only when
// non-empty. So "a", CRLF, "b", LF gives two lines, a blank line between two others is kept, and
// empty text gives none.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

// Joins with LF alone, so splitting then joining turns CRLF into LF and drops a final line ending.
QString JoinLines(const QStringList& lines) {
    return lines.join(u'\n');
}

} // namespace dovetrel
