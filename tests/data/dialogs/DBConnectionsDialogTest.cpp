// "Database Connections" driven as the designer's user drives it: the rows of
// the list, edits applied to the live connections and to what the project
// stores, opening and closing with their questions, removing connections,
// choosing and creating files through the host, and "Data Link Properties".
#include "data/dialogs/DBConnectionsDialog.h"
#include "data/EngineTestSupport.h"
#include "data/dialogs/DataLinkPropertiesDialog.h"
#include "data/engine/ConnectionString.h"
#include "support/GuiApp.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Each test gets a fresh temporary folder, a scripted sink, a list of live connections, the vector
// the project stores, and a test host. The global roleState is changed here, so it is saved at
// construction and restored in TearDown.
class DBConnectionsDialog : public test::WithGuiApp, public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The home folder lies inside the temporary folder. File dialogs with no current file
        // start in "home/Dovetrel Projects" under it, as the Select and Create tests show.
        roleState().PersonalFolder = dir.filePath("home");
        // The form reaches the file dialogs and the opening of files through `host`. It writes
        // what the project keeps into `stored`.
        context.host = &host;
        context.stored = &stored;
    }
    void TearDown() override { roleState() = savedRole; }

    // Each connection gets the fixture's `sink` for its messages. The list owns the connections
    // through unique_ptr, so a returned reference stays valid when later calls grow the vector.
    DBConnection& add(const QString& name, TDBConnectionType type, const QString& setting) {
        TDBConnectionData d;
        d.DBConnectionName = name;
        d.DBConnectionType = type;
        d.DBConnectionString = setting;
        list.push_back(std::make_unique<DBConnection>(d, sink));
        return *list.back();
    }

    // An empty file is a new SQLite database.
    QString sqliteFile(const char* name) const {
        // The file is created with zero bytes. EXPECT is used rather than ASSERT so the helper can
        // still return the path.
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    static QStringList row(const DBConnectionsForm& f, int i) {
        const QTreeWidgetItem* item = f.list()->topLevelItem(i);
        // The four columns are Name, Active, Type and Settings.
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }
    static QStringList names(const DBConnectionList& connections) {
        return GetDBConnectionNames(connections);
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void choose(DBConnectionsForm& f, int index) {
        // Setting the current item updates the editors just as a user's click on the row would.
        f.list()->setCurrentItem(f.list()->topLevelItem(index));
    }
    // The colour in the middle of an image of the "Name" column.
    static QColor iconCentre(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

    // Members are built before SetUp runs, so this copy holds the role state as it was before the
    // test changed it.
    const RoleState savedRole = roleState();
    // QTemporaryDir deletes the folder and its files when the fixture is destroyed.
    QTemporaryDir dir;
    test::ScriptedSink sink;
    DBConnectionList list;
    std::vector<TDBConnectionData> stored;
    test::TestHost host;
    // The host and stored pointers of `context` are filled in SetUp. `hasDatasets` and
    // `openTables` are set only by the tests that need them.
    DBConnectionsContext context;
};

TEST_F(DBConnectionsDialog, ListsTheConnectionsWithTheFirstSelected) {
    const QString db = sqliteFile("shop.db");
    add("Orders", dctAccess, "\\orders.mdb");
    add("Link", dctFile, "\\demo.udl");
    DBConnection& shop = add("Shop", dctString, "Provider=SQLite;Data Source=" + db);
    // Opening before the form is built makes the third row show "True" and the connected icon.
    ASSERT_TRUE(shop.DoOpen(kSilent));

    DBConnectionsForm f(list, context, sink);
    EXPECT_EQ(f.windowTitle(), "Database Connections");
    QStringList headers;
    for (int c = 0; c < f.list()->columnCount(); ++c)
        headers << f.list()->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"Name", "Active", "Type", "Settings"}));
    EXPECT_EQ(f.list()->columnWidth(0), 100);
    EXPECT_EQ(f.list()->columnWidth(2), 100);
    EXPECT_EQ(f.list()->columnWidth(3), 150);
    ASSERT_EQ(f.list()->topLevelItemCount(), 3);
    // The Type column uses short names such as "MS Jet OLE DB (Access)". The type box uses the
    // long names.
    EXPECT_EQ(row(f, 0), (QStringList{"Orders", "False", "MS Jet OLE DB (Access)", "\\orders.mdb"}));
    EXPECT_EQ(row(f, 1), (QStringList{"Link", "False", "Data Link File", "\\demo.udl"}));
    EXPECT_EQ(row(f, 2),
              (QStringList{"Shop", "True", "Connection String", "Provider=SQLite;Data Source=" + db}));

    // Image 1 for the connected one, 0 for the others; the two look different.
    const QColor closed = iconCentre(f.list()->topLevelItem(0)->icon(0));
    const QColor open = iconCentre(f.list()->topLevelItem(2)->icon(0));
    // stateIcon(0) is the closed image and stateIcon(1) the connected one. Each row's icon must
    // match one of them.
    EXPECT_EQ(closed, iconCentre(DBConnectionsForm::stateIcon(0)));
    EXPECT_EQ(open, iconCentre(DBConnectionsForm::stateIcon(1)));
    // Equal red and green in the centre pixel are taken as grey. A green lead of more than 40 is
    // taken as green.
    EXPECT_EQ(closed.red(), closed.green()) << "closed is grey";
    EXPECT_GT(open.green(), open.red() + 40) << "connected is green";

    EXPECT_TRUE(f.list()->topLevelItem(0)->isSelected());
    EXPECT_EQ(f.nameEdit()->text(), "Orders");
    EXPECT_EQ(f.typeBox()->currentText(), "Microsoft Jet OLE Database (Access)");
    EXPECT_EQ(f.connectionEdit()->text(), "\\orders.mdb");
    // A connection built without a timeout shows 15. The spin box's maximum is 99999999.
    EXPECT_EQ(f.timeoutEdit()->value(), 15);
    EXPECT_EQ(f.timeoutEdit()->maximum(), 99999999);
    EXPECT_FALSE(f.loginPromptBox()->isChecked());
    EXPECT_EQ(f.sideNote()->text(),
              "If you use the relative path for connection file, you can use '\\\\' instead "
              "of the application path. For example: \\\\demo.udl");

    // The dialog keeps its size whatever is selected: the banner's place stays.
    f.show();
    // The size is read after show(), so layout has already run. A change caused by selecting the
    // connected row would show up here.
    const QSize size = f.size();
    choose(f, 2);
    EXPECT_EQ(f.size(), size);
    // Selecting rows writes nothing: `changed` stays false and nothing reaches `stored`.
    EXPECT_FALSE(f.changed()) << "looking changes nothing";
    EXPECT_TRUE(stored.empty());

    DBConnectionList none;
    // With an empty list, only Add stays enabled, because every other control needs a current
    // connection.
    DBConnectionsForm empty(none, context, sink);
    EXPECT_FALSE(empty.nameEdit()->isEnabled());
    EXPECT_FALSE(empty.deleteButton()->isEnabled());
    EXPECT_FALSE(empty.clearButton()->isEnabled());
    EXPECT_FALSE(empty.connectButton()->isEnabled());
    EXPECT_TRUE(empty.addButton()->isEnabled());
}

TEST_F(DBConnectionsDialog, AddTakesTheSmallestFreeNumber) {
    add("Database1", dctString, "x");
    add("database2", dctString, "x");
    add("Database3", dctString, "x");
    DBConnectionsForm f(list, context, sink);
    // Numbers are tried from 1 upward against the names in the list, with letter case counted.
    // "Database1" is taken, "database2" does not match so Database2 is free, "Database3" is taken,
    // and the next Add gets Database4.
    click(f.addButton());
    click(f.addButton());
    EXPECT_EQ(names(list), (QStringList{"Database1", "database2", "Database3", "Database2", "Database4"}))
        << "names compare with letter case";
    // A new connection is of the Access type and has empty settings.
    EXPECT_EQ(list.back()->data().DBConnectionType, dctAccess);
    EXPECT_TRUE(f.list()->topLevelItem(4)->isSelected());
    EXPECT_EQ(f.nameEdit()->text(), "Database4");
    EXPECT_EQ(row(f, 4), (QStringList{"Database4", "False", "MS Jet OLE DB (Access)", ""}));
    EXPECT_TRUE(f.changed());
    // After Add, `stored` holds one record per connection, in list order.
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[3].DBConnectionName, "Database2");
}

TEST_F(DBConnectionsDialog, EditorsApplyAtOnceToTheConnectionAndTheProject) {
    add("Database1", dctAccess, "\\a.mdb");
    add("Database2", dctAccess, "\\b.mdb");
    DBConnectionsForm f(list, context, sink);
    choose(f, 1);
    // Typing replaces the selected text. The name reaches the connection and its row with no OK
    // step.
    f.nameEdit()->selectAll();
    QTest::keyClicks(f.nameEdit(), "Sales");
    EXPECT_EQ(list[1]->name(), "Sales");
    EXPECT_EQ(row(f, 1)[0], "Sales");
    EXPECT_TRUE(f.changed());

    EXPECT_TRUE(f.createButton()->isEnabled());
    // Index 2 is the connection string type. Create is disabled for it, and choosing index 1
    // enables it again.
    f.typeBox()->setCurrentIndex(2);
    EXPECT_EQ(list[1]->data().DBConnectionType, dctString);
    EXPECT_EQ(row(f, 1)[2], "Connection String");
    EXPECT_FALSE(f.createButton()->isEnabled()) << "nothing to create for a connection string";
    f.typeBox()->setCurrentIndex(1);
    EXPECT_TRUE(f.createButton()->isEnabled());

    f.connectionEdit()->setText("\\sales.udl");
    f.timeoutEdit()->setValue(30);
    // click() toggles the box from unchecked to checked, and LoginPrompt follows.
    f.loginPromptBox()->click();
    const TDBConnectionData& d = list[1]->data();
    EXPECT_EQ(d.DBConnectionString, "\\sales.udl");
    EXPECT_EQ(row(f, 1)[3], "\\sales.udl");
    EXPECT_EQ(d.ConnectionTimeout, 30);
    EXPECT_TRUE(d.LoginPrompt);
    ASSERT_EQ(stored.size(), 2u);
    // The stored record equals the connection's whole data, not just the fields that changed.
    EXPECT_EQ(stored[1], d);
    EXPECT_EQ(stored[0], list[0]->data()) << "the other connection is stored unchanged";

    // Back on the first one, the editors show it and edits go to it.
    choose(f, 0);
    EXPECT_EQ(f.nameEdit()->text(), "Database1");
    EXPECT_EQ(f.timeoutEdit()->value(), 15);
    EXPECT_FALSE(f.loginPromptBox()->isChecked());
    EXPECT_EQ(list[1]->name(), "Sales");
}

TEST_F(DBConnectionsDialog, ConnectedConnectionsCanNotBeEdited) {
    const QString db = sqliteFile("shop.db");
    // Both connections use the same file. Only the second is opened before the form is built.
    add("Closed", dctAccess, db);
    ASSERT_TRUE(add("Open", dctAccess, db).DoOpen(kSilent));
    DBConnectionsForm f(list, context, sink);
    f.show();
    QLabel* banner = f.activeBanner();
    EXPECT_EQ(banner->text(), "Can not edit the properties, the database connection is active...");
    // The first row is closed, so the banner stays hidden even though the form is shown.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(f.nameEdit()->isEnabled());

    choose(f, 1);
    EXPECT_EQ(f.nameEdit()->text(), "Open");
    // Every editor must be disabled for a connected connection. The class name in the message
    // identifies any editor that is still enabled.
    for (QWidget* editor :
         std::initializer_list<QWidget*>{f.nameEdit(), f.typeBox(), f.connectionEdit(), f.selectButton(),
                                         f.createButton(), f.timeoutEdit(), f.loginPromptBox()})
        EXPECT_FALSE(editor->isEnabled()) << editor->metaObject()->className();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->font().bold());
    // The banner's text is drawn in grey.
    const QImage image = banner->grab().toImage();
    // Only pixels of exactly 0x80 grey are counted. Requiring more than 20 still allows for edges
    // that are antialiased.
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0x80, 0x80, 0x80)) ++grey;
    EXPECT_GT(grey, 20);
    // Connect and Disconnect follow the state of the current connection.
    EXPECT_FALSE(f.connectButton()->isEnabled());
    EXPECT_TRUE(f.disconnectButton()->isEnabled());

    choose(f, 0);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(f.connectionEdit()->isEnabled());
    EXPECT_FALSE(f.disconnectButton()->isEnabled());
}

TEST_F(DBConnectionsDialog, ConnectAndDisconnect) {
    const QString db = sqliteFile("shop.db");
    add("Shop", dctString, "Provider=SQLite;Data Source=" + db);
    add("Broken", dctString, "Provider=Oracle;Data Source=x");
    bool attached = true;
    // The lambda captures `attached` by reference, so changing it later changes the answer without
    // building a new form.
    context.hasDatasets = [&](const DBConnection& c) { return attached && c.name() == "Shop"; };
    DBConnectionsForm f(list, context, sink);

    // Connecting through the form counts as a change, and the connected state is stored with the
    // connection.
    click(f.connectButton());
    EXPECT_TRUE(list[0]->connected());
    EXPECT_EQ(row(f, 0)[1], "True");
    EXPECT_FALSE(f.nameEdit()->isEnabled());
    EXPECT_TRUE(f.changed());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].DBConnected) << "the project stores the connected state";
    EXPECT_TRUE(sink.messages.isEmpty());

    // Datasets use it: the question decides.
    sink.answers = {MessageAnswer::No};
    click(f.disconnectButton());
    EXPECT_EQ(
        sink.messages,
        QStringList{"Close Connection: There are dataset objects associated with the connection. Continue?"});
    EXPECT_TRUE(list[0]->connected());
    sink.answers = {MessageAnswer::Yes};
    click(f.disconnectButton());
    EXPECT_FALSE(list[0]->connected());
    EXPECT_EQ(row(f, 0)[1], "False");
    EXPECT_TRUE(f.nameEdit()->isEnabled());
    EXPECT_FALSE(stored[0].DBConnected);

    // Without datasets nothing is asked.
    attached = false;
    click(f.connectButton());
    click(f.disconnectButton());
    // Still two messages: with no datasets attached, connecting and disconnecting ask nothing.
    EXPECT_EQ(sink.messages.size(), 2);
    EXPECT_FALSE(list[0]->connected());

    // A failure shows the provider's own message.
    choose(f, 1);
    // The second connection names a provider that is not supported, so Connect fails with an error
    // icon, and its row stays "False".
    click(f.connectButton());
    EXPECT_FALSE(list[1]->connected());
    ASSERT_EQ(sink.messages.size(), 3);
    // Only a part of the text is checked, because the rest of the message comes from the provider.
    EXPECT_TRUE(sink.messages[2].contains("The provider \"Oracle\" is not supported"))
        << sink.messages[2].toStdString();
    EXPECT_EQ(sink.icons.back(), MessageIcon::Error);
    EXPECT_EQ(row(f, 1)[1], "False");
}

TEST_F(DBConnectionsDialog, DeleteAndClearAskThenCloseAndFree) {
    const QString db = sqliteFile("shop.db");
    {
        // The setup handle lives in its own scope, so it is closed before `shop` opens the same
        // file.
        auto setup = test::openSqlite(db);
        test::execAll(*setup, {"CREATE TABLE items (id INTEGER PRIMARY KEY)"});
    }
    DBConnection& shop = add("Shop", dctAccess, db);
    add("Other", dctAccess, db);
    add("Third", dctAccess, db);
    ASSERT_TRUE(shop.DoOpen(kSilent));
    // The Qt connection name is kept so the test can check later that QSqlDatabase no longer holds
    // it.
    const QString qtName = shop.database().connectionName();
    auto items = std::make_unique<Dataset>();
    items->setConnection(&shop);
    items->setTableName("items");
    // An open dataset on `shop` is what makes the form ask about associated datasets.
    ASSERT_TRUE(items->open()) << items->lastError().toStdString();

    DBConnectionsForm f(list, context, sink);
    // Unless the designer says otherwise, the datasets open on the connection count.
    sink.answers = {MessageAnswer::No};
    click(f.deleteButton());
    EXPECT_EQ(sink.messages,
              QStringList{
                  "Delete Connection: There are dataset objects associated with the connection. Continue?"});
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(f.changed());
    // Destroying the dataset removes the association, so the next Delete goes straight to the
    // confirmation.
    items.reset();

    sink.answers = {MessageAnswer::No};
    click(f.deleteButton());
    EXPECT_EQ(sink.messages.last(),
              "Confirm: Are you sure you want to delete the database connection \"Shop\"?");
    EXPECT_EQ(sink.buttonSets.back(), MessageButtons::YesNo);
    EXPECT_EQ(list.size(), 3u);
    sink.answers = {MessageAnswer::Yes};
    click(f.deleteButton());
    EXPECT_EQ(names(list), (QStringList{"Other", "Third"}));
    // Deleting a connection also closes it and removes it from Qt's registry of connections.
    EXPECT_FALSE(QSqlDatabase::contains(qtName)) << "the connection is closed and freed";
    // "Other" has moved to row 0 and becomes the current row.
    EXPECT_TRUE(f.list()->topLevelItem(0)->isSelected()) << "the next one is selected";
    EXPECT_EQ(f.nameEdit()->text(), "Other");
    EXPECT_TRUE(f.changed());
    ASSERT_EQ(stored.size(), 2u);

    choose(f, 1);
    sink.answers = {MessageAnswer::Yes};
    click(f.deleteButton());
    EXPECT_EQ(names(list), QStringList{"Other"});
    // When the last row is deleted, the row before it is selected.
    EXPECT_TRUE(f.list()->topLevelItem(0)->isSelected()) << "the last one gone, the one before is selected";

    // "Other" is reopened so the test can check that Clear also closes connections and frees them.
    ASSERT_TRUE(list[0]->DoOpen(kSilent));
    const QString otherName = list[0]->database().connectionName();
    sink.answers = {MessageAnswer::No};
    click(f.clearButton());
    EXPECT_EQ(sink.messages.last(), "Confirm: Are you sure you want to delete all the database connections?");
    EXPECT_EQ(list.size(), 1u);
    sink.answers = {MessageAnswer::Yes};
    click(f.clearButton());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(f.list()->topLevelItemCount(), 0);
    EXPECT_FALSE(QSqlDatabase::contains(otherName));
    // Clearing empties `stored` as well as the list and the tree.
    EXPECT_TRUE(stored.empty());
    EXPECT_FALSE(f.nameEdit()->isEnabled());
    EXPECT_FALSE(f.clearButton()->isEnabled());
}

TEST_F(DBConnectionsDialog, TablesNeedAConnectedConnection) {
    const QString db = sqliteFile("shop.db");
    add("Shop", dctAccess, db);
    {
        // This first form has no openTables callback. While the connection is closed, Tables only
        // reports that it is not connected.
        DBConnectionsForm f(list, context, sink);
        ASSERT_TRUE(f.tablesButton()->isEnabled());
        click(f.tablesButton());
        EXPECT_EQ(sink.messages, QStringList{"Information: The connection is not connected."});
        click(f.connectButton());
        // While connected and without openTables, the button is disabled. Disconnecting lets the
        // second form start from a closed connection.
        EXPECT_FALSE(f.tablesButton()->isEnabled()) << "no table tools to open";
        click(f.disconnectButton());
    }
    QStringList opened;
    // With openTables set, the button is enabled once the connection is connected, and it passes
    // that connection to the callback.
    context.openTables = [&](DBConnection& c) { opened << c.name(); };
    DBConnectionsForm f(list, context, sink);
    click(f.connectButton());
    ASSERT_TRUE(f.tablesButton()->isEnabled());
    click(f.tablesButton());
    EXPECT_EQ(opened, QStringList{"Shop"});
}

TEST_F(DBConnectionsDialog, SelectChoosesFilesThroughTheHost) {
    const QString db = sqliteFile("shop.db");
    add("Access", dctAccess, db);
    add("Link", dctFile, "");
    DBConnectionsForm f(list, context, sink);
    const QString chosen = dir.filePath("other.sqlite");
    // The host answers the file dialogs in order. The first returns a path, and `std::nullopt`
    // stands for a dialog the user cancelled.
    host.fileAnswers = {chosen, std::nullopt};
    click(f.selectButton());
    // The host records each call as "open dialog <filters>|<start folder>|". For the Access type
    // the SQLite filter comes first.
    EXPECT_EQ(host.calls.value(0), "open dialog SQLite database (*.db *.sqlite *.sqlite3);;MS Jet OLE DB All "
                                   "(*.mdb *.accdb);;MS Jet OLE DB (Access) (*.mdb);;MS Jet OLE DB (Access "
                                   "2007) (*.accdb)|" +
                                       dir.path() + "|")
        << "starts in the folder of the current file";
    EXPECT_EQ(list[0]->data().DBConnectionString, chosen);
    EXPECT_EQ(f.connectionEdit()->text(), chosen);

    choose(f, 1);
    click(f.selectButton());
    // The data link type offers only *.udl files. Its empty settings give no folder, so the dialog
    // starts in the personal projects folder.
    EXPECT_EQ(host.calls.value(1), "open dialog MS Universal data link files (*.udl)|" +
                                       dir.filePath("home/Dovetrel Projects") + "|")
        << "no current file: the personal projects folder";
    EXPECT_EQ(list[1]->data().DBConnectionString, "") << "a cancelled dialog changes nothing";
}

TEST_F(DBConnectionsDialog, CreateMakesAnEmptySqliteDatabase) {
    add("Database1", dctAccess, "");
    DBConnectionsForm f(list, context, sink);
    const QString file = dir.filePath("new.db");
    {
        // A file that is not a database already exists at the chosen path, so the test shows that
        // Create replaces it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a database");
    }
    host.fileAnswers = {file};
    click(f.createButton());
    // Create uses a save dialog whose filters start with SQLite and Access.
    ASSERT_TRUE(host.calls.value(0).startsWith(
        "save dialog SQLite database (*.db *.sqlite *.sqlite3);;MS Jet OLE DB (Access) (*.mdb)|"))
        << host.calls.value(0).toStdString();
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.messages.join(u'\n').toStdString();
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // Every SQLite database file begins with the header text "SQLite format 3".
    EXPECT_TRUE(made.read(16).startsWith("SQLite format 3")) << "the replaced file is a database now";
    EXPECT_EQ(f.connectionEdit()->text(), file);
    EXPECT_EQ(list[0]->data().DBConnectionString, file);

    // The type is still Access, but the new file is a SQLite database, so connecting gives the
    // SQLite dialect.
    click(f.connectButton());
    EXPECT_TRUE(list[0]->connected()) << list[0]->lastError().toStdString();
    EXPECT_EQ(list[0]->dialect(), SqlDialect::SQLite);
}

TEST_F(DBConnectionsDialog, CreateWritesADataLinkFileAndOpensIt) {
    add("Database1", dctFile, "");
    DBConnectionsForm f(list, context, sink);
    const QString file = dir.filePath("shop.udl");
    host.fileAnswers = {file};
    click(f.createButton());
    // For the data link type, Create writes the file and then asks the host to open it by its file
    // URL.
    EXPECT_EQ(host.calls, (QStringList{"save dialog MS Universal data link files (*.udl)|" +
                                           dir.filePath("home/Dovetrel Projects") + "|",
                                       "open " + QUrl::fromLocalFile(file).toString()}));
    EXPECT_EQ(list[0]->data().DBConnectionString, file);

    QFile udl(file);
    ASSERT_TRUE(udl.open(QIODevice::ReadOnly));
    const QByteArray bytes = udl.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 with its byte order mark";
    // The text after the two-byte mark is read as UTF-16 code units. That is (size - 2) / 2 units.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n\r\n");
    // The reader knows the format: all it misses is the string the editor writes.
    QString read, error;
    // The written file has only the header and no connection string, so the reader rejects it with
    // this exact message.
    EXPECT_FALSE(ReadUdlFile(file, read, error));
    EXPECT_EQ(error, "The data link file \"" + file + "\" holds no connection string.");

    // With no program for the file the user is told.
    host.urlsOpen = false;
    // A new file name is used, and the host reports that no program opens it.
    host.fileAnswers = {dir.filePath("second.udl")};
    click(f.createButton());
    EXPECT_EQ(sink.messages, QStringList{"Information: No program is set up to open \"" +
                                         dir.filePath("second.udl") + "\"."});
}

TEST_F(DBConnectionsDialog, SelectOfAConnectionStringOpensDataLinkProperties) {
    add("Pg", dctString, "Provider=PostgreSQL;Data Source=db.local;Initial Catalog=shop");
    DBConnectionsForm f(list, context, sink);
    QString started;
    // A zero-delay timer runs once the modal dialog's event loop starts, when the dialog is the
    // active modal widget. An ASSERT that fails inside the lambda only leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto* link = dynamic_cast<DataLinkPropertiesForm*>(QApplication::activeModalWidget());
        ASSERT_NE(link, nullptr);
        // The dialog starts from the connection's current string.
        started = link->connectionString();
        link->userEdit()->setText("clerk");
        // A variable name is given instead of a password. The result refers to it as
        // ${SHOP_PASSWORD}.
        link->variableEdit()->setText("SHOP_PASSWORD");
        link->accept();
    });
    click(f.selectButton());
    EXPECT_EQ(started, "Provider=PostgreSQL;Data Source=db.local;Initial Catalog=shop");
    // The user and password keys are appended after the keys that were already there.
    EXPECT_EQ(list[0]->data().DBConnectionString,
              "Provider=PostgreSQL;Data Source=db.local;Initial Catalog=shop;User ID=clerk;"
              "Password=${SHOP_PASSWORD}");
}

TEST_F(DBConnectionsDialog, DataLinkPropertiesComposeTheString) {
    struct Case {
        const char* start;
        const char* expected; // unchanged from the start
    };
    // Other spellings of keys are normalized: Host and Data Source, Database and Initial Catalog
    // (or Data Source for SQLite), User or UID and User ID, PWD and Password. Keys that are not
    // known, such as sslmode, are kept at the end, and quoted values keep their quotes. An empty
    // string gives Provider=SQLite, and a Jet provider becomes SQLite.
    const Case cases[] = {
        {"", "Provider=SQLite"},
        {"Provider=SQLite;Data Source=/data/shop.db", "Provider=SQLite;Data Source=/data/shop.db"},
        {"Provider=SQLite;Database=/data/shop.db", "Provider=SQLite;Data Source=/data/shop.db"},
        {"Provider=PostgreSQL;Host=pg;Port=5433;Database=shop;User=u;Password=${PGPASS};sslmode=require",
         "Provider=PostgreSQL;Data Source=pg;Port=5433;Initial Catalog=shop;User ID=u;Password=${PGPASS};"
         "sslmode=require"},
        {"Provider=MSDASQL;Data Source=Shop;UID=u;PWD=\"a;b\"",
         "Provider=MSDASQL;Data Source=Shop;User ID=u;Password=\"a;b\""},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\\shop.mdb", "Provider=SQLite;Data Source=\\shop.mdb"},
    };
    for (const Case& c : cases) {
        DataLinkPropertiesForm form(QString::fromUtf8(c.start));
        EXPECT_EQ(form.connectionString(), QString::fromUtf8(c.expected)) << c.start;
    }

    DataLinkPropertiesForm form("Provider=SQLite;Data Source=/data/shop.db");
    EXPECT_EQ(form.windowTitle(), "Data Link Properties");
    // SQLite has no port or user, so those editors are disabled.
    EXPECT_FALSE(form.portEdit()->isEnabled());
    EXPECT_FALSE(form.userEdit()->isEnabled());
    EXPECT_TRUE(form.environmentButton()->isChecked()) << "the environment is offered first";

    form.providerBox()->setCurrentText("PostgreSQL");
    EXPECT_TRUE(form.portEdit()->isEnabled());
    EXPECT_TRUE(form.variableEdit()->isEnabled());
    // While the environment option is chosen, only the variable editor is enabled for the
    // password.
    EXPECT_FALSE(form.passwordEdit()->isEnabled());
    form.dataSourceEdit()->setText("db.example.org");
    QTest::keyClicks(form.portEdit(), "5432");
    form.catalogEdit()->setText("shop");
    form.userEdit()->setText("clerk");
    QTest::keyClicks(form.variableEdit(), "SHOP PW");
    // The typed space is dropped, so "SHOP PW" becomes "SHOPPW".
    EXPECT_EQ(form.variableEdit()->text(), "SHOPPW") << "only a variable's name can be typed";
    EXPECT_EQ(form.connectionString(), "Provider=PostgreSQL;Data Source=db.example.org;Port=5432;Initial "
                                       "Catalog=shop;User ID=clerk;Password=${SHOPPW}");

    // A typed password is written as it is.
    form.typedButton()->click();
    EXPECT_FALSE(form.variableEdit()->isEnabled());
    form.passwordEdit()->setText("se;cret");
    // A password containing ';' is written in double quotes, so it cannot end the value.
    EXPECT_EQ(form.connectionString(), "Provider=PostgreSQL;Data Source=db.example.org;Port=5432;Initial "
                                       "Catalog=shop;User ID=clerk;Password=\"se;cret\"");
    // What it composes is what the connection reader takes.
    ConnectionTarget target;
    QString error;
    // Parsing the composed string gives back the parts, with the password's quotes removed.
    ASSERT_TRUE(ParseConnectionString(form.connectionString(), target, error)) << error.toStdString();
    EXPECT_EQ(target.host, "db.example.org");
    EXPECT_EQ(target.port, 5432);
    EXPECT_EQ(target.databaseName, "shop");
    EXPECT_EQ(target.password, "se;cret");

    // ODBC has no port or catalog of its own here.
    form.providerBox()->setCurrentText("MSDASQL");
    EXPECT_FALSE(form.portEdit()->isEnabled());
    EXPECT_EQ(form.connectionString(), "Provider=MSDASQL;Data Source=db.example.org;User ID=clerk;"
                                       "Password=\"se;cret\"");

    // A typed password in the starting string stays typed.
    DataLinkPropertiesForm typed("Provider=PostgreSQL;Data Source=h;Initial Catalog=d;Password=pw");
    EXPECT_TRUE(typed.typedButton()->isChecked());
    EXPECT_EQ(typed.passwordEdit()->text(), "pw");
}

} // namespace
