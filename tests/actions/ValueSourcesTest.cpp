/*
 * Tests for reading values from the places an action can take them: constants, variables and their
 * conversions, dataset fields, system values and other forms. `value` evaluates an object/property
 * pair, optionally with a partner pair whose type decides how a "[Constant]" is parsed, which
 * operand comes first in an operator source, and what a field is converted to. Table-driven tests
 * describe each case as a SourceCase and run it through `check`, which compares the result's Id
 * and its ValueText form. The remaining tests check ValueText, FieldToPlain, the date-time encode,
 * format and parse helpers, and that ObjectIndex finds the same objects as a plain tree walk.
 */
#include "actions/ActionTestSupport.h"
#include "actions/ActionValue.h"
#include "actions/DateTimeText.h"
#include "actions/ObjectIndex.h"
#include "model/ObjectRecord.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// The three outcomes an evaluation can have: a value, a false return, or a thrown ActionError.
enum class Expect { Value, NoValue, Raises };

// Empty partner strings mean no partner. The id and text fields are read only when expect is
// Value.
struct SourceCase {
    const char* object;
    const char* property;
    const char* partnerObject;
    const char* partnerProperty;
    Expect expect;
    int id;
    const char* text; // the value's text form
};

class ValueSourcesTest : public ActionTest {
  protected:
    // V holds one value of each type so partner-typed cases have something to combine with, and
    // Neg and Zero exist for the sign and division-by-zero cases. Edit1 sits inside Panel1 so only
    // the dotted path reaches it.
    ValueSourcesTest() {
        SimpleTextBlock& v = addVariable(QStringLiteral("V"));
        v.StringValue = QStringLiteral("abc");
        v.IntegerValue = 41;
        v.FloatValue = 1.5;
        v.DateTimeValue = 45000.5;
        v.BooleanValue = true;
        v.ColorValue = 0x123456;
        SimpleTextBlock& n = addVariable(QStringLiteral("Neg"));
        n.IntegerValue = -41;
        SimpleTextBlock& zero = addVariable(QStringLiteral("Zero"));
        zero.IntegerValue = 0;
        zero.FloatValue = 0;
        TAuObject& table = add(otDBTable, QStringLiteral("Table1"));
        MemoryDataSet& ds = attach<MemoryDataSet>(table);
        ds.addField(QStringLiteral("Name"), FieldType::String, QStringLiteral("Ann"));
        ds.addField(QStringLiteral("Age"), FieldType::Integer, 30);
        TAuObject& panel = add(otPanel, QStringLiteral("Panel1"));
        add(otEdit, QStringLiteral("Edit1"), &panel);
    }

    // SCOPED_TRACE labels every failure with the case's four strings, since the cases run in one
    // loop.
    void check(const SourceCase& c) {
        SCOPED_TRACE(std::string(c.object) + " " + c.property + " / " + c.partnerObject + " " +
                     c.partnerProperty);
        TAuValue out;
        const auto evaluate = [&] {
            return value(QString::fromUtf8(c.object), QString::fromUtf8(c.property), out,
                         QString::fromUtf8(c.partnerObject), QString::fromUtf8(c.partnerProperty));
        };
        switch (c.expect) {
        case Expect::Raises:
            EXPECT_THROW(evaluate(), ActionError);
            return;
        case Expect::NoValue:
            EXPECT_FALSE(evaluate());
            return;
        case Expect::Value:
            // A failed ASSERT here returns from check only, so the loop goes on with the next
            // case.
            ASSERT_TRUE(evaluate());
            EXPECT_EQ(out.Id, c.id);
            EXPECT_EQ(ValueText(out), QString::fromUtf8(c.text));
        }
    }
};

TEST_F(ValueSourcesTest, ConstantsAndOperatorSourcesFollowTheirPartner) {
    // Typed constants are trimmed except strings, and "$FF" reads as hex 255, while 2147483648 is
    // one past the 32-bit int range and raises. In operator sources the partner is the left
    // operand: 41 - 1 = 40, 0x123456 + 1 = 1193047. Integer division truncates toward zero (-41 /
    // 2 = -20). An integer constant combined with a float partner gives a float (1.5 + 1 = 2.5).
    // The date value 45000.5 prints as noon on 3/15/2023, and adding 1 moves it one day.
    const SourceCase cases[] = {
        {"[Constant String]", " x ", "", "", Expect::Value, vidString, " x "},
        {"[Constant Integer]", " 12 ", "", "", Expect::Value, vidInteger, "12"},
        {"[Constant Integer]", "$FF", "", "", Expect::Value, vidInteger, "255"},
        {"[Constant Integer]", "1.5", "", "", Expect::Raises, 0, ""},
        {"[Constant Integer]", "2147483648", "", "", Expect::Raises, 0, ""},
        {"[Constant Float]", " 2.5 ", "", "", Expect::Value, vidFloat, "2.5"},
        {"[Constant Float]", "two", "", "", Expect::Raises, 0, ""},
        {"[Constant Boolean]", " true ", "", "", Expect::Value, vidBoolean, "True"},
        {"[Constant Boolean]", "0", "", "", Expect::Value, vidBoolean, "False"},
        {"[Constant Boolean]", "yes", "", "", Expect::NoValue, 0, ""},
        // "[Constant]" takes the partner's type.
        {"[Constant]", "12 ", "V", "[VariableInteger]", Expect::Value, vidInteger, "12"},
        {"[Constant]", "12", "V", "[VariableColor]", Expect::Value, vidColor, "12"},
        {"[Constant]", "x", "V", "[VariableInteger]", Expect::Raises, 0, ""},
        {"[Constant]", "2.5", "V", "[VariableFloat]", Expect::Value, vidFloat, "2.5"},
        {"[Constant]", " FALSE", "V", "[VariableBoolean]", Expect::Value, vidBoolean, "False"},
        {"[Constant]", "maybe", "V", "[VariableBoolean]", Expect::NoValue, 0, ""},
        {"[Constant]", " x", "V", "[VariableString]", Expect::Value, vidString, " x"},
        {"[Constant]", " x", "V", "[Font]", Expect::Value, vidString, " x"},
        {"[Constant]", "1/2/2024", "V", "[VariableDateTime]", Expect::Value, vidDateTime, "1/2/2024"},
        {"[Constant]", "45000.5", "V", "[VariableDateTime]", Expect::Value, vidDateTime,
         "3/15/2023 12:00:00 PM"},
        {"[Constant]", "soon", "V", "[VariableDateTime]", Expect::Raises, 0, ""},
        {"[Constant]", " null ", "Table1", "Name", Expect::Value, vidNull, ""},
        {"[Constant]", "Ann", "Table1", "Name", Expect::Value, vidString, "Ann"},
        {"[Constant]", "12", "", "", Expect::NoValue, 0, ""},
        {"[Constant]", "12", "Missing", "[Caption]", Expect::NoValue, 0, ""},
        {"[Constant String + ]", "def", "V", "[VariableString]", Expect::Value, vidString, "abcdef"},
        {"[Constant String + ]", "def", "V", "[VariableInteger]", Expect::NoValue, 0, ""},
        {"[Constant Integer + ]", "1", "V", "[VariableInteger]", Expect::Value, vidInteger, "42"},
        {"[Constant Integer + ]", "1", "V", "[VariableColor]", Expect::Value, vidColor, "1193047"},
        {"[Constant Integer + ]", "1", "V", "[VariableFloat]", Expect::Value, vidFloat, "2.5"},
        {"[Constant Integer - ]", "1", "V", "[VariableInteger]", Expect::Value, vidInteger, "40"},
        {"[Constant Integer - ]", "0.5", "V", "[VariableFloat]", Expect::Value, vidFloat, "1"},
        {"[Constant Integer * ]", "2", "V", "[VariableInteger]", Expect::Value, vidInteger, "82"},
        {"[Constant Integer * ]", "2", "V", "[VariableFloat]", Expect::Value, vidFloat, "3"},
        {"[Constant Integer * ]", "2.5", "V", "[VariableFloat]", Expect::Raises, 0, ""},
        {"[Constant Integer / ]", "2", "V", "[VariableInteger]", Expect::Value, vidInteger, "20"},
        {"[Constant Integer / ]", "2", "Neg", "[VariableInteger]", Expect::Value, vidInteger, "-20"},
        {"[Constant Integer / ]", "0", "V", "[VariableInteger]", Expect::Raises, 0, ""},
        {"[Constant Integer + ]", "1", "V", "[VariableString]", Expect::NoValue, 0, ""},
        {"[Constant Float + ]", "0.25", "V", "[VariableFloat]", Expect::Value, vidFloat, "1.75"},
        {"[Constant Float - ]", "0.5", "V", "[VariableFloat]", Expect::Value, vidFloat, "1"},
        {"[Constant Float * ]", "2", "V", "[VariableFloat]", Expect::Value, vidFloat, "3"},
        {"[Constant Float / ]", "0.5", "V", "[VariableFloat]", Expect::Value, vidFloat, "3"},
        {"[Constant Float / ]", "0", "V", "[VariableFloat]", Expect::Raises, 0, ""},
        {"[Constant Float + ]", "1", "V", "[VariableDateTime]", Expect::Value, vidDateTime,
         "3/16/2023 12:00:00 PM"},
        {"[Constant Float + ]", "1", "V", "[VariableInteger]", Expect::NoValue, 0, ""},
        // Object addressing.
        {"Panel1.Edit1", " [Text] ", "", "", Expect::Value, vidString, "Edit1"},
        {"Edit1", "[Text]", "", "", Expect::NoValue, 0, ""},
        {"V", "[NoSuchProperty]", "", "", Expect::NoValue, 0, ""},
        {"[Global]", "[NoSuchValue]", "", "", Expect::NoValue, 0, ""},
        {"", "[Caption]", "", "", Expect::NoValue, 0, ""},
    };
    // Cases keep running after a failure, so one run reports every broken row.
    for (const SourceCase& c : cases)
        check(c);
}

// N holds different values in each slot so each conversion shows which slot it reads. " Mixed\t"
// has 7 characters, and only Trim drops the space and tab. Unlike integer constants,
// StringToInteger does not trim, so "12 " raises. The partner V is the left operand: 41 - 7 = 34,
// 41 / 7 = 5, 1.5 / 0.5 = 3. A Zero object is the divisor and raises. "[VariableBoolean Not]"
// negates N's false, giving True.
TEST_F(ValueSourcesTest, VariablesReadTheirValuesConvertedAndCombined) {
    SimpleTextBlock& s = addVariable(QStringLiteral("S"));
    s.StringValue = QStringLiteral(" Mixed\t");
    SimpleTextBlock& numbers = addVariable(QStringLiteral("N"));
    numbers.StringValue = QStringLiteral("12");
    numbers.IntegerValue = 7;
    numbers.FloatValue = 0.5;
    numbers.BooleanValue = false;
    SimpleTextBlock& bad = addVariable(QStringLiteral("Bad"));
    bad.StringValue = QStringLiteral("12 ");
    const SourceCase cases[] = {
        {"V", "[VariableString]", "", "", Expect::Value, vidString, "abc"},
        {"V", "[VariableInteger]", "", "", Expect::Value, vidInteger, "41"},
        {"V", "[VariableFloat]", "", "", Expect::Value, vidFloat, "1.5"},
        {"V", "[VariableDateTime]", "", "", Expect::Value, vidDateTime, "3/15/2023 12:00:00 PM"},
        {"V", "[VariableBoolean]", "", "", Expect::Value, vidBoolean, "True"},
        {"V", "[VariableColor]", "", "", Expect::Value, vidColor, "1193046"},
        {"S", "[VariableString Length]", "", "", Expect::Value, vidInteger, "7"},
        {"S", "[VariableString LowerCase]", "", "", Expect::Value, vidString, " mixed\t"},
        {"S", "[VariableString UpperCase]", "", "", Expect::Value, vidString, " MIXED\t"},
        {"S", "[VariableString Trim]", "", "", Expect::Value, vidString, "Mixed"},
        {"N", "[VariableStringToInteger]", "", "", Expect::Value, vidInteger, "12"},
        {"Bad", "[VariableStringToInteger]", "", "", Expect::Raises, 0, ""},
        {"N", "[VariableStringToFloat]", "", "", Expect::Value, vidFloat, "12"},
        {"S", "[VariableStringToFloat]", "", "", Expect::Raises, 0, ""},
        {"S", "[VariableStringToDateTime]", "", "", Expect::Raises, 0, ""},
        {"S", "[VariableStringToBoolean]", "", "", Expect::NoValue, 0, ""},
        {"N", "[VariableIntegerToString]", "", "", Expect::Value, vidString, "7"},
        {"N", "[VariableFloatToString]", "", "", Expect::Value, vidString, "0.5"},
        {"V", "[VariableDateTimeToString]", "", "", Expect::Value, vidString, "3/15/2023 12:00:00 PM"},
        {"V", "[VariableDateTimeToDateString]", "", "", Expect::Value, vidString, "3/15/2023"},
        {"V", "[VariableDateTimeToTimeString]", "", "", Expect::Value, vidString, "12:00:00 PM"},
        {"N", "[VariableBooleanToString]", "", "", Expect::Value, vidString, "False"},
        {"N", "[VariableString + ]", "V", "[VariableString]", Expect::Value, vidString, "abc12"},
        {"N", "[VariableString + ]", "V", "[VariableInteger]", Expect::NoValue, 0, ""},
        {"N", "[VariableInteger + ]", "V", "[VariableInteger]", Expect::Value, vidInteger, "48"},
        {"N", "[VariableInteger - ]", "V", "[VariableInteger]", Expect::Value, vidInteger, "34"},
        {"N", "[VariableInteger * ]", "V", "[VariableInteger]", Expect::Value, vidInteger, "287"},
        {"N", "[VariableInteger / ]", "V", "[VariableInteger]", Expect::Value, vidInteger, "5"},
        {"N", "[VariableInteger + ]", "V", "[VariableFloat]", Expect::Value, vidFloat, "8.5"},
        {"Zero", "[VariableInteger / ]", "V", "[VariableInteger]", Expect::Raises, 0, ""},
        {"N", "[VariableInteger + ]", "", "", Expect::NoValue, 0, ""},
        {"N", "[VariableFloat + ]", "V", "[VariableFloat]", Expect::Value, vidFloat, "2"},
        {"N", "[VariableFloat - ]", "V", "[VariableFloat]", Expect::Value, vidFloat, "1"},
        {"N", "[VariableFloat * ]", "V", "[VariableFloat]", Expect::Value, vidFloat, "0.75"},
        {"N", "[VariableFloat / ]", "V", "[VariableFloat]", Expect::Value, vidFloat, "3"},
        {"Zero", "[VariableFloat / ]", "V", "[VariableFloat]", Expect::Raises, 0, ""},
        {"N", "[VariableFloat + ]", "V", "[VariableInteger]", Expect::NoValue, 0, ""},
        {"N", "[VariableBoolean Not]", "V", "[VariableBoolean]", Expect::Value, vidBoolean, "True"},
        {"N", "[VariableBoolean Not]", "V", "[VariableString]", Expect::NoValue, 0, ""},
    };
    for (const SourceCase& c : cases)
        check(c);
}

// With no partner a field comes back as a vidField reference. A string or colour partner converts
// it, giving "30" and 30, while a font partner leaves it as a field. A non-numeric "Ann" read as
// an integer raises.
TEST_F(ValueSourcesTest, DatasetFieldsAreReadInTheirPartnersType) {
    TAuValue out;
    ASSERT_TRUE(value(QStringLiteral("Table1"), QStringLiteral("Age"), out));
    EXPECT_EQ(out.Id, vidField);
    EXPECT_EQ(out.FieldValue->fieldName(), QStringLiteral("Age"));
    ASSERT_TRUE(value(QStringLiteral("Table1"), QStringLiteral("Age"), out, QStringLiteral("V"),
                      QStringLiteral("[VariableString]")));
    EXPECT_EQ(out.Id, vidString);
    EXPECT_EQ(out.StringValue, QStringLiteral("30"));
    ASSERT_TRUE(value(QStringLiteral("Table1"), QStringLiteral("Age"), out, QStringLiteral("V"),
                      QStringLiteral("[VariableColor]")));
    EXPECT_EQ(out.Id, vidColor);
    EXPECT_EQ(out.IntegerValue, 30);
    ASSERT_TRUE(value(QStringLiteral("Table1"), QStringLiteral("Age"), out, QStringLiteral("V"),
                      QStringLiteral("[Font]")));
    EXPECT_EQ(out.Id, vidField);
    EXPECT_THROW(value(QStringLiteral("Table1"), QStringLiteral("Name"), out, QStringLiteral("V"),
                       QStringLiteral("[VariableInteger]")),
                 ActionError);
    EXPECT_FALSE(value(QStringLiteral("Table1"), QStringLiteral("Missing"), out));
    // [RecordCount] is answered by the data set attached to Table1.
    ASSERT_TRUE(value(QStringLiteral("Table1"), QStringLiteral("[RecordCount]"), out));
    EXPECT_EQ(out.IntegerValue, 3);
}

TEST_F(ValueSourcesTest, SystemValues) {
    // The trailing slash of the program folder is dropped from the value.
    roleState().ProgramFolder = QStringLiteral("/opt/app/");
    TAuValue out;
    ASSERT_TRUE(GlobalValue(QStringLiteral("[Application Folder]"), out, &messages));
    EXPECT_EQ(out.StringValue, QStringLiteral("/opt/app"));

    // Day numbers count from 1899-12-30, and 864e5 is the milliseconds in a day, so before is
    // today's serial. The tolerance is one minute.
    const double before =
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(QDateTime::currentDateTime()) / 864e5;
    ASSERT_TRUE(GlobalValue(QStringLiteral("[DateTime Now]"), out, &messages));
    EXPECT_EQ(out.Id, vidDateTime);
    EXPECT_NEAR(out.FloatValue, before, 1.0 / 24 / 60);

    // [Random] is tagged as a date-time but always lies in [0, 1), so the repeated draws check the
    // range.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(GlobalValue(QStringLiteral("[Random]"), out, &messages));
        EXPECT_EQ(out.Id, vidDateTime);
        EXPECT_GE(out.FloatValue, 0.0);
        EXPECT_LT(out.FloatValue, 1.0);
    }
    // A random fraction has no day: its text is a time of day.
    out = TAuValue::number(0.75, vidDateTime);
    // 0.75 of a day is 18 hours, so the text is 6:00:00 PM with no date part.
    EXPECT_EQ(ValueText(out), QStringLiteral("6:00:00 PM"));

    ASSERT_TRUE(GlobalValue(QStringLiteral("[Windows Version]"), out, &messages));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(out.StringValue).hasMatch());
    TAuValue major, minor, build;
    ASSERT_TRUE(GlobalValue(QStringLiteral("[Windows Major Version Number]"), major, &messages));
    ASSERT_TRUE(GlobalValue(QStringLiteral("[Windows Minor Version Number]"), minor, &messages));
    ASSERT_TRUE(GlobalValue(QStringLiteral("[Windows Build Number]"), build, &messages));
    // The combined version text must be exactly the three separate numbers joined by dots.
    EXPECT_EQ(
        out.StringValue,
        QStringLiteral("%1.%2.%3").arg(major.IntegerValue).arg(minor.IntegerValue).arg(build.IntegerValue));
    ASSERT_TRUE(GlobalValue(QStringLiteral("[User Name]"), out, &messages));
    EXPECT_FALSE(out.StringValue.isEmpty());
    ASSERT_TRUE(GlobalValue(QStringLiteral("[Is 64-bit Windows]"), out, &messages));
    EXPECT_EQ(out.Id, vidBoolean);

    // A web page has the time and a random number, and no other system value.
    project.ApplicationType = atWebStandAlone;
    EXPECT_TRUE(value(QStringLiteral("[Global]"), QStringLiteral("[DateTime Now]"), out));
    EXPECT_TRUE(value(QStringLiteral("[Global]"), QStringLiteral("[Random]"), out));
    EXPECT_FALSE(value(QStringLiteral("[Global]"), QStringLiteral("[Windows Version]"), out));
    EXPECT_FALSE(value(QStringLiteral("[Global]"), QStringLiteral("[User Name]"), out));
    project.ApplicationType = atNormal;
    EXPECT_TRUE(value(QStringLiteral("[Global]"), QStringLiteral("[Windows Version]"), out));
}

TEST_F(ValueSourcesTest, PseudoFormsSelectAnotherFormOnlyInARun) {
    // A second form session becomes the run's main form and the fixture's form its child, so
    // [MainForm] and [ParentForm] resolve to the same session.
    FormSession mainForm(runContext);
    TAuObject& mainRoot = *mainForm.rootObject();
    auto edit = NewAuObject();
    edit->ObjectType = otEdit;
    edit->ObjectName = QStringLiteral("Edit1");
    edit->Block = CreateObjectBlock(otEdit);
    edit->Block->initNew(QStringLiteral("Main text"));
    mainRoot.appendChild(std::move(edit));
    mainForm.childObjectsReplaced(mainRoot);
    runContext.mainForm = &mainForm;
    FormSession& child = form;
    child.setParentForm(&mainForm);

    TAuValue out;
    ASSERT_TRUE(
        GetAuObjectValue(&child, QStringLiteral("[MainForm]"), QStringLiteral(" Edit1 . [Text] "), out));
    EXPECT_EQ(out.StringValue, QStringLiteral("Main text"));
    ASSERT_TRUE(
        GetAuObjectValue(&child, QStringLiteral("[ParentForm]"), QStringLiteral("Edit1.[Text]"), out));
    EXPECT_FALSE(GetAuObjectValue(&child, QStringLiteral("[MainForm]"), QStringLiteral("[Text]"), out));
    EXPECT_FALSE(
        GetAuObjectValue(&mainForm, QStringLiteral("[ParentForm]"), QStringLiteral("Edit1.[Text]"), out));
    roleState().DesignerRole = true;
    EXPECT_FALSE(GetAuObjectValue(&child, QStringLiteral("[MainForm]"), QStringLiteral("Edit1.[Text]"), out));
}

TEST(ValueTextTest, TextFormsOfEveryCode) {
    // The default locale is saved before switching to US English and restored at the end. EXPECT
    // failures do not return early, so the restore always runs.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFontData font;
    // Floats print with round-trip precision and an upper-case exponent, while 123456789012345
    // stays plain. A whole-day date-time prints only the date, vidDate drops the time and vidTime
    // drops the date. Font, picture, rich text and null values have empty text.
    const std::pair<TAuValue, const char*> cases[] = {
        {TAuValue::string(QStringLiteral("as is")), "as is"},
        {TAuValue::integer(-7), "-7"},
        {TAuValue::integer(255, vidColor), "255"},
        {TAuValue::number(2.5), "2.5"},
        {TAuValue::number(0.1 + 0.2), "0.30000000000000004"},
        {TAuValue::number(1e20), "1E20"},
        {TAuValue::number(1.5e-7), "1.5E-7"},
        {TAuValue::number(123456789012345.0), "123456789012345"},
        {TAuValue::number(45000.75, vidDateTime), "3/15/2023 6:00:00 PM"},
        {TAuValue::number(45000, vidDateTime), "3/15/2023"},
        {TAuValue::number(45000.75, vidDate), "3/15/2023"},
        {TAuValue::number(45000.75, vidTime), "6:00:00 PM"},
        {TAuValue::boolean(true), "True"},
        {TAuValue::font(font), ""},
        {TAuValue::picture(TPicture{}), ""},
        {TAuValue::richText(QByteArray("{\\rtf1}"), vidRichText), ""},
        {TAuValue::null(), ""},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(ValueText(v), QString::fromUtf8(text)) << "code " << v.Id;
    QLocale::setDefault(saved);
}

TEST(ValueTextTest, FieldsTurnIntoPlainValuesByTheirDataType) {
    // All cases add a field named "F" to the same data set. Each iteration reads only the field it
    // just added, through the returned reference.
    MemoryDataSet ds;
    struct Case {
        FieldType type;
        QVariant stored;
        bool converts;
        int id;
    };
    const Case cases[] = {
        {FieldType::String, QStringLiteral("s"), true, vidString},
        {FieldType::Memo, QStringLiteral("m"), true, vidString},
        {FieldType::WideString, QStringLiteral("w"), true, vidString},
        {FieldType::FixedWideChar, QStringLiteral("f"), true, vidString},
        {FieldType::WideMemo, QStringLiteral("wm"), true, vidString},
        {FieldType::SmallInt, 1, true, vidInteger},
        {FieldType::Integer, 2, true, vidInteger},
        {FieldType::Word, 3, true, vidInteger},
        {FieldType::AutoInc, 4, true, vidInteger},
        {FieldType::LargeInt, 5, true, vidInteger},
        {FieldType::LongWord, 6, true, vidInteger},
        {FieldType::ShortInt, 7, true, vidInteger},
        {FieldType::Byte, 8, true, vidInteger},
        {FieldType::Boolean, true, true, vidBoolean},
        {FieldType::Float, 1.5, true, vidFloat},
        {FieldType::Currency, 2.5, true, vidFloat},
        {FieldType::BCD, 3.5, true, vidFloat},
        {FieldType::Extended, 4.5, true, vidFloat},
        {FieldType::Single, 5.5, true, vidFloat},
        {FieldType::Date, 45000.0, true, vidDate},
        {FieldType::Time, 0.5, true, vidTime},
        {FieldType::DateTime, 45000.5, true, vidDateTime},
        {FieldType::TimeStamp, 45000.25, true, vidDateTime},
        {FieldType::Blob, QByteArray("x"), false, 0},
        {FieldType::Other, 1, false, 0},
    };
    for (const Case& c : cases) {
        MemoryField& field = ds.addField(QStringLiteral("F"), c.type, c.stored);
        TAuValue out;
        // Blob and Other have no plain form, so FieldToPlain returns false and the rest of the
        // case is skipped.
        ASSERT_EQ(FieldToPlain(field, out), c.converts) << int(c.type);
        if (!c.converts) continue;
        EXPECT_EQ(out.Id, c.id) << int(c.type);
        if (c.id == vidString) {
            EXPECT_EQ(out.StringValue, c.stored.toString());
        } else if (c.id == vidInteger) {
            EXPECT_EQ(out.IntegerValue, c.stored.toInt());
        } else if (c.id == vidBoolean) {
            EXPECT_TRUE(out.BooleanValue);
        } else {
            EXPECT_DOUBLE_EQ(out.FloatValue, c.stored.toDouble());
        }
    }
}

TEST(DateTimeTextTest, PartsEncodeAndDecode) {
    // One millisecond is 1/86400000 of a day, so the extra 123 ms must come back in msec.
    const DateTimeParts p = DecodeDateTime(45000.5 + 1.0 / 86400000 * 123);
    EXPECT_EQ(p.year, 2023);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 15);
    EXPECT_EQ(p.hour, 12);
    EXPECT_EQ(p.msec, 123);
    // Negative values count days back; the fraction is still the time of day.
    const DateTimeParts before = DecodeDateTime(-1.25);
    EXPECT_EQ(before.day, 29);
    EXPECT_EQ(before.hour, 6);
    EXPECT_DOUBLE_EQ(*EncodeDateTime(before), -1.25);
    // Nonexistent dates (29 February 2023, month 13) and hour 24 give no value instead of rolling
    // over.
    EXPECT_FALSE(EncodeDateTime({2023, 2, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(EncodeDateTime({2023, 13, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(EncodeDateTime({2023, 1, 1, 24, 0, 0, 0}));
}

TEST(DateTimeTextTest, FormatsAndReadsTextInTheLocalesOrder) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The parts are year, month, day, hour, minute, second and millisecond: 15:05:09.042 on 4 July
    // 2024.
    const double t = *EncodeDateTime({2024, 7, 4, 15, 5, 9, 42});
    // "mm" after an hour means minutes, "am/pm" keeps the case it is written in, and quoted text
    // is copied literally. "c", "ddddd" and "t" are the locale's full, date and short time forms,
    // and an empty format means "c".
    const std::pair<const char*, const char*> formats[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-07-04 15:05:09.042"},
        {"d/m/yy", "4/7/24"},
        {"dddd, mmmm d", "Thursday, July 4"},
        {"ddd mmm", "Thu Jul"},
        {"h:nn am/pm", "3:05 pm"},
        {"h:mm AMPM", "3:05 PM"},
        {"hh:mm", "15:05"},
        {"'at' h \"o'clock\"", "at 15 o'clock"},
        {"c", "7/4/2024 3:05:09 PM"},
        {"ddddd", "7/4/2024"},
        {"t", "3:05 PM"},
        {"", "7/4/2024 3:05:09 PM"},
    };
    for (const auto& [format, text] : formats)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(format), t), QString::fromUtf8(text)) << format;

    // Parsing follows the locale's month-first order and also accepts ISO dates, two-digit years
    // and a time alone (18:00 is 0.75). Day-first text and hour 25 are rejected.
    EXPECT_DOUBLE_EQ(*TryStrToDateTime(QStringLiteral("3/15/2023 12:00:00 PM")), 45000.5);
    EXPECT_DOUBLE_EQ(*TryStrToDateTime(QStringLiteral("2023-03-15")), 45000.0);
    EXPECT_DOUBLE_EQ(*TryStrToDateTime(QStringLiteral("3/15/23")), 45000.0);
    EXPECT_DOUBLE_EQ(*TryStrToDateTime(QStringLiteral("18:00")), 0.75);
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("15/3/2023")));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("3/15/2023 25:00")));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("soon")));
    // The C locale writes dates as year-month-day digits, which read back.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(DateTimeToStr(45000.5), QStringLiteral("2023-03-15 12:00:00"));
    EXPECT_DOUBLE_EQ(*TryStrToDateTime(DateTimeToStr(45000.5)), 45000.5);
    QLocale::setDefault(saved);
}

TEST(ObjectIndexTest, FindsWhatTheTreeWalkFinds) {
    TAuObject root;
    // Returns the new child so calls can be nested to build deeper paths.
    const auto add = [](TAuObject& parent, const char* name) -> TAuObject& {
        auto o = NewAuObject();
        o->ObjectName = QString::fromUtf8(name);
        return *parent.appendChild(std::move(o));
    };
    // Repeated paths and a name with a dot in it.
    TAuObject& a = add(root, "A");
    add(a, "B");
    TAuObject& a2 = add(root, "A");
    add(a2, "B");
    add(a2, "C");
    add(root, "A.C");
    TAuObject& d = add(root, "D");
    add(add(d, "E"), "F");
    ObjectIndex index(&root);
    for (const char* path : {"A", "A.B", "A.C", "D", "D.E", "D.E.F", "E", "", "D.E.F.G", "B"}) {
        const QString p = QString::fromUtf8(path);
        EXPECT_EQ(index.find(p), GetAuObjectFromName(root, p)) << path;
    }
    // The same text object asked again, and a changed tree once the index is told.
    const QString g = QStringLiteral("G");
    // The index keeps what it found, so a child added later stays unseen until invalidate() is
    // called.
    EXPECT_EQ(index.find(g), nullptr);
    add(root, "G");
    EXPECT_EQ(index.find(g), nullptr);
    index.invalidate();
    EXPECT_EQ(index.find(g), root.Objects.back().get());
    // The key is a separately built string with the same content, so lookup depends on the text
    // and not on the string object.
    EXPECT_EQ(index.find(QString(g).append(u'.').chopped(1)), root.Objects.back().get());
}

} // namespace
