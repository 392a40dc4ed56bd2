/*
 * Implements the database tool dialogs: a free-form statement runner, an editor for the SQL
 * keyword of each data type, a table designer that builds and runs a create statement, and a
 * browser listing tables with their fields and indexes. DBTablesForm is the hub; its buttons open
 * CreateTable and DoSQLCommand modally and reload the lists when those report a change.
 * CreateTableForm keeps its field definitions in m_fieldRecords. The grid and the editors below it
 * are redrawn from that vector, and editor signals write back to the selected record unless
 * m_showing marks a redraw in progress. Statements go through data::executeStatement or
 * data::dropTable on the shared connection, and a failure shows the returned error text through
 * the message sink.
 */
#include "data/dialogs/DatabaseToolsDialogs.h"

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DBConnection.h"
#include "model/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// Reports a failure using the text the data layer handed back, under a fixed Error caption.
void showProviderError(MessageSink& messages, const QString& error) {
    showMessage(messages, QStringLiteral("Error"), error, MessageIcon::Error);
}

// Gives the text for the boolean columns of the field grid; for example, a Required field shows
// True.
QString yesNo(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---- SQL Command ----------------------------------------------------------

SQLCommandForm::SQLCommandForm(data::DBConnection& connection, MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_messages(messages) {
    setWindowTitle(QStringLiteral("SQL Command"));
    m_editor = new QPlainTextEdit(this);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QHBoxLayout;
    m_execute = data::addButton(buttons, QStringLiteral("&Execute"), [this] { execute(); });
    buttons->addStretch();
    // Close rejects the dialog. The caller reads executed() rather than the dialog result, so
    // closing after a successful run still counts as a change.
    data::addButton(buttons, QStringLiteral("&Close"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addLayout(buttons);
    resize(480, 320);
}

// Whitespace-only text is ignored without a message. On failure the statement stays in the editor
// so it can be corrected. On success the text is replaced by OK and m_executed is latched, which
// DoSQLCommand reports so the tables list can refresh.
void SQLCommandForm::execute() {
    const QString text = m_editor->toPlainText();
    if (text.trimmed().isEmpty()) return;
    QString error;
    if (!data::executeStatement(m_connection, text, error)) {
        showProviderError(m_messages, error);
        return;
    }
    m_editor->setPlainText(QStringLiteral("OK"));
    m_executed = true;
}

// ---- Data Types in SQL ----------------------------------------------------

DataTypeSQLForm::DataTypeSQLForm(const data::TypeKeywords& keywords, const data::TypeKeywords& defaults,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Data Types in SQL"));
    // There is one row per table data type, in the order of tableDataTypeNames(), so row i pairs
    // with keywords[i] and with defaults[i].
    m_grid = new QTableWidget(data::kTableDataTypeCount, 2, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Data Type"), QStringLiteral("in SQL Statement")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < data::kTableDataTypeCount; ++i) {
        auto* name = new QTableWidgetItem(QLatin1String(data::tableDataTypeNames()[size_t(i)]));
        // Only the keyword column can be edited; the type-name column stays fixed.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(i, 0, name);
        m_grid->setItem(i, 1, new QTableWidgetItem(keywords[size_t(i)]));
    }
    auto* buttons = new QHBoxLayout;
    // defaults is captured by value, so the keywords passed in need not outlive the constructor.
    // The button overwrites every keyword in the grid, and the caller sees the change only by
    // reading keywords() after OK.
    m_default = data::addButton(buttons, QStringLiteral("Set Default"), [this, defaults] {
        for (int i = 0; i < data::kTableDataTypeCount; ++i)
            m_grid->item(i, 1)->setText(defaults[size_t(i)]);
    });
    data::addOkCancel(*this, buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(360, 380);
}

// Reads column 1 of every row back in type order. CreateTableForm calls this only after the dialog
// was accepted.
data::TypeKeywords DataTypeSQLForm::keywords() const {
    data::TypeKeywords result;
    for (int i = 0; i < data::kTableDataTypeCount; ++i)
        result[size_t(i)] = m_grid->item(i, 1)->text();
    return result;
}

// ---- Create Table ---------------------------------------------------------

CreateTableForm::CreateTableForm(data::DBConnection& connection, const QString& proposedName,
                                 MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_messages(messages),
      m_keywords(data::defaultTypeKeywords(connection)) {
    // m_keywords starts from the connection's defaults and is what statement() uses until the Data
    // Types dialog replaces it.
    setWindowTitle(QStringLiteral("Create Table"));
    m_tableName = new QLineEdit(proposedName, this);
    m_fields = new QTableWidget(0, 6, this);
    m_fields->setHorizontalHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Data Type"),
                                         QStringLiteral("Field Size"), QStringLiteral("Primary Key"),
                                         QStringLiteral("Required"), QStringLiteral("Unique")});
    m_fields->verticalHeader()->hide();
    m_fields->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fields->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. All changes go through the editors below, which write to
    // m_fieldRecords and then redraw the grid.
    m_fields->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_fieldName = new QLineEdit(this);
    m_dataType = new QComboBox(this);
    for (const char* name : data::tableDataTypeNames())
        m_dataType->addItem(QLatin1String(name));
    m_fieldSize = new QSpinBox(this);
    m_fieldSize->setRange(1, 65535);
    m_required = new QCheckBox(QStringLiteral("Required"), this);
    m_unique = new QCheckBox(QStringLiteral("Unique"), this);
    auto* editors = new QFormLayout;
    editors->addRow(QStringLiteral("Field Name:"), m_fieldName);
    editors->addRow(QStringLiteral("Data Type:"), m_dataType);
    editors->addRow(QStringLiteral("Field Size:"), m_fieldSize);
    editors->addRow(m_required);
    editors->addRow(m_unique);

    auto* fieldButtons = new QHBoxLayout;
    m_add = data::addButton(fieldButtons, QStringLiteral("Add Field"), [this] { addField(); });
    m_delete = data::addButton(fieldButtons, QStringLiteral("Delete Field"), [this] { deleteField(); });
    m_clear = data::addButton(fieldButtons, QStringLiteral("Clear"), [this] { clearFields(); });
    m_primaryKey = data::addButton(fieldButtons, QStringLiteral("Primary Key"), [this] { makePrimaryKey(); });
    auto* buttons = new QHBoxLayout;
    m_dataTypes =
        data::addButton(buttons, QStringLiteral("Data Types in SQL..."), [this] { editDataTypes(); });
    m_ok = data::addOkCancel(*this, buttons).ok;

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Table Name:"), m_tableName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_fields);
    layout->addLayout(fieldButtons);
    layout->addLayout(editors);
    layout->addLayout(buttons);
    resize(560, 460);

    // Selecting a row loads its record into the editors.
    connect(m_fields, &QTableWidget::itemSelectionChanged, this, [this] { showSelected(); });
    // setText does not emit textEdited, so unlike the other editors this one needs no m_showing
    // guard. Each keystroke renames the selected record and redraws the grid.
    connect(m_fieldName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (data::TTableField* f = selected()) f->FieldName = text;
        showFields();
    });
    connect(m_dataType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Skips the write-back while showSelected fills the editors, including the -1 index it
        // sets when nothing is selected.
        if (m_showing || index < 0) return;
        if (data::TTableField* f = selected()) {
            f->DataType = index;
            // A type that cannot be a key gives the mark up.
            if (!data::primaryKeyApplies(index)) f->PrimaryKey = false;
        }
        showFields();
        // showSelected runs again because the new type can change which of size, required, unique
        // and primary key stay enabled.
        showSelected();
    });
    connect(m_fieldSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (m_showing) return;
        if (data::TTableField* f = selected()) f->FieldSize = size;
        showFields();
    });
    connect(m_required, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing) return;
        if (data::TTableField* f = selected()) f->Required = on;
        showFields();
    });
    connect(m_unique, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing) return;
        if (data::TTableField* f = selected()) f->Unique = on;
        showFields();
    });
    // No row is selected yet, so the dialog starts with every field editor disabled.
    showSelected();
}

// Returns the record behind the grid's current row. It returns null when nothing is selected or
// the row lies outside m_fieldRecords, as after clearFields. The pointer points into the vector,
// so any push_back or erase invalidates it.
data::TTableField* CreateTableForm::selected() {
    const int row = m_fields->currentRow();
    return row >= 0 && size_t(row) < m_fieldRecords.size() && m_fields->selectionModel()->hasSelection()
               ? &m_fieldRecords[size_t(row)]
               : nullptr;
}

// The new field gets the first name based on newfield that no existing field uses, and its row is
// then selected. That selection happens after showFields has returned and its signal blocker is
// gone, so itemSelectionChanged fires and showSelected loads the new record.
void CreateTableForm::addField() {
    QStringList taken;
    for (const data::TTableField& f : m_fieldRecords)
        taken << f.FieldName;
    data::TTableField field;
    field.FieldName = data::firstFreeName(QStringLiteral("newfield"), taken);
    m_fieldRecords.push_back(field);
    showFields();
    m_fields->selectRow(int(m_fieldRecords.size()) - 1);
}

// The row is read before the check; a non-null selected() guarantees that it indexes
// m_fieldRecords.
void CreateTableForm::deleteField() {
    const int row = m_fields->currentRow();
    if (!selected()) return;
    m_fieldRecords.erase(m_fieldRecords.begin() + row);
    showFields();
    // showSelected is called directly because showFields restores the selection with signals
    // blocked.
    showSelected();
}

void CreateTableForm::clearFields() {
    m_fieldRecords.clear();
    showFields();
    showSelected();
}

// Marks the selected field as the only primary key by comparing addresses. With three fields and
// the second selected, the flags become False, True, False. Types for which primaryKeyApplies is
// false are refused without a message.
void CreateTableForm::makePrimaryKey() {
    data::TTableField* key = selected();
    if (!key || !data::primaryKeyApplies(key->DataType)) return;
    for (data::TTableField& f : m_fieldRecords)
        f.PrimaryKey = &f == key;
    showFields();
    showSelected();
}

void CreateTableForm::editDataTypes() {
    // The current keywords are edited alongside the connection's defaults, and only OK replaces
    // m_keywords.
    DataTypeSQLForm form(m_keywords, data::defaultTypeKeywords(m_connection), this);
    if (form.exec() == QDialog::Accepted) m_keywords = form.keywords();
}

// Rebuilds every row from m_fieldRecords and reselects the previously current row if it still
// exists. The blocker stays in scope to the end, so neither the rebuild nor the reselection emits
// itemSelectionChanged. Callers that need the editors updated call showSelected themselves.
void CreateTableForm::showFields() {
    const int current = m_fields->currentRow();
    const QSignalBlocker quiet(m_fields);
    m_fields->setRowCount(int(m_fieldRecords.size()));
    for (size_t i = 0; i < m_fieldRecords.size(); ++i) {
        const data::TTableField& f = m_fieldRecords[i];
        const QString texts[] = {f.FieldName,
                                 QLatin1String(data::tableDataTypeNames()[size_t(f.DataType)]),
                                 QString::number(f.FieldSize),
                                 yesNo(f.PrimaryKey),
                                 yesNo(f.Required),
                                 yesNo(f.Unique)};
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // Besides the True in its own column, the key field is flagged by an icon in its name
            // cell.
            if (column == 0 && f.PrimaryKey)
                item->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
            m_fields->setItem(int(i), column, item);
        }
    }
    if (current >= 0 && current < m_fields->rowCount()) m_fields->selectRow(current);
}

// Fills the editors from the selected record with m_showing set, so their change handlers do not
// write the values back. With no selection the editors show defaults and are disabled. The enable
// checks rely on && short-circuiting, so f is dereferenced only when any is true.
void CreateTableForm::showSelected() {
    const data::TTableField* f = selected();
    m_showing = true;
    m_fieldName->setText(f ? f->FieldName : QString());
    m_dataType->setCurrentIndex(f ? f->DataType : -1);
    m_fieldSize->setValue(f ? f->FieldSize : 10);
    m_required->setChecked(f && f->Required);
    m_unique->setChecked(f && f->Unique);
    m_showing = false;
    const bool any = f != nullptr;
    m_fieldName->setEnabled(any);
    m_dataType->setEnabled(any);
    m_fieldSize->setEnabled(any && data::fieldSizeApplies(f->DataType));
    m_required->setEnabled(any && data::requiredUniqueApply(*f));
    m_unique->setEnabled(any && data::requiredUniqueApply(*f));
    m_delete->setEnabled(any);
    m_primaryKey->setEnabled(any && data::primaryKeyApplies(f->DataType));
}

// Built from the current table name, field records and keywords; accept() runs exactly this text.
QString CreateTableForm::statement() const {
    return data::createTableStatement(m_connection, m_tableName->text(), m_fieldRecords, m_keywords);
}

// The checks run in order, and each one keeps the dialog open: a missing name (focus returns to
// the name field), no fields, then a missing primary key, which continues only on Yes. The dialog
// closes only after the create statement succeeded, so an accepted dialog means the table was
// created.
void CreateTableForm::accept() {
    if (m_tableName->text().isEmpty()) {
        showMessage(m_messages, QStringLiteral("Information"), QStringLiteral("Table name is missing."),
                    MessageIcon::Information);
        m_tableName->setFocus();
        return;
    }
    if (m_fieldRecords.empty()) {
        showMessage(m_messages, QStringLiteral("Information"), QStringLiteral("There is no table field."),
                    MessageIcon::Information);
        return;
    }
    const bool keyed = std::any_of(m_fieldRecords.begin(), m_fieldRecords.end(),
                                   [](const data::TTableField& f) { return f.PrimaryKey; });
    if (!keyed &&
        showMessage(m_messages, QStringLiteral("Create Table"),
                    QStringLiteral("There is no primary key defined. Continue?"), MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes) != MessageAnswer::Yes)
        return;
    QString error;
    if (!data::executeStatement(m_connection, statement(), error)) {
        showProviderError(m_messages, error);
        return;
    }
    QDialog::accept();
}

// ---- Database Tables ------------------------------------------------------

DBTablesForm::DBTablesForm(data::DBConnection& connection, MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_messages(messages) {
    setWindowTitle(QStringLiteral("Database Tables"));
    m_tables = new QListWidget(this);
    m_fields = new QTreeWidget(this);
    m_fields->setRootIsDecorated(false);
    m_fields->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Internal Data Type")});
    m_indexes = new QListWidget(this);
    auto* lists = new QHBoxLayout;
    // Puts a caption above each list and adds the pair as one column of the row.
    const auto column = [&](const QString& caption, QWidget* list) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(caption, this));
        box->addWidget(list);
        lists->addLayout(box);
    };
    column(QStringLiteral("Tables:"), m_tables);
    column(QStringLiteral("Fields:"), m_fields);
    column(QStringLiteral("Indexes:"), m_indexes);
    auto* buttons = new QHBoxLayout;
    m_create = data::addButton(buttons, QStringLiteral("Create Table..."), [this] { createTable(); });
    m_delete = data::addButton(buttons, QStringLiteral("Delete Table..."), [this] { deleteTable(); });
    m_sql = data::addButton(buttons, QStringLiteral("SQL Command... "), [this] { sqlCommand(); });
    buttons->addStretch();
    data::addButton(buttons, QStringLiteral("Close"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(640, 360);
    // Every change of the current table reloads its fields and indexes.
    connect(m_tables, &QListWidget::currentRowChanged, this, [this] { showTable(); });
    refresh();
}

// Reloads the table names and keeps the current table selected if a table with exactly that name
// still exists. Signals are blocked during the reload so that showTable runs once, after the new
// current item is set, rather than on each intermediate change.
void DBTablesForm::refresh() {
    const QString current = m_tables->currentItem() ? m_tables->currentItem()->text() : QString();
    {
        const QSignalBlocker quiet(m_tables);
        m_tables->clear();
        m_tables->addItems(data::tableNames(m_connection));
        const QList<QListWidgetItem*> same = m_tables->findItems(current, Qt::MatchExactly);
        if (!same.isEmpty()) m_tables->setCurrentItem(same.first());
    }
    showTable();
}

// Both lists are cleared first, so they stay empty when there is no current table or the structure
// query fails.
void DBTablesForm::showTable() {
    m_fields->clear();
    m_indexes->clear();
    const QListWidgetItem* item = m_tables->currentItem();
    if (!item) return;
    data::TableStructure structure;
    QString error;
    if (!data::tableStructure(m_connection, item->text(), structure, error)) {
        showProviderError(m_messages, error);
        return;
    }
    for (const data::TableField& f : structure.fields)
        m_fields->addTopLevelItem(new QTreeWidgetItem(QStringList{f.name, f.typeName}));
    m_indexes->addItems(structure.indexes);
}

// Proposes a table name not already in the list, using firstFreeName. The lists are refreshed only
// when the create dialog was accepted.
void DBTablesForm::createTable() {
    QStringList taken;
    for (int i = 0; i < m_tables->count(); ++i)
        taken << m_tables->item(i)->text();
    if (CreateTable(m_connection, data::firstFreeName(QStringLiteral("newtable"), taken), m_messages, this))
        refresh();
}

// The confirmation defaults to No. After any error has been shown, the list is refreshed whether
// or not the drop succeeded.
void DBTablesForm::deleteTable() {
    const QListWidgetItem* item = m_tables->currentItem();
    if (!item) return;
    const QString table = item->text();
    if (showMessage(m_messages, QStringLiteral("Delete Table"),
                    QStringLiteral("Are you sure you want to delete the table \"%1\"?").arg(table),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    QString error;
    if (!data::dropTable(m_connection, table, error)) showProviderError(m_messages, error);
    refresh();
}

void DBTablesForm::sqlCommand() {
    // Refreshes only if at least one statement ran, since it may have changed the tables.
    if (DoSQLCommand(m_connection, m_messages, this)) refresh();
}

// Runs modally; the result is not used because every change has already been applied to the
// database.
void EditDBTables(data::DBConnection& connection, MessageSink& messages, QWidget* parent) {
    DBTablesForm form(connection, messages, parent);
    form.exec();
}

// Returns true only when accept() ran the create statement successfully.
bool CreateTable(data::DBConnection& connection, const QString& proposedName, MessageSink& messages,
                 QWidget* parent) {
    CreateTableForm form(connection, proposedName, messages, parent);
    return form.exec() == QDialog::Accepted;
}

// Returns whether any statement succeeded, regardless of how the dialog was closed.
bool DoSQLCommand(data::DBConnection& connection, MessageSink& messages, QWidget* parent) {
    SQLCommandForm form(connection, messages, parent);
    form.exec();
    return form.executed();
}

} // namespace dovetrel
