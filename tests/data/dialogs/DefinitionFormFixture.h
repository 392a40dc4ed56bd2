// A designed form on a SQLite file for the tests of the dataset definition
// lists and their dialogs: dataset objects with their live datasets, a
// connection that is open and one that is not, and a message sink that
// answers questions as a test scripts them.
#pragma once

#include "data/EngineTestSupport.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DatasetControl.h"
#include "model/ObjectRecord.h"
#include "support/GuiApp.h"
#include "support/TestSupport.h"

namespace dovetrel::test {

// Test base for the definition dialogs. SetUp leaves every dataset-building helper ready to use:
// the database file is filled, the connections are added, the context callbacks are set, and the
// root object named Form1 exists.
class DefinitionForm : public WithGuiApp, public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT in SetUp returns from SetUp early, so nothing below runs when the temporary
        // folder could not be made.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("shop.db");
        auto setup = openSqlite(path);
        execAll(*setup, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT)",
                         "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, amount REAL)",
                         "INSERT INTO customers VALUES (1, 'Smith', 'Paris'), (2, 'Jones', 'Oslo')",
                         "INSERT INTO orders VALUES (10, 1, 20), (11, 2, 30.5)"});
        // Releases the handle used to fill the tables, so the file is reached afterwards only
        // through the named connections below.
        setup.reset();
        // All three connections share one database file. "Shop" is opened here, so datasets on it
        // can list their fields without asking.
        addConnection("Shop", "Provider=SQLite;Data Source=" + path, true);
        addConnection("Closed", "Provider=SQLite;Data Source=" + path, false);
        // The folder under the temporary directory is never created, so opening "Broken" fails.
        // The lookup test relies on this to see an open error.
        addConnection("Broken", "Provider=SQLite;Data Source=" + dir.filePath("missing/folder/x.db"), false);
        context.messages = &sink;
        // The callbacks capture `this`, so the context may only be used while the fixture lives.
        // Each lookup goes through the fixture's own connection list.
        context.findConnection = [this](const QString& name) {
            return data::GetDBConnectionFromName(connections, name);
        };
        // Resolves a dotted object path from the root. The result is null when no object has that
        // name or when the object carries no dataset.
        context.findDataset = [this](const QString& path) -> data::DatasetObject* {
            TAuObject* o = GetAuObjectFromName(*root, path);
            return o ? data::datasetObjectOf(*o) : nullptr;
        };
        // Parameter values come from `paramValues`, which a test fills. A name that is not there
        // answers ObjectNotFound with an empty value rather than failing.
        context.paramValue = [this](const TSQLParam& p) {
            const auto it = paramValues.find(p.ObjectName);
            return it == paramValues.end() ? data::SqlParamValue{data::SqlParamValue::ObjectNotFound, {}}
                                           : data::SqlParamValue{data::SqlParamValue::Ok, it->second};
        };
        // The callbacks read `root` only when they are called, so creating it after them is enough
        // as long as no callback runs during SetUp.
        root = NewAuObject();
        root->ObjectName = QStringLiteral("Form1");
    }

    // Each connection reports through the scripted sink. ASSERT inside this void helper leaves
    // only the helper, so the test itself carries on after a failed open.
    void addConnection(const QString& name, const QString& connectionString, bool open) {
        connections.push_back(
            std::make_unique<data::DBConnection>(connectionData(name, connectionString), sink));
        if (open) {
            ASSERT_TRUE(connections.back()->DoOpen(data::kSilent));
        }
    }

    // Dereferences the lookup result without a check, so the name must be one of the three added
    // in SetUp.
    data::DBConnection& connection(const char* name) {
        return *data::GetDBConnectionFromName(connections, QLatin1String(name));
    }

    // By default the dataset is built on the open "Shop" connection. Passing "Closed" or "Broken"
    // as the database makes the dialog ask about, or fail, the open.
    data::DatasetObject& table(const QString& name, const QString& tableName,
                               const QString& database = QStringLiteral("Shop")) {
        auto block = std::make_unique<DBTableBlock>();
        block->DatabaseName = database;
        block->TableName = tableName;
        return dataset(name, otDBTable, std::move(block));
    }

    data::DatasetObject& query(const QString& name, const QString& sql,
                               const QString& database = QStringLiteral("Shop")) {
        auto block = std::make_unique<DBQueryBlock>();
        block->DatabaseName = database;
        block->SQL = sql;
        return dataset(name, otDBQuery, std::move(block));
    }

    // An object of another kind, for the object lists.
    TAuObject& plain(const QString& name, TObjectType kind, TAuObject* parent = nullptr) {
        auto o = NewAuObject();
        o->ObjectName = name;
        o->ObjectType = kind;
        // The child is appended under `parent` when one is given, otherwise under the root. The
        // reference points at the stored child, so it stays valid while the tree keeps it.
        return *(parent ? parent : root.get())->appendChild(std::move(o));
    }

    QTemporaryDir dir;
    ScriptedSink sink;
    data::DBConnectionList connections;
    data::DataContext context;
    std::map<QString, QString> paramValues;
    NoForm form{true};
    TAuObjectPtr root;

  private:
    // Builds the object with its definition block, appends it under the root, and ties it to the
    // form and context. Tests then reach the object itself through `DatasetObject::object()`.
    data::DatasetObject& dataset(const QString& name, TObjectType kind, std::unique_ptr<ObjectBlock> block) {
        auto o = NewAuObject();
        o->ObjectName = name;
        o->ObjectType = kind;
        o->Block = std::move(block);
        TAuObject& object = *root->appendChild(std::move(o));
        return data::EnsureDatasetControl(object, form, context);
    }
};

} // namespace dovetrel::test
