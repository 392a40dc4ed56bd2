// The typed value that actions compute with, its conversions and its text.
#pragma once

#include "actions/ActionField.h"
#include "model/Records.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace dovetrel {

// The codes of a value's type; Id says which slot is meaningful.
enum ValueId : int32_t {
    vidString = 0,
    vidInteger = 1,
    vidFloat = 2,
    vidDateTime = 3,
    vidDate = 4,
    vidTime = 5,
    vidBoolean = 6,
    vidColor = 7,
    vidField = 8,
    vidFont = 9,
    vidImage = 10,
    vidRichText = 11,
    vidRepRichText = 12,
    vidDBRichText = 13,
    vidNull = 14
};

// 1 and 7 form the integer group, 2 to 5 the numeric group: an operation
// that accepts one member of a group accepts them all.
inline bool isIntegerGroup(int id) {
    return id == vidInteger || id == vidColor;
}
inline bool isNumericGroup(int id) {
    return id >= vidFloat && id <= vidTime;
}
inline bool isRichTextId(int id) {
    return id >= vidRichText && id <= vidDBRichText;
}

struct TAuValue {
    int32_t Id = vidString;
    QString StringValue;
    int32_t IntegerValue = 0; // integer and colour
    double FloatValue = 0;    // float, date-time, date, time
    bool BooleanValue = false;
    ActionField* FieldValue = nullptr; // the live field; never owned
    // Fonts, pictures and rich text are the live ones' contents; Qt's shared
    // data makes carrying them as copies cheap and keeps a value valid after
    // the object it was read from changes.
    TFontData FontValue;
    TPicture ImageValue;
    QByteArray RichTextValue;

    static TAuValue string(QString text);
    static TAuValue integer(int32_t value, int32_t id = vidInteger);
    static TAuValue number(double value, int32_t id = vidFloat);
    static TAuValue boolean(bool value);
    static TAuValue field(ActionField* field);
    static TAuValue font(const TFontData& font);
    static TAuValue picture(const TPicture& picture);
    static TAuValue richText(const QByteArray& document, int32_t id);
    static TAuValue null();
};

// An integer or numeric value as a double.
double numberOf(const TAuValue& value);

// Conversions that raise ActionError with the platform's message when the
// text is no integer, number or date-time.
int32_t StrToInt(const QString& text);
double StrToFloat(const QString& text);
double StrToDateTime(const QString& text);
std::optional<double> TryStrToFloat(const QString& text);

// "TRUE" or "1" is true, "FALSE" or "0" false, letters in any case; with
// trim, blanks around the word are ignored. Other text has no value.
std::optional<bool> BooleanFromText(const QString& text, bool trim);
QString BooleanToText(bool value);

// The shortest text that reads back as the same double; exponents from 1e15
// and below 1e-5, as the platform's float text does.
QString FloatToStr(double value);

// A double truncated toward zero into 32 bits; raises when it cannot be.
int32_t TruncToInt(double value);

// The text of a value: shown by message boxes, passed to the shell.
QString ValueText(const TAuValue& value);

// A field value as a plain value of its data type; false for the types that
// have none (binary and unknown fields).
bool FieldToPlain(const ActionField& field, TAuValue& out);

// Pictures read from bytes (a file, a blob field): the graphic class follows
// from the data's signature; bytes that are no picture give nothing.
std::optional<TPicture> PictureFromBytes(const QByteArray& data);
// The file extension a picture of that graphic class is saved with, or empty.
QString PictureExtension(const QString& className);

// Without leading and trailing blanks and control characters.
QString TrimControl(const QString& text);

// Text that holds line breaks is split at any of CR LF, LF or CR; lines are
// joined with LF. A final line break ends the last line, it adds none.
QStringList SplitLines(const QString& text);
QString JoinLines(const QStringList& lines);

} // namespace dovetrel
