/*
 * Registers the engine properties of the picture kinds, each of which raises the mouse events. The
 * simple text also serves as a variable holding a string, an integer, a float, a date-time, a
 * boolean and a colour. Stored rows map property names onto those block fields. Computed rows
 * convert them or combine them with a partner value. Computed handlers write their result to out
 * and return true, or return false and leave out untouched when they produce no value.
 */
#include "objects/pictures/PictureEngine.h"

#include "actions/DateTimeText.h"
#include "actions/ValueSources.h"
#include "objects/pictures/SimpleTextBlocks.h"

namespace dovetrel {

namespace {

// --- the variable: a simple text holds a value of every type --------------------

template <class F> bool variable(PropertyContext& c, TAuValue& out, F&& make) {
    // Reads from the context's simple text block and always succeeds.
    out = make(c.block<SimpleTextBlock>());
    return true;
}

// The variable operators: the partner's value and the variable's.
template <class F> bool withPartner(PropertyContext& c, TAuValue& out, F&& make) {
    // The partner is the other operand; with no partner, or when make gives no value, out is not
    // written and false is returned.
    const TAuValue* partner = c.partner->get();
    if (!partner) return false;
    std::optional<TAuValue> result = make(*partner, c.block<SimpleTextBlock>());
    if (!result) return false;
    out = *result;
    return true;
}

// Passes the variable's integer and the partner to IntegerOperator, whose empty result fails the
// read; the float form below does the same with FloatValue.
template <ValueOperator Op> bool variableIntegerOp(PropertyContext& c, TAuValue& out) {
    return withPartner(c, out, [](const TAuValue& p, const SimpleTextBlock& k) {
        return IntegerOperator(Op, k.IntegerValue, p);
    });
}

template <ValueOperator Op> bool variableFloatOp(PropertyContext& c, TAuValue& out) {
    return withPartner(c, out, [](const TAuValue& p, const SimpleTextBlock& k) {
        return FloatOperator(Op, k.FloatValue, p);
    });
}

void variableRows(EngineKindBuilder& b) {
    // All the stored variable fields are marked unseen.
    b.stored("[VariableString]", "StringValue").unseen();
    // The integer writer accepts any number: integer-group values are stored as they are, others
    // go through TruncToInt on their float value.
    b.stored("[VariableInteger]", "IntegerValue")
        .accepts(Accepts::Number)
        .writer([](PropertyContext& c, const TAuValue& v) {
            c.block<SimpleTextBlock>().IntegerValue =
                isIntegerGroup(v.Id) ? v.IntegerValue : TruncToInt(v.FloatValue);
        })
        .unseen();
    // readAs gives the float and date-time rows their value types.
    b.stored("[VariableFloat]", "FloatValue").readAs(vidFloat).unseen();
    b.stored("[VariableDateTime]", "DateTimeValue").readAs(vidDateTime).unseen();
    b.stored("[VariableBoolean]", "BooleanValue").unseen();
    b.stored("[VariableColor]", "ColorValue").unseen();
    b.computed("[VariableString Length]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            // The length counts the QString's UTF-16 code units.
            return TAuValue::integer(int32_t(k.StringValue.size()));
        });
    });
    b.computed("[VariableString LowerCase]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::string(k.StringValue.toLower()); });
    });
    b.computed("[VariableString UpperCase]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::string(k.StringValue.toUpper()); });
    });
    b.computed("[VariableString Trim]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(TrimControl(k.StringValue)); });
    });
    // These conversions always succeed and return whatever StrToInt, StrToFloat or StrToDateTime
    // yields.
    b.computed("[VariableStringToInteger]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::integer(StrToInt(k.StringValue)); });
    });
    b.computed("[VariableStringToFloat]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::number(StrToFloat(k.StringValue)); });
    });
    b.computed("[VariableStringToDateTime]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            // The date-time result is a number tagged vidDateTime.
            return TAuValue::number(StrToDateTime(k.StringValue), vidDateTime);
        });
    });
    b.computed("[VariableStringToBoolean]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        // Unlike the other conversions this one can fail: text that BooleanFromText does not
        // recognise gives no value and a false return.
        const std::optional<bool> value = BooleanFromText(c.block<SimpleTextBlock>().StringValue, false);
        if (!value) return false;
        out = TAuValue::boolean(*value);
        return true;
    });
    b.computed("[VariableIntegerToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            return TAuValue::string(QString::number(k.IntegerValue));
        });
    });
    b.computed("[VariableFloatToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::string(FloatToStr(k.FloatValue)); });
    });
    b.computed("[VariableDateTimeToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            return TAuValue::string(DateTimeToStr(k.DateTimeValue));
        });
    });
    b.computed("[VariableDateTimeToDateString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(DateToStr(k.DateTimeValue)); });
    });
    b.computed("[VariableDateTimeToTimeString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(TimeToStr(k.DateTimeValue)); });
    });
    b.computed("[VariableBooleanToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(BooleanToText(k.BooleanValue)); });
    });
    // String + needs a string partner and puts the partner's text first: partner "ab" with
    // variable "cd" gives "abcd".
    b.computed("[VariableString + ]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return withPartner(c, out,
                           [](const TAuValue& p, const SimpleTextBlock& k) -> std::optional<TAuValue> {
                               if (p.Id != vidString) return std::nullopt;
                               return TAuValue::string(p.StringValue + k.StringValue);
                           });
    });
    // Each operator row is one template instance, with the operator fixed by the template
    // argument.
    b.computed("[VariableInteger + ]", Accepts::None, variableIntegerOp<ValueOperator::Add>);
    b.computed("[VariableInteger - ]", Accepts::None, variableIntegerOp<ValueOperator::Subtract>);
    b.computed("[VariableInteger * ]", Accepts::None, variableIntegerOp<ValueOperator::Multiply>);
    b.computed("[VariableInteger / ]", Accepts::None, variableIntegerOp<ValueOperator::Divide>);
    b.computed("[VariableFloat + ]", Accepts::None, variableFloatOp<ValueOperator::Add>);
    b.computed("[VariableFloat - ]", Accepts::None, variableFloatOp<ValueOperator::Subtract>);
    b.computed("[VariableFloat * ]", Accepts::None, variableFloatOp<ValueOperator::Multiply>);
    b.computed("[VariableFloat / ]", Accepts::None, variableFloatOp<ValueOperator::Divide>);
    // Not needs a boolean partner but does not use its value; the result is the negated variable.
    b.computed("[VariableBoolean Not]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return withPartner(c, out,
                           [](const TAuValue& p, const SimpleTextBlock& k) -> std::optional<TAuValue> {
                               if (p.Id != vidBoolean) return std::nullopt;
                               return TAuValue::boolean(!k.BooleanValue);
                           });
    });
}

} // namespace

void registerPictureEngine(EngineKindTable& table) {
    // The image button offers only its caption.
    table.add(otImageButton).raises(kMouseEvents).stored("[Caption]", "Caption");
    {
        EngineKindBuilder b = table.add(otSimpleText);
        // The simple text adds caption, font and back colour rows before the variable rows.
        b.raises(kMouseEvents)
            .stored("[Caption]", "Caption")
            .stored("[Font]", "Font")
            .stored("[BackColor]", "Color");
        variableRows(b);
    }
    // [Image] is registered twice on the Picture field: as a stored row accepting a picture or
    // field, and through file().
    table.add(otImage)
        .raises(kMouseEvents)
        .stored("[Image]", "Picture")
        .accepts(Accepts::PictureOrField)
        .file("[Image]", "Picture");
    // The bevel raises mouse events but has no properties.
    table.add(otBevel).raises(kMouseEvents);
    // The multiline text's [Text] likewise has both a stored and a file() row on the Text field.
    table.add(otMultilineText)
        .raises(kMouseEvents)
        .stored("[Text]", "Text")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .file("[Text]", "Text");
}

} // namespace dovetrel
