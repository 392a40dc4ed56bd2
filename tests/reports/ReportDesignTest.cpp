// The report operations that fill bands with a dataset's fields, on a form
// session over a real SQLite database.
#include "reports/objects/ReportDesign.h"

#include "actions/RunContext.h"
#include "data/objects/DatasetBlocks.h"
#include "model/KindTable.h"
#include "model/ProjectOps.h"
#include "reports/objects/ReportBandBlocks.h"
#include "reports/objects/ReportBlock.h"
#include "reports/objects/ReportTextBlocks.h"
#include "runtime/FormSession.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;

namespace {

// Creates a QCoreApplication once per process. argc and argv are static because QCoreApplication
// keeps references to them for its whole life. The instance is never deleted, so later tests find
// it through instance() and return early.
void ensureCoreApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "engine_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Appends a child of the given kind whose block is created and passed through initNew with the
// object's name, then places it at bounds. A default QRect gives position 0,0 and width and height
// 0.
TAuObject& add(TAuObject& parent, TObjectType kind, const QString& name, QRect bounds = {}) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(name);
    object->Left = bounds.x();
    object->Top = bounds.y();
    object->Width = bounds.width();
    object->Height = bounds.height();
    return *parent.appendChild(std::move(object));
}

// Adds a band with the given band type, the property the operations use to find the column header
// and detail bands.
TAuObject& band(TAuObject& report, const QString& name, uint8_t type, QRect bounds) {
    TAuObject& b = add(report, otRepBand, name, bounds);
    static_cast<RepBandBlock&>(*b.Block).BandType = type;
    return b;
}

// Three fields to pick from, whatever is offered.
FieldChooser pick(QStringList wanted, QStringList* offered = nullptr) {
    return [wanted, offered](const QStringList& fields, QStringList& chosen) {
        if (offered) *offered = fields;
        chosen = wanted;
        return true;
    };
}

// Builds an empty orders table in a temporary SQLite file and a connection named Shop to it. The
// form holds a query over that table and a report bound to it, with a column header band, a detail
// band and a sub-detail band. The form is stored into a project record and loaded into the
// session, and tests reach its objects by dotted path.
class ReportDesign : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureCoreApp();
        const QString file = dir.filePath(QStringLiteral("shop.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, "
                                              "total REAL, placed TEXT)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        project.Connections.push_back(TDBConnectionData{QStringLiteral("Shop"),
                                                        QStringLiteral("Provider=SQLite;Data Source=") + file,
                                                        dctString, 15, false, true});

        TFormModel form = InitForm(QStringLiteral("Invoices"), false);
        TAuObject& orders = add(*form.Root, otDBQuery, QStringLiteral("Orders"));
        auto& query = static_cast<DBQueryBlock&>(*orders.Block);
        query.DatabaseName = QStringLiteral("Shop");
        query.SQL = QStringLiteral("SELECT id, customer, total, placed FROM orders");
        TAuObject& report = add(*form.Root, otReport, QStringLiteral("Report1"), {0, 0, 700, 500});
        static_cast<ReportBlock&>(*report.Block).DataSetName = QStringLiteral("Orders");
        band(report, QStringLiteral("ColumnHeader"), ReportBandType::rbColumnHeader, {0, 0, 600, 20});
        band(report, QStringLiteral("ColumnDetail"), ReportBandType::rbDetail, {0, 20, 650, 30});
        TAuObject& lines = add(report, otRepSubDetailBand, QStringLiteral("Lines"), {0, 50, 300, 25});
        static_cast<RepSubDetailBandBlock&>(*lines.Block).DataSetName = QStringLiteral("Orders");
        auto record = std::make_unique<TFormData>();
        record->FormName = QStringLiteral("Invoices");
        ASSERT_TRUE(StoreFormData(*record, form, sink));
        project.Forms.push_back(std::move(record));

        run.openConnections();
        ASSERT_TRUE(session.loadRecord(*project.Forms.front()));
    }

    // Looks up an object by dotted path from the form, such as Report1.ColumnHeader. The result is
    // dereferenced directly, so the path must exist.
    TAuObject& object(const char* path) { return *session.findObject(QLatin1String(path)); }

    // Declared first so it is destroyed last, after the session and run context that use the
    // database file inside it.
    QTemporaryDir dir;
    TAutoRunProject project;
    test::TestHost host;
    test::ScriptedSink sink;
    // run and session are built from the members declared above them, so this order of
    // declarations must stay.
    RunContext run{project, host, sink};
    FormSession session{run};
};

// The query starts closed, so one Yes answer lets the operation open it. All four fields are
// offered and three are chosen, giving one header label and one detail text per field.
TEST_F(ReportDesign, DetailColumnsShareTheHeaderBandsWidth) {
    QStringList offered;
    sink.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(
        AddDetailColumns(session, object("Report1"), sink, pick({"id", "customer", "total"}, &offered)));
    EXPECT_EQ(sink.messages, QStringList{"Information: The DataSet is not active. Open it?"});
    EXPECT_EQ(offered, QStringList({"id", "customer", "total", "placed"}));

    // 600 / 3 = 200, at most 100: columns at 2, 102, 202, each 98 wide.
    const TAuObject& header = object("Report1.ColumnHeader");
    // The detail band is 650 wide, yet its texts take the same positions as the 600-wide header's
    // labels.
    const TAuObject& detail = object("Report1.ColumnDetail");
    ASSERT_EQ(header.Objects.size(), 3u);
    ASSERT_EQ(detail.Objects.size(), 3u);
    // Each item sits 2 pixels into its 100-wide slot and is 98 wide, so it ends at 100, 200 or
    // 300, 2 pixels before the next item.
    const int lefts[] = {2, 102, 202};
    const char* names[] = {"id", "customer", "total"};
    for (size_t i = 0; i < 3; ++i) {
        const TAuObject& label = *header.Objects[i];
        const auto& labelBlock = static_cast<const RepLabelBlock&>(*label.Block);
        EXPECT_EQ(label.ObjectType, otRepLabel);
        EXPECT_EQ(label.Left, lefts[i]);
        EXPECT_EQ(label.Width, 98);
        // Items are 17 high and centred by integer division: (20 - 17) / 2 is 1 in the header
        // band, and (30 - 17) / 2 is 6 in the detail band.
        EXPECT_EQ(label.Top, (20 - 17) / 2);
        EXPECT_EQ(labelBlock.Caption, QLatin1String(names[i]));
        // Header labels get only a bottom frame line.
        EXPECT_TRUE(labelBlock.Frame.DrawBottom);
        EXPECT_FALSE(labelBlock.Frame.DrawTop);

        const TAuObject& text = *detail.Objects[i];
        const auto& textBlock = static_cast<const RepDBTextBlock&>(*text.Block);
        EXPECT_EQ(text.ObjectType, otRepDBText);
        EXPECT_EQ(text.Left, lefts[i]);
        EXPECT_EQ(text.Width, 98);
        EXPECT_EQ(text.Top, (30 - 17) / 2);
        EXPECT_EQ(textBlock.Caption, QLatin1String(names[i]));
        EXPECT_EQ(textBlock.DataField, QLatin1String(names[i]));
        EXPECT_EQ(textBlock.DataSetName, "Orders");
    }
    // New objects are numbered per kind: the second label is RepLabel2 and the third DB text is
    // RepDBText3.
    EXPECT_EQ(header.Objects[1]->ObjectName, "RepLabel2");
    EXPECT_EQ(detail.Objects[2]->ObjectName, "RepDBText3");
}

// A sub-detail band gets only DB texts, sized from its own 300-pixel width, and the column header
// band gets nothing.
TEST_F(ReportDesign, ASubDetailBandGetsDataTextsOnly) {
    sink.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(AddColumns(session, object("Report1.Lines"), sink, pick({"customer", "placed"})));
    const TAuObject& lines = object("Report1.Lines");
    ASSERT_EQ(lines.Objects.size(), 2u);
    // 300 / 2 = 150, at most 100.
    EXPECT_EQ(lines.Objects[1]->Left, 102);
    EXPECT_EQ(lines.Objects[1]->Width, 98);
    // (25 - 17) / 2 is 4.
    EXPECT_EQ(lines.Objects[1]->Top, (25 - 17) / 2);
    EXPECT_EQ(static_cast<const RepDBTextBlock&>(*lines.Objects[1]->Block).DataField, "placed");
    EXPECT_TRUE(object("Report1.ColumnHeader").Objects.empty());
}

// The cases change the same form in order, so each one keeps the changes before it. The dataset
// name is restored in the third case, the detail band becomes a summary in the fourth and stays
// one in the fifth. Each run must fail, give exactly its messages and add no item to any band.
TEST_F(ReportDesign, WhatIsMissingIsSaidAndNothingIsAdded) {
    TAuObject& report = object("Report1");
    auto& block = static_cast<ReportBlock&>(*report.Block);
    // Counts the report's grandchildren, that is, the items in all its bands.
    const auto added = [&] {
        size_t n = 0;
        for (const auto& child : report.Objects)
            n += child->Objects.size();
        return n;
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QList<MessageAnswer> answers;
        QStringList messages;
    };
    const Case cases[] = {
        {"no dataset named",
         [&] { block.DataSetName.clear(); },
         {},
         {"Information: The DataSet property is missing."}},
        {"a name that is no dataset",
         [&] { block.DataSetName = QStringLiteral("Report1"); },
         {},
         {"Information: The DataSet \"Report1\" can not be found."}},
        {"a closed dataset left closed",
         [&] { block.DataSetName = QStringLiteral("Orders"); },
         {MessageAnswer::No},
         {"Information: The DataSet is not active. Open it?"}},
        {"no detail band, not going on",
         [&] {
             static_cast<RepBandBlock&>(*object("Report1.ColumnDetail").Block).BandType =
                 ReportBandType::rbSummary;
         },
         {MessageAnswer::Yes, MessageAnswer::No},
         {"Information: The DataSet is not active. Open it?",
          "Information: The Detail band is missing. Continue?"}},
        {"neither band",
         [&] {
             static_cast<RepBandBlock&>(*object("Report1.ColumnHeader").Block).BandType =
                 ReportBandType::rbTitle;
         },
         {},
         {"Information: The ColumnHeader band and Detail band are missing."}},
    };
    // The fourth case opened the dataset with its Yes answer, so the fifth case hears only about
    // the missing bands.
    for (const Case& c : cases) {
        c.arrange();
        // Messages and queued answers are reset for each case, so each case's expectations stand
        // alone.
        sink.messages.clear();
        sink.answers = c.answers;
        EXPECT_FALSE(AddDetailColumns(session, report, sink, pick({"id"}))) << c.what;
        EXPECT_EQ(sink.messages, c.messages) << c.what;
        EXPECT_EQ(added(), 0u) << c.what;
    }
}

} // namespace
