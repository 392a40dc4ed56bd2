/*
 * Turns a stored connection text into a ConnectionTarget that names the Qt SQL driver, database,
 * credentials, dialect and options. parse() takes the postgres and sqlite URL forms first.
 * Otherwise it splits the text into key=value pairs and follows a FileName data link file one
 * level deep, expanding ${VAR} references in that file's text. It then dispatches on the provider
 * to the database-file, SQLite, PostgreSQL or ODBC builders. Each builder either fills the target
 * or sets an error message and returns false. Helpers around it normalise keys, quote values, read
 * and write data link files, mask passwords for display, and find installed ODBC drivers in
 * odbcinst.ini.
 */
#include "data/engine/ConnectionString.h"

#include "platform/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

namespace dovetrel::data {

namespace {

// WithoutPassword() replaces every password occurrence with this mask.
const QString kMask = QStringLiteral("********");

// Keys are tried in the order of preference given, not in the order the pairs appear. With pairs
// "pwd=a;password=b" and keys {password, pwd}, the result is "b". Empty when no key matches.
QString valueOf(const QList<std::pair<QString, QString>>& pairs, std::initializer_list<const char*> keys) {
    for (const char* wanted : keys)
        for (const auto& [key, value] : pairs)
            if (NormalConnectionKey(key) == QLatin1String(wanted)) return value;
    return {};
}

bool hasKey(const QList<std::pair<QString, QString>>& pairs, const char* wanted) {
    for (const auto& pair : pairs)
        if (NormalConnectionKey(pair.first) == QLatin1String(wanted)) return true;
    return false;
}

QString fileNotFound(const QString& path) {
    return QStringLiteral("Database connection file \"%1\" can not be found.").arg(path);
}

// A missing file is an error here; the file must already exist. Read-only also adds the
// QSQLITE_OPEN_READONLY connect option.
bool sqliteFileTarget(const QString& fileName, bool readOnly, ConnectionTarget& target, QString& error) {
    if (!QFileInfo::exists(fileName)) {
        error = fileNotFound(fileName);
        return false;
    }
    target.driver = QStringLiteral("QSQLITE");
    target.databaseName = fileName;
    target.fileName = fileName;
    target.dialect = SqlDialect::SQLite;
    target.readOnly = readOnly;
    if (readOnly) target.options << QStringLiteral("QSQLITE_OPEN_READONLY");
    return true;
}

// An ODBC value with separators in it is written in braces.
QString odbcValue(const QString& value) {
    // Example: "a;b" becomes "{a;b}", while "abc" and "{x}" stay as they are.
    if (value.startsWith(u'{') || (!value.contains(u';') && !value.contains(u'='))) return value;
    return u'{' + value + u'}';
}

// Guessed from substrings of the whole ODBC string, driver and DSN included, so a DSN named
// psql_main gives PostgreSQL. Anything unrecognised is Generic.
SqlDialect odbcDialect(const QString& odbcString) {
    const QString lower = odbcString.toLower();
    if (lower.contains(QLatin1String("sqlite"))) return SqlDialect::SQLite;
    if (lower.contains(QLatin1String("postgres")) || lower.contains(QLatin1String("psql")))
        return SqlDialect::PostgreSQL;
    return SqlDialect::Generic;
}

bool odbcTarget(const QList<std::pair<QString, QString>>& pairs, ConnectionTarget& target, QString& error) {
    // Checked first, so a missing driver is reported together with the package to install.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        error = QStringLiteral("The Qt ODBC driver (libqt6sql6-odbc) is not installed.");
        target.missingPackage = QStringLiteral("libqt6sql6-odbc");
        return false;
    }
    // An Extended Properties value is taken as the complete ODBC string. Otherwise one is rebuilt
    // from the pairs.
    QString odbc = valueOf(pairs, {"extendedproperties"});
    if (odbc.isEmpty()) {
        QStringList parts;
        // Provider and Persist Security Info are dropped. Data Source, User ID and Password are
        // renamed to DSN, UID and PWD, and other keys pass through unchanged. Example:
        // "Provider=x;Data Source=sales;User ID=u" gives "DSN=sales;UID=u".
        for (const auto& [key, value] : pairs) {
            const QString k = NormalConnectionKey(key);
            if (k == QLatin1String("provider") || k == QLatin1String("persistsecurityinfo")) continue;
            QString name = key.trimmed();
            if (k == QLatin1String("datasource"))
                name = QStringLiteral("DSN");
            else if (k == QLatin1String("userid"))
                name = QStringLiteral("UID");
            else if (k == QLatin1String("password"))
                name = QStringLiteral("PWD");
            parts << name + u'=' + odbcValue(value);
        }
        odbc = parts.join(u';');
    }
    if (odbc.isEmpty()) {
        error = QStringLiteral("The ODBC connection string names no data source.");
        return false;
    }
    target.driver = QStringLiteral("QODBC");
    target.databaseName = odbc;
    // The password is also kept on its own. When the outer pairs have none, it is read from inside
    // the ODBC string.
    target.password = valueOf(pairs, {"password", "pwd"});
    const auto inner = SplitConnectionString(odbc);
    if (target.password.isEmpty()) target.password = valueOf(inner, {"pwd", "password"});
    target.dialect = odbcDialect(odbc);
    // Any "mdb" anywhere in the string, a driver name included, makes the target read-only.
    target.readOnly = odbc.toLower().contains(QLatin1String("mdb"));
    return true;
}

bool postgresTarget(const QList<std::pair<QString, QString>>& pairs, ConnectionTarget& target,
                    QString& error) {
    target.driver = QStringLiteral("QPSQL");
    target.dialect = SqlDialect::PostgreSQL;
    QString host = valueOf(pairs, {"host", "server", "datasource", "address", "addr"});
    // "host:port" and "host,port" both name a port.
    const qsizetype sep = std::max(host.lastIndexOf(u','), host.lastIndexOf(u':'));
    if (sep > 0 && !host.contains(u'[')) {
        bool ok = false;
        const int port = host.mid(sep + 1).toInt(&ok);
        if (ok) {
            target.port = port;
            host = host.left(sep);
        }
    }
    target.host = host.trimmed();
    // An explicit Port key overrides any port taken from the host, and it must be a number.
    const QString port = valueOf(pairs, {"port"});
    if (!port.isEmpty()) {
        bool ok = false;
        target.port = port.toInt(&ok);
        if (!ok) {
            error = QStringLiteral("The port \"%1\" is not a number.").arg(port);
            return false;
        }
    }
    target.databaseName = valueOf(pairs, {"initialcatalog", "database", "location", "dbname"});
    target.userName = valueOf(pairs, {"userid", "uid", "user", "username"});
    target.password = valueOf(pairs, {"password", "pwd"});
    const QString timeout = valueOf(pairs, {"connecttimeout", "timeout"});
    // The timeout and SSL mode are passed as driver connect options in key=value form.
    if (!timeout.isEmpty()) target.options << QStringLiteral("connect_timeout=") + timeout;
    const QString ssl = valueOf(pairs, {"sslmode"});
    if (!ssl.isEmpty()) target.options << QStringLiteral("sslmode=") + ssl;
    // This is checked last, so the other fields are already filled when it fails.
    if (target.databaseName.isEmpty()) {
        error = QStringLiteral("The connection string names no database (Initial Catalog).");
        return false;
    }
    return true;
}

// URL forms: sqlite:path, with ?mode=ro for read-only. Either postgres scheme is read as
// user:password@host:port/database?options.
bool urlTarget(const QString& text, ConnectionTarget& target, QString& error, PathResolver resolve) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        error = QStringLiteral("The connection address is not valid.");
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("sqlite")) {
        QString path = url.path();
        if (path.isEmpty()) {
            error = QStringLiteral("The connection address names no database file.");
            return false;
        }
        // A relative path gets a leading backslash so that resolve() treats it as
        // project-relative. ResolveAgainstProjectFolder, for one, joins such a path to the project
        // folder.
        if (!QDir::isAbsolutePath(path)) path = resolve(u'\\' + path);
        const bool readOnly = QUrlQuery(url).queryItemValue(QStringLiteral("mode")) == QLatin1String("ro");
        return sqliteFileTarget(path, readOnly, target, error);
    }
    target.driver = QStringLiteral("QPSQL");
    target.dialect = SqlDialect::PostgreSQL;
    target.host = url.host();
    // -1 when the URL names no port.
    target.port = url.port(-1);
    target.userName = url.userName();
    target.password = url.password();
    target.databaseName = url.path().mid(1);
    // Every query item becomes a connect option; "?sslmode=require" adds "sslmode=require".
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        target.options << key + u'=' + value;
    if (target.databaseName.isEmpty()) {
        error = QStringLiteral("The connection address names no database.");
        return false;
    }
    return true;
}

bool parse(const QString& text, ConnectionTarget& target, QString& error, PathResolver resolve, int depth) {
    // The target is reset first, so nothing from an earlier parse or from an abandoned branch
    // stays in the result.
    target = ConnectionTarget{};
    const QString trimmed = text.trimmed();
    static const QRegularExpression urlPattern(QStringLiteral("^(postgresql|postgres|sqlite):"),
                                               QRegularExpression::CaseInsensitiveOption);
    // A scheme prefix, in any case, sends the whole text to the URL reader, and key=value parsing
    // is never tried.
    if (urlPattern.match(trimmed).hasMatch()) return urlTarget(trimmed, target, error, resolve);

    const auto pairs = SplitConnectionString(trimmed);
    // A FileName key names a data link file whose connection line replaces the whole text. The
    // other pairs are ignored.
    const QString udl = valueOf(pairs, {"filename"});
    if (!udl.isEmpty()) {
        // depth allows one level: the file's own string may not name another file, which also
        // stops a file from naming itself without end.
        if (depth > 0) {
            error = QStringLiteral("A data link file can not name another data link file.");
            return false;
        }
        QString inner;
        if (!ReadUdlFile(resolve(udl), inner, error)) return false;
        QString expanded;
        // ${VAR} references in the file's string are expanded before it is parsed. An unset
        // variable fails the whole parse.
        if (!ExpandEnvironment(inner, expanded, error)) return false;
        return parse(expanded, target, error, resolve, depth + 1);
    }
    const QString provider = valueOf(pairs, {"provider"}).trimmed();
    const ProviderKind kind = ProviderKindOf(provider);
    // The file decides how it is opened: TargetForDatabaseFile inspects its header and does not
    // rely on the provider alone.
    if (kind == ProviderKind::Access) {
        const QString file = valueOf(pairs, {"datasource", "dbq"});
        if (file.isEmpty()) {
            error = QStringLiteral("The connection string names no database file (Data Source).");
            return false;
        }
        return TargetForDatabaseFile(resolve(file), target, error);
    }
    if (kind == ProviderKind::SQLite) {
        const QString file = valueOf(pairs, {"datasource", "database"});
        if (file.isEmpty()) {
            error = QStringLiteral("The connection string names no database file (Data Source).");
            return false;
        }
        // The value comes from a Mode or a ReadOnly key. "read", "readonly" or "true", in any
        // case, opens the file read-only; any other value, or none, opens it read-write.
        const QString mode = valueOf(pairs, {"mode", "readonly"}).toLower();
        const bool readOnly = mode == QLatin1String("read") || mode == QLatin1String("readonly") ||
                              mode == QLatin1String("true");
        return sqliteFileTarget(resolve(file), readOnly, target, error);
    }
    if (kind == ProviderKind::PostgreSQL) return postgresTarget(pairs, target, error);
    // Without a provider, a DSN or Driver key is still enough to mark an ODBC string.
    if (kind == ProviderKind::ODBC ||
        (provider.isEmpty() && (hasKey(pairs, "dsn") || hasKey(pairs, "driver"))))
        return odbcTarget(pairs, target, error);
    if (provider.isEmpty())
        error = QStringLiteral("The connection string names no provider.");
    else
        error =
            QStringLiteral("The provider \"%1\" is not supported; use SQLite, PostgreSQL or MSDASQL (ODBC).")
                .arg(provider);
    return false;
}

// The system file comes first: ODBCSYSINI picks its folder (default /etc) and ODBCINSTINI its name
// or full path. The per-user file is added only when ODBCSYSINI is unset or empty.
QStringList odbcInstFiles() {
    QStringList files;
    const QString sysDir = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc"));
    const QString inst = qEnvironmentVariable("ODBCINSTINI", QStringLiteral("odbcinst.ini"));
    files << (QDir::isAbsolutePath(inst) ? inst : sysDir + u'/' + inst);
    if (qEnvironmentVariableIsEmpty("ODBCSYSINI"))
        files << QDir::homePath() + QStringLiteral("/.odbcinst.ini");
    return files;
}

} // namespace

// Example: "User ID" and "userid" both become "userid". Every key comparison in this code goes
// through this, so case and spaces never matter.
QString NormalConnectionKey(const QString& key) {
    QString k = key.toLower();
    k.remove(u' ');
    return k;
}

ProviderKind ProviderKindOf(const QString& provider) {
    const QString p = provider.trimmed().toLower();
    // Matching is by prefix, so a trailing version part in the name still matches.
    if (p.startsWith(QLatin1String("microsoft.jet.oledb")) ||
        p.startsWith(QLatin1String("microsoft.ace.oledb")))
        return ProviderKind::Access;
    if (p.startsWith(QLatin1String("sqlite")) || p.startsWith(QLatin1String("system.data.sqlite")) ||
        p == QLatin1String("qsqlite"))
        return ProviderKind::SQLite;
    if (p.startsWith(QLatin1String("postgres")) || p.startsWith(QLatin1String("pgnp")) ||
        p.startsWith(QLatin1String("npgsql")) || p == QLatin1String("qpsql"))
        return ProviderKind::PostgreSQL;
    if (p.startsWith(QLatin1String("msdasql")) || p == QLatin1String("qodbc")) return ProviderKind::ODBC;
    return ProviderKind::Unknown;
}

QString QuotedConnectionValue(const QString& value) {
    // Plain values pass through. A value with ';', a quote, or leading or trailing spaces is
    // wrapped in double quotes, with inner double quotes doubled: a;b becomes "a;b", and a"b
    // becomes "a""b".
    const bool plain =
        !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'') && value.trimmed() == value;
    if (plain) return value;
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

bool ExpandEnvironment(const QString& text, QString& expanded, QString& error) {
    // Only the braced form ${NAME} is expanded; a bare $NAME stays as text.
    static const QRegularExpression name(QStringLiteral("\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    expanded.clear();
    qsizetype from = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString variable = match.captured(1);
        if (!qEnvironmentVariableIsSet(variable.toLocal8Bit().constData())) {
            error = QStringLiteral("The environment variable %1 is not set.").arg(variable);
            return false;
        }
        // Copies the text between the previous match and this one, then appends the variable's
        // value.
        expanded += text.mid(from, match.capturedStart() - from);
        expanded += qEnvironmentVariable(variable.toLocal8Bit().constData());
        from = match.capturedEnd();
    }
    // Appends the tail after the last match; with no matches at all this copies the whole text.
    expanded += text.mid(from);
    return true;
}

// Keys are trimmed. A value can be quoted with ' or " (a doubled quote stands for one quote),
// braced with {...} (kept together with its braces), or plain, running to the next ';' and
// trimmed. Example: "A=1; B='x;y' ;C={p;q}" gives (A,1), (B,x;y) and (C,{p;q}).
QList<std::pair<QString, QString>> SplitConnectionString(const QString& text) {
    QList<std::pair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        // Trailing text with no '=' in it is dropped.
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && (text[i] == u'\'' || text[i] == u'"')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Anything between the closing quote and the next ';' is skipped.
            const qsizetype semi = text.indexOf(u';', i);
            i = semi < 0 ? n : semi + 1;
        } else if (i < n && text[i] == u'{') {
            // A brace with no closing brace takes the rest of the text.
            const qsizetype close = text.indexOf(u'}', i);
            const qsizetype end = close < 0 ? n : close + 1;
            value = text.mid(i, end - i);
            const qsizetype semi = text.indexOf(u';', end);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end + 1;
        }
        // Pairs with an empty key are skipped. Duplicate keys are kept, and valueOf returns the
        // first of them.
        if (!key.isEmpty()) pairs.append({key, value});
        while (i < n && (text[i] == u';' || text[i].isSpace()))
            ++i;
    }
    return pairs;
}

QString ResolveAgainstProjectFolder(const QString& path) {
    // Only paths that start with '\\' or '.' count as project-relative. Any other path is returned
    // as it is, and so is every path when no project folder is known.
    if (!path.startsWith(u'\\') && !path.startsWith(u'.')) return path;
    const QString folder = GetProjectFolder(nullptr);
    if (folder.isEmpty()) return path;
    return JoinProjectPath(folder, path);
}

bool ParseConnectionString(const QString& text, ConnectionTarget& target, QString& error,
                           PathResolver resolve) {
    return parse(text, target, error, resolve, 0);
}

bool TargetForDatabaseFile(const QString& fileName, ConnectionTarget& target, QString& error) {
    target = ConnectionTarget{};
    QFile file(fileName);
    if (!file.exists()) {
        error = fileNotFound(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error =
            QStringLiteral("The database file \"%1\" can not be read: %2").arg(fileName, file.errorString());
        return false;
    }
    // 32 bytes cover both signatures checked below. An empty file is taken as SQLite.
    const QByteArray head = file.read(32);
    file.close();
    if (head.isEmpty() || head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return sqliteFileTarget(fileName, false, target, error);
    // The engine name sits at offset 4 of the header. The .mdb and .accdb suffixes are accepted
    // even without it.
    const QByteArray jet = head.mid(4, 15);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (jet == "Standard Jet DB" || jet == "Standard ACE DB" || suffix == QLatin1String("mdb") ||
        suffix == QLatin1String("accdb")) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
            error = QStringLiteral("The Qt ODBC driver (libqt6sql6-odbc) is not installed; it is needed to "
                                   "open the Access database \"%1\".")
                        .arg(fileName);
            target.missingPackage = QStringLiteral("libqt6sql6-odbc");
            return false;
        }
        // The driver is found by its library name in odbcinst.ini, and the name of the section
        // found is used as DRIVER.
        const QString driver = FindOdbcDriver(QStringLiteral("libmdbodbc"));
        if (driver.isEmpty()) {
            error =
                QStringLiteral("The MDB Tools ODBC driver (odbc-mdbtools) is not installed; it is needed to "
                               "open the Access database \"%1\".")
                    .arg(fileName);
            target.missingPackage = QStringLiteral("odbc-mdbtools");
            return false;
        }
        target.driver = QStringLiteral("QODBC");
        // Example: driver section X and file /d/a.mdb give "DRIVER={X};DBQ=/d/a.mdb".
        target.databaseName = QStringLiteral("DRIVER={%1};DBQ=%2").arg(driver, odbcValue(fileName));
        target.fileName = fileName;
        target.dialect = SqlDialect::Generic;
        // A file opened through this driver is read-only.
        target.readOnly = true;
        return true;
    }
    error = QStringLiteral("The file \"%1\" is neither a SQLite nor an Access database.").arg(fileName);
    return false;
}

bool ReadUdlFile(const QString& fileName, QString& connectionString, QString& error) {
    QFile file(fileName);
    if (!file.exists()) {
        error = fileNotFound(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error =
            QStringLiteral("The data link file \"%1\" can not be read: %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    QString text;
    // With a byte order mark, the encoding follows the mark.
    if (auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(data);
    } else {
        // Without a byte order mark: UTF-16 shows as every second byte zero.
        const bool utf16 = data.size() >= 2 && data[1] == '\0';
        QStringDecoder decoder(utf16 ? QStringConverter::Utf16LE : QStringConverter::Utf8);
        text = decoder.decode(data);
    }
    // Removes a leading U+FEFF that decoding left in place.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // The first line that is not blank, not a ';' comment and not the [oledb] header is taken as
    // the connection string; later lines are ignored.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') ||
            line.compare(QLatin1String("[oledb]"), Qt::CaseInsensitive) == 0)
            continue;
        connectionString = line;
        return true;
    }
    error = QStringLiteral("The data link file \"%1\" holds no connection string.").arg(fileName);
    return false;
}

bool WriteUdlFile(const QString& fileName, const QString& connectionString, QString& error) {
    const QString text =
        QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n") +
        connectionString + QStringLiteral("\r\n");
    // Written as UTF-16 little-endian with its byte order mark, low byte first for each character,
    // which is the form ReadUdlFile decodes. The header lines are the ones it skips.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QFile file(fileName);
    // A short write also counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        error = QStringLiteral("The data link file \"%1\" can not be written: %2")
                    .arg(fileName, file.errorString());
        return false;
    }
    return true;
}

QString WithoutPassword(QString text, const ConnectionTarget& target) {
    // Masks each password= or pwd= value, up to the next ';' or as one whole braced value, and
    // keeps the key and spacing: "PWD = {a;b};x=1" becomes "PWD = ********;x=1".
    static const QRegularExpression assignment(
        QStringLiteral("\\b(password|pwd)(\\s*=\\s*)(\\{[^}]*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(assignment, QStringLiteral("\\1\\2") + kMask);
    // The target's own password is masked wherever else it appears, both as plain text and
    // percent-encoded, as inside a URL.
    if (!target.password.isEmpty()) {
        text.replace(target.password, kMask);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(target.password));
        if (encoded != target.password) text.replace(encoded, kMask);
    }
    return text;
}

QString FindOdbcDriver(const QString& libraryPart) {
    // The first section in any file whose Driver path contains the part, ignoring case, is
    // returned. An empty result means no such driver is installed.
    for (const QString& path : odbcInstFiles()) {
        if (!QFileInfo::exists(path)) continue;
        QSettings ini(path, QSettings::IniFormat);
        for (const QString& group : ini.childGroups()) {
            const QString driver = ini.value(group + QStringLiteral("/Driver")).toString();
            if (driver.contains(libraryPart, Qt::CaseInsensitive)) return group;
        }
    }
    return {};
}

} // namespace dovetrel::data
