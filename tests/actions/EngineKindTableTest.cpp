/*
 * Checks the engine's kind table, in which each object kind has property rows, stored fields,
 * events and hooks. A registration starts from the header rows shared by all kinds, and a family
 * row replaces the header row of the same name in its place. Registering a kind again starts it
 * over. Every kind's built entry is checked for consistency against a new block of that kind. The
 * hooks that give a control's text as an SQL parameter value, and the dataset names a data-bound
 * control names, are checked on objects of a live test form.
 */
#include "actions/EngineKindTable.h"

#include "actions/ActionTestSupport.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBListBlocks.h"
#include "model/KindTable.h"
#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/MemoBlocks.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Counts rows whose name matches exactly, with case, so a duplicate row shows as 2.
int rowsNamed(const PropertyTable& table, const char* name) {
    return int(std::count_if(table.rows.begin(), table.rows.end(),
                             [&](const PropertyRow& row) { return row.name == QLatin1String(name); }));
}

TEST(EngineKindTable, AFamilysRowTakesThePlaceOfTheHeadersRowOfTheSameName) {
    EngineKindTable table;
    // Without withoutBounds the header's [Left] row appears, as the second registration below
    // shows. Here only [Visible] stays ahead of the two stored rows, so there are 3 rows.
    table.add(otTimer).stored("[Enabled]", "Enabled").stored("[Interval]", "Interval").withoutBounds();
    const EngineKind& timer = table.get(otTimer);
    const std::vector<PropertyRow>& rows = timer.properties.rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("[Visible]"));
    EXPECT_TRUE(rows[0].header);
    EXPECT_EQ(rows[1].name, QStringLiteral("[Enabled]"));
    EXPECT_FALSE(rows[1].header);
    EXPECT_EQ(rows[1].stored, StoredKind::Boolean);
    // The row holds an index into the kind's field list, and the path resolves it back to the
    // block member "Enabled".
    EXPECT_EQ(timer.fields.path(rows[1].field), QStringLiteral("Enabled"));
    EXPECT_EQ(rows[2].name, QStringLiteral("[Interval]"));

    // A second registration of a kind starts it again.
    table.add(otTimer).raises({ObjectEvent::Change});
    EXPECT_EQ(rowsNamed(table.get(otTimer).properties, "[Left]"), 1);
    EXPECT_TRUE(table.get(otTimer).properties.rows[1].header);
    EXPECT_TRUE(table.get(otTimer).events.has(ObjectEvent::Change));
    EXPECT_FALSE(table.get(otTimer).events.has(ObjectEvent::Click));
}

TEST(EngineKindTable, EveryKindsEntryHoldsTogether) {
    // Walks every kind index from 0 up to the count, so a new kind is checked with no change here.
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = TObjectType(k);
        SCOPED_TRACE(kindInfo(kind).enumName);
        const EngineKind& entry = engineKind(kind);
        // A change runs the change actions only where the form hears of it.
        EXPECT_TRUE(!entry.runsChangeActions || entry.events.has(ObjectEvent::Change));
        EXPECT_EQ(rowsNamed(entry.properties, "[Visible]"), 1);
        // find gives the first row of a name, so a second row with the same name fails here
        // because its address differs.
        for (const PropertyRow& row : entry.properties.rows)
            EXPECT_EQ(entry.properties.find(row.name), &row) << row.name.toStdString();
        // The fields the rows name are found in a new block of the kind.
        std::unique_ptr<ObjectBlock> block = CreateObjectBlock(kind);
        for (int f = 0; f < entry.fields.size(); ++f)
            EXPECT_NE(entry.fields.address(*block, f), nullptr) << entry.fields.path(f).toStdString();
        // A file field's property must match exactly one row.
        for (const FileField& file : entry.fileFields)
            EXPECT_EQ(rowsNamed(entry.properties, file.property.toLatin1().constData()), 1)
                << file.property.toStdString();
    }
}

using KindHooksTest = test::ActionTest;

// Each block is filled directly, with no control attached, so the hooks read only block state.
TEST_F(KindHooksTest, ControlsGiveTheirTextsAsSqlParameterValues) {
    block<EditBlock>(add(otEdit, QStringLiteral("Edit"))).Text = QStringLiteral("Paris");
    block<MaskEditBlock>(add(otMaskEdit, QStringLiteral("Mask"))).Text = QStringLiteral("12-34");
    block<CheckBoxBlock>(add(otCheckBox, QStringLiteral("Check"))).Checked = true;
    RadioButtonBlock& radio = block<RadioButtonBlock>(add(otRadioButton, QStringLiteral("Radio")));
    // The new radio button is unchecked, so its text is UncheckedValue, "no".
    radio.UncheckedValue = QStringLiteral("no");
    ListBoxBlock& list = block<ListBoxBlock>(add(otListBox, QStringLiteral("List")));
    list.Items = {QStringLiteral("one"), QStringLiteral("two")};
    // Values has one entry against two items. Index 0 in the list finds "1", while index 1 in the
    // combo has no value and gives its item text, "two".
    list.Values = {QStringLiteral("1")};
    list.ItemIndex = 0;
    ComboBoxBlock& combo = block<ComboBoxBlock>(add(otComboBox, QStringLiteral("Combo")));
    combo.Items = {QStringLiteral("one"), QStringLiteral("two")};
    combo.Values = {QStringLiteral("1")};
    combo.ItemIndex = 1;
    // Every memo line is followed by CR LF, the last one included.
    block<MemoBlock>(add(otMemo, QStringLiteral("Memo"))).Lines = {QStringLiteral("a"), QStringLiteral("b")};
    block<SpinEditBlock>(add(otSpinEdit, QStringLiteral("Spin"))).Value = 7;
    DateTimePickerBlock& picker = block<DateTimePickerBlock>(add(otDateTimePicker, QStringLiteral("Picker")));
    // With the float value format the picker gives its serial as a number, 45000.5.
    picker.DateTime = 45000.5;
    picker.ValueFormat = QStringLiteral("float");
    add(otPanel, QStringLiteral("Panel"));

    const std::pair<const char*, const char*> cases[] = {
        {"Edit", "Paris"}, {"Mask", "12-34"},      {"Check", "true"}, {"Radio", "no"},       {"List", "1"},
        {"Combo", "two"},  {"Memo", "a\r\nb\r\n"}, {"Spin", "7"},     {"Picker", "45000.5"},
    };
    for (const auto& [name, expected] : cases) {
        TAuObject& object = *form.findObject(QLatin1String(name));
        // paramText is a plain function pointer, null for kinds without the hook, as the panel
        // below shows.
        const auto text = engineKind(object.ObjectType).paramText;
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(text(&form, object), QLatin1String(expected)) << name;
    }
    EXPECT_EQ(engineKind(otPanel).paramText, nullptr);
}

TEST_F(KindHooksTest, DataBoundControlsNameTheirDatasets) {
    block<DBEditBlock>(add(otDBEdit, QStringLiteral("Edit"))).DataSetName = QStringLiteral("Orders");
    DBLookupComboBoxBlock& lookup =
        block<DBLookupComboBoxBlock>(add(otDBLookupComboBox, QStringLiteral("Look")));
    lookup.DataSetName = QStringLiteral("Orders");
    lookup.ListDataSetName = QStringLiteral("Customers");
    TAuObject& edit = *form.findObject(QStringLiteral("Edit"));
    // A control with one dataset gives an empty second name; the lookup combo also names its list
    // dataset.
    EXPECT_EQ(BoundDataSetNames(edit), std::pair(QStringLiteral("Orders"), QString()));
    EXPECT_EQ(BoundDataSetNames(*form.findObject(QStringLiteral("Look"))),
              std::pair(QStringLiteral("Orders"), QStringLiteral("Customers")));
    // A kind that is not data-bound gives nullopt, not a pair of empty names.
    EXPECT_EQ(BoundDataSetNames(add(otEdit, QStringLiteral("Plain"))), std::nullopt);
    // A block of another kind names nothing, though the kind is bound.
    edit.Block = CreateObjectBlock(otEdit);
    EXPECT_EQ(BoundDataSetNames(edit), std::pair(QString(), QString()));
}

} // namespace
