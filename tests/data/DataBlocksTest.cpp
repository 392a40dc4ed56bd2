#include "data/objects/DataBlocks.h"
#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"
#include "model/BlockCodec.h"
#include "model/KindTable.h"

#include "support/BlockFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

constexpr TObjectType kDataKinds[] = {
    otDBQuery,    otDBTable,         otDBNavigator,      otDBGrid,     otDBText,
    otDBEdit,     otDBMemo,          otDBListBox,        otDBComboBox, otDBRadioGroup,
    otDBCheckBox, otDBLookupListBox, otDBLookupComboBox, otDBRichText, otDBImage,
};

bool isDataKind(int kind) {
    for (TObjectType k : kDataKinds)
        if (k == kind) return true;
    return false;
}

// The default font: "Tahoma", window text colour, 8 points, default charset, no style.
const QByteArray kTahoma = test::bytes({
    6, 0, 0, 0,    'T', 0, 'a', 0, 'h', 0, 'o', 0, 'm', 0, 'a', 0, // face
    8, 0, 0, 0x80,                                                 // colour
    8, 0, 0, 0,                                                    // size
    1, 0,                                                          // charset, style
});

const char* const kDataError = "Data Error: Invalid data, maybe software version problem.";

// Reads `bytes` into a fresh block of the kind; its boxes go to `messages`.
bool readBlock(TObjectType kind, const QByteArray& bytes, MessageSink& messages, qint64* consumed = nullptr) {
    auto block = CreateObjectBlock(kind);
    StreamReader r(bytes, messages);
    const bool ok = ReadObjectBlock(r, *block);
    if (consumed) *consumed = r.pos();
    return ok;
}

DBQueryBlock queryWithParamAndCalField() {
    DBQueryBlock q;
    TTableCalField cal;
    cal.FieldName = QStringLiteral("C");
    cal.FieldType = data::ftCurrency;
    cal.FieldSize = 20;
    cal.PlusFields = {TCalFieldParam{QStringLiteral("2"), QStringLiteral("Q"), QString()}};
    q.CalFields = {cal};
    q.Params = {TSQLParam{QStringLiteral("A"), QStringLiteral("E"), QString()}};
    q.DatabaseName = QStringLiteral("D");
    q.SQL = QStringLiteral("S");
    return q;
}

const QByteArray kQueryBytes = test::bytes({
    0,  0, 0, 0,         // block version
    0,  0, 0, 0,         // no formats
    3,                   // lock type optimistic
    1,  0, 0, 0,         // one calculated field
    0,  0, 0, 0,         //   its version
    1,  0, 0, 0, 'C', 0, //   FieldName
    7,                   //   FieldType Currency
    20, 0, 0, 0,         //   FieldSize
    1,  0, 0, 0,         //   one plus operand
    1,  0, 0, 0, '2', 0, //     Multiply
    1,  0, 0, 0, 'Q', 0, //     FieldName
    0,  0, 0, 0,         //     Divide
    0,  0, 0, 0,         //   no minus operand
    1,  0, 0, 0,         // one parameter
    1,  0, 0, 0, 'A', 0, //   Name
    1,  0, 0, 0, 'E', 0, //   ObjectName
    0,  0, 0, 0,         //   FieldName
    1,  0, 0, 0, 'D', 0, // DatabaseName
    0,                   // closed
    1,  0, 0, 0, 'S', 0, // SQL
    0,  0, 0, 0,         // no lookup fields
});

DBTableBlock tableWithLookupField() {
    DBTableBlock t;
    TTableField f;
    f.FieldName = QStringLiteral("L");
    f.KeyFields = QStringLiteral("K");
    f.LookupDataSet = QStringLiteral("Q");
    f.LookupKeyFields = QStringLiteral("I");
    f.LookupResultField = QStringLiteral("R");
    t.Fields = {f};
    t.DatabaseName = QStringLiteral("D");
    t.TableName = QStringLiteral("T");
    return t;
}

const QByteArray kTableBytes = test::bytes({
    0,  0, 0, 0,               // block version
    0,  0, 0, 0,               // no formats
    3,                         // lock type optimistic
    0,  0, 0, 0,               // no calculated fields
    1,  0, 0, 0, 'D', 0,       // DatabaseName
    0,                         // closed
    0,  0, 0, 0,               // filter
    0,                         // not filtered
    0,  0, 0, 0, 0,   0, 0, 0, // index field names, index name
    0,  0, 0, 0,               // master fields
    1,  0, 0, 0, 'T', 0,       // table name
    0,  0, 0, 0,               // MasterSource
    1,  0, 0, 0,               // one lookup field
    0,  0, 0, 0,               //   its version
    1,  0, 0, 0, 'L', 0,       //   FieldName
    24,                        //   FieldType WideString
    20, 0, 0, 0,               //   FieldSize
    1,  0, 0, 0, 'K', 0,       //   KeyFields
    1,  0, 0, 0, 'Q', 0,       //   LookupDataSet
    1,  0, 0, 0, 'I', 0,       //   LookupKeyFields
    1,  0, 0, 0, 'R', 0,       //   LookupResultField
});

DBGridBlock gridWithOneColumn() {
    DBGridBlock g;
    g.DataSetName = QStringLiteral("Q");
    DBGridColumnBlock c;
    c.FieldName = QStringLiteral("F");
    c.PickList = {QStringLiteral("a")};
    c.TitleCaption = QStringLiteral("T");
    g.Columns = {c};
    return g;
}

const QByteArray kGridBytes =
    test::bytes({
        0,    0,    0,    0,            // block version
        10,   0,    0,    0,            // WebRowLimit
        0,    0xFF, 0xFF, 0,            // WebRowCurrentColor
        0xF2, 0xF2, 0xF2, 0,            // WebRowAlternateColor
        0xFF, 0xFF, 0xFF, 0x1F,         // WebRollOverColor: no colour
        0,    0,    0,    1,    0,      // row click, from start, frame, use size, grid lines
        1,                              // border single
        5,    0,    0,    0x80,         // colour: window
        1,    0,    0,    0,    'Q', 0, // DataSetName
        15,   0,    0,    0x80,         // fixed colour: button face
    }) +
    kTahoma +
    test::bytes({
        0xFD, 0x6C, // options: editing, titles, indicator, resize, col/row lines, tabs,
                    // confirm delete, cancel on exit, title click, title hot track
        0,          // not read-only
        1,          // tab stop
    }) +
    kTahoma +
    test::bytes({
        1, 0, 0, 0,            // one column
        0,                     //   alignment left
        5, 0, 0, 0x80,         //   colour: window
        7, 0, 0, 0,            //   drop-down rows
        1, 0, 0, 0,    'F', 0, // field name
    }) +
    kTahoma +
    test::bytes({
        3,  0, 0, 0,    'a', 0, '\r', 0, '\n', 0, // pick list: each line followed by CR LF
        0,                                        // not read-only
        64, 0, 0, 0,                              // width
        0,                                        // title alignment left
        1,  0, 0, 0,    'T', 0,                   // title caption
        15, 0, 0, 0x80,                           // title colour: button face
    }) +
    kTahoma;

} // namespace

TEST(DataBlocks, FactoryMakesEveryDataKindAndNoOther) {
    for (int kind = 0; kind < kObjectTypeCount; ++kind) {
        auto block = makeDataBlock(TObjectType(kind));
        if (isDataKind(kind)) {
            ASSERT_NE(block, nullptr) << KindDisplayName(kind).toStdString();
            EXPECT_EQ(block->kind(), kind);
        } else {
            EXPECT_EQ(block, nullptr) << KindDisplayName(kind).toStdString();
        }
    }
}

TEST(DataBlocks, EveryKindRoundTripsNonDefaultValuesAndReadsExactlyItsBytes) {
    for (TObjectType kind : kDataKinds) {
        SCOPED_TRACE(KindDisplayName(kind).toStdString());
        auto fresh = CreateObjectBlock(kind);
        auto block = CreateObjectBlock(kind);
        test::fillNonDefault(*block, kind);
        QByteArray first, second;
        EXPECT_TRUE(test::roundTripsExactly(*block, &first, &second));
        EXPECT_NE(first, test::blockBytes(*fresh));

        // What follows the block belongs to the next record and stays unread.
        test::RecordingSink sink;
        qint64 consumed = 0;
        EXPECT_TRUE(readBlock(kind, first + QByteArray(16, '\x01'), sink, &consumed));
        EXPECT_EQ(consumed, first.size());
        EXPECT_TRUE(sink.messages.isEmpty());
    }
}

TEST(DataBlocks, GoldenBytesOfAQueryWithAParameterAndACalculatedField) {
    DBQueryBlock query = queryWithParamAndCalField();
    EXPECT_EQ(test::hex(test::blockBytes(query)), test::hex(kQueryBytes));

    DBQueryBlock back;
    StderrMessageSink err;
    StreamReader r(kQueryBytes, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    ASSERT_EQ(back.CalFields.size(), 1u);
    EXPECT_EQ(back.CalFields[0].FieldType, data::ftCurrency);
    ASSERT_EQ(back.CalFields[0].PlusFields.size(), 1u);
    EXPECT_EQ(back.CalFields[0].PlusFields[0].FieldName, QStringLiteral("Q"));
    EXPECT_TRUE(back.CalFields[0].MinusFields.empty());
    ASSERT_EQ(back.Params.size(), 1u);
    EXPECT_EQ(back.Params[0].ObjectName, QStringLiteral("E"));
    EXPECT_EQ(back.SQL, QStringLiteral("S"));
}

TEST(DataBlocks, GoldenBytesOfATableWithALookupField) {
    DBTableBlock table = tableWithLookupField();
    EXPECT_EQ(test::hex(test::blockBytes(table)), test::hex(kTableBytes));
}

TEST(DataBlocks, GoldenBytesOfAGridWithOneColumn) {
    DBGridBlock grid = gridWithOneColumn();
    EXPECT_EQ(test::hex(test::blockBytes(grid)), test::hex(kGridBytes));

    DBGridBlock back;
    StderrMessageSink err;
    StreamReader r(kGridBytes, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    ASSERT_EQ(back.Columns.size(), 1u);
    EXPECT_EQ(back.Columns[0].PickList, QStringList{QStringLiteral("a")});
    EXPECT_EQ(back.Columns[0].TitleCaption, QStringLiteral("T"));
}

TEST(DataBlocks, AGridWithDefaultColumnsStoresCountZeroAndReadsBackWithout) {
    const QByteArray expected = kGridBytes.left(30) + test::bytes({0, 0, 0, 0})            // no DataSetName
                                + kGridBytes.mid(36, 96 - 36) + test::bytes({0, 0, 0, 0}); // no column
    DBGridBlock grid;
    EXPECT_EQ(test::hex(test::blockBytes(grid)), test::hex(expected));

    DBGridBlock back = gridWithOneColumn();
    StderrMessageSink err;
    StreamReader r(expected, err);
    ASSERT_TRUE(ReadObjectBlock(r, back));
    EXPECT_TRUE(back.Columns.empty());
}

TEST(DataBlocks, OnlyTheCheckBoxAndRadioGroupTakeTheirNameAsCaption) {
    for (TObjectType kind : kDataKinds) {
        SCOPED_TRACE(KindDisplayName(kind).toStdString());
        auto fresh = CreateObjectBlock(kind);
        auto named = CreateObjectBlock(kind);
        named->initNew(QStringLiteral("Name1"));
        const bool takesCaption = kind == otDBCheckBox || kind == otDBRadioGroup;
        EXPECT_EQ(test::blockBytes(*named) != test::blockBytes(*fresh), takesCaption);
    }
    DBRadioGroupBlock group;
    group.initNew(QStringLiteral("DBRadioGroup1"));
    EXPECT_EQ(group.Caption, QStringLiteral("DBRadioGroup1"));
}

TEST(DataBlocks, VersionsOtherThanZeroAreRefusedWithTheDataErrorBox) {
    auto patched = [](QByteArray bytes, int at, std::initializer_list<int> value) {
        bytes.replace(at, int(value.size()), test::bytes(value));
        return bytes;
    };
    const struct {
        const char* what;
        TObjectType kind;
        QByteArray bytes;
    } cases[] = {
        {"query block version 1", otDBQuery, patched(kQueryBytes, 0, {1, 0, 0, 0})},
        {"query block version -1", otDBQuery, patched(kQueryBytes, 0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"calculated field version 1", otDBQuery, patched(kQueryBytes, 13, {1, 0, 0, 0})},
        {"lookup field version 1", otDBTable, patched(kTableBytes, 51, {1, 0, 0, 0})},
        {"grid block version 1", otDBGrid, patched(kGridBytes, 0, {1, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingSink sink;
        EXPECT_FALSE(readBlock(c.kind, c.bytes, sink));
        EXPECT_EQ(sink.messages, QStringList{QString::fromLatin1(kDataError)});
    }
}

// A count is refused by the routine that reads it when the bytes left cannot
// hold that many records, so a cut inside a record reaches the record's own
// routine only when enough bytes follow the count.
TEST(DataBlocks, DamagedDataIsReportedByTheInnermostRoutine) {
    DBQueryBlock longCalName = queryWithParamAndCalField();
    longCalName.CalFields[0].FieldName = QStringLiteral("Calculated"); // record from 13, FieldSize at 41
    DBTableBlock longLookupName = tableWithLookupField();
    longLookupName.Fields[0].FieldName = QStringLiteral("LookupName"); // record from 51, FieldSize at 80
    DBGridBlock longColumn = gridWithOneColumn();
    longColumn.Columns[0].FieldName = QString(40, QChar('F'));
    const QByteArray longColumnGrid = test::blockBytes(longColumn);
    const struct {
        const char* what;
        TObjectType kind;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"query version word", otDBQuery, kQueryBytes.left(2), " (Error Code: 61/4064)."},
        {"calculated field count past the data", otDBQuery, kQueryBytes.left(26), " (Error Code: 61/4064)."},
        {"calculated FieldSize", otDBQuery, test::blockBytes(longCalName).left(44),
         " (Error Code: 61/4132)."},
        {"plus operand count past the data", otDBQuery, kQueryBytes.left(34), " (Error Code: 61/4132)."},
        {"minus operand count", otDBQuery, kQueryBytes.left(50), " (Error Code: 61/4132)."},
        {"parameter count", otDBQuery, kQueryBytes.left(54), " (Error Code: 61/4064)."},
        {"parameter FieldName", otDBQuery, kQueryBytes.left(70), " (Error Code: 61/5210)."},
        {"open state", otDBQuery, kQueryBytes.left(78), " (Error Code: 61/4064)."},
        {"lookup field count", otDBQuery, kQueryBytes.left(87), " (Error Code: 61/4064)."},
        {"format count past the data", otDBQuery,
         kQueryBytes.left(4) + test::bytes({0xFF, 0xFF, 0xFF, 0x7F}) + kQueryBytes.mid(8),
         " (Error Code: 61/4064)."},
        {"filtered flag", otDBTable, kTableBytes.left(24), " (Error Code: 61/4062)."},
        {"lookup FieldSize", otDBTable, test::blockBytes(longLookupName).left(82), " (Error Code: 61/4114)."},
        {"grid options", otDBGrid, kGridBytes.left(67), " (Error Code: 61/4058)."},
        {"grid title font", otDBGrid, kGridBytes.left(80), " (Error Code: 61/5208)."},
        // The column (a 40-letter field name) is the last 171 bytes; its width is cut.
        {"column width", otDBGrid, longColumnGrid.left(longColumnGrid.size() - 171 + 132),
         " (Error Code: 61/4057)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingSink sink;
        EXPECT_FALSE(readBlock(c.kind, c.bytes, sink));
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_TRUE(sink.messages[0].startsWith(QStringLiteral("Error: ")));
        EXPECT_TRUE(sink.messages[0].endsWith(QLatin1String(c.message))) << sink.messages[0].toStdString();
    }
}
