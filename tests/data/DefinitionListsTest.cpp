// The operations behind the dataset definition dialogs: names of new
// entries, operand and formula texts, field-type names, field-name lists with
// their connection questions on a SQLite file, and the designer's follow-up.
#include "data/engine/DefinitionLists.h"
#include "actions/Dispatcher.h"
#include "data/dialogs/DefinitionFormFixture.h"

#include <set>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Builds parameters that differ only in their names, so each numbering case below is decided by
// the names alone; the other two members stay empty.
std::vector<TSQLParam> paramsNamed(const QStringList& names) {
    std::vector<TSQLParam> params;
    for (const QString& n : names)
        params.push_back({n, {}, {}});
    return params;
}

// Each factory numbers its new entry with the smallest N from 1 up whose name "<prefix>N" is not
// already in the list, so gaps are reused: with [Param1] and [Param3] taken, the result is
// [Param2], not [Param4].
TEST(DefinitionLists, NewEntriesTakeTheSmallestFreeNumber) {
    struct Case {
        QStringList used;
        QString param;
    };
    // Each case pairs the names already in use with the name expected; an empty list gives number
    // 1.
    const Case cases[] = {
        {{}, "[Param1]"},
        {{"[Param1]", "[Param2]"}, "[Param3]"},
        {{"[Param1]", "[Param3]"}, "[Param2]"},
        {{"[Param2]", "[Param3]"}, "[Param1]"},
        // Exact comparison: other letter case and spaces do not take a number.
        {{"[param1]", "[Param1] ", "Param1"}, "[Param1]"},
    };
    // The streamed message joins the names in use, so a failing case identifies itself.
    for (const Case& c : cases)
        EXPECT_EQ(NewSQLParam(paramsNamed(c.used)).Name, c.param) << c.used.join(',').toStdString();

    // LookupField1 and LookupField3 are taken, so the gap 2 is filled; the new lookup field is a
    // wide string of size 20 with no key fields, lookup dataset or result field set.
    std::vector<TTableField> lookups(2);
    lookups[0].FieldName = "LookupField1";
    lookups[1].FieldName = "LookupField3";
    const TTableField lookup = NewLookupField(lookups);
    EXPECT_EQ(lookup.FieldName, "LookupField2");
    EXPECT_EQ(lookup.FieldType, ftWideString);
    EXPECT_EQ(lookup.FieldSize, 20);
    EXPECT_TRUE(lookup.KeyFields.isEmpty() && lookup.LookupDataSet.isEmpty() &&
                lookup.LookupKeyFields.isEmpty() && lookup.LookupResultField.isEmpty());

    // One calculated field numbered 1 makes the next one 2; a new calculated field is
    // currency-typed, size 20, with no plus or minus operands.
    std::vector<TTableCalField> calculated(1);
    calculated[0].FieldName = "CalculatedField1";
    const TTableCalField cal = NewCalculatedField(calculated);
    EXPECT_EQ(cal.FieldName, "CalculatedField2");
    EXPECT_EQ(cal.FieldType, ftCurrency);
    EXPECT_EQ(cal.FieldSize, 20);
    EXPECT_TRUE(cal.PlusFields.empty() && cal.MinusFields.empty());

    // With nothing in use the name is [Param1], and the object and field it points at are left
    // empty.
    const TSQLParam param = NewSQLParam({});
    EXPECT_TRUE(param.ObjectName.isEmpty() && param.FieldName.isEmpty());
    // A new field format carries the fixed placeholder name and format text checked here.
    EXPECT_EQ(NewFieldFormat().FieldName, "FielName");
    EXPECT_EQ(NewFieldFormat().Format, "#,##0.##");
    // The operand text puts the first member before " * ", the field after it and the third member
    // after " / ", so a new operand reads 1 * 1 / 1.
    EXPECT_EQ(CalFieldParamText(NewCalFieldParam()), "1 * 1 / 1");
}

// Traced from the cases: with no operands the text is a hint; each plus operand is parenthesised
// and joined by " + "; the minus side is always wrapped again and prefixed by "- "; the plus side
// is wrapped again only when a minus side follows. An empty member prints as nothing, which gives
// "( * Tax / )".
TEST(DefinitionLists, FormulaText) {
    const TCalFieldParam price{"2", "Price", "1"};
    const TCalFieldParam qty{"1", "Qty", "4"};
    const TCalFieldParam tax{"", "Tax", ""};
    struct Case {
        std::vector<TCalFieldParam> plus, minus;
        QString text;
    };
    const Case cases[] = {
        {{},
         {},
         "(You can also add actions to calculate and set these field's values in the OnCalcFields event of "
         "the "
         "dataset object.)"},
        {{price}, {}, "(2 * Price / 1)"},
        {{price, qty}, {}, "(2 * Price / 1) + (1 * Qty / 4)"},
        {{}, {tax}, "- (( * Tax / ))"},
        {{}, {tax, qty}, "- (( * Tax / ) + (1 * Qty / 4))"},
        {{price, qty}, {tax}, "((2 * Price / 1) + (1 * Qty / 4)) - (( * Tax / ))"},
    };
    // Only the operand lists are set on an otherwise default field, so name and type play no part
    // in the text.
    for (const Case& c : cases) {
        TTableCalField field;
        field.PlusFields = c.plus;
        field.MinusFields = c.minus;
        EXPECT_EQ(CalFieldFormulaText(field), c.text);
    }
}

// The name list is not indexed by ordinal: ordinal 0 is "Unknown" while the list starts with
// "String". It holds 51 names, and an ordinal past the table, such as 52, has an empty name.
TEST(DefinitionLists, FieldTypeNames) {
    const QStringList names = FieldTypeNames();
    ASSERT_EQ(names.size(), 51);
    EXPECT_EQ(names.first(), "String");
    EXPECT_EQ(names.last(), "Single");
    EXPECT_EQ(FieldTypeName(0), "Unknown");
    EXPECT_EQ(FieldTypeName(52), "");
    // A name picked from the list means its first ordinal.
    EXPECT_EQ(names[37], "String");
    // A name that occurs more than once resolves to the first ordinal bearing it; list entry 39
    // resolves to ordinal 36.
    EXPECT_EQ(FieldTypeByName(names[37]), ftString);
    EXPECT_EQ(names[39], "SQLTimeStamp");
    EXPECT_EQ(FieldTypeByName(names[39]), 36);
    // Round trip over ordinals 0 to 51: each one's name must resolve back to that ordinal, except
    // 38 and 40, which the loop leaves out.
    for (int type = 0; type <= 51; ++type)
        if (type != 38 && type != 40) {
            EXPECT_EQ(FieldTypeByName(FieldTypeName(uint8_t(type))), type);
        }
    // Lookup by name is exact and case-sensitive; a name not in the table gives ftUnknown rather
    // than an error.
    EXPECT_EQ(FieldTypeByName("string"), ftUnknown);
    EXPECT_EQ(FieldTypeByName("Text"), ftUnknown);

    // The offered calculated types are compared in offering order, not sorted.
    std::vector<int> offered;
    for (const QString& n : CalculatedFieldTypeNames())
        offered.push_back(FieldTypeByName(n));
    EXPECT_EQ(offered, (std::vector<int>{1, 24, 3, 7, 6, 11, 9, 10, 5}));

    // Every ordinal is asked, and the set comparison ignores order; of the offered types above,
    // only ordinal 5 is absent from the editable set.
    std::set<int> editable;
    for (int type = 0; type <= 51; ++type)
        if (CalcOperandsEditable(uint8_t(type))) editable.insert(type);
    EXPECT_EQ(editable, (std::set<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 24}));
}

// Uses the form fixture's builders for tables, queries and plain controls, its connections, its
// scripted message sink and its map of parameter values keyed by object name.
class FieldNameLists : public test::DefinitionForm {};

// Three database settings, each checked in both wordings: no name, a name with no connection on
// the form, and a connection that exists but is closed. Only the closed one asks a question, and
// the queued No refuses it. Every failure shows exactly one box and empties the output list.
TEST_F(FieldNameLists, ConnectionChecksInBothWordings) {
    struct Case {
        QString database;
        FieldListMessages messages;
        QString box;
    };
    const Case cases[] = {
        {"", FieldListMessages::SQLParams, "Information: Database property of the DataSet is missing."},
        {"Nowhere", FieldListMessages::SQLParams,
         "Information: Database connection \"Nowhere\" can not be found."},
        {"Closed", FieldListMessages::SQLParams,
         "Information: The database connection \"Closed\" is not connected. Open it?"},
        {"", FieldListMessages::Designer, "Information: The Database property of DataSet is missing."},
        {"Nowhere", FieldListMessages::Designer,
         "Information: The database connection \"Nowhere\" (Database property of the DataSet) can not be "
         "found."},
        {"Closed", FieldListMessages::Designer,
         "Information: The database connection \"Closed\" (Database property of the DataSet) is not "
         "connected. "
         "Open it?"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own dataset name, DBTable1 to DBTable6.
        DatasetObject& t = table(QStringLiteral("DBTable%1").arg(++n), "customers", c.database);
        sink.messages.clear();
        sink.answers = {MessageAnswer::No};
        // The list starts non-empty, so the isEmpty check shows that a failure clears it.
        QStringList names{"stale"};
        EXPECT_FALSE(GetDatasetFieldNames(t, c.messages, names));
        EXPECT_TRUE(names.isEmpty());
        EXPECT_EQ(sink.messages, QStringList{c.box});
    }
    EXPECT_FALSE(connection("Closed").connected()) << "No leaves the connection closed";
}

// Answering Yes opens the closed connection, after which the table's columns are listed without
// activating the dataset. The query's [City] parameter takes its value from Edit1 through
// paramValues.
TEST_F(FieldNameLists, YesOpensTheConnectionAndListsTheColumns) {
    DatasetObject& t = table("DBTable1", "customers", "Closed");
    DatasetObject& q = query("DBQuery1",
                             "SELECT o.amount, c.name AS customer FROM orders o JOIN customers c ON "
                             "c.id = o.customer_id WHERE c.city = '[City]'",
                             "Closed");
    q.queryBlock()->Params = {{"[City]", "Edit1", ""}};
    paramValues["Edit1"] = "Paris";
    sink.answers = {MessageAnswer::Yes};
    QStringList names;
    ASSERT_TRUE(GetDatasetFieldNames(t, FieldListMessages::Designer, names));
    EXPECT_EQ(names, (QStringList{"id", "name", "city"}));
    EXPECT_TRUE(connection("Closed").connected());
    EXPECT_FALSE(t.dataset().active()) << "the columns are read without opening the dataset";

    sink.messages.clear();
    // The connection is already open from the first call, so no question is asked here; an aliased
    // column is listed under its alias, "customer".
    ASSERT_TRUE(GetDatasetFieldNames(q, FieldListMessages::SQLParams, names));
    EXPECT_EQ(names, (QStringList{"amount", "customer"}));
    EXPECT_FALSE(q.dataset().active());
    EXPECT_TRUE(sink.messages.isEmpty());

    // A parameter that can not be evaluated says so; there is no list.
    paramValues.clear();
    // With paramValues cleared, Edit1 yields no value; the box names both the parameter and the
    // object, and the call returns false.
    EXPECT_FALSE(GetDatasetFieldNames(q, FieldListMessages::Designer, names));
    EXPECT_EQ(sink.messages,
              QStringList{"SQLParameter Error: SQLParameter\"[City]\": Object can not be found. \"Edit1\""});

    // A table that does not exist and a SQL text that does not run give no list.
    sink.messages.clear();
    // An unknown table and a column that does not exist both fail silently: no box, and the list
    // ends up empty.
    EXPECT_FALSE(GetDatasetFieldNames(table("DBTable2", "nosuch"), FieldListMessages::Designer, names));
    EXPECT_FALSE(GetDatasetFieldNames(query("DBQuery2", "SELECT nosuch FROM customers"),
                                      FieldListMessages::Designer, names));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty());
}

// Yes is answered but the open fails: the ActionError propagates out of GetDatasetFieldNames
// instead of being turned into false, and the connection stays closed.
TEST_F(FieldNameLists, AFailedOpenReachesTheCaller) {
    DatasetObject& t = table("DBTable1", "customers", "Broken");
    sink.answers = {MessageAnswer::Yes};
    QStringList names;
    EXPECT_THROW(GetDatasetFieldNames(t, FieldListMessages::Designer, names), ActionError);
    EXPECT_FALSE(connection("Broken").connected());
}

// The calculated definition is added and SetDataSetLookupFields called before opening, so the
// listed names end with Total after the table's three columns. Listing leaves the cursor where
// next() put it, on record 2.
TEST_F(FieldNameLists, AnOpenDatasetListsItsFieldsAndStaysWhereItIs) {
    DatasetObject& t = table("DBTable1", "orders");
    TTableCalField total = NewCalculatedField({});
    total.FieldName = "Total";
    t.calFields().push_back(total);
    SetDataSetLookupFields(t, kRaise);
    ASSERT_TRUE(DoActive(t, true, kRaise));
    ASSERT_TRUE(t.dataset().next());
    QStringList names;
    ASSERT_TRUE(GetDatasetFieldNames(t, FieldListMessages::Designer, names));
    EXPECT_EQ(names, (QStringList{"id", "customer_id", "amount", "Total"}));
    EXPECT_TRUE(t.dataset().active());
    EXPECT_EQ(t.dataset().recNo(), 2);

    // Closed, its persistent fields are still its fields.
    DoActive(t, false, kRaise);
    // The second call lists the same four names, Total included, now that the dataset is closed.
    ASSERT_TRUE(GetDatasetFieldNames(t, FieldListMessages::Designer, names));
    EXPECT_EQ(names, (QStringList{"id", "customer_id", "amount", "Total"}));
}

// ApplyDefinitionChange leaves each dataset in the active state it had: the open one is open again
// afterwards, the closed one stays closed.
TEST_F(FieldNameLists, ChangesAreAppliedInTheStateTheDatasetWasIn) {
    DatasetObject& open = table("DBTable1", "orders");
    DatasetObject& closed = table("DBTable2", "customers");
    ASSERT_TRUE(DoActive(open, true, kRaise));
    TTableCalField total = NewCalculatedField({});
    total.FieldName = "Total";
    total.PlusFields = {{"2", "amount", "1"}};
    open.calFields().push_back(total);
    closed.calFields().push_back(total);

    ApplyDefinitionChange(open, DefinitionDialog::CalculatedFields);
    ASSERT_TRUE(open.dataset().active());
    ASSERT_NE(open.dataset().findField("Total"), nullptr);
    // Total is 2 * amount / 1 on the first orders row, so 40 means that row holds amount 20.
    EXPECT_DOUBLE_EQ(open.dataset().findField("Total")->asFloat(), 40);

    ApplyDefinitionChange(closed, DefinitionDialog::LookupFields);
    EXPECT_FALSE(closed.dataset().active());
    EXPECT_TRUE(closed.dataset().hasPersistentFields()) << "the fields are rebuilt";

    // After the format dialog the fields are not rebuilt: the dataset is only reopened.
    open.calFields().clear();
    open.fieldFormats().push_back({"amount", "0.00"});
    ApplyDefinitionChange(open, DefinitionDialog::FieldFormats);
    ASSERT_TRUE(open.dataset().active());
    EXPECT_NE(open.dataset().findField("Total"), nullptr);
    EXPECT_FALSE(open.dataset().findField("amount")->hasGetText())
        << "the designer's mode opens without formats";

    // The parameter dialog does rebuild, so Total disappears now that the list is empty, and the
    // dataset is reopened.
    ApplyDefinitionChange(open, DefinitionDialog::SQLParams);
    EXPECT_EQ(open.dataset().findField("Total"), nullptr);
    EXPECT_TRUE(open.dataset().active());
}

// The parameter list holds dataset objects and named controls, with a nested control written as
// "Panel1.Edit1"; the panel itself and the button are not listed. The dataset list keeps only the
// two datasets. Both follow creation order.
TEST_F(FieldNameLists, ObjectListsOfTheForm) {
    DatasetObject& q = query("DBQuery1", "SELECT 1");
    TAuObject& panel = plain("Panel1", otPanel);
    plain("Edit1", otEdit, &panel);
    plain("Button1", otStandardButton);
    table("DBTable1", "customers");
    EXPECT_EQ(GetSQLParamObjectNames(q.object()), (QStringList{"DBQuery1", "Panel1.Edit1", "DBTable1"}));
    EXPECT_EQ(GetDataSetObjectNames(q.object()), (QStringList{"DBQuery1", "DBTable1"}));
    // A control's form root is the fixture's root; the root itself has none.
    EXPECT_EQ(FormRootOf(panel), root.get());
    EXPECT_EQ(FormRootOf(*root), nullptr);
}

} // namespace
