// The database tools of a connected connection, reached from the connections
// dialog's "Tables...": "Database Tables" lists the tables with their fields
// and indexes and leads to "Create Table" (with "Data Types in SQL"), a
// confirmed drop, and "SQL Command". A failing statement shows the
// provider's message and leaves the dialog as it was.
#pragma once

#include "data/engine/TableTools.h"

#include <QDialog>

// Forward declarations are enough here because the header holds only pointers to these widget
// types.
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

namespace dovetrel {

class MessageSink;

// Free-form statement runner over one connection; the typed statement stays in the editor until it
// succeeds.
class SQLCommandForm final : public QDialog {
  public:
    SQLCommandForm(data::DBConnection& connection, MessageSink& messages, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QAbstractButton* executeButton() const { return m_execute; }
    // At least one command was executed.
    bool executed() const { return m_executed; }

  private:
    void execute();

    // Both are held by reference, so the connection and the message sink must outlive the dialog.
    data::DBConnection& m_connection;
    MessageSink& m_messages;
    QPlainTextEdit* m_editor;
    QAbstractButton* m_execute;
    // Set by the first successful execute and never reset afterwards.
    bool m_executed = false;
};

// "Data Types in SQL": one editable keyword per data type.
class DataTypeSQLForm final : public QDialog {
  public:
    DataTypeSQLForm(const data::TypeKeywords& keywords, const data::TypeKeywords& defaults,
                    QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QAbstractButton* defaultButton() const { return m_default; }
    // Returns the keywords in type order as currently shown in the grid; callers read them after
    // the dialog was accepted.
    data::TypeKeywords keywords() const;

  private:
    QTableWidget* m_grid;
    QAbstractButton* m_default;
};

// Table designer that collects field definitions, builds a create statement from them and runs it
// when OK is pressed.
class CreateTableForm final : public QDialog {
  public:
    CreateTableForm(data::DBConnection& connection, const QString& proposedName, MessageSink& messages,
                    QWidget* parent = nullptr);

    QLineEdit* tableName() const { return m_tableName; }
    QTableWidget* fieldList() const { return m_fields; }
    QLineEdit* fieldName() const { return m_fieldName; }
    QComboBox* dataType() const { return m_dataType; }
    QSpinBox* fieldSize() const { return m_fieldSize; }
    QCheckBox* required() const { return m_required; }
    QCheckBox* unique() const { return m_unique; }
    QAbstractButton* addFieldButton() const { return m_add; }
    QAbstractButton* deleteFieldButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* primaryKeyButton() const { return m_primaryKey; }
    QAbstractButton* dataTypesButton() const { return m_dataTypes; }
    QAbstractButton* okButton() const { return m_ok; }

    const std::vector<data::TTableField>& fields() const { return m_fieldRecords; }
    // Returns a mutable reference, so a caller can change the keywords used by statement() without
    // opening the Data Types dialog.
    data::TypeKeywords& keywords() { return m_keywords; }
    // The statement "&OK" would run now.
    QString statement() const;

    // Validates the inputs and runs the statement; it closes the dialog only on success.
    void accept() override;

  private:
    void addField();
    void deleteField();
    void clearFields();
    void makePrimaryKey();
    void editDataTypes();
    void showFields();
    void showSelected();
    // Returns null when no grid row is selected.
    data::TTableField* selected();

    data::DBConnection& m_connection;
    MessageSink& m_messages;
    // Holds the field definitions; the grid m_fields only displays them.
    std::vector<data::TTableField> m_fieldRecords;
    data::TypeKeywords m_keywords;
    // True while showSelected fills the editors, which makes their change handlers ignore the
    // resulting signals.
    bool m_showing = false;
    QLineEdit* m_tableName;
    QTableWidget* m_fields;
    QLineEdit* m_fieldName;
    QComboBox* m_dataType;
    QSpinBox* m_fieldSize;
    QCheckBox* m_required;
    QCheckBox* m_unique;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_primaryKey;
    QAbstractButton* m_dataTypes;
    QAbstractButton* m_ok;
};

// Browses the connection's tables with their fields and indexes, and launches the create, drop and
// SQL command tools.
class DBTablesForm final : public QDialog {
  public:
    DBTablesForm(data::DBConnection& connection, MessageSink& messages, QWidget* parent = nullptr);

    QListWidget* tables() const { return m_tables; }
    QTreeWidget* fields() const { return m_fields; }
    QListWidget* indexes() const { return m_indexes; }
    QAbstractButton* createButton() const { return m_create; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* sqlButton() const { return m_sql; }

    // Reloads the table names, keeping the current table by name, and then shows that table's
    // structure.
    void refresh();

  private:
    void showTable();
    void createTable();
    void deleteTable();
    void sqlCommand();

    data::DBConnection& m_connection;
    MessageSink& m_messages;
    QListWidget* m_tables;
    QTreeWidget* m_fields;
    QListWidget* m_indexes;
    QAbstractButton* m_create;
    QAbstractButton* m_delete;
    QAbstractButton* m_sql;
};

// The dialogs as the connections dialog opens them.
void EditDBTables(data::DBConnection& connection, MessageSink& messages, QWidget* parent);
// Returns true only if the table was created.
bool CreateTable(data::DBConnection& connection, const QString& proposedName, MessageSink& messages,
                 QWidget* parent);
// Returns true if at least one statement succeeded.
bool DoSQLCommand(data::DBConnection& connection, MessageSink& messages, QWidget* parent);

} // namespace dovetrel
