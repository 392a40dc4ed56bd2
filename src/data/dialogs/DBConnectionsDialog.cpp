/*
 * Runs the designer's modal editor for the project's connection list, working directly on the live
 * connections. The list rows follow the order of `m_connections`, so a row index is a vector index
 * everywhere. Each editor writes into the selected connection through `edit()`. `edit()` refreshes
 * that row and calls `markChanged()`, which sets the changed flag and rebuilds the stored copy.
 * `showSelected()` reloads the editors with their signals blocked and enables each control from
 * two facts: whether something is selected and whether it is connected. Buttons open, close, add
 * and remove connections, and pick or create the files a setting names through `host()`.
 */
#include "data/dialogs/DBConnectionsDialog.h"

#include "actions/Dispatcher.h"
#include "data/dialogs/DataLinkPropertiesDialog.h"
#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/ConnectionString.h"
#include "model/Messages.h"
#include "model/RoleState.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QUuid>

#include <algorithm>

namespace dovetrel::data {

namespace {

// Asked both by Disconnect and by Delete when `datasetsAttached` reports users of the connection.
const QString kDatasetsQuestion =
    QStringLiteral("There are dataset objects associated with the connection. Continue?");

// Qt's file dialogs take the patterns of a filter separated by spaces.
const QString kSqliteFiles = QStringLiteral("SQLite database (*.db *.sqlite *.sqlite3)");
const QString kAccessFile = QStringLiteral("MS Jet OLE DB (Access) (*.mdb)");
const QString kUdlFiles = QStringLiteral("MS Universal data link files (*.udl)");

// On Linux a database file is SQLite, or Access read through mdbtools.
QString databaseFilesFilter() {
    // The filters are joined with ";;", Qt's separator between filters in one filter string; the
    // first one, SQLite, is offered first.
    return QStringList{kSqliteFiles, QStringLiteral("MS Jet OLE DB All (*.mdb *.accdb)"), kAccessFile,
                       QStringLiteral("MS Jet OLE DB (Access 2007) (*.accdb)")}
        .join(QStringLiteral(";;"));
}

// What "Create..." makes for an Access setting is a SQLite database.
QString newDatabaseFilter() {
    // Either filter chosen here still produces a SQLite file, because `createFile` always calls
    // `createSqliteFile` for the database type.
    return kSqliteFiles + QStringLiteral(";;") + kAccessFile;
}

// Text of the "Active" column.
QString activeText(bool connected) {
    return connected ? QStringLiteral("True") : QStringLiteral("False");
}

// The empty string after the switch covers a value outside the three enumerators.
QString typeText(TDBConnectionType type) {
    switch (type) {
    case dctAccess:
        return QStringLiteral("MS Jet OLE DB (Access)");
    case dctFile:
        return QStringLiteral("Data Link File");
    case dctString:
        return QStringLiteral("Connection String");
    }
    return {};
}

QString personalProjectsFolder() {
    return QDir(roleState().PersonalFolder)
        .filePath(QString::fromLatin1(ProductConstants::PersonalProjectsFolder));
}

// The folder of the connection's current file when there is one, else the
// personal projects folder.
QString startFolder(const QString& setting) {
    // An empty setting skips resolution and goes straight to the personal projects folder.
    if (!setting.isEmpty()) {
        // A relative setting is resolved against the project folder first; the result is used only
        // when it is absolute and its folder exists.
        const QString path = ResolveAgainstProjectFolder(setting);
        const QString folder = QFileInfo(path).absolutePath();
        if (QDir::isAbsolutePath(path) && QDir(folder).exists()) return folder;
    }
    return personalProjectsFolder();
}

// An empty SQLite database: the file gets its header, so that it is known
// as SQLite by its contents whatever its name ends with.
bool createSqliteFile(const QString& fileName, QString& error) {
    // A unique connection name keeps this temporary registration from clashing with other
    // `QSqlDatabase` connections; it is removed again below.
    const QString name =
        QStringLiteral("dovetrel.create.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // Kept inside its own scope so that `db` and `query` are destroyed before
        // `removeDatabase`, which Qt expects when no handle to the connection remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        if (db.open()) {
            QSqlQuery query(db);
            // Opening alone need not write the file; running VACUUM makes SQLite write it.
            ok = query.exec(QStringLiteral("VACUUM"));
            if (!ok) error = query.lastError().text();
            query.finish();
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A 16×16 drum: green when connected, grey otherwise, with an outline 170% darker than the body.
QPixmap drawStateIcon(bool connected) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = connected ? QColor(0x2E, 0xA0, 0x43) : QColor(0x9A, 0x9A, 0x9A);
    const QColor outline = body.darker(170);
    // A database drum: the side, then the lid.
    p.setPen(QPen(outline, 1));
    p.setBrush(body);
    // The bottom ellipse (y 10.5–14.5) is drawn first, so the penless rectangle (y 3.5–12.5)
    // covers its upper half and only the lower curve stays visible.
    p.drawEllipse(QRectF(2.5, 10.5, 11, 4));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.setPen(QPen(outline, 1));
    // The rectangle had no pen, so its two sides are drawn separately, leaving no line where it
    // meets the lid.
    p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 12.5));
    p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 12.5));
    p.setBrush(body.lighter(140));
    // The lid is centred on the rectangle's top edge at y 3.5 and is lighter than the body.
    p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
    return pixmap;
}

// `showSelected` shows this label only while the selected connection is connected.
QLabel* bannerLabel() {
    auto* label =
        new QLabel(QStringLiteral("Can not edit the properties, the database connection is active..."));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(palette);
    // It comes and goes with the selection without the dialog changing size.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

} // namespace

// ---------------------------------------------------------------- Database Connections

namespace {

// Columns 0 to 3 match the header labels set in the constructor; icon 1 means connected.
void fillRow(QTreeWidgetItem& item, const DBConnection& connection) {
    const TDBConnectionData& d = connection.data();
    const bool connected = connection.connected();
    item.setText(0, d.DBConnectionName);
    item.setIcon(0, DBConnectionsForm::stateIcon(connected ? 1 : 0));
    item.setText(1, activeText(connected));
    item.setText(2, typeText(d.DBConnectionType));
    item.setText(3, d.DBConnectionString);
}

QTreeWidgetItem* newRow(const DBConnection& connection) {
    auto* item = new QTreeWidgetItem;
    fillRow(*item, connection);
    return item;
}

} // namespace

// Both icons are function-local statics, drawn on first call and shared by all forms; any index
// other than 1 gives the closed icon.
const QIcon& DBConnectionsForm::stateIcon(int index) {
    static const QIcon closed(drawStateIcon(false));
    static const QIcon connected(drawStateIcon(true));
    return index == 1 ? connected : closed;
}

DBConnectionsForm::DBConnectionsForm(DBConnectionList& connections, const DBConnectionsContext& context,
                                     MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_connections(connections),
      m_context(context), m_messages(messages), m_desktopHost(messages) {
    setWindowTitle(QStringLiteral("Database Connections"));
    auto* layout = new QVBoxLayout(this);
    // With `SetFixedSize` the dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* top = new QHBoxLayout;
    m_list = new QTreeWidget;
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Active"), QStringLiteral("Type"),
                             QStringLiteral("Settings")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(16, 16));
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 50);
    m_list->setColumnWidth(2, 100);
    m_list->setColumnWidth(3, 150);
    m_list->setMinimumSize(420, 180);
    top->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    m_add = data::addButton(buttons, QStringLiteral("&Add"), [this] { add(); });
    m_connect = data::addButton(buttons, QStringLiteral("Connect"), [this] { connectSelected(); });
    m_disconnect = data::addButton(buttons, QStringLiteral("Disconnect"), [this] { disconnectSelected(); });
    m_delete = data::addButton(buttons, QStringLiteral("Delete..."), [this] { deleteSelected(); });
    m_clear = data::addButton(buttons, QStringLiteral("Clear..."), [this] { clearAll(); });
    m_tables = data::addButton(buttons, QStringLiteral("Tables..."), [this] { tables(); });
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    m_banner = bannerLabel();
    layout->addWidget(m_banner);

    auto* editors = new QGridLayout;
    // Each label is also collected into `m_editors`, so it is disabled together with its editor.
    auto label = [this](const QString& text) {
        auto* l = new QLabel(text);
        m_editors.push_back(l);
        return l;
    };
    m_name = new QLineEdit;
    editors->addWidget(label(QStringLiteral("Name:")), 0, 0);
    editors->addWidget(m_name, 0, 1, 1, 3);
    m_type = new QComboBox;
    // The item order must match `TDBConnectionType`: the index is cast to the enum when edited and
    // the enum is cast back to an index when shown.
    m_type->addItems({QStringLiteral("Microsoft Jet OLE Database (Access)"),
                      QStringLiteral("Microsoft Universal Data Link File"),
                      QStringLiteral("Connection String")});
    editors->addWidget(label(QStringLiteral("Type:")), 1, 0);
    editors->addWidget(m_type, 1, 1, 1, 3);
    m_connection = new QLineEdit;
    editors->addWidget(label(QStringLiteral("Connection:")), 2, 0);
    editors->addWidget(m_connection, 2, 1);
    auto* fileButtons = new QHBoxLayout;
    m_select = data::addButton(fileButtons, QStringLiteral("Select..."), [this] { selectSetting(); });
    m_create = data::addButton(fileButtons, QStringLiteral("Create..."), [this] { createFile(); });
    editors->addLayout(fileButtons, 2, 2, 1, 2);
    m_timeout = new QSpinBox;
    // Clamps the timeout to 0–99999999.
    m_timeout->setRange(0, 99999999);
    editors->addWidget(label(QStringLiteral("Timeout:")), 3, 0);
    editors->addWidget(m_timeout, 3, 1);
    m_loginPrompt = new QCheckBox(QStringLiteral("Login Prompt"));
    editors->addWidget(m_loginPrompt, 3, 2, 1, 2);
    editors->setColumnStretch(1, 1);
    layout->addLayout(editors);
    // `m_create` is left out of `m_editors` because its enabled state also depends on the type; it
    // is set separately.
    for (QWidget* editor :
         std::initializer_list<QWidget*>{m_name, m_type, m_connection, m_select, m_timeout, m_loginPrompt})
        m_editors.push_back(editor);

    auto* bottom = new QHBoxLayout;
    m_note = new QLabel(QStringLiteral("If you use the relative path for connection file, you can use '\\\\' "
                                       "instead of the application path. For example: \\\\demo.udl"));
    m_note->setWordWrap(true);
    bottom->addWidget(m_note, 1);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    // Enter in an editor leaves the dialog rather than adding a connection.
    close->setDefault(true);
    m_close = close;
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    bottom->addWidget(m_close, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    // One row per connection, in vector order.
    for (const auto& connection : m_connections)
        m_list->addTopLevelItem(newRow(*connection));
    // Both signals are needed because the current item and the selection can change independently,
    // and `current()` requires both.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { showSelected(); });

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { edit([&](TDBConnectionData& d) { d.DBConnectionName = text; }); });
    // Index −1 means the combo has no item; nothing is stored then.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        edit([&](TDBConnectionData& d) { d.DBConnectionType = TDBConnectionType(index); });
        // Create is disabled at once for the connection-string type, which names no file.
        m_create->setEnabled(index != dctString);
    });
    connect(m_connection, &QLineEdit::textChanged, this, [this](const QString& text) {
        edit([&](TDBConnectionData& d) { d.DBConnectionString = text; });
    });
    connect(m_timeout, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](TDBConnectionData& d) { d.ConnectionTimeout = value; }); });
    connect(m_loginPrompt, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](TDBConnectionData& d) { d.LoginPrompt = on; }); });

    // Selects the first row, or clears the selection when the list is empty.
    select(m_connections.empty() ? -1 : 0);
    showSelected();
}

void DBConnectionsForm::showRow(int index) {
    // −1 (nothing selected) is ignored.
    if (index >= 0) fillRow(*m_list->topLevelItem(index), *m_connections[size_t(index)]);
}

int DBConnectionsForm::current() const {
    QTreeWidgetItem* item = m_list->currentItem();
    // A current item that is not selected, as after `clearSelection`, counts as no selection.
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

DBConnection* DBConnectionsForm::selected() const {
    const int index = current();
    return index < 0 ? nullptr : m_connections[size_t(index)].get();
}

void DBConnectionsForm::select(int index) {
    // Clearing the selection keeps the current item, but `current()` then returns −1.
    if (index < 0) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentItem(m_list->topLevelItem(index));
    m_list->topLevelItem(index)->setSelected(true);
}

void DBConnectionsForm::showSelected() {
    const DBConnection* c = selected();
    const bool connected = c && c->connected();
    // With no selection, default-constructed data leaves the editors showing defaults.
    const TDBConnectionData shown = c ? c->data() : TDBConnectionData{};
    {
        // Signals are blocked so these programmatic sets do not reach `edit()`; every blocker
        // lives until the end of this block.
        const QSignalBlocker name(m_name);
        m_name->setText(shown.DBConnectionName);
        const QSignalBlocker type(m_type);
        // −1 leaves the type combo empty when nothing is selected.
        m_type->setCurrentIndex(c ? int(shown.DBConnectionType) : -1);
        const QSignalBlocker setting(m_connection);
        m_connection->setText(shown.DBConnectionString);
        const QSignalBlocker timeout(m_timeout);
        m_timeout->setValue(shown.ConnectionTimeout);
        const QSignalBlocker prompt(m_loginPrompt);
        m_loginPrompt->setChecked(shown.LoginPrompt);
    }
    // Properties are editable only while the selected connection is closed; the banner explains
    // the disabled state.
    const bool editable = c && !connected;
    for (QWidget* editor : m_editors)
        editor->setEnabled(editable);
    m_create->setEnabled(editable && shown.DBConnectionType != dctString);
    m_banner->setVisible(connected);
    m_connect->setEnabled(c && !connected);
    m_disconnect->setEnabled(connected);
    m_delete->setEnabled(c != nullptr);
    m_clear->setEnabled(!m_connections.empty());
    // For a closed connection, Tables stays enabled and `tables()` explains why nothing opens; for
    // a connected one it needs `openTables`.
    m_tables->setEnabled(c && (m_context.openTables || !connected));
}

// Changes the live data of the selected connection. It is ignored with no selection or while
// connected, then refreshes the row and records the change.
template <class F> void DBConnectionsForm::edit(F&& change) {
    DBConnection* c = selected();
    if (!c || c->connected()) return;
    change(c->data());
    showRow(current());
    markChanged();
}

void DBConnectionsForm::markChanged() {
    m_changed = true;
    // The stored copy is rebuilt from the whole list on every change.
    if (m_context.stored) *m_context.stored = StoredConnections(m_connections);
}

bool DBConnectionsForm::datasetsAttached(const DBConnection& connection) const {
    // The context's callback wins; without it, only the datasets open now count.
    return m_context.hasDatasets ? m_context.hasDatasets(connection) : connection.openDatasetCount() > 0;
}

ActionHost& DBConnectionsForm::host() const {
    // Falls back to the dialog's own desktop host, built on the same message sink.
    return m_context.host ? *m_context.host : m_desktopHost;
}

void DBConnectionsForm::add() {
    QString name;
    // Takes the first free "DatabaseN" name: with Database1 and Database3 taken, the loop stops at
    // Database2.
    for (int n = 1;; ++n) {
        name = QStringLiteral("Database%1").arg(n);
        if (!GetDBConnectionFromName(m_connections, name)) break;
    }
    TDBConnectionData d;
    d.DBConnectionName = name;
    d.DBConnectionType = dctAccess;
    // A new connection starts with the database type and default settings, and reports to the
    // dialog's message sink.
    m_connections.push_back(std::make_unique<DBConnection>(d, m_messages));
    m_list->addTopLevelItem(newRow(*m_connections.back()));
    markChanged();
    // Selects the new connection, which is the last row.
    select(int(m_connections.size()) - 1);
    showSelected();
}

void DBConnectionsForm::connectSelected() {
    DBConnection* c = selected();
    if (!c) return;
    bool opened = false;
    // The designer opens in the mode that hands the provider's own message over.
    RunShowingFailure(m_messages, [&] { opened = c->DoOpen(kRaise); });
    // The row is refreshed either way.
    showRow(current());
    if (opened) markChanged();
    showSelected();
}

void DBConnectionsForm::disconnectSelected() {
    DBConnection* c = selected();
    if (!c || !c->connected()) return;
    // Asks only when datasets are attached; declining leaves the connection open.
    if (datasetsAttached(*c) && !confirmed(m_messages, QStringLiteral("Close Connection"), kDatasetsQuestion))
        return;
    c->DoClose();
    showRow(current());
    markChanged();
    showSelected();
}

void DBConnectionsForm::deleteSelected() {
    const DBConnection* c = selected();
    if (!c) return;
    // With datasets attached, the dataset warning replaces the plain confirmation.
    const bool yes =
        datasetsAttached(*c)
            ? confirmed(m_messages, QStringLiteral("Delete Connection"), kDatasetsQuestion)
            : confirmed(m_messages, QStringLiteral("Confirm"),
                        QStringLiteral("Are you sure you want to delete the database connection \"%1\"?")
                            .arg(c->name()));
    if (!yes) return;
    const int index = current();
    {
        // Blocking the list keeps selection signals from calling `showSelected` while the list and
        // the vector differ by one entry.
        const QSignalBlocker blocker(m_list);
        delete m_list->takeTopLevelItem(index);
        // Its destructor closes the connection and lets go of its datasets.
        m_connections.erase(m_connections.begin() + index);
    }
    markChanged();
    // Selects the same position, i.e. the next connection, or the new last one. For example,
    // deleting index 2 of 3 selects `min(2, 1) = 1`; an empty list gives −1, which clears the
    // selection.
    select(std::min(index, int(m_connections.size()) - 1));
    showSelected();
}

void DBConnectionsForm::clearAll() {
    if (!confirmed(m_messages, QStringLiteral("Confirm"),
                   QStringLiteral("Are you sure you want to delete all the database connections?")))
        return;
    {
        // Blocked for the same reason as in `deleteSelected`.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_connections.clear();
    }
    markChanged();
    showSelected();
}

void DBConnectionsForm::tables() {
    DBConnection* c = selected();
    if (!c) return;
    if (!c->connected()) {
        showMessage(m_messages, QStringLiteral("Information"),
                    QStringLiteral("The connection is not connected."), MessageIcon::Information);
        return;
    }
    // Does nothing when `openTables` is unset.
    if (m_context.openTables) m_context.openTables(*c);
}

void DBConnectionsForm::selectSetting() {
    const DBConnection* c = selected();
    if (!c) return;
    const TDBConnectionData& d = c->data();
    // A connection string is edited in the properties form. Setting the text fires `textChanged`,
    // which stores the result through `edit()`.
    if (d.DBConnectionType == dctString) {
        DataLinkPropertiesForm form(d.DBConnectionString, this);
        if (form.exec() == QDialog::Accepted) m_connection->setText(form.connectionString());
        return;
    }
    // The database type lists database files; the data link type lists link files.
    const QString filter = d.DBConnectionType == dctAccess ? databaseFilesFilter() : kUdlFiles;
    // Cancelling returns no value and leaves the setting unchanged; a chosen file is stored
    // through the line edit's signal.
    if (auto chosen = host().fileDialog(FileDialogKind::Open, filter, startFolder(d.DBConnectionString), {}))
        m_connection->setText(*chosen);
}

void DBConnectionsForm::createFile() {
    const DBConnection* c = selected();
    // The connection-string type has no file to create.
    if (!c || c->data().DBConnectionType == dctString) return;
    const bool database = c->data().DBConnectionType == dctAccess;
    const auto chosen = host().fileDialog(FileDialogKind::Save, database ? newDatabaseFilter() : kUdlFiles,
                                          startFolder(c->data().DBConnectionString), {});
    if (!chosen) return;
    const QString& fileName = *chosen;
    QString error;
    // The file dialog has asked before an existing file is replaced.
    bool made = true;
    // An existing file is removed first, so `createSqliteFile` starts from nothing rather than
    // opening the old database.
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName)) {
        error = QStringLiteral("The file \"%1\" can not be replaced.").arg(fileName);
        made = false;
    }
    // A new link file is written with an empty connection string.
    if (made) made = database ? createSqliteFile(fileName, error) : WriteUdlFile(fileName, QString(), error);
    if (!made) {
        showMessage(m_messages, QStringLiteral("Database Connection"), error, MessageIcon::Error);
        return;
    }
    // Storing the file name goes through `edit()` via `textChanged`.
    m_connection->setText(fileName);
    // Only link files are handed to the desktop's handler; a failure to open one is reported as
    // information.
    if (!database && !host().openUrl(QUrl::fromLocalFile(fileName), ShellVerb::Open))
        showMessage(m_messages, QStringLiteral("Information"),
                    QStringLiteral("No program is set up to open \"%1\".").arg(fileName),
                    MessageIcon::Information);
}

// Edits take effect while the dialog is open and cannot be undone by closing it; the result only
// tells whether any change happened.
bool EditDBConnections(DBConnectionList& connections, const DBConnectionsContext& context,
                       MessageSink& messages, QWidget* parent) {
    DBConnectionsForm form(connections, context, messages, parent);
    form.exec();
    return form.changed();
}

} // namespace dovetrel::data
