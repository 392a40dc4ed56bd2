// A named database connection of a project: its stored setting (an Access
// file, a data link file or a connection string) turned into a Qt SQL
// connection of its own. Datasets reach their database through it.
#pragma once

#include "data/engine/ConnectionString.h"
#include "model/Messages.h"
#include "model/Records.h"

#include <QSqlDatabase>
#include <memory>
#include <vector>

namespace dovetrel::data {

class Dataset;

// How an operation reports a failure, by the `ErrorMessage` argument of
// connection and dataset operations: 0 silently, 1 with message boxes (where
// boxes are shown at all), 2 by raising ActionError with the provider's message.
inline constexpr int kSilent = 0;
inline constexpr int kMessageBoxes = 1;
inline constexpr int kRaise = 2;

// Shows a box when the mode asks for boxes and the sink shows error boxes.
void ShowFailureBox(MessageSink& messages, int errorMessage, const QString& caption, const QString& text,
                    MessageIcon icon = MessageIcon::Information);

class DBConnection {
  public:
    // Failures are reported to `messages`, the sink of the run that owns the connection.
    DBConnection(TDBConnectionData data, MessageSink& messages);
    ~DBConnection();
    DBConnection(const DBConnection&) = delete;
    DBConnection& operator=(const DBConnection&) = delete;

    TDBConnectionData& data() { return m_data; }
    const TDBConnectionData& data() const { return m_data; }
    const QString& name() const { return m_data.DBConnectionName; }
    MessageSink& messages() const { return *m_messages; }

    // Builds the connection string from the stored setting: an Access file and
    // a data link file must exist (relative paths against the project folder).
    bool SetConnection(int errorMessage);
    // Opens the connection; false when it was open already or did not open.
    bool DoOpen(int errorMessage);
    void DoReopen(int errorMessage);
    // Closes every dataset on the connection, then the connection.
    void DoClose();
    bool connected() const;

    // The string SetConnection built ("Provider=...;Data Source=...", "FILE NAME=...").
    const QString& connectionString() const { return m_connectionString; }
    // What the connection string was mapped to at the last open.
    const ConnectionTarget& target() const { return m_target; }
    SqlDialect dialect() const { return m_target.dialect; }
    bool readOnly() const { return m_target.readOnly; }
    // The Qt SQL connection; valid while connected.
    QSqlDatabase database() const;
    // The provider's message of the last failure, without the password.
    const QString& lastError() const { return m_lastError; }
    // Any text with this connection's password removed, for messages and logs.
    QString scrub(const QString& text) const;

    // Every dataset set to this connection, open or not: the open ones close
    // with it, and all are told when it goes.
    void bind(Dataset* dataset);
    void unbind(Dataset* dataset);
    std::size_t openDatasetCount() const;

  private:
    bool openDatabase(QString& error);
    bool failOpen(int errorMessage, const QString& error, bool missingDriver);

    TDBConnectionData m_data;
    MessageSink* m_messages;
    QString m_qtName;
    QString m_connectionString;
    ConnectionTarget m_target;
    QString m_lastError;
    std::vector<Dataset*> m_bound;
};

using DBConnectionList = std::vector<std::unique_ptr<DBConnection>>;

// What the project stores for a live list: each connection's setting with its
// connected state at this moment, which the project writer stores.
std::vector<TDBConnectionData> StoredConnections(const DBConnectionList& list);

// The first connection whose name equals `name` exactly; nullptr when none.
DBConnection* GetDBConnectionFromName(const DBConnectionList& list, const QString& name);
QStringList GetDBConnectionNames(const DBConnectionList& list);

} // namespace dovetrel::data
