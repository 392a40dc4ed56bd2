// IfThenElse, ShowMessage, SetPropertyValue and the commands that compute on
// variables: String, Color, DateTime and Arithmetic.
#include "actions/ActionHost.h"
#include "actions/CommandSupport.h"
#include "actions/DateTimeText.h"
#include "actions/PropertyTable.h"
#include "actions/RunContext.h"
#include "actions/ValueCommands.h"
#include "actions/ValueSources.h"
#include "model/Color.h"
#include "model/RoleState.h"
#include "objects/inputs/DateBlocks.h"

#include <algorithm>

namespace dovetrel {

namespace {

// Comparison codes: 0 "=", 1 ">", 2 ">=", 3 "<", 4 "<=", and any other code "<>". CompareValues
// admits only 0 to 5, so "<>" arrives as 5. For strings the caller passes a compare result against
// 0. For example, comparing "a" with "b" gives a negative number, and holds(negative, 0, 3) is
// true for "<".
template <class T> bool holds(const T& a, const T& b, int comparison) {
    switch (comparison) {
    case 0:
        return a == b;
    case 1:
        return a > b;
    case 2:
        return a >= b;
    case 3:
        return a < b;
    case 4:
        return a <= b;
    default:
        return a != b;
    }
}

// A field against the null marker: only "=" and "<>" have a meaning.
std::optional<bool> nullTest(const TAuValue& field, int comparison) {
    // A field that carries no value cannot be tested. Code 0 ("=") is true when the field is null,
    // and code 5 ("<>") is true when it is not null. The other codes give nullopt, so the caller
    // fails.
    if (!field.FieldValue) return std::nullopt;
    if (comparison == 0) return field.FieldValue->isNull();
    if (comparison == 5) return !field.FieldValue->isNull();
    return std::nullopt;
}

// Reads both sides with GetAuObjectValue, giving a "[Constant]" side the other side's object and
// property as its partner. If either read fails, or CompareValues finds the pair not comparable,
// it returns false and neither branch runs. A true comparison runs Actions1 and a false one runs
// Actions2.
bool ifThenElse(ActionForm* form, const TAuAction& a) {
    // A "[Constant]" side takes the other side's type.
    const bool leftConstant = a.Param1 == QLatin1String("[Constant]");
    const bool rightConstant = a.Param2 == QLatin1String("[Constant]");
    TAuValue left, right;
    if (!GetAuObjectValue(form, a.Param1, a.Param3, left, leftConstant ? a.Param2 : QString(),
                          leftConstant ? a.Param4 : QString()))
        return false;
    if (!GetAuObjectValue(form, a.Param2, a.Param4, right, rightConstant ? a.Param1 : QString(),
                          rightConstant ? a.Param3 : QString()))
        return false;
    const std::optional<bool> result = CompareValues(left, right, a.OptionInt);
    if (!result) return false;
    RunActions(form, *result ? a.Actions1 : a.Actions2);
    return true;
}

// The look of a message box, together with the answer the box starts focused on.
struct BoxStyle {
    MessageIcon icon;
    MessageButtons buttons;
    MessageAnswer answer;
};

// Options 0 to 2 show only OK. Option 3 asks Yes/No and option 4 asks Yes/No/Cancel, both starting
// on Yes. Any other option gives a plain OK box with no icon.
BoxStyle boxStyle(int option) {
    switch (option) {
    case 0:
        return {MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok};
    case 1:
        return {MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok};
    case 2:
        return {MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok};
    case 3:
        return {MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes};
    case 4:
        return {MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::Yes};
    default:
        return {MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok};
    }
}

// The value is read before any check of the runtime, so a bad reference fails even where no box
// would be shown. The command also returns false when there is no form or when nothing is running
// or previewing.
bool showMessageBox(ActionForm* form, const TAuAction& a) {
    TAuValue value;
    if (!GetAuObjectValue(form, a.Param1, a.Param3, value)) return false;
    // A web application's pages show no desktop boxes; the web runtime
    // sends their messages to the browser with its own command.
    if (!form || !runsOrPreviews()) return false;
    const TAutoRunProject& project = form->run().project();
    // Outside the designer role, a web project returns false here, before the style is chosen.
    if (!roleState().DesignerRole && project.isWeb()) return false;
    const BoxStyle style = boxStyle(a.OptionInt);
    const MessageAnswer answer =
        form->host().messageBox(project.AppTitle, ValueText(value), style.icon, style.buttons, style.answer);
    // An OK-only box has nothing to branch on. With the question boxes, Yes runs Actions1, No runs
    // Actions2, and Cancel or any other answer runs neither.
    if (style.buttons == MessageButtons::Ok) return true;
    if (answer == MessageAnswer::Yes) RunActions(form, a.Actions1);
    if (answer == MessageAnswer::No) RunActions(form, a.Actions2);
    return true;
}

// Reads the source value, resolves the target address, then writes the value through
// WriteProperty. Every write result except TypeMismatch counts as success.
bool setPropertyValue(ActionForm* form, const TAuAction& a) {
    if (!form) return false;
    // The target is the partner: it gives "[Constant]" its type and decides
    // how a dataset field is read.
    TAuValue value;
    if (!GetAuObjectValue(form, a.Param2, a.Param4, value, a.Param1, a.Param3)) return false;
    ObjectAddress target;
    if (!ResolveObjectAddress(form, a.Param1, a.Param3, target)) return false;
    // This dereferences target.object and target.property, so it relies on ResolveObjectAddress
    // having set both whenever it returns true.
    if (WriteProperty(target.form, *target.object, *target.property, value) != WriteResult::TypeMismatch)
        return true;
    // On a web page the mismatch ends the event, and the browser shows it.
    if (!roleState().DesignerRole && form->run().project().isWeb())
        throw ActionError{QStringLiteral("The value types are not matched.")};
    // Elsewhere the mismatch is only reported in an information box, and the command still returns
    // true.
    form->host().messageBox(QStringLiteral("Information"), QStringLiteral("The value types are not matched"),
                            MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok);
    return true;
}

// --- String ---------------------------------------------------------------------

// Positions count from 1; a position below 1 counts as 1.
QString part(const QString& s, int32_t index, int32_t count) {
    // Example: part("Hello", 2, 3) takes mid(1, 3), which is "ell". part("Hello", 4, 10) caps the
    // count at 5 - 4 + 1 = 2 and gives "lo". An index of 6 is past the end, so the result is
    // empty.
    index = std::max(index, 1);
    if (count <= 0 || index > s.size()) return {};
    return s.mid(index - 1, std::min<qsizetype>(count, s.size() - index + 1));
}

QString replaced(const QString& s, const QString& from, const QString& to, bool all, bool ignoreCase) {
    // An empty search text returns the string unchanged instead of matching between every pair of
    // characters.
    if (from.isEmpty()) return s;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (all) return QString(s).replace(from, to, cs);
    // When only one match is replaced, it is the first one, found with the same case rule. Its
    // length equals from.size(), so that many characters are replaced.
    const qsizetype at = s.indexOf(from, 0, cs);
    return at < 0 ? s : QString(s).replace(at, from.size(), to);
}

// Works in place on variable X. Options: 0 keeps the part of X.String starting at X.Integer that
// is Y.Integer long; 1 deletes that many characters; 2 stores the length; 3 and 4 change case; 5
// finds X.String in Y.String; 6 replaces; 7 trims. A missing variable or an unknown option returns
// false.
bool stringCommand(ActionForm* form, const TAuAction& a) {
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    if (!x) return false;
    SimpleTextBlock* y = nullptr;
    SimpleTextBlock* z = nullptr;
    switch (a.OptionInt) {
    case 0:
        if (!(y = variableBlock(form, a.Param2))) return false;
        x->StringValue = part(x->StringValue, x->IntegerValue, y->IntegerValue);
        break;
    case 1:
        if (!(y = variableBlock(form, a.Param2))) return false;
        // Runs only when the position lies inside the string and the count is positive.
        // QString::remove stops at the end, so "Hello" at position 4 with count 10 becomes "Hel".
        if (x->IntegerValue >= 1 && x->IntegerValue <= x->StringValue.size() && y->IntegerValue > 0)
            x->StringValue.remove(x->IntegerValue - 1, y->IntegerValue);
        break;
    case 2:
        x->IntegerValue = int32_t(x->StringValue.size());
        break;
    case 3:
        x->StringValue = x->StringValue.toLower();
        break;
    case 4:
        x->StringValue = x->StringValue.toUpper();
        break;
    case 5:
        if (!(y = variableBlock(form, a.Param2))) return false;
        // Example: X = "lo" and Y = "Hello" give indexOf 3, so X.Integer becomes 4. A text that is
        // not found gives -1 + 1 = 0, and an empty X also gives 0.
        x->IntegerValue = x->StringValue.isEmpty() ? 0 : int32_t(y->StringValue.indexOf(x->StringValue) + 1);
        break;
    case 6:
        if (!(y = variableBlock(form, a.Param2)) || !(z = variableBlock(form, a.Param3))) return false;
        // X.Boolean chooses whether every match is replaced, and Y.Boolean chooses whether case is
        // ignored.
        x->StringValue =
            replaced(x->StringValue, y->StringValue, z->StringValue, x->BooleanValue, y->BooleanValue);
        break;
    case 7:
        x->StringValue = TrimControl(x->StringValue);
        break;
    default:
        return false;
    }
    return true;
}

// --- Color ------------------------------------------------------------------------

bool colorCommand(ActionForm* form, const TAuAction& a) {
    // Options 0 to 2 read red, green or blue into X.Integer. Options 3 to 5 write the low 8 bits
    // of X.Integer into that channel. The channel is OptionInt % 3.
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    if (!x || a.OptionInt < 0 || a.OptionInt > 5) return false;
    // Red, green and blue are bits 0-7, 8-15 and 16-23 of the plain colour.
    const uint32_t rgb = uint32_t(ColorToRGBValue(x->ColorValue));
    const int shift = 8 * (a.OptionInt % 3);
    if (a.OptionInt < 3)
        x->IntegerValue = int32_t((rgb >> shift) & 0xFF);
    else
        x->ColorValue = TColor((rgb & ~(0xFFu << shift)) | ((uint32_t(x->IntegerValue) & 0xFF) << shift));
    return true;
}

// --- DateTime ---------------------------------------------------------------------

bool dateTimeCommand(ActionForm* form, const TAuAction& a) {
    // Option 0 stores the current time. Option 1 formats X.DateTimeValue with X.String as the
    // pattern. Options 2 to 8 read year, month, day, hour, minute, second or millisecond into
    // X.Integer. Options 9 to 15 set those same parts.
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    if (!x || a.OptionInt < 0 || a.OptionInt > 15) return false;
    if (a.OptionInt == 0) {
        x->DateTimeValue = nowAsDateTime();
        return true;
    }
    if (a.OptionInt == 1) {
        x->StringValue = FormatDateTime(x->StringValue, x->DateTimeValue);
        return true;
    }
    DateTimeParts p = DecodeDateTime(x->DateTimeValue);
    // The order of this array matches the options. Option 2 reads parts[0] (year) and option 8
    // reads parts[6] (milliseconds). When setting, option 9 maps to index 0 and option 15 to index
    // 6.
    int* const parts[] = {&p.year, &p.month, &p.day, &p.hour, &p.minute, &p.second, &p.msec};
    if (a.OptionInt <= 8) {
        x->IntegerValue = *parts[a.OptionInt - 2];
        return true;
    }
    // A part is set from the low 16 bits of the integer.
    const int index = a.OptionInt - 9;
    *parts[index] = int(uint16_t(x->IntegerValue));
    const std::optional<double> encoded = EncodeDateTime(p);
    // If encoding fails, the thrown error stops the event. Indexes 0 to 2 (year, month, day) use
    // the date message and the others use the time message.
    if (!encoded)
        throw ActionError{index < 3 ? QStringLiteral("Invalid argument to date encode")
                                    : QStringLiteral("Invalid argument to time encode")};
    x->DateTimeValue = *encoded;
    return true;
}

// --- Arithmetic -------------------------------------------------------------------

int32_t integerResult(int group, int64_t y, int64_t z) {
    int64_t r = 0;
    switch (group) {
    case 0:
        r = y + z;
        break;
    case 1:
        r = y - z;
        break;
    case 2:
        r = y * z;
        break;
    default:
        if (z == 0) throw ActionError{QStringLiteral("Division by zero")};
        r = y / z;
        break;
    }
    // Results wrap around in 32 bits.
    return int32_t(uint32_t(uint64_t(r)));
}

// A zero divisor, 0.0 or -0.0, throws instead of producing an infinity or NaN.
double floatResult(int group, double y, double z) {
    switch (group) {
    case 0:
        return y + z;
    case 1:
        return y - z;
    case 2:
        return y * z;
    default:
        if (z == 0) throw ActionError{QStringLiteral("Floating point division by zero")};
        return y / z;
    }
}

// 0 concatenates strings; then, for +, -, * and / in turn, five forms:
// X.Integer = Y.Integer op Z.Integer, X.Float = Y.Float op Z.Float,
// Y.Float op Z.Integer, Y.Integer op Z.Float and Y.Integer op Z.Integer.
bool arithmeticCommand(ActionForm* form, const TAuAction& a) {
    // All three variables must exist, even for concatenation. Option 0 joins the strings. For
    // options 1 to 20, (n - 1) / 5 picks the operator and (n - 1) % 5 picks the form. Example:
    // option 13 gives 12 / 5 = 2, which is multiply, and 12 % 5 = 2, so X.Float = Y.Float *
    // Z.Integer. Option 20 divides Y.Integer by Z.Integer as floats: 7 / 2 is 3.5, where option 16
    // gives 3.
    SimpleTextBlock* x = variableBlock(form, a.Param1);
    SimpleTextBlock* y = variableBlock(form, a.Param2);
    SimpleTextBlock* z = variableBlock(form, a.Param3);
    if (!x || !y || !z || a.OptionInt < 0 || a.OptionInt > 20) return false;
    if (a.OptionInt == 0) {
        x->StringValue = y->StringValue + z->StringValue;
        return true;
    }
    const int group = (a.OptionInt - 1) / 5;
    switch ((a.OptionInt - 1) % 5) {
    case 0:
        x->IntegerValue = integerResult(group, y->IntegerValue, z->IntegerValue);
        break;
    case 1:
        x->FloatValue = floatResult(group, y->FloatValue, z->FloatValue);
        break;
    case 2:
        x->FloatValue = floatResult(group, y->FloatValue, z->IntegerValue);
        break;
    case 3:
        x->FloatValue = floatResult(group, y->IntegerValue, z->FloatValue);
        break;
    default:
        x->FloatValue = floatResult(group, y->IntegerValue, z->IntegerValue);
        break;
    }
    return true;
}

} // namespace

// Codes outside 0 to 5 give nullopt. A field checked against the null marker is tested only for
// being null. Any other field is first turned into the plain value of its type, and one with no
// value or a failed conversion gives nullopt. After that the order is strings, integers, mixed
// numbers, then booleans. Any other pairing gives nullopt.
std::optional<bool> CompareValues(const TAuValue& leftValue, const TAuValue& rightValue, int comparison) {
    if (comparison < 0 || comparison > 5) return std::nullopt;
    if (leftValue.Id == vidField && rightValue.Id == vidNull) return nullTest(leftValue, comparison);
    if (leftValue.Id == vidNull && rightValue.Id == vidField) return nullTest(rightValue, comparison);
    // A field is compared as the plain value of its type.
    TAuValue leftPlain, rightPlain;
    const auto plain = [](const TAuValue& v, TAuValue& converted) -> const TAuValue* {
        if (v.Id != vidField) return &v;
        return v.FieldValue && FieldToPlain(*v.FieldValue, converted) ? &converted : nullptr;
    };
    const TAuValue* left = plain(leftValue, leftPlain);
    const TAuValue* right = plain(rightValue, rightPlain);
    if (!left || !right) return std::nullopt;
    const auto numeric = [](int id) { return isIntegerGroup(id) || isNumericGroup(id); };
    // Strings compare ordinally and case-sensitively, through the sign of QString::compare.
    if (left->Id == vidString && right->Id == vidString)
        return holds(QString::compare(left->StringValue, right->StringValue, Qt::CaseSensitive), 0,
                     comparison);
    // Two integers compare as integers. Only a pair that mixes kinds goes through numberOf.
    if (isIntegerGroup(left->Id) && isIntegerGroup(right->Id))
        return holds(left->IntegerValue, right->IntegerValue, comparison);
    if (numeric(left->Id) && numeric(right->Id)) return holds(numberOf(*left), numberOf(*right), comparison);
    // False counts as 0 and true as 1, so true > false holds.
    if (left->Id == vidBoolean && right->Id == vidBoolean)
        return holds(int(left->BooleanValue), int(right->BooleanValue), comparison);
    return std::nullopt;
}

// Each handler reports failure by returning false and stops its event by throwing ActionError.
void registerVariableCommands(CommandTable& table) {
    table.set(ctIfThenElse, ifThenElse);
    table.set(ctMessage, showMessageBox);
    table.set(ctSetPropertyValue, setPropertyValue);
    table.set(ctString, stringCommand);
    table.set(ctColor, colorCommand);
    table.set(ctDateTime, dateTimeCommand);
    table.set(ctArithmetic, arithmeticCommand);
}

} // namespace dovetrel
