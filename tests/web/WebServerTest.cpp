// The web server over real HTTP: sessions by id in the address, each with
// its own variables and page chain; events that run their lists and answer
// with the page; everything a user typed rendered as text; pages that cannot
// be shown; unknown ids and time-outs.
#include "web/WebServer.h"

#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"
#include "model/FormStream.h"
#include "model/ObjectRecord.h"
#include "model/ProjectOps.h"
#include "model/RoleState.h"
#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "reports/charts/DBChartBlock.h"
#include "support/HttpClient.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <thread>

using namespace dovetrel;

namespace {

namespace http = boost::beast::http;

// Qt SQL finds its drivers through the application object; charts draw
// their texts with the GUI application's fonts, as the server does.
void ensureCoreApp() {
    // Qt allows one application object per process, so the first test to get here creates it and
    // every later call returns at once.
    if (QCoreApplication::instance()) return;
    // argc and argv are static because the application object keeps referring to them for as long
    // as it lives.
    static int argc = 1;
    static char name[] = "web_tests";
    static char* argv[] = {name, nullptr};
    // Without a display the offscreen plugin is used, unless the environment already names a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is never deleted and lives until the process ends.
    new QGuiApplication(argc, argv);
}

using Reply = test::HttpReply;

Reply request(uint16_t port, http::verb method, const std::string& target, const std::string& body = {}) {
    return test::httpRequest(port, method, target, body);
}

// The flag after the four text parameters is always false here, and the last two members are
// value-initialised.
TAuAction act(TCommandType command, const QString& p1, const QString& p2 = {}, const QString& p3 = {},
              const QString& p4 = {}, int32_t option = 0) {
    return TAuAction{command, p1, p2, p3, p4, false, option, {}, {}};
}

// The object gets a fresh block initialised under its own name. The reference returned is to the
// child as it now sits in the tree, so callers can keep setting fields on it after the move.
TAuObject& addObject(TAuObject& parent, TObjectType kind, const QString& name) {
    auto object = NewAuObject();
    object->ObjectType = kind;
    object->ObjectName = name;
    object->Block = CreateObjectBlock(kind);
    object->Block->initNew(name);
    return *parent.appendChild(std::move(object));
}

// Valid only for objects whose block is a SimpleTextBlock, because the static_cast checks nothing.
SimpleTextBlock& label(TAuObject& object) {
    return static_cast<SimpleTextBlock&>(*object.Block);
}

// The form model is serialised into the record first. A failed ASSERT_TRUE returns from this void
// function, so the form is then never added. The page title becomes the name plus " page", for
// example "Main page".
void addForm(TAutoRunProject& project, const QString& name, TFormModel& form) {
    auto record = std::make_unique<TFormData>();
    record->FormName = name;
    ASSERT_TRUE(StoreFormData(*record, form, test::stderrMessages()));
    record->WebFormCaption = name + QStringLiteral(" page");
    project.Forms.push_back(std::move(record));
}

// Main: a greeting that the Greet button sets from the Name edit, counting
// its clicks in Count; Shout sends the name as a message, then fails on a
// type mismatch before it would count; Next shows the second form, Broken a
// form the web cannot show, Leave ends the session. Shows counts the
// showings of Main. Second goes back with CloseForm.
void buildProject(TAutoRunProject& project) {
    project.ApplicationType = atWebStandAlone;
    TFormModel main = InitForm(QStringLiteral("Main"), true);
    TAuObject& root = *main.Root;
    // Tags follow the order in which objects are appended, and tagOf mirrors that order. Adding or
    // moving an object here shifts every later tag.
    SimpleTextBlock& greeting = label(addObject(root, otSimpleText, QStringLiteral("Greeting")));
    greeting.Caption = QStringLiteral("Hello");
    // A font name cannot leave the style attribute either.
    greeting.Font.Name = QStringLiteral("Ta\"ho'ma><script>");
    addObject(root, otEdit, QStringLiteral("Name"));
    // Count and Shows start empty, so each run of count adds one letter: "", "I", "II".
    label(addObject(root, otSimpleText, QStringLiteral("Count"))).Caption.clear();
    label(addObject(root, otSimpleText, QStringLiteral("Shows"))).Caption.clear();
    // Counting appends an "I" to the variable's caption.
    const auto count = [](const char* variable) {
        return TAuActions{act(ctSetPropertyValue, QLatin1String(variable),
                              QStringLiteral("[Constant String + ]"), QStringLiteral("[Caption]"),
                              QStringLiteral("I"))};
    };
    // The lambda runs at once to build the list. Greeting's Caption is taken from Name's Text,
    // then Count grows by one.
    addObject(root, otStandardButton, QStringLiteral("Greet")).OnClickActions = [&] {
        TAuActions list = {act(ctSetPropertyValue, QStringLiteral("Greeting"), QStringLiteral("Name"),
                               QStringLiteral("[Caption]"), QStringLiteral("[Text]"))};
        for (TAuAction& a : count("Count"))
            list.push_back(a);
        return list;
    }();
    // The message carries Name's Text. Setting Greeting's Width from the string "wide" is a type
    // mismatch that stops the list, so the count step after it never runs.
    addObject(root, otStandardButton, QStringLiteral("Shout")).OnClickActions = [&] {
        TAuActions list = {act(ctMessage, QStringLiteral("Name"), {}, QStringLiteral("[Text]")),
                           act(ctSetPropertyValue, QStringLiteral("Greeting"),
                               QStringLiteral("[Constant String]"), QStringLiteral("[Width]"),
                               QStringLiteral("wide"))};
        for (TAuAction& a : count("Count"))
            list.push_back(a);
        return list;
    }();
    // ShowForm pushes Second onto the session's page chain, and its answer carries Second's title.
    addObject(root, otStandardButton, QStringLiteral("Next")).OnClickActions = {
        act(ctShowForm, QStringLiteral("Second"))};
    // Nested holds a panel with an edit inside, so showing it fails and Main stays current.
    addObject(root, otStandardButton, QStringLiteral("Broken")).OnClickActions = {
        act(ctShowForm, QStringLiteral("Nested"))};
    // Exit ends the session, and later requests for its address answer 404.
    addObject(root, otStandardButton, QStringLiteral("Leave")).OnClickActions = {act(ctExit, {})};
    addObject(root, otStandardButton, QStringLiteral("Idle"));
    // Nothing opens on the server; the browser is sent to the address.
    addObject(root, otStandardButton, QStringLiteral("Visit")).OnClickActions = {
        act(ctOpenRunFile, QStringLiteral("notes.txt")),
        act(ctVisitWebsite, QStringLiteral("https://example.org/?a=1&b=\"<x>\""))};
    // SetFocus makes the next answer carry a focus field with Name's element id.
    addObject(root, otStandardButton, QStringLiteral("Focus")).OnClickActions = {
        act(ctSetFocus, QStringLiteral("Name"))};
    // A message in an OnShow list is not shown.
    main.Settings.OnShowActions = count("Shows");
    // The message after the count produces no alert while the page is being shown, so the first
    // page's data-state lists no alerts.
    main.Settings.OnShowActions.push_back(
        act(ctMessage, QStringLiteral("Shows"), {}, QStringLiteral("[Caption]")));
    addForm(project, QStringLiteral("Main"), main);

    // Tags on Second are 0 Here, 1 Back and 2 Copy, and the chain test posts these numbers
    // directly.
    TFormModel second = InitForm(QStringLiteral("Second"), true);
    label(addObject(*second.Root, otSimpleText, QStringLiteral("Here"))).Caption =
        QStringLiteral("Second page");
    // CloseForm returns to Main, and Main's OnShow runs again, which takes Shows to "II".
    addObject(*second.Root, otStandardButton, QStringLiteral("Back")).OnClickActions = {act(ctCloseForm, {})};
    // The main page's objects by plain name: a path with a container part finds nothing.
    addObject(*second.Root, otStandardButton, QStringLiteral("Copy")).OnClickActions = {
        act(ctSetPropertyValue, QStringLiteral("Here"), QStringLiteral("[MainForm]"), QStringLiteral("[Caption]"),
            QStringLiteral("Greeting.[Caption]")),
        act(ctSetPropertyValue, QStringLiteral("Here"), QStringLiteral("[MainForm]"), QStringLiteral("[Caption]"),
            QStringLiteral("Root.Greeting.[Caption]"))};
    addForm(project, QStringLiteral("Second"), second);

    TFormModel nested = InitForm(QStringLiteral("Nested"), true);
    // A panel that holds an edit is what makes this form impossible to show on the web.
    addObject(addObject(*nested.Root, otPanel, QStringLiteral("Panel")), otEdit, QStringLiteral("Inner"));
    addForm(project, QStringLiteral("Nested"), nested);
}

// The tag the page gives the object of that name: its index on the form.
int tagOf(const char* name) {
    // This list must match the order in which buildProject appends Main's objects.
    static const char* const order[] = {"Greeting", "Name",   "Count", "Shows", "Greet", "Shout",
                                        "Next",     "Broken", "Leave", "Idle",  "Visit", "Focus"};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (std::string_view(order[i]) == name) return i;
    // An unknown name gives -1, which matches no element id.
    return -1;
}

// The text of a control on a rendered page: what its element holds.
QString elementText(const QString& html, int tag) {
    // Captures the text between the element's opening tag and the next "<". For id="o0" ...>Hello<
    // the result is Hello. An element whose first child is markup yields an empty string.
    const QRegularExpression element(QStringLiteral("id=\"o%1\"[^>]*>([^<]*)<").arg(tag));
    return element.match(html).captured(1);
}

class WebServerTest : public ::testing::Test {
  protected:
    // Role state is global, so it is saved here and DesignerRole is turned off for the run.
    // TearDown restores it.
    void SetUp() override {
        ensureCoreApp();
        m_savedRole = roleState();
        roleState().DesignerRole = false;
        buildProject(project);
    }
    void TearDown() override {
        // The server is stopped before the fixture's project goes away. Tests that never started
        // one leave it null.
        if (server) server->stop();
        roleState() = m_savedRole;
    }

    void startServer(web::WebServerOptions options = {}) {
        // Workers are set to 4 whatever options the caller passes.
        options.workers = 4;
        server = std::make_unique<web::WebServer>(project, QString(), options);
        QString error;
        // Passing 0 and keeping the port that start reports lets each test use whatever port it
        // gets. A result of 0 means failure, with the reason in error.
        port = server->start(0, error);
        ASSERT_NE(port, 0) << error.toStdString();
    }

    // A new browser session: the address of its page.
    std::string open() {
        // GET / creates a session and answers 303, with the page address such as /s/<32 hex>/ in
        // Location.
        const Reply reply = request(port, http::verb::get, "/");
        EXPECT_EQ(reply.status, 303);
        return reply.location;
    }

    QJsonObject post(const std::string& session, const QList<std::pair<QString, QString>>& values) {
        QUrlQuery form;
        for (const auto& [key, value] : values)
            form.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
        // Events go to the session's address plus "event". A body that is not JSON gives an empty
        // object.
        const Reply reply = request(port, http::verb::post, session + "event", form.query().toStdString());
        EXPECT_EQ(reply.status, 200) << reply.body;
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply.body)).object();
    }

    QJsonObject click(const std::string& session, const char* button,
                      QList<std::pair<QString, QString>> values = {}) {
        // The clicked button's tag is appended last as ev, so the other posted values arrive
        // alongside it.
        values.append({QStringLiteral("ev"), QString::number(tagOf(button))});
        return post(session, values);
    }

    TAutoRunProject project;
    std::unique_ptr<web::WebServer> server;
    uint16_t port = 0;

  private:
    RoleState m_savedRole;
};

// An absent alerts array gives an empty list.
QStringList alerts(const QJsonObject& answer) {
    QStringList texts;
    for (const QJsonValue& value : answer[QStringLiteral("alerts")].toArray())
        texts << value.toString();
    return texts;
}

TEST_F(WebServerTest, TwoBrowsersGetSessionsOfTheirOwn) {
    startServer();
    const std::string ann = open();
    const std::string bob = open();
    // An id is exactly 32 lowercase hex digits between /s/ and the trailing slash.
    const QRegularExpression address(QStringLiteral("^/s/[0-9a-f]{32}/$"));
    EXPECT_TRUE(address.match(QString::fromStdString(ann)).hasMatch()) << ann;
    EXPECT_TRUE(address.match(QString::fromStdString(bob)).hasMatch()) << bob;
    EXPECT_NE(ann, bob);
    EXPECT_EQ(server->sessionCount(), 2u);

    const QString name = QStringLiteral("o%1").arg(tagOf("Name"));
    // Ann's first click posts her name. Her second click posts nothing, so Greeting keeps "Ann"
    // from her session and Count reaches "II". Bob's single click shows his own name and "I",
    // which proves the sessions keep separate variables.
    click(ann, "Greet", {{name, QStringLiteral("Ann")}});
    const QJsonObject annAnswer = click(ann, "Greet");
    const QJsonObject bobAnswer = click(bob, "Greet", {{name, QStringLiteral("Bob Smith")}});
    const QString annHtml = annAnswer[QStringLiteral("html")].toString();
    const QString bobHtml = bobAnswer[QStringLiteral("html")].toString();
    EXPECT_EQ(elementText(annHtml, tagOf("Greeting")), QStringLiteral("Ann"));
    EXPECT_EQ(elementText(annHtml, tagOf("Count")), QStringLiteral("II"));
    EXPECT_EQ(elementText(bobHtml, tagOf("Greeting")), QStringLiteral("Bob Smith"));
    EXPECT_EQ(elementText(bobHtml, tagOf("Count")), QStringLiteral("I"));
    EXPECT_EQ(annAnswer[QStringLiteral("title")].toString(), QStringLiteral("Main page"));

    // The whole page shows the same, with the page's own headers.
    const Reply page = request(port, http::verb::get, ann);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.referrerPolicy, "no-referrer");
    EXPECT_EQ(elementText(QString::fromStdString(page.body), tagOf("Greeting")), QStringLiteral("Ann"));
    // The page loads the shared script, which posts events with fetch.
    EXPECT_NE(page.body.find("<script src=\"/dovetrel.js\""), std::string::npos);
    const Reply script = request(port, http::verb::get, "/dovetrel.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_NE(script.body.find("fetch("), std::string::npos);

    // A button without a list posts nothing of itself; clicking it anyway runs nothing.
    EXPECT_EQ(
        page.body.find(QStringLiteral("id=\"o%1\" data-tag=\"%1\" data-ev").arg(tagOf("Idle")).toStdString()),
        std::string::npos);
    // Posting Idle's tag anyway leaves Count at "II".
    const QJsonObject idle = click(ann, "Idle");
    EXPECT_EQ(elementText(idle[QStringLiteral("html")].toString(), tagOf("Count")), QStringLiteral("II"));
}

TEST_F(WebServerTest, WhatAUserTypesShowsAsTextInPagesAndAlerts) {
    startServer();
    const std::string session = open();
    const QString typed = QStringLiteral("<script>alert(\"x\")</script> & 'q'");
    // Each of < > & " ' becomes its entity, and & is not escaped twice.
    const QString escaped =
        QStringLiteral("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;");
    const QString name = QStringLiteral("o%1").arg(tagOf("Name"));
    const QJsonObject greeted = click(session, "Greet", {{name, typed}});
    const QString html = greeted[QStringLiteral("html")].toString();
    EXPECT_EQ(elementText(html, tagOf("Greeting")), escaped);
    // The edit's value attribute holds the same escaped text.
    EXPECT_TRUE(html.contains(QStringLiteral("value=\"%1\"").arg(escaped))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script"))) << html.toStdString();
    // The quotes and brackets are stripped from the font name, leaving Tahomascript in single
    // quotes with sans-serif after it.
    EXPECT_TRUE(html.contains(QStringLiteral("font-family:'Tahomascript',sans-serif;")))
        << html.toStdString();
    const Reply page = request(port, http::verb::get, session);
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);

    // The message carries the text as it is (the script shows it with
    // alert()), then the type mismatch ends the list before it counts.
    const QJsonObject shouted = click(session, "Shout");
    // The alert carries the raw text, and the browser's alert() shows it as plain text. Count
    // stays at "I" from the Greet click because the mismatch ends the list first.
    EXPECT_EQ(alerts(shouted), (QStringList{typed, QStringLiteral("The value types are not matched.")}));
    EXPECT_EQ(elementText(shouted[QStringLiteral("html")].toString(), tagOf("Count")), QStringLiteral("I"));
}

TEST_F(WebServerTest, PagesChainAndTheSessionEnds) {
    startServer();
    const std::string session = open();
    // Opening the session already ran Main's OnShow once, so Shows reads "I".
    const Reply first = request(port, http::verb::get, session);
    // OnShow ran once and its message was not sent.
    EXPECT_EQ(elementText(QString::fromStdString(first.body), tagOf("Shows")), QStringLiteral("I"));
    // The page embeds its starting state as HTML-escaped JSON in data-state.
    EXPECT_NE(first.body.find("data-state=\"{&quot;alerts&quot;:[]}\""), std::string::npos) << first.body;

    const QJsonObject second = click(session, "Next");
    EXPECT_EQ(second[QStringLiteral("title")].toString(), QStringLiteral("Second page"));
    // On Second, tag 0 is Here.
    EXPECT_EQ(elementText(second[QStringLiteral("html")].toString(), 0), QStringLiteral("Second page"));
    // ev 2 is Copy. Its first action reads Greeting's Caption "Hello" from Main by plain name. Its
    // second, with the Root. path, finds nothing and leaves Here unchanged.
    const QJsonObject copied = post(session, {{QStringLiteral("ev"), QStringLiteral("2")}});
    EXPECT_EQ(elementText(copied[QStringLiteral("html")].toString(), 0), QStringLiteral("Hello"));
    // CloseForm goes back to Main, whose OnShow runs again.
    const QJsonObject back = post(session, {{QStringLiteral("ev"), QStringLiteral("1")}});
    EXPECT_EQ(back[QStringLiteral("title")].toString(), QStringLiteral("Main page"));
    EXPECT_EQ(elementText(back[QStringLiteral("html")].toString(), tagOf("Shows")), QStringLiteral("II"));

    // A form with a panel holding an edit cannot be shown; Main stays.
    const QJsonObject broken = click(session, "Broken");
    // The failure reaches the browser as an alert, and the title shows that Main is still current.
    EXPECT_EQ(alerts(broken), QStringList{QStringLiteral("Create web page error!")});
    EXPECT_EQ(broken[QStringLiteral("title")].toString(), QStringLiteral("Main page"));

    // The focus goes to the edit when the page is next shown.
    EXPECT_FALSE(click(session, "Idle").contains(QStringLiteral("focus")));
    EXPECT_EQ(click(session, "Focus")[QStringLiteral("focus")].toString(),
              QStringLiteral("o%1").arg(tagOf("Name")));

    const QJsonObject visit = click(session, "Visit");
    // The address comes back as a redirect exactly as written, and opening the file adds no alert.
    EXPECT_EQ(visit[QStringLiteral("redirect")].toString(),
              QStringLiteral("https://example.org/?a=1&b=\"<x>\""));
    EXPECT_TRUE(alerts(visit).isEmpty());

    const QJsonObject left = click(session, "Leave");
    // The final answer has end text but no html.
    EXPECT_EQ(left[QStringLiteral("end")].toString(), QStringLiteral("Good bye."));
    EXPECT_FALSE(left.contains(QStringLiteral("html")));
    EXPECT_EQ(request(port, http::verb::get, session).status, 404);
    // Ending the session removes it from the server, so its address gives 404 and the count drops
    // to 0.
    EXPECT_EQ(server->sessionCount(), 0u);
}

TEST_F(WebServerTest, AMainFormTheWebCannotShowGivesTheErrorPage) {
    // A timer has no web control; a panel holding an object would fail alike.
    TFormModel timed = InitForm(QStringLiteral("Timed"), true);
    addObject(*timed.Root, otSimpleText, QStringLiteral("Label"));
    addObject(*timed.Root, otTimer, QStringLiteral("Timer"));
    // Timed becomes the only form, and so the main page.
    project.Forms.clear();
    addForm(project, QStringLiteral("Timed"), timed);
    startServer();
    const std::string session = open();
    // The first GET still answers 200, with the error text and an empty page div.
    const Reply page = request(port, http::verb::get, session);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Create web page error!"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("<div id=\"page\" style=\"\"></div>"), std::string::npos) << page.body;
    // The error was told once; the empty page stays and takes no events.
    const Reply again = request(port, http::verb::get, session);
    EXPECT_EQ(again.body.find("Create web page error!"), std::string::npos);
    // An event on the empty page answers with empty html.
    const QJsonObject answer = post(session, {{QStringLiteral("ev"), QStringLiteral("0")}});
    EXPECT_EQ(answer[QStringLiteral("html")].toString(), QString());
}

TEST_F(WebServerTest, UnknownAddressesAndSessionIdsAreRefused) {
    startServer();
    const std::string session = open();
    // The id is the 32 characters after "/s/".
    const std::string id = session.substr(3, 32);
    std::string unknown = id;
    // Changing the first character gives a well-formed id that no session holds.
    unknown[0] = unknown[0] == 'a' ? 'b' : 'a';
    const struct {
        http::verb method;
        std::string target;
    } cases[] = {
        {http::verb::get, "/s/" + unknown + "/"},
        {http::verb::post, "/s/" + unknown + "/event"},
        {http::verb::get, "/s/" + id.substr(0, 31) + "/"},
        {http::verb::get, "/s/" + id + "0/"},
        {http::verb::get, "/s/" + QString::fromStdString(id).toUpper().toStdString() + "/"},
        {http::verb::get, "/s/../" + id + "/"},
        {http::verb::get, "/s/" + id + "/event"},
        {http::verb::post, "/s/" + id + "/"},
        {http::verb::get, "/s/" + id},
        {http::verb::get, "/index.html"},
        {http::verb::post, "/"},
    };
    // Each case is refused with 404: an unknown id, a truncated, overlong or uppercase id, a
    // dot-segment path, the wrong method for a path, a missing trailing slash or an unknown page.
    // No body echoes the real id.
    for (const auto& c : cases) {
        const Reply reply = request(port, c.method, c.target);
        EXPECT_EQ(reply.status, 404) << c.target;
        EXPECT_EQ(reply.body.find(id), std::string::npos) << c.target;
    }
    // Posted values that no control takes change nothing.
    const QJsonObject answer = post(session, {{QStringLiteral("o999"), QStringLiteral("x")},
                                              {QStringLiteral("o-1"), QStringLiteral("x")},
                                              {QStringLiteral("ev"), QStringLiteral("99999999999")}});
    EXPECT_EQ(elementText(answer[QStringLiteral("html")].toString(), tagOf("Greeting")),
              QStringLiteral("Hello"));
    EXPECT_EQ(server->sessionCount(), 1u);
}

TEST_F(WebServerTest, ASessionWithoutRequestsTimesOut) {
    web::WebServerOptions options;
    // A 1000 ms time-out is swept every 50 ms.
    options.sessionTimeout = std::chrono::milliseconds(1000);
    options.sweepInterval = std::chrono::milliseconds(50);
    startServer(options);
    const std::string idle = open();
    const std::string busy = open();
    // busy is fetched every 200 ms for about 1600 ms, so it never sits idle for 1000 ms. idle gets
    // no request in that time and is swept away.
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(request(port, http::verb::get, busy).status, 200);
    }
    EXPECT_EQ(request(port, http::verb::get, idle).status, 404);
    EXPECT_EQ(server->sessionCount(), 1u);
}

// A grid of 26 people, 10 rows a page: paging moves the table, each page
// shows its rows with the current one marked, and the grid's settings that
// forbid paging are told to the browser. A data-bound text and edit show the
// current record, and what is typed into the edit is written.
TEST_F(WebServerTest, AGridPagesItsRowsAndABoundEditWritesTheRecord) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("people.db"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("web-grid-setup"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT)")));
        // Rows 1 to 25 are named P1 to P25. Row 26's name holds markup characters, to check
        // escaping in grid cells and edits.
        for (int i = 1; i <= 25; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO people VALUES (%1, 'P%1')").arg(i)));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO people VALUES (26, '<b>&\"')")));
    }
    // The database handle went out of scope at the closing brace, so the connection can be removed
    // without Qt reporting it as still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("web-grid-setup"));
    project.Connections.push_back(TDBConnectionData{QStringLiteral("People"),
                                                    QStringLiteral("Provider=SQLite;Data Source=") + file,
                                                    dctString, 15, false, true});
    // Tags on this form are 0 People, 1 Grid, 2 Next, 3 Prior, 4 Fixed, 5 All, 6 PageFixed, 7
    // NameText and 8 NameEdit.
    TFormModel form = InitForm(QStringLiteral("Grid"), true);
    auto& table =
        static_cast<DBTableBlock&>(*addObject(*form.Root, otDBTable, QStringLiteral("People")).Block);
    table.DatabaseName = QStringLiteral("People");
    table.TableName = QStringLiteral("people");
    table.IndexFieldNames = QStringLiteral("id");
    table.Active = true;
    auto& grid = static_cast<DBGridBlock&>(*addObject(*form.Root, otDBGrid, QStringLiteral("Grid")).Block);
    grid.DataSetName = QStringLiteral("People");
    addObject(*form.Root, otStandardButton, QStringLiteral("Next")).OnClickActions = {
        act(ctDBGridNextPage, QStringLiteral("Grid"))};
    addObject(*form.Root, otStandardButton, QStringLiteral("Prior")).OnClickActions = {
        act(ctDBGridPriorPage, QStringLiteral("Grid"))};
    auto& fixed = static_cast<DBGridBlock&>(*addObject(*form.Root, otDBGrid, QStringLiteral("Fixed")).Block);
    fixed.DataSetName = QStringLiteral("People");
    fixed.WebFromStart = true;
    // The roll-over colour 0x0000FF appears in the page as #ff0000, in a hover style for Fixed
    // only.
    fixed.WebRollOverColor = 0x0000FF;
    auto& all = static_cast<DBGridBlock&>(*addObject(*form.Root, otDBGrid, QStringLiteral("All")).Block);
    all.DataSetName = QStringLiteral("People");
    // With a row limit of 0, All shows every row from the current record onward, which is 11 when
    // P16 is current.
    all.WebRowLimit = 0;
    addObject(*form.Root, otStandardButton, QStringLiteral("PageFixed")).OnClickActions = {
        act(ctDBGridNextPage, QStringLiteral("Fixed")), act(ctDBGridPriorPage, QStringLiteral("All"))};
    for (const char* kind : {"NameText", "NameEdit"}) {
        const bool edit = QLatin1String(kind) == QLatin1String("NameEdit");
        TAuObject& bound = addObject(*form.Root, edit ? otDBEdit : otDBText, QLatin1String(kind));
        if (edit) {
            static_cast<DBEditBlock&>(*bound.Block).DataSetName = QStringLiteral("People");
            static_cast<DBEditBlock&>(*bound.Block).DataField = QStringLiteral("name");
        } else {
            static_cast<DBTextBlock&>(*bound.Block).DataSetName = QStringLiteral("People");
            static_cast<DBTextBlock&>(*bound.Block).DataField = QStringLiteral("name");
        }
    }
    // Paging messages are sent also while the page shows.
    form.Settings.OnShowActions = {act(ctDBGridNextPage, QStringLiteral("Fixed"))};
    project.Forms.clear();
    addForm(project, QStringLiteral("Grid"), form);
    startServer();
    const std::string session = open();
    // Each row the grid of `tag` shows: its name, then "=" for the current
    // record's colour, "~" for the alternate one.
    const auto rows = [](const QString& html, int tag = 1) {
        // The html is cut from the grid's id to its closing table tag. Each row then yields the
        // cell after the number cell.
        const qsizetype from = html.indexOf(QStringLiteral("id=\"o%1\"").arg(tag));
        const QString grid = html.mid(from, html.indexOf(QStringLiteral("</table>"), from) - from);
        QStringList shown;
        const QRegularExpression row(
            QStringLiteral("<tr style=\"([^\"]*)\"><td[^>]*>\\d+</td><td[^>]*>([^<]*)</td>"));
        for (auto it = row.globalMatch(grid); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString style = match.captured(1);
            // #00ffff marks the current record and #f2f2f2 every second row. A row that is both
            // shows only "=".
            shown << match.captured(2) + (style.contains(QStringLiteral("#00ffff"))   ? QStringLiteral("=")
                                          : style.contains(QStringLiteral("#f2f2f2")) ? QStringLiteral("~")
                                                                                      : QString());
        }
        return shown;
    };
    const auto page = [&](const char* button) {
        return rows(post(session, {{QStringLiteral("ev"), QLatin1String(button)}})[QStringLiteral("html")]
                        .toString());
    };
    const Reply first = request(port, http::verb::get, session);
    // The first page shows ten rows with P1 current.
    EXPECT_EQ(rows(QString::fromStdString(first.body)),
              (QStringList{"P1=", "P2~", "P3", "P4~", "P5", "P6~", "P7", "P8~", "P9", "P10~"}))
        << first.body;
    // The column header is the field name.
    EXPECT_NE(first.body.find(">name</th>"), std::string::npos) << first.body;
    EXPECT_NE(first.body.find("the property \\&quot;FromStart\\&quot; of \\&quot;Fixed\\&quot;"),
              std::string::npos)
        << first.body;

    // Next is tag 2 and Prior is tag 3.
    const char* const next = "2";
    const char* const prior = "3";
    // Each Next moves the current record ten ahead, P1 to P11 to P21. From P21 only six rows
    // remain. At the last record a further Next stays there and shows just that row.
    EXPECT_EQ(page(next).value(0), QStringLiteral("P11="));
    // From the 21st record the rest of the table; the next page stops at its last record.
    EXPECT_EQ(page(next), (QStringList{"P21=", "P22~", "P23", "P24~", "P25", "&lt;b&gt;&amp;&quot;~"}));
    EXPECT_EQ(page(next), QStringList{"&lt;b&gt;&amp;&quot;="});
    EXPECT_EQ(page(next), QStringList{"&lt;b&gt;&amp;&quot;="});
    // Prior from record 26 goes back ten, to P16.
    EXPECT_EQ(page(prior).value(0), QStringLiteral("P16="));

    // Grids that show their first rows, or all rows, do not page; the browser is told.
    const QJsonObject refused = post(session, {{QStringLiteral("ev"), QStringLiteral("6")}});
    EXPECT_EQ(
        alerts(refused),
        (QStringList{
            QStringLiteral("For this action, the property \"FromStart\" of \"Fixed\" should be False."),
            QStringLiteral("For this action, the property \"RowLimit\" of \"All\" should be more than 0.")}));
    const QString html = refused[QStringLiteral("html")].toString();
    // Fixed still shows its first ten rows, and P1 is unmarked because P16 is current.
    EXPECT_EQ(rows(html, 4).size(), 10);
    EXPECT_TRUE(
        html.contains(QStringLiteral("<style>#o4 tr:hover td{background-color:#ff0000 !important}</style>")));
    EXPECT_FALSE(html.contains(QStringLiteral("#o1 tr:hover"))) << "no roll-over colour, no highlight";
    EXPECT_EQ(rows(html, 4).value(0), QStringLiteral("P1"));
    // All shows P16 to P26, which is 11 rows.
    EXPECT_EQ(rows(html, 5).size(), 11);
    EXPECT_EQ(rows(html, 5).value(0), QStringLiteral("P16="));
    // The bound text, tag 7, and the bound edit, tag 8, both show the current name, P16.
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"o7\" data-tag=\"7\" style=")));
    EXPECT_TRUE(html.contains(QStringLiteral(">P16</div>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"o8\" value=\"P16\""))) << html.toStdString();

    // Typing into the data-bound edit edits the record; the next page posts it.
    const QJsonObject typed =
        post(session, {{QStringLiteral("o8"), QStringLiteral("Ren & <amed>")}, {QStringLiteral("ev"), next}});
    EXPECT_TRUE(alerts(typed).isEmpty()) << QJsonDocument(typed).toJson().toStdString();
    EXPECT_TRUE(
        typed[QStringLiteral("html")].toString().contains(QStringLiteral("value=\"&lt;b&gt;&amp;&quot;\"")));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("web-grid-check"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The written value is read back through a separate connection, to prove it reached the
        // file.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM people WHERE id = 16")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Ren & <amed>"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("web-grid-check"));
}

// What the browser posts for inputs goes into their objects: a check box's
// state, one radio button of the page, a list's selection (which runs the
// list's click list), a memo's lines; values no control can hold are refused.
TEST_F(WebServerTest, PostedInputsGoIntoTheirObjects) {
    // Tags 0 to 6: Check, Red, Blue, List, Notes, Chosen, PickB.
    TFormModel form = InitForm(QStringLiteral("Inputs"), true);
    TAuObject& root = *form.Root;
    addObject(root, otCheckBox, QStringLiteral("Check"));
    TAuObject& red = addObject(root, otRadioButton, QStringLiteral("Red"));
    static_cast<RadioButtonBlock&>(*red.Block).Checked = true;
    addObject(root, otRadioButton, QStringLiteral("Blue"));
    TAuObject& list = addObject(root, otListBox, QStringLiteral("List"));
    static_cast<ListBoxBlock&>(*list.Block).Items = {QStringLiteral("A"), QStringLiteral("B"),
                                                     QStringLiteral("B")};
    list.OnClickActions = {act(ctSetPropertyValue, QStringLiteral("Chosen"), QStringLiteral("List"),
                               QStringLiteral("[Caption]"), QStringLiteral("[Text]"))};
    addObject(root, otMemo, QStringLiteral("Notes"));
    label(addObject(root, otSimpleText, QStringLiteral("Chosen"))).Caption.clear();
    addObject(root, otStandardButton, QStringLiteral("PickB")).OnClickActions = {
        act(ctSetPropertyValue, QStringLiteral("List"), QStringLiteral("[Constant String]"),
            QStringLiteral("[Text]"), QStringLiteral("B"))};
    project.Forms.clear();
    addForm(project, QStringLiteral("Inputs"), form);
    startServer();
    const std::string session = open();

    // Checking Blue (o2) unchecks Red. A list value of 2 picks the third item, the second B, and
    // ev 3 runs List's click list, which copies "B" into Chosen. The memo's CR LF comes back as
    // LF, with its text escaped.
    QString html = post(session, {{QStringLiteral("o0"), QStringLiteral("1")},
                                  {QStringLiteral("o2"), QStringLiteral("1")},
                                  {QStringLiteral("o4"), QStringLiteral("one\r\n<two>")},
                                  {QStringLiteral("o3"), QStringLiteral("2")},
                                  {QStringLiteral("ev"), QStringLiteral("3")}})[QStringLiteral("html")]
                       .toString();
    EXPECT_TRUE(html.contains(QStringLiteral("type=\"checkbox\" name=\"o0\" checked"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("name=\"o1\" checked"))) << "checking Blue unchecked Red";
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"o2\" checked"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"2\" selected>B</option>")))
        << html.toStdString();
    EXPECT_EQ(elementText(html, 5), QStringLiteral("B"));
    EXPECT_TRUE(html.contains(QStringLiteral(">one\n&lt;two&gt;</textarea>"))) << html.toStdString();

    // Writing "B" to the list's text selects the first B.
    html = post(session, {{QStringLiteral("ev"), QStringLiteral("6")}})[QStringLiteral("html")].toString();
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"1\" selected>B</option>")))
        << html.toStdString();

    // Values that no control can hold change nothing.
    html = post(session, {{QStringLiteral("o0"), QStringLiteral("yes")},
                          {QStringLiteral("o3"), QStringLiteral("3")},
                          {QStringLiteral("o5"), QStringLiteral("label")}})[QStringLiteral("html")]
               .toString();
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"o0\" checked")));
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"1\" selected>B</option>")));
    EXPECT_EQ(elementText(html, 5), QStringLiteral("B"));
    // Unchecking the box.
    html = post(session, {{QStringLiteral("o0"), QStringLiteral("0")}})[QStringLiteral("html")].toString();
    EXPECT_FALSE(html.contains(QStringLiteral("name=\"o0\" checked")));
}

// The data-bound controls beside the grid: each shows the current record of
// its table, follows the navigator and the grid's link column, and what the
// user changes in it puts the table into edit state and is posted. The chart
// is an image of its control's size, drawn anew after its size changes.
TEST_F(WebServerTest, DataBoundControlsShowFollowAndWriteTheRecord) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("items.db"));
    QByteArray png;
    {
        // A 4×4 red PNG is stored as record 1's picture.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("web-data-setup"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, notes TEXT, kind TEXT, "
                                  "size TEXT, shape TEXT, done TEXT, cat INTEGER, pic BLOB)")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE cats (id INTEGER PRIMARY KEY, title TEXT)")));
        // Category 2's title holds markup, to check escaping in the lookup.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO cats VALUES (1, 'Tools'), (2, '<Toys>')")));
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?, ?, ?, ?, ?)")));
        const QVariantList rows[] = {{1, QStringLiteral("first <b>"), QStringLiteral("B"),
                                      QStringLiteral("M"), QStringLiteral("l"), QStringLiteral("YES"), 2,
                                      png},
                                     {2, QStringLiteral("second"), QStringLiteral("A"), QStringLiteral("XL"),
                                      QStringLiteral("s"), QStringLiteral("no"), 1, QVariant()},
                                     {3, QStringLiteral("third"), QStringLiteral("C"), QStringLiteral("S"),
                                      QStringLiteral("s"), QStringLiteral("no"), 1, QVariant()}};
        for (const QVariantList& row : rows) {
            for (const QVariant& value : row)
                q.addBindValue(value);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("web-data-setup"));
    project.Connections.push_back(TDBConnectionData{QStringLiteral("Items"),
                                                    QStringLiteral("Provider=SQLite;Data Source=") + file,
                                                    dctString, 15, false, true});
    TFormModel form = InitForm(QStringLiteral("Data"), true);
    TAuObject& root = *form.Root;
    // items is tag 0 and cats is tag 1.
    for (const char* name : {"items", "cats"}) {
        auto& table = static_cast<DBTableBlock&>(*addObject(root, otDBTable, QLatin1String(name)).Block);
        table.DatabaseName = QStringLiteral("Items");
        table.TableName = QLatin1String(name);
        table.IndexFieldNames = QStringLiteral("id");
        table.Active = true;
    }
    // One generic lambda binds each kind of data-bound block to items. It returns the block so
    // more settings can follow.
    const auto bind = [](auto& block, const char* field) {
        block.DataSetName = QStringLiteral("items");
        block.DataField = QLatin1String(field);
        return &block;
    };
    auto& nav = static_cast<DBNavigatorBlock&>(*addObject(root, otDBNavigator, QStringLiteral("Nav")).Block);
    nav.DataSetName = QStringLiteral("items");
    auto& grid = static_cast<DBGridBlock&>(*addObject(root, otDBGrid, QStringLiteral("Grid")).Block);
    grid.DataSetName = QStringLiteral("items");
    grid.WebFromStart = true;
    grid.Columns.resize(2);
    grid.Columns[0].FieldName = QStringLiteral("notes");
    // The first column's pick list names id, so its cells become links. Each link posts the column
    // index as the command and the record's id as the value, for example data-cmd="0"
    // data-val="3".
    grid.Columns[0].PickList = {QStringLiteral("id")};
    grid.Columns[1].FieldName = QStringLiteral("kind");
    bind(static_cast<DBMemoBlock&>(*addObject(root, otDBMemo, QStringLiteral("Notes")).Block), "notes");
    bind(static_cast<DBListBoxBlock&>(*addObject(root, otDBListBox, QStringLiteral("Kind")).Block), "kind")
        ->Items = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    bind(static_cast<DBComboBoxBlock&>(*addObject(root, otDBComboBox, QStringLiteral("Size")).Block), "size")
        ->Items = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    auto* shape =
        bind(static_cast<DBRadioGroupBlock&>(*addObject(root, otDBRadioGroup, QStringLiteral("Shape")).Block),
             "shape");
    shape->Items = {QStringLiteral("Small"), QStringLiteral("Large")};
    shape->Values = {QStringLiteral("s"), QStringLiteral("l")};
    auto* done = bind(
        static_cast<DBCheckBoxBlock&>(*addObject(root, otDBCheckBox, QStringLiteral("Done")).Block), "done");
    // "YES" in record 1 shows as checked against ValueChecked "yes", as the expected page shows.
    done->ValueChecked = QStringLiteral("yes");
    done->ValueUnchecked = QStringLiteral("no");
    auto* cat = bind(static_cast<DBLookupComboBoxBlock&>(
                         *addObject(root, otDBLookupComboBox, QStringLiteral("Cat")).Block),
                     "cat");
    // The lookup shows cats.title for the record's cat, matched through cats.id.
    cat->ListDataSetName = QStringLiteral("cats");
    cat->KeyField = QStringLiteral("id");
    cat->ListField = QStringLiteral("title");
    TAuObject& picture = addObject(root, otDBImage, QStringLiteral("Pic"));
    // The picture is scaled to this 40×30 size.
    picture.Width = 40;
    picture.Height = 30;
    bind(static_cast<DBImageBlock&>(*picture.Block), "pic");
    TAuObject& chartObject = addObject(root, otDBChart, QStringLiteral("Chart"));
    chartObject.Width = 200;
    chartObject.Height = 120;
    auto& chart = static_cast<DBChartBlock&>(*chartObject.Block);
    chart.Title.Text.clear();
    chart.Legend.Visible = false;
    chart.GradientVisible = false;
    chart.Color = clWhite;
    ChartSeriesEntry& series = chart.Series.emplace_back();
    series.setSeriesType(stBar);
    series.DataSourceType = dstDataString;
    // Three points, one per line, drawn as bars.
    series.DataString = QStringLiteral("0,5\r\n1,9\r\n2,3");
    series.Common.SeriesColor = 0x0000FF;
    addObject(root, otStandardButton, QStringLiteral("Widen")).OnClickActions = {
        act(ctSetPropertyValue, QStringLiteral("Chart"), QStringLiteral("[Constant Integer]"),
            QStringLiteral("[Width]"), QStringLiteral("300"))};
    project.Forms.clear();
    addForm(project, QStringLiteral("Data"), form);
    startServer();
    const std::string session = open();
    // Tags: 0 items, 1 cats, 2 Nav, 3 Grid, 4 Notes, 5 Kind, 6 Size, 7 Shape,
    // 8 Done, 9 Cat, 10 Pic, 11 Chart, 12 Widen.
    const auto command = [&](int tag, const char* name, const QString& value = {}) {
        // Sends an event with a command and a value, as the navigator's buttons and the grid's
        // links do.
        return post(session, {{QStringLiteral("ev"), QString::number(tag)},
                              {QStringLiteral("cmd"), QLatin1String(name)},
                              {QStringLiteral("val"), value}})[QStringLiteral("html")]
            .toString();
    };
    const auto image = [](const QString& html, int tag) {
        // Pulls the base64 PNG out of the element's img tag and decodes it. A missing image gives
        // a null QImage.
        const QRegularExpression img(
            QStringLiteral("id=\"o%1\"[^>]*><img [^>]*src=\"data:image/png;base64,([^\"]+)\"").arg(tag));
        return QImage::fromData(QByteArray::fromBase64(img.match(html).captured(1).toLatin1()), "PNG");
    };

    QString html = QString::fromStdString(request(port, http::verb::get, session).body);
    // Record 1 shows escaped notes, Kind B at index 1, Size M at index 1, Shape value "l" as the
    // second item Large, and cat 2 as <Toys> at index 1.
    EXPECT_TRUE(html.contains(QStringLiteral(">first &lt;b&gt;</textarea>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"1\" selected>B</option>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"1\" selected>M</option>")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"o7\" data-group value=\"1\" checked> Large")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"o8\" checked> Done"))) << "YES matches yes";
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"1\" selected>&lt;Toys&gt;</option>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"#\" data-cmd=\"0\" data-val=\"3\">third</a>")))
        << html.toStdString();
    const QImage scaled = image(html, 10);
    EXPECT_EQ(scaled.size(), QSize(40, 30));
    // The 4×4 picture is stretched to the control's size, so its centre pixel is red.
    EXPECT_EQ(scaled.pixelColor(20, 15), QColor(Qt::red));
    QImage drawn = image(html, 11);
    ASSERT_EQ(drawn.size(), QSize(200, 120));
    int red = 0;
    // Counts pure-red pixels in the 200×120 chart, 24000 pixels in all.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            red += drawn.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 200) << "the bars are drawn in the series' colour";

    // The navigator moves the table; the controls follow.
    html = command(2, "next");
    EXPECT_TRUE(html.contains(QStringLiteral(">second</textarea>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<option value=\"-1\" selected>XL</option>")))
        << "a value the combo box has no item for shows as it is";
    EXPECT_FALSE(html.contains(QStringLiteral("name=\"o8\" checked")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<div id=\"o10\" data-tag=\"10\" style=\"left:0px;top:0px;width:40px;"
                                     "height:30px;cursor:auto;background-color:#ffffff;overflow:hidden;"
                                     "border:1px solid grey;\"></div>")))
        << "no picture in the record, no image";
    // A link in the grid makes its record current.
    html = command(3, "0", QStringLiteral("3"));
    EXPECT_TRUE(html.contains(QStringLiteral(">third</textarea>"))) << html.toStdString();
    // 99 matches no record. Only the request's status is checked, through post.
    command(3, "0", QStringLiteral("99"));

    // Changes go into the record; the navigator's post writes it.
    const QJsonObject changed = post(session, {{QStringLiteral("o4"), QStringLiteral("new & <notes>")},
                                               {QStringLiteral("o5"), QStringLiteral("0")},
                                               {QStringLiteral("o6"), QStringLiteral("2")},
                                               {QStringLiteral("o7"), QStringLiteral("1")},
                                               {QStringLiteral("o8"), QStringLiteral("1")},
                                               {QStringLiteral("o9"), QStringLiteral("1")},
                                               {QStringLiteral("ev"), QStringLiteral("2")},
                                               {QStringLiteral("cmd"), QStringLiteral("post")}});
    EXPECT_TRUE(alerts(changed).isEmpty()) << QJsonDocument(changed).toJson().toStdString();
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("web-data-check"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT notes, kind, size, shape, done, cat FROM items WHERE id = 3")) &&
            q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("new & <notes>"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("A"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("L"));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("l"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("yes"));
        EXPECT_EQ(q.value(5).toInt(), 2);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("web-data-check"));

    // The chart is drawn at its new size.
    html = post(session, {{QStringLiteral("ev"), QStringLiteral("12")}})[QStringLiteral("html")].toString();
    EXPECT_EQ(image(html, 11).size(), QSize(300, 120));
}

} // namespace
