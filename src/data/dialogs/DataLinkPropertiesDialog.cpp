/*
 * Splits a connection string into per-setting editors, sets the provider and the password mode,
 * and keeps the pairs it does not recognise in `m_others`. `showProvider` enables only the editors
 * the chosen provider uses. It runs again whenever the provider or the password mode changes.
 * `connectionString` rebuilds the string from the enabled, non-empty editors, then appends the
 * kept pairs in their original order. A password is either typed or written as an environment
 * reference "${NAME}".
 */
#include "data/dialogs/DataLinkPropertiesDialog.h"

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/ConnectionString.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace dovetrel::data {

namespace {

// These values double as the combo box index and as the index into `kProviders`, so the order of
// the two must match.
enum Provider { pvSQLite, pvPostgreSQL, pvODBC };

const QStringList kProviders{QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"),
                             QStringLiteral("MSDASQL")};

// Each name is compared with the whole key exactly, so the key must already be in the normalised
// form the names are written in.
bool oneOf(const QString& key, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return key == QLatin1String(n); });
}

// What the form offers for a provider: the servers by their kinds, anything
// else as a SQLite file.
int providerOf(const QString& value) {
    switch (ProviderKindOf(value)) {
    case ProviderKind::PostgreSQL:
        return pvPostgreSQL;
    case ProviderKind::ODBC:
        return pvODBC;
    default:
        return pvSQLite;
    }
}

const QRegularExpression& environmentReference() {
    // Matches only a string that is nothing but one reference; capture 1 is the name. For example,
    // "${DB_PASS}" gives "DB_PASS", while "x${DB_PASS}" does not match and is treated as a typed
    // password.
    static const QRegularExpression pattern(QStringLiteral("^\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}$"));
    return pattern;
}

} // namespace

DataLinkPropertiesForm::DataLinkPropertiesForm(const QString& connectionString, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Data Link Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QFormLayout;
    m_provider = new QComboBox;
    m_provider->addItems(kProviders);
    rows->addRow(QStringLiteral("Provider:"), m_provider);
    m_dataSource = new QLineEdit;
    m_dataSource->setToolTip(QStringLiteral("SQLite: the database file. PostgreSQL: the server's host name. "
                                            "MSDASQL: the ODBC data source name."));
    rows->addRow(QStringLiteral("Data Source:"), m_dataSource);
    m_port = new QLineEdit;
    // Limits typing to whole numbers from 1 to 65535; a port read from the starting string is set
    // as it is.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    rows->addRow(QStringLiteral("Port:"), m_port);
    m_catalog = new QLineEdit;
    rows->addRow(QStringLiteral("Initial Catalog:"), m_catalog);
    m_user = new QLineEdit;
    rows->addRow(QStringLiteral("User ID:"), m_user);

    m_passwordKind = new QButtonGroup(this);
    m_fromEnvironment = new QRadioButton(QStringLiteral("Environment variable:"));
    m_variable = new QLineEdit;
    m_variable->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")), m_variable));
    rows->addRow(m_fromEnvironment, m_variable);
    m_typed = new QRadioButton(QStringLiteral("Password:"));
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    rows->addRow(m_typed, m_password);
    m_passwordKind->addButton(m_fromEnvironment);
    m_passwordKind->addButton(m_typed);
    layout->addLayout(rows);

    auto* note = new QLabel(QStringLiteral(
        "A password typed here is stored in the project file, where anyone who has the file can "
        "read it. Name an environment variable instead: the connection string then holds "
        "${NAME}, and the password is taken from the environment when the connection opens."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    addOkCancel(*this, buttons);
    layout->addLayout(buttons);

    // Start from the current string.
    int provider = pvSQLite;
    QString password;
    // For data source and catalog, the first alias wins. For "Host=a;Server=b", the data source
    // becomes "a", and "Server=b" fails the empty check and falls through to `m_others`. Port,
    // user and password take the last value seen. Unrecognised keys keep their original spelling.
    for (const auto& [key, value] : SplitConnectionString(connectionString)) {
        const QString k = NormalConnectionKey(key);
        if (k == QLatin1String("provider"))
            provider = providerOf(value);
        else if (oneOf(k, {"datasource", "host", "server"}) && m_dataSource->text().isEmpty())
            m_dataSource->setText(value);
        else if (k == QLatin1String("port"))
            m_port->setText(value);
        else if (oneOf(k, {"initialcatalog", "database", "dbname"}) && m_catalog->text().isEmpty())
            m_catalog->setText(value);
        else if (oneOf(k, {"userid", "uid", "user", "username"}))
            m_user->setText(value);
        else if (oneOf(k, {"password", "pwd"}))
            password = value;
        else
            m_others.append({key, value});
    }
    // SQLite names its file by "Database" as well.
    if (provider == pvSQLite && m_dataSource->text().isEmpty()) {
        // For example, "Provider=SQLite;Database=a.db" shows "a.db" as the data source and leaves
        // the catalog empty.
        m_dataSource->setText(m_catalog->text());
        m_catalog->clear();
    }
    m_provider->setCurrentIndex(provider);
    const auto reference = environmentReference().match(password);
    // An empty password selects the environment mode with an empty variable, so a typed password
    // appears only when one was really stored.
    if (reference.hasMatch() || password.isEmpty()) {
        m_fromEnvironment->setChecked(true);
        m_variable->setText(reference.captured(1));
    } else {
        m_typed->setChecked(true);
        m_password->setText(password);
    }

    // Both the provider choice and the password mode decide which editors are enabled, so either
    // change re-runs `showProvider`.
    connect(m_provider, &QComboBox::currentIndexChanged, this, [this] { showProvider(); });
    connect(m_passwordKind, &QButtonGroup::buttonToggled, this, [this] { showProvider(); });
    showProvider();
}

void DataLinkPropertiesForm::showProvider() {
    const int provider = m_provider->currentIndex();
    const bool server = provider == pvPostgreSQL;
    // PostgreSQL and ODBC take a user and a password; SQLite takes neither, and only PostgreSQL
    // takes a port and a catalog.
    const bool login = provider != pvSQLite;
    m_port->setEnabled(server);
    m_catalog->setEnabled(server);
    m_user->setEnabled(login);
    m_fromEnvironment->setEnabled(login);
    m_typed->setEnabled(login);
    m_variable->setEnabled(login && m_fromEnvironment->isChecked());
    m_password->setEnabled(login && m_typed->isChecked());
}

QString DataLinkPropertiesForm::connectionString() const {
    QStringList parts{QStringLiteral("Provider=") + kProviders[m_provider->currentIndex()]};
    auto add = [&](const QString& key, const QLineEdit* editor) {
        // Disabled editors are skipped, so switching to SQLite drops the port, catalog, user and
        // password from the result even if their editors still hold text.
        if (editor->isEnabled() && !editor->text().isEmpty())
            parts << key + u'=' + QuotedConnectionValue(editor->text());
    };
    add(QStringLiteral("Data Source"), m_dataSource);
    add(QStringLiteral("Port"), m_port);
    add(QStringLiteral("Initial Catalog"), m_catalog);
    add(QStringLiteral("User ID"), m_user);
    // The radio buttons are exclusive, so at most one of this line and the typed password adds a
    // Password pair. The name is written unquoted inside the braces.
    if (m_variable->isEnabled() && !m_variable->text().isEmpty())
        parts << QStringLiteral("Password=${%1}").arg(m_variable->text());
    add(QStringLiteral("Password"), m_password);
    // Pairs without an editor follow the edited ones, in their original order and spelling.
    for (const auto& [key, value] : m_others)
        parts << key + u'=' + QuotedConnectionValue(value);
    return parts.join(u';');
}

} // namespace dovetrel::data
