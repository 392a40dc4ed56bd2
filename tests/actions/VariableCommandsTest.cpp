/*
 * Tests the variable commands run through the action runner: string, colour, date-time and
 * arithmetic operations on named variables, the if-then-else comparison and the message box. Each
 * fixture registers variables by name with addVariable and keeps references, so a case sets fields
 * before run and reads them after, and the action's last argument picks the operation. The lists
 * attached to an action (Actions1, Actions2) are observed through arithmetic marks they leave on
 * marker variables. host records raised errors and the message boxes shown, and boxAnswers
 * supplies the answer a box returns. State set inside a loop carries into the next case, so every
 * case resets what it reads.
 */
#include "actions/ActionTestSupport.h"
#include "actions/DateTimeText.h"

#include <QDateTime>
#include <limits>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

class VariableCommandsTest : public ActionTest {
  protected:
    // X is both the subject and the result of most operations; Y and Z are operands.
    VariableCommandsTest()
        : x(addVariable(QStringLiteral("X"))), y(addVariable(QStringLiteral("Y"))),
          z(addVariable(QStringLiteral("Z"))) {}
    SimpleTextBlock& x;
    SimpleTextBlock& y;
    SimpleTextBlock& z;
};

TEST_F(VariableCommandsTest, StringOperations) {
    // The integer and boolean fields of X and Y act as positions, counts and flags for the string
    // operations; the expect fields are X's text and integer afterwards.
    struct Case {
        int op;
        const char* xs;
        int32_t xi;
        bool xb;
        const char* ys;
        int32_t yi;
        bool yb;
        const char* zs;
        const char* expectString;
        int32_t expectInteger;
    };
    // Positions are 1-based: op 0 with start 2 and count 3 gives ell from Hello, start 0 acts as 1
    // (Hel), and a start past the end or a count of 0 gives empty text. Op 1 deletes, so start 2
    // count 2 leaves Hlo, but start 0 deletes nothing. Op 2 puts the length in X's integer. Op 5
    // puts the place of X within Y there (ll in Hello is 3), or 0 when absent or empty. Op 6
    // replaces Y by Z in X: X's boolean replaces every match, Y's ignores case, so AaAa with only
    // the case flag changes the leading A.
    const Case cases[] = {
        {0, "Hello", 2, false, "", 3, false, "", "ell", 2},
        {0, "Hello", 0, false, "", 3, false, "", "Hel", 0},
        {0, "Hello", 4, false, "", 10, false, "", "lo", 4},
        {0, "Hello", 6, false, "", 1, false, "", "", 6},
        {0, "Hello", 1, false, "", 0, false, "", "", 1},
        {1, "Hello", 2, false, "", 2, false, "", "Hlo", 2},
        {1, "Hello", 0, false, "", 2, false, "", "Hello", 0},
        {1, "Hello", 2, false, "", 99, false, "", "H", 2},
        {2, "Hello", 0, false, "", 0, false, "", "Hello", 5},
        {2, "", 9, false, "", 0, false, "", "", 0},
        {3, "HeLLo", 0, false, "", 0, false, "", "hello", 0},
        {4, "HeLLo", 0, false, "", 0, false, "", "HELLO", 0},
        {5, "ll", 0, false, "Hello", 0, false, "", "ll", 3},
        {5, "xy", 9, false, "Hello", 0, false, "", "xy", 0},
        {5, "", 9, false, "Hello", 0, false, "", "", 0},
        {6, "aAaA", 0, false, "a", 0, false, "b", "bAaA", 0},
        {6, "aAaA", 0, true, "a", 0, false, "b", "bAbA", 0},
        {6, "aAaA", 0, true, "a", 0, true, "b", "bbbb", 0},
        {6, "AaAa", 0, false, "a", 0, true, "b", "baAa", 0},
        {6, "aaa", 0, true, "", 0, false, "b", "aaa", 0},
        {7, " \t x y \r\n", 0, false, "", 0, false, "", "x y", 0},
        {8, "same", 1, false, "", 0, false, "", "same", 1},
    };
    for (const Case& c : cases) {
        x.StringValue = QString::fromUtf8(c.xs);
        x.IntegerValue = c.xi;
        x.BooleanValue = c.xb;
        y.StringValue = QString::fromUtf8(c.ys);
        y.IntegerValue = c.yi;
        y.BooleanValue = c.yb;
        z.StringValue = QString::fromUtf8(c.zs);
        // Op 7 trims spaces, tabs and line ends from both ends but keeps the inner space; op 8
        // leaves both of X's fields as they were.
        run(action(ctString, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), {}, c.op));
        EXPECT_EQ(x.StringValue, QString::fromUtf8(c.expectString)) << "op " << c.op << " on " << c.xs;
        // This also checks that text-only operations leave X's integer alone, e.g. op 0 keeps its
        // start of 2.
        EXPECT_EQ(x.IntegerValue, c.expectInteger) << "op " << c.op << " on " << c.xs;
    }
    // An operation that needs Y does nothing without it.
    x.StringValue = QStringLiteral("Hello");
    // A start of 2 would have cut Hello if op 0 had run with a count.
    x.IntegerValue = 2;
    run(action(ctString, QStringLiteral("X"), QStringLiteral("Missing"), {}, {}, 0));
    EXPECT_EQ(x.StringValue, QStringLiteral("Hello"));
}

TEST_F(VariableCommandsTest, ColorChannels) {
    struct Case {
        int op;
        TColor color;
        int32_t integer;
        TColor expectColor;
        int32_t expectInteger;
    };
    // Ops 0 to 2 copy the low, middle and high byte into the integer (0x332211 gives 0x11, 0x22,
    // 0x33). Ops 3 to 5 store only the integer's low byte in that channel, so 0x1AB writes AB
    // while the integer stays 0x1AB. For clBtnFace, clearing the middle byte gives 0xF000F0 and
    // reading it gives 0xF0, yet a read leaves the stored constant unresolved. Op 6 changes
    // neither field.
    const Case cases[] = {
        {0, 0x332211, 0, 0x332211, 0x11},
        {1, 0x332211, 0, 0x332211, 0x22},
        {2, 0x332211, 0, 0x332211, 0x33},
        {3, 0x332211, 0x1AB, 0x3322AB, 0x1AB},
        {4, 0x332211, 0xFF, 0x33FF11, 0xFF},
        {5, 0x332211, 0x44, 0x442211, 0x44},
        // A system colour is resolved to its plain value first.
        {4, clBtnFace, 0x00, 0xF000F0, 0},
        {1, clBtnFace, 0, clBtnFace, 0xF0},
        {6, 0x332211, 7, 0x332211, 7},
    };
    for (const Case& c : cases) {
        x.ColorValue = c.color;
        x.IntegerValue = c.integer;
        run(action(ctColor, QStringLiteral("X"), {}, {}, {}, c.op));
        EXPECT_EQ(x.ColorValue, c.expectColor) << "op " << c.op;
        EXPECT_EQ(x.IntegerValue, c.expectInteger) << "op " << c.op;
    }
}

TEST_F(VariableCommandsTest, DateTimeParts) {
    const double start = *EncodeDateTime({2024, 1, 31, 10, 20, 30, 400});
    // Indexed by op minus 2: ops 2 to 8 read year, month, day, hour, minute, second and
    // millisecond into X's integer.
    const int32_t gets[] = {2024, 1, 31, 10, 20, 30, 400};
    for (int op = 2; op <= 8; ++op) {
        x.DateTimeValue = start;
        run(action(ctDateTime, QStringLiteral("X"), {}, {}, {}, op));
        EXPECT_EQ(x.IntegerValue, gets[op - 2]) << "op " << op;
    }
    // raises means exactly one error is expected and the date must stay unchanged.
    struct Set {
        int op;
        int32_t integer;
        bool raises;
        DateTimeParts expect;
    };
    // Ops 9 to 15 set the same parts in that order from X's integer, keeping every other part.
    // Month 2 fails because the day stays 31, and op 11 keeps only the low bits, so 0x10005 sets
    // day 5.
    const Set sets[] = {
        {9, 2023, false, {2023, 1, 31, 10, 20, 30, 400}},
        {10, 2, true, {}}, // 31 February
        {10, 13, true, {}},
        {11, 0x10005, false, {2024, 1, 5, 10, 20, 30, 400}}, // the low 16 bits
        {12, 23, false, {2024, 1, 31, 23, 20, 30, 400}},
        {12, 24, true, {}},
        {13, 59, false, {2024, 1, 31, 10, 59, 30, 400}},
        {14, 0, false, {2024, 1, 31, 10, 20, 0, 400}},
        {15, 999, false, {2024, 1, 31, 10, 20, 30, 999}},
        {15, 1000, true, {}},
    };
    for (const Set& s : sets) {
        x.DateTimeValue = start;
        x.IntegerValue = s.integer;
        // Cleared per case, so the single expected error belongs to this case.
        host.errors.clear();
        run(action(ctDateTime, QStringLiteral("X"), {}, {}, {}, s.op));
        if (s.raises) {
            EXPECT_EQ(host.errors.size(), 1) << "op " << s.op;
            // A rejected part leaves the whole value as it was, not partly set.
            EXPECT_DOUBLE_EQ(x.DateTimeValue, start) << "op " << s.op;
        } else {
            EXPECT_TRUE(host.errors.isEmpty()) << "op " << s.op;
            EXPECT_DOUBLE_EQ(x.DateTimeValue, *EncodeDateTime(s.expect)) << "op " << s.op;
        }
    }

    x.DateTimeValue = start;
    // Op 1 formats the date into X's text using that text as the pattern; here mm is the month and
    // nn the minutes.
    x.StringValue = QStringLiteral("yyyy/mm/dd hh:nn");
    run(action(ctDateTime, QStringLiteral("X"), {}, {}, {}, 1));
    EXPECT_EQ(x.StringValue, QStringLiteral("2024/01/31 10:20"));
    // With an empty pattern a default format is used: unpadded month and day and a 12-hour clock
    // with seconds.
    x.StringValue.clear();
    run(action(ctDateTime, QStringLiteral("X"), {}, {}, {}, 1));
    EXPECT_EQ(x.StringValue, QStringLiteral("1/31/2024 10:20:30 AM"));

    // Op 0 stores the current time; the expected value is in days, the milliseconds since the
    // epoch the code builds divided by 864e5 milliseconds per day, within one minute.
    run(action(ctDateTime, QStringLiteral("X"), {}, {}, {}, 0));
    const double now =
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(QDateTime::currentDateTime()) / 864e5;
    EXPECT_NEAR(x.DateTimeValue, now, 1.0 / 24 / 60);
}

TEST_F(VariableCommandsTest, ArithmeticFormulas) {
    // Each op writes one of X's fields; the other two must keep the zero of the freshly reset X.
    struct Case {
        int op;
        const char* string;
        int32_t integer;
        double number;
    };
    // Y: 7 and 7.5, Z: 2 and 2.5.
    const Case cases[] = {
        {0, "abcd", 0, 0}, {1, "", 9, 0},   {2, "", 0, 10},     {3, "", 0, 9.5},   {4, "", 0, 9.5},
        {5, "", 0, 9},     {6, "", 5, 0},   {7, "", 0, 5},      {8, "", 0, 5.5},   {9, "", 0, 4.5},
        {10, "", 0, 5},    {11, "", 14, 0}, {12, "", 0, 18.75}, {13, "", 0, 15},   {14, "", 0, 17.5},
        {15, "", 0, 14},   {16, "", 3, 0},  {17, "", 0, 3},     {18, "", 0, 3.75}, {19, "", 0, 2.8},
        {20, "", 0, 3.5},
    };
    // Op 0 joins ab and cd. Ops 1-5 add, 6-10 subtract, 11-15 multiply and 16-20 divide, each
    // group in the order integer into integer, float by float, float Y by integer Z, integer Y by
    // float Z, then integers into a float. E.g. op 8 gives 7.5-2 = 5.5, op 9 gives 7-2.5 = 4.5, op
    // 13 gives 7.5*2 = 15, op 19 gives 7/2.5 = 2.8, and op 20 gives 3.5 where op 16 gives 3.
    for (const Case& c : cases) {
        // Resetting X lets a leftover from the previous op show up as a wrong field.
        x = SimpleTextBlock{};
        y.StringValue = QStringLiteral("ab");
        z.StringValue = QStringLiteral("cd");
        y.IntegerValue = 7;
        z.IntegerValue = 2;
        y.FloatValue = 7.5;
        z.FloatValue = 2.5;
        run(action(ctArithmetic, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), {}, c.op));
        EXPECT_EQ(x.StringValue, QString::fromUtf8(c.string)) << "op " << c.op;
        EXPECT_EQ(x.IntegerValue, c.integer) << "op " << c.op;
        EXPECT_DOUBLE_EQ(x.FloatValue, c.number) << "op " << c.op;
    }
    // Integers wrap around; 16 truncates toward zero.
    y.IntegerValue = std::numeric_limits<int32_t>::max();
    z.IntegerValue = 1;
    run(action(ctArithmetic, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), {}, 1));
    // The maximum plus 1 gives the minimum, with no error raised.
    EXPECT_EQ(x.IntegerValue, std::numeric_limits<int32_t>::min());
    y.IntegerValue = -7;
    z.IntegerValue = 2;
    run(action(ctArithmetic, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), {}, 16));
    // -7 / 2 gives -3, not -4.
    EXPECT_EQ(x.IntegerValue, -3);
}

TEST_F(VariableCommandsTest, DivisionByZeroEndsTheEventsLists) {
    // Ops 16 to 20 are every division form, integer and float alike.
    for (int op : {16, 17, 18, 19, 20}) {
        y.IntegerValue = 7;
        y.FloatValue = 7;
        z.IntegerValue = 0;
        z.FloatValue = 0;
        x.IntegerValue = 11;
        x.FloatValue = 11;
        x.StringValue = QStringLiteral("abc");
        host.errors.clear();
        // The error ends the nested list, the list around it and the event.
        TAuAction inner =
            action(ctIfThenElse, QStringLiteral("[Constant Integer]"), QStringLiteral("[Constant Integer]"),
                   QStringLiteral("1"), QStringLiteral("1"), 0);
        // The constant comparison 1 = 1 (comparison 0) runs this list. If the division did not
        // stop the run, op 2 would set X's integer to 3 (the length of abc) and the outer op 4
        // would upper-case abc, so the unchanged X proves both were skipped.
        inner.Actions1 = {
            action(ctArithmetic, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), {}, op),
            action(ctString, QStringLiteral("X"), {}, {}, {}, 2)};
        RunEventActions(&form, {inner, action(ctString, QStringLiteral("X"), {}, {}, {}, 4)});
        // ASSERT stops the case before errors[0] is read when the count is wrong.
        ASSERT_EQ(host.errors.size(), 1) << "op " << op;
        EXPECT_TRUE(host.errors[0].contains(QLatin1String("division by zero"), Qt::CaseInsensitive));
        // The failing division writes neither the integer nor the float result.
        EXPECT_EQ(x.IntegerValue, 11) << "op " << op;
        EXPECT_DOUBLE_EQ(x.FloatValue, 11) << "op " << op;
        EXPECT_EQ(x.StringValue, QStringLiteral("abc")) << "op " << op;
    }
}

class IfThenElseTest : public ActionTest {
  protected:
    // V gives each type a distinct value (integer 12, colour 12, float 12.5, date 2.0). Query1 has
    // Age 30, Gone with no value, and Photo as a blob.
    IfThenElseTest() {
        addVariable(QStringLiteral("Then"));
        addVariable(QStringLiteral("Else"));
        SimpleTextBlock& v = addVariable(QStringLiteral("V"));
        v.IntegerValue = 12;
        v.ColorValue = 12;
        v.FloatValue = 12.5;
        v.DateTimeValue = 2.0;
        MemoryDataSet& ds = attach<MemoryDataSet>(add(otDBQuery, QStringLiteral("Query1")));
        ds.addField(QStringLiteral("Age"), FieldType::Integer, 30);
        ds.addField(QStringLiteral("Gone"), FieldType::Integer);
        ds.addField(QStringLiteral("Photo"), FieldType::Blob, QByteArray("x"));
    }

    // Which list ran: "then", "else" or "neither".
    std::string branch(const char* l1, const char* l3, const char* r2, const char* r4, int comparison) {
        // Both markers are cleared so a mark from the previous call is not read as this one's.
        variable(QStringLiteral("Then")) = SimpleTextBlock{};
        variable(QStringLiteral("Else")) = SimpleTextBlock{};
        // The first and third names form the left operand (object, then property or constant text)
        // and the second and fourth form the right one.
        TAuAction a = action(ctIfThenElse, QString::fromUtf8(l1), QString::fromUtf8(r2),
                             QString::fromUtf8(l3), QString::fromUtf8(r4), comparison);
        // Each list marks its own variable with V + V.
        a.Actions1 = {
            action(ctArithmetic, QStringLiteral("Then"), QStringLiteral("V"), QStringLiteral("V"), {}, 1)};
        a.Actions2 = {
            action(ctArithmetic, QStringLiteral("Else"), QStringLiteral("V"), QStringLiteral("V"), {}, 1)};
        run(a);
        const bool t = variable(QStringLiteral("Then")).IntegerValue != 0;
        const bool e = variable(QStringLiteral("Else")).IntegerValue != 0;
        // V + V is 24, so a ran list leaves a nonzero mark; no case expects both.
        return t && !e ? "then" : e && !t ? "else" : !t && !e ? "neither" : "both";
    }
};

TEST_F(IfThenElseTest, ComparablePairsAndTheirComparisons) {
    // Traced comparisons: 0 is equal, 1 greater ('a' 0x61 above 'B' 0x42, -5 not above 7), 3 less
    // (abc below abd, false below true), 5 unequal, 2 holds for equal values and 4 for 5 against
    // 7. Comparisons 6 and -1, a missing object and differing types such as string 12 against
    // integer 12 run neither list.
    struct Case {
        const char *l1, *l3, *r2, *r4;
        int comparison;
        const char* expect;
    };
    const Case cases[] = {
        {"[Constant String]", "abc", "[Constant String]", "abd", 3, "then"},
        {"[Constant String]", "abc", "[Constant String]", "abd", 0, "else"},
        {"[Constant String]", "a", "[Constant String]", "B", 1, "then"}, // code units, case-sensitive
        {"[Constant String]", "a", "[Constant String]", "a", 2, "then"},
        {"[Constant Integer]", "5", "[Constant Integer]", "7", 4, "then"},
        {"[Constant Integer]", "5", "[Constant Integer]", "7", 5, "then"},
        {"[Constant Integer]", "-5", "[Constant Integer]", "7", 1, "else"},
        {"V", "[VariableColor]", "[Constant Integer]", "12", 0, "then"},
        {"[Constant Integer]", "12", "V", "[VariableFloat]", 3, "then"},
        {"V", "[VariableFloat]", "[Constant Integer]", "12", 1, "then"},
        {"V", "[VariableDateTime]", "[Constant Float]", "2", 0, "then"},
        {"[Constant Boolean]", "false", "[Constant Boolean]", "true", 3, "then"},
        {"[Constant Boolean]", "true", "[Constant Boolean]", "true", 5, "else"},
        {"[Constant String]", "12", "[Constant Integer]", "12", 0, "neither"},
        {"[Constant Boolean]", "true", "[Constant Integer]", "1", 0, "neither"},
        {"[Constant Integer]", "1", "[Constant Integer]", "1", 6, "neither"},
        {"[Constant Integer]", "1", "[Constant Integer]", "1", -1, "neither"},
        {"Missing", "[Caption]", "[Constant Integer]", "1", 0, "neither"},
        // "[Constant]" takes the other side's type.
        {"[Constant]", "12", "V", "[VariableInteger]", 0, "then"},
        {"V", "[VariableFloat]", "[Constant]", "12.5", 0, "then"},
        // Fields against the null marker: only = and <>.
        {"Query1", "Age", "[Constant]", "Null", 0, "else"},
        {"Query1", "Age", "[Constant]", "Null", 5, "then"},
        {"Query1", "Gone", "[Constant]", "null", 0, "then"},
        {"[Constant]", "NULL", "Query1", "Gone", 0, "then"},
        {"Query1", "Age", "[Constant]", "Null", 1, "neither"},
        // Otherwise a field is compared as the plain value of its type.
        {"Query1", "Age", "[Constant Integer]", "30", 0, "then"},
        {"Query1", "Age", "[Constant String]", "30", 0, "neither"},
        {"Query1", "Photo", "[Constant String]", "x", 0, "neither"},
    };
    // The null marker matches in any case (Null, null, NULL) on either side; Age holds 30, so =
    // Null runs else.
    for (const Case& c : cases)
        EXPECT_EQ(branch(c.l1, c.l3, c.r2, c.r4, c.comparison), c.expect)
            << c.l1 << " " << c.l3 << " ? " << c.r2 << " " << c.r4 << " by " << c.comparison;
}

class ShowMessageTest : public ActionTest {
  protected:
    // The app title becomes the box caption; One is 1, so a list's One + One marks its variable
    // with 2.
    ShowMessageTest() {
        project.AppTitle = QStringLiteral("My App");
        addVariable(QStringLiteral("Yes"));
        addVariable(QStringLiteral("No"));
        SimpleTextBlock& one = addVariable(QStringLiteral("One"));
        one.IntegerValue = 1;
    }

    // The float constant 2.5 is the box text; Actions1 runs on a Yes answer, Actions2 on No.
    TAuAction box(int option) {
        TAuAction a =
            action(ctMessage, QStringLiteral("[Constant Float]"), {}, QStringLiteral("2.5"), {}, option);
        a.Actions1 = {
            action(ctArithmetic, QStringLiteral("Yes"), QStringLiteral("One"), QStringLiteral("One"), {}, 1)};
        a.Actions2 = {
            action(ctArithmetic, QStringLiteral("No"), QStringLiteral("One"), QStringLiteral("One"), {}, 1)};
        return a;
    }
};

TEST_F(ShowMessageTest, IconsButtonsAndAnswers) {
    struct Case {
        int option;
        MessageIcon icon;
        MessageButtons buttons;
        MessageAnswer answer;
        int yes, no;
    };
    const Case cases[] = {
        {0, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok, 0, 0},
        {1, MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok, 0, 0},
        {2, MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok, 0, 0},
        {3, MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes, 2, 0},
        {3, MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No, 0, 2},
        {4, MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::Cancel, 0, 0},
        {4, MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::No, 0, 2},
        {9, MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok, 0, 0},
    };
    // Options 0 to 2 give warning, information and error boxes with OK; 3 and 4 give a question
    // icon with Yes/No and Yes/No/Cancel; 9 gives no icon. Only Yes and No run a list, so Ok and
    // Cancel leave both at 0.
    for (const Case& c : cases) {
        variable(QStringLiteral("Yes")).IntegerValue = 0;
        variable(QStringLiteral("No")).IntegerValue = 0;
        host.boxes.clear();
        // The host returns this queued answer for the next box shown.
        host.boxAnswers = {c.answer};
        run(box(c.option));
        // ASSERT prevents reading boxes[0] when no box was recorded.
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].caption, QStringLiteral("My App"));
        EXPECT_EQ(host.boxes[0].text, QStringLiteral("2.5"));
        EXPECT_EQ(host.boxes[0].icon, c.icon) << c.option;
        EXPECT_EQ(host.boxes[0].buttons, c.buttons) << c.option;
        EXPECT_EQ(variable(QStringLiteral("Yes")).IntegerValue, c.yes) << c.option;
        EXPECT_EQ(variable(QStringLiteral("No")).IntegerValue, c.no) << c.option;
    }
}

TEST_F(ShowMessageTest, ShownOnlyInARunOrAPreviewOfADesktopProject) {
    roleState().DesignerRole = true;
    // In the designer role without preview no box appears.
    run(box(1));
    EXPECT_TRUE(host.boxes.empty());
    roleState().Preview = true;
    run(box(1));
    EXPECT_EQ(host.boxes.size(), 1u);
    roleState().DesignerRole = false;
    roleState().Preview = false;
    // A web stand-alone project shows no box, so the count stays 1.
    project.ApplicationType = atWebStandAlone;
    run(box(1));
    // Restored so the following run is again a plain desktop run.
    project.ApplicationType = atNormal;
    EXPECT_EQ(host.boxes.size(), 1u);
    // A value that cannot be evaluated shows nothing.
    run(action(ctMessage, QStringLiteral("Missing"), {}, QStringLiteral("[Caption]"), {}, 1));
    // Still one box: the missing object produced nothing.
    EXPECT_EQ(host.boxes.size(), 1u);
}

} // namespace
