// Connection settings in the forms projects store them: OLE DB style strings
// ("Provider=...;Data Source=...;User ID=...;Password=..."), URLs
// ("postgresql://user@host:port/db", "sqlite:///path") and data link files
// (.udl), each mapped to the Qt SQL driver that stands in for the provider.
#pragma once

#include <QString>
#include <QStringList>

namespace dovetrel::data {

// The SQL dialect the dataset engine writes for a connection.
enum class SqlDialect {
    SQLite,     // LIMIT, row values, rowid
    PostgreSQL, // LIMIT, RETURNING
    Generic,    // plain SELECT only: datasets read through a cursor
};

struct ConnectionTarget {
    QString driver;       // "QSQLITE", "QPSQL" or "QODBC"
    QString databaseName; // file path, database name, or the ODBC connection string
    QString host;
    int port = -1;
    QString userName;
    QString password;
    QStringList options; // connect options, "name=value"
    SqlDialect dialect = SqlDialect::Generic;
    bool readOnly = false; // Access files open read-only through mdbtools
    // For SQLite files and Access files: the file that must exist.
    QString fileName;
    // Set when parsing failed because a driver is not installed: its package.
    QString missingPackage;
};

// Replaces every ${NAME} by the environment variable NAME. An unset variable
// fails with `error` naming it, so a missing password is not tried as empty.
bool ExpandEnvironment(const QString& text, QString& expanded, QString& error);

// Splits an OLE DB style string into its pairs, keys as written. Values may be
// quoted with ' or " (the quote doubled inside); pairs are separated by ';'.
QList<std::pair<QString, QString>> SplitConnectionString(const QString& text);

// Keys compare without letter case and without spaces: "User ID" = "userid".
QString NormalConnectionKey(const QString& key);

// The database engine a Provider value names, by the names its drivers go by.
enum class ProviderKind { Access, SQLite, PostgreSQL, ODBC, Unknown };
ProviderKind ProviderKindOf(const QString& provider);

// A value as it is written into a connection string: in double quotes when
// it holds a separator or a quote or has spaces around it, so that
// SplitConnectionString gives it back unchanged.
QString QuotedConnectionValue(const QString& value);

// How a path written inside a connection (Data Source, a .udl file name) is
// made absolute: paths beginning with "\" or "." are relative to the project.
using PathResolver = QString (*)(const QString& path);
QString ResolveAgainstProjectFolder(const QString& path);

// Maps a connection string (after ${NAME} expansion) to a driver and its
// settings. Fails with `error` when the provider is unknown, a key is missing
// or a file named in it does not exist. "FILE NAME=x.udl" reads the data link file.
bool ParseConnectionString(const QString& text, ConnectionTarget& target, QString& error,
                           PathResolver resolve = &ResolveAgainstProjectFolder);

// A database file: SQLite by its header (an empty file is a new SQLite
// database), Access (.mdb/.accdb or a Jet/ACE header) through mdbtools.
bool TargetForDatabaseFile(const QString& fileName, ConnectionTarget& target, QString& error);

// A data link file: UTF-16 text (UTF-8 accepted), an "[oledb]" line, comment
// lines beginning with ';', and one connection string.
bool ReadUdlFile(const QString& fileName, QString& connectionString, QString& error);
bool WriteUdlFile(const QString& fileName, const QString& connectionString, QString& error);

// The text with every occurrence of the password replaced, for messages and logs.
QString WithoutPassword(QString text, const ConnectionTarget& target);

// The installed ODBC driver whose library file name contains `libraryPart`
// ("libmdbodbc"), from the unixODBC driver list (ODBCSYSINI / ODBCINSTINI
// honoured); empty when none is installed.
QString FindOdbcDriver(const QString& libraryPart);

} // namespace dovetrel::data
