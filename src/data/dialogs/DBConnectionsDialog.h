// "Database Connections": the project's connection list as the designer edits
// it, live: edits apply at once, connections open and close from here, and
// the files a connection names can be chosen or created.
#pragma once

#include "actions/ActionHost.h"
#include "data/engine/DBConnection.h"
#include "model/Records.h"
#include "platform/DesktopHost.h"

#include <QDialog>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace dovetrel::data {

// What the designer supplies to the dialog.
struct DBConnectionsContext {
    // Whether dataset objects use the connection, asked before it closes or
    // goes; unset: whether datasets are attached to it now.
    std::function<bool(const DBConnection&)> hasDatasets;
    // Opens the table tools on a connected connection; unset, "Tables..."
    // is disabled while the selected connection is connected.
    std::function<void(DBConnection&)> openTables;
    // File dialogs and the desktop's handler for a new data link file; unset:
    // a desktop host of the dialog's own.
    ActionHost* host = nullptr;
    // The connections the project saves, kept equal to the list after every
    // change; nullptr keeps none.
    std::vector<TDBConnectionData>* stored = nullptr;
};

class DBConnectionsForm final : public QDialog {
  public:
    // Questions and failures go to `messages`, which new connections report to too.
    DBConnectionsForm(DBConnectionList& connections, const DBConnectionsContext& context,
                      MessageSink& messages, QWidget* parent = nullptr);

    bool changed() const { return m_changed; }

    QTreeWidget* list() const { return m_list; }
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* connectionEdit() const { return m_connection; }
    QAbstractButton* selectButton() const { return m_select; }
    QAbstractButton* createButton() const { return m_create; }
    QSpinBox* timeoutEdit() const { return m_timeout; }
    QCheckBox* loginPromptBox() const { return m_loginPrompt; }
    QLabel* activeBanner() const { return m_banner; }
    QLabel* sideNote() const { return m_note; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* connectButton() const { return m_connect; }
    QAbstractButton* disconnectButton() const { return m_disconnect; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* tablesButton() const { return m_tables; }
    QAbstractButton* closeButton() const { return m_close; }

    // The images of the "Name" column: 0 a closed connection, 1 a connected one.
    static const QIcon& stateIcon(int index);

  private:
    DBConnection* selected() const;
    int current() const;
    void select(int index);
    void showRow(int index);
    void showSelected();
    // Applies an edit to the selected connection.
    template <class F> void edit(F&& change);
    void markChanged();
    bool datasetsAttached(const DBConnection& connection) const;
    ActionHost& host() const;

    void add();
    void connectSelected();
    void disconnectSelected();
    void deleteSelected();
    void clearAll();
    void tables();
    void selectSetting();
    void createFile();

    DBConnectionList& m_connections;
    DBConnectionsContext m_context;
    MessageSink& m_messages;
    mutable DesktopHost m_desktopHost;
    bool m_changed = false;

    QTreeWidget* m_list;
    QLineEdit* m_name;
    QComboBox* m_type;
    QLineEdit* m_connection;
    QAbstractButton* m_select;
    QAbstractButton* m_create;
    QSpinBox* m_timeout;
    QCheckBox* m_loginPrompt;
    QLabel* m_banner;
    QLabel* m_note;
    QAbstractButton* m_add;
    QAbstractButton* m_connect;
    QAbstractButton* m_disconnect;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_tables;
    QAbstractButton* m_close;
    std::vector<QWidget*> m_editors;
};

// Edits the connection list; true when anything was changed.
bool EditDBConnections(DBConnectionList& connections, const DBConnectionsContext& context,
                       MessageSink& messages, QWidget* parent);

} // namespace dovetrel::data
