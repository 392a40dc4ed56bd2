/*
 * Turns a connection's stored setting into a connection string, expands ${NAME} references, parses
 * the result into a ConnectionTarget and opens a Qt SQL connection under a name that belongs to
 * this object alone. DoOpen runs SetConnection and then openDatabase, and sends every failure
 * through failOpen. failOpen removes the password from the message and then throws, shows a box or
 * stays silent, depending on the errorMessage mode. The object keeps a list of bound datasets:
 * DoClose closes the active ones before the database, and the destructor tells each of them that
 * the connection is gone before it unregisters the Qt name. The free functions at the end read a
 * list of connections by name and take a snapshot of their stored state.
 */
#include "data/engine/DBConnection.h"

#include "actions/Dispatcher.h"
#include "data/engine/Dataset.h"
#include "model/Messages.h"
#include "model/RoleState.h"
#include "platform/ProjectPaths.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUuid>
#include <algorithm>

namespace dovetrel::data {

// Both conditions must hold. Any mode other than kSilent asks for the box, kRaise included, and a
// sink that shows no error boxes suppresses it in every mode.
void ShowFailureBox(MessageSink& messages, int errorMessage, const QString& caption, const QString& text,
                    MessageIcon icon) {
    if (errorMessage != kSilent && messages.showsErrorBoxes()) showMessage(messages, caption, text, icon);
}

// Qt SQL names its connections process-wide; a fresh unique name needs no
// counter shared by the threads that open connections.
DBConnection::DBConnection(TDBConnectionData data, MessageSink& messages)
    : m_data(std::move(data)), m_messages(&messages),
      m_qtName(QStringLiteral("dovetrel.connection.") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // A new object has opened nothing, whatever connected state the stored setting carried.
    m_data.DBConnected = false;
}

DBConnection::~DBConnection() {
    // Closing first lets the bound datasets shut down while the database is still registered and
    // open.
    DoClose();
    // Iterates a copy, because the datasets' close handlers may run code that changes m_bound.
    for (Dataset* d : std::vector<Dataset*>(m_bound))
        d->connectionGone();
    // Unregisters the process-wide name. The name stays registered between closes and opens, so
    // this is the point where it is dropped.
    if (QSqlDatabase::contains(m_qtName)) QSqlDatabase::removeDatabase(m_qtName);
}

// A connection string is taken as written and is not checked here. An Access file or a data link
// file is resolved to a path, must exist, and is wrapped in a string naming the Jet provider or
// FILE NAME.
bool DBConnection::SetConnection(int errorMessage) {
    if (m_data.DBConnectionType == dctString) {
        m_connectionString = m_data.DBConnectionString;
        return true;
    }
    QString path = m_data.DBConnectionString;
    if (path.startsWith(u'\\') || path.startsWith(u'.')) {
        const QString folder = GetProjectFolder(nullptr);
        // Only the designer role refuses an unsaved project. Elsewhere the empty folder is joined
        // as it is, and the existence check below decides.
        if (folder.isEmpty() && roleState().DesignerRole) {
            ShowFailureBox(
                *m_messages, errorMessage, QStringLiteral("Database Connection"),
                QStringLiteral("The project has never be saved. Relative directory \"%1\" can not work.")
                    .arg(path));
            return false;
        }
        path = JoinProjectPath(folder, path);
    }
    if (!QFileInfo::exists(path)) {
        ShowFailureBox(*m_messages, errorMessage, QStringLiteral("Database Connection"),
                       QStringLiteral("Database connection file \"%1\" can not be found.").arg(path));
        return false;
    }
    // QuotedConnectionValue keeps a path that holds ';' or quotes in one piece when
    // ParseConnectionString splits the string again.
    m_connectionString =
        m_data.DBConnectionType == dctAccess
            ? QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + QuotedConnectionValue(path)
            : QStringLiteral("FILE NAME=") + QuotedConnectionValue(path);
    return true;
}

bool DBConnection::connected() const {
    // Checking contains first means that before the first open, when nothing is registered under
    // m_qtName, the answer is simply false.
    return QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

QSqlDatabase DBConnection::database() const {
    // The false argument means that fetching the handle never opens the connection as a side
    // effect.
    return QSqlDatabase::database(m_qtName, false);
}

QString DBConnection::scrub(const QString& text) const {
    return WithoutPassword(text, m_target);
}

bool DBConnection::openDatabase(QString& error) {
    // The target is reset first, so a failed expansion or parse leaves no settings or password
    // from an earlier open for target() and scrub to use.
    m_target = ConnectionTarget{};
    QString expanded;
    if (!ExpandEnvironment(m_connectionString, expanded, error)) return false;
    if (!ParseConnectionString(expanded, m_target, error)) return false;
    // missingPackage set to the driver name is how DoOpen learns that the failure box should name
    // what to install.
    if (!QSqlDatabase::isDriverAvailable(m_target.driver)) {
        error = QStringLiteral("The Qt SQL driver %1 is not installed.").arg(m_target.driver);
        m_target.missingPackage = m_target.driver;
        return false;
    }
    // The driver of a registered Qt connection cannot be changed. When the provider changes, for
    // example from an SQLite file to a PostgreSQL string, the registration has to be replaced.
    if (QSqlDatabase::contains(m_qtName) &&
        QSqlDatabase::database(m_qtName, false).driverName() != m_target.driver)
        QSqlDatabase::removeDatabase(m_qtName);
    QSqlDatabase db = QSqlDatabase::contains(m_qtName) ? QSqlDatabase::database(m_qtName, false)
                                                       : QSqlDatabase::addDatabase(m_target.driver, m_qtName);
    db.setDatabaseName(m_target.databaseName);
    db.setHostName(m_target.host);
    db.setPort(m_target.port);
    db.setUserName(m_target.userName);
    db.setPassword(m_target.password);
    QStringList options = m_target.options;
    // The timeout is taken as seconds. PostgreSQL's connect_timeout and the ODBC login timeout
    // take it as it is, while the SQLite busy timeout is in milliseconds, so 30 becomes
    // QSQLITE_BUSY_TIMEOUT=30000. A connect_timeout already written in the string is kept for
    // PostgreSQL.
    const int timeout = m_data.ConnectionTimeout;
    if (timeout > 0) {
        if (m_target.driver == QLatin1String("QPSQL") &&
            options.filter(QStringLiteral("connect_timeout=")).isEmpty())
            options << QStringLiteral("connect_timeout=%1").arg(timeout);
        else if (m_target.driver == QLatin1String("QODBC"))
            options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout);
        else if (m_target.driver == QLatin1String("QSQLITE"))
            options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(timeout) * 1000);
    }
    // Qt SQL takes all connect options as one ';'-separated string.
    db.setConnectOptions(options.join(u';'));
    if (!db.open()) {
        error = db.lastError().text().trimmed();
        // A failed open whose driver gives no text still yields a message, so lastError is never
        // empty after a failure.
        if (error.isEmpty()) error = QStringLiteral("The database did not open.");
        return false;
    }
    return true;
}

bool DBConnection::failOpen(int errorMessage, const QString& error, bool missingDriver) {
    // The password-free message is kept for lastError in every mode, and kRaise throws it. In the
    // other modes the box shows only the generic sentence, unless the driver is missing.
    m_lastError = scrub(error);
    if (errorMessage == kRaise) throw ActionError{m_lastError};
    QString text = QStringLiteral("Failed to connect database \"%1\".").arg(name());
    // A driver this machine lacks is named, so the user knows what to install.
    if (missingDriver) text += u'\n' + m_lastError;
    ShowFailureBox(*m_messages, errorMessage, QStringLiteral("Information"), text, MessageIcon::Error);
    return false;
}

bool DBConnection::DoOpen(int errorMessage) {
    // An open connection is left as it is and false is returned, the same result as a failure;
    // connected() tells the two apart.
    if (connected()) return false;
    m_lastError.clear();
    // With kRaise too, this shows a box rather than throwing. In silent mode an empty setting goes
    // on to SetConnection and fails there without a message.
    if (m_data.DBConnectionString.isEmpty() && errorMessage > kSilent) {
        ShowFailureBox(*m_messages, errorMessage, QStringLiteral("Information"),
                       QStringLiteral("Database connection property is missing \"%1\".").arg(name()));
        return false;
    }
    if (!SetConnection(errorMessage)) return false;
    QString error;
    if (!openDatabase(error)) return failOpen(errorMessage, error, !m_target.missingPackage.isEmpty());
    // The stored setting mirrors the open state; DoClose and the constructor clear it.
    m_data.DBConnected = true;
    return true;
}

void DBConnection::DoReopen(int errorMessage) {
    DoClose();
    // The result of DoOpen is dropped, so success shows only in connected().
    DoOpen(errorMessage);
}

void DBConnection::DoClose() {
    // A dataset's closing may run actions that remove others from the list.
    for (Dataset* d : std::vector<Dataset*>(m_bound))
        if (std::find(m_bound.begin(), m_bound.end(), d) != m_bound.end() && d->active()) d->close();
    // Only the Qt connection is closed, not unregistered, so the next open reuses the same name.
    if (QSqlDatabase::contains(m_qtName)) {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        if (db.isOpen()) db.close();
    }
    m_data.DBConnected = false;
}

void DBConnection::bind(Dataset* dataset) {
    // A dataset is listed once however often it binds, so one unbind removes it.
    if (std::find(m_bound.begin(), m_bound.end(), dataset) == m_bound.end()) m_bound.push_back(dataset);
}

void DBConnection::unbind(Dataset* dataset) {
    // Erases every occurrence; unbinding a dataset that is not in the list does nothing.
    std::erase(m_bound, dataset);
}

std::size_t DBConnection::openDatasetCount() const {
    // Counts the bound datasets that are active at the moment of the call; inactive bound ones are
    // not counted.
    return std::size_t(
        std::count_if(m_bound.begin(), m_bound.end(), [](const Dataset* d) { return d->active(); }));
}

std::vector<TDBConnectionData> StoredConnections(const DBConnectionList& list) {
    std::vector<TDBConnectionData> stored;
    // One entry per connection, in list order.
    stored.reserve(list.size());
    for (const auto& connection : list) {
        stored.push_back(connection->data());
        // A provider may have dropped the connection since it was opened.
        stored.back().DBConnected = connection->connected();
    }
    return stored;
}

DBConnection* GetDBConnectionFromName(const DBConnectionList& list, const QString& name) {
    // The comparison is case-sensitive, and when names repeat, later connections with the same
    // name are never returned.
    for (const auto& c : list)
        if (c->name() == name) return c.get();
    return nullptr;
}

QStringList GetDBConnectionNames(const DBConnectionList& list) {
    // Names in list order, duplicates kept.
    QStringList names;
    for (const auto& c : list)
        names << c->name();
    return names;
}

} // namespace dovetrel::data
