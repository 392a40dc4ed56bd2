#include "actions/EngineKindTable.h"

#include "model/KindTable.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

int rowsNamed(const PropertyTable& table, const char* name) {
    return int(std::count_if(table.rows.begin(), table.rows.end(),
                             [&](const PropertyRow& row) { return row.name == QLatin1String(name); }));
}

TEST(EngineKindTable, AFamilysRowTakesThePlaceOfTheHeadersRowOfTheSameName) {
    EngineKindTable table;
    table.add(otTimer).stored("[Enabled]", "Enabled").stored("[Interval]", "Interval").withoutBounds();
    const EngineKind& timer = table.get(otTimer);
    const std::vector<PropertyRow>& rows = timer.properties.rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("[Visible]"));
    EXPECT_TRUE(rows[0].header);
    EXPECT_EQ(rows[1].name, QStringLiteral("[Enabled]"));
    EXPECT_FALSE(rows[1].header);
    EXPECT_EQ(rows[1].stored, StoredKind::Boolean);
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
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = TObjectType(k);
        SCOPED_TRACE(kindInfo(kind).enumName);
        const EngineKind& entry = engineKind(kind);
        // A change runs the change actions only where the form hears of it.
        EXPECT_TRUE(!entry.runsChangeActions || entry.events.has(ObjectEvent::Change));
        EXPECT_EQ(rowsNamed(entry.properties, "[Visible]"), 1);
        for (const PropertyRow& row : entry.properties.rows)
            EXPECT_EQ(entry.properties.find(row.name), &row) << row.name.toStdString();
        // The fields the rows name are found in a new block of the kind.
        std::unique_ptr<ObjectBlock> block = CreateObjectBlock(kind);
        for (int f = 0; f < entry.fields.size(); ++f)
            EXPECT_NE(entry.fields.address(*block, f), nullptr) << entry.fields.path(f).toStdString();
        for (const FileField& file : entry.fileFields)
            EXPECT_EQ(rowsNamed(entry.properties, file.property.toLatin1().constData()), 1)
                << file.property.toStdString();
    }
}

} // namespace
