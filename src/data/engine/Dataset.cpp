/*
 * Reads a table or a SQL text through a RowSource that is built anew at each open and re-read. It
 * keeps a cursor (m_pos, m_bof, m_eof), an edit buffer with per-column modified flags, and fields
 * bound to the source's visible columns. open runs buildSource, which picks a KeyedSource for a
 * table read in key order on SQLite or PostgreSQL and a CursorSource otherwise. It then runs
 * bindFields, which decides whether rows can be written back and makes or matches the fields. post
 * writes an UPDATE or INSERT by the write key, and afterWrite finds the row again in the refreshed
 * source. Observers, detail datasets among them, hear of opens, closes, scrolls and data changes,
 * and operations that call checkNotCalculating refuse to run while calculated fields are being
 * computed.
 */
#include "data/engine/Dataset.h"

#include "data/engine/DBConnection.h"
#include "data/engine/SqlText.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <algorithm>

namespace dovetrel::data {

namespace {

// Splits on ';', trims each name and drops empty ones: " a; ;b" gives ["a", "b"].
QStringList splitNames(const QString& names) {
    QStringList list;
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) list << n.trimmed();
    return list;
}

// Only the first `visible` columns are searched, so the hidden columns a source adds after them
// never match. The comparison ignores case, and -1 means the column is absent.
int columnOf(const QSqlRecord& record, const QString& name, int visible) {
    for (int i = 0; i < visible; ++i)
        if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The field type of a column: from SQLite's declared type when there is one,
// otherwise from the type the driver reports.
uint8_t typeOf(const QSqlField& f, const QString& declared, int& size) {
    // A driver length of 0 or less gives size 0. A declared "(n)" overrides it, so VARCHAR(40)
    // passes every test below and gives ftWideString with size 40.
    size = f.length() > 0 ? f.length() : 0;
    const QString d = declared.toUpper();
    if (!d.isEmpty()) {
        static const QRegularExpression length(QStringLiteral("\\((\\d+)"));
        if (const auto m = length.match(d); m.hasMatch()) size = m.captured(1).toInt();
        // These are substring tests, so their order matters. BIGINT comes before INT, and DATETIME
        // or TIMESTAMP before DATE and TIME, so TIMESTAMP is not taken as ftTime. DECIMAL(10,2)
        // reaches DEC and gives ftBCD with size 10.
        if (d.contains(QLatin1String("BOOL"))) return ftBoolean;
        if (d.contains(QLatin1String("BIGINT"))) return ftLargeint;
        if (d.contains(QLatin1String("INT"))) return f.isAutoValue() ? ftAutoInc : ftInteger;
        if (d.contains(QLatin1String("DATETIME")) || d.contains(QLatin1String("TIMESTAMP")))
            return ftDateTime;
        if (d.contains(QLatin1String("DATE"))) return ftDate;
        if (d.contains(QLatin1String("TIME"))) return ftTime;
        if (d.contains(QLatin1String("MONEY")) || d.contains(QLatin1String("CURRENCY"))) return ftCurrency;
        if (d.contains(QLatin1String("DEC")) || d.contains(QLatin1String("NUMERIC"))) return ftBCD;
        if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) ||
            d.contains(QLatin1String("DOUB")))
            return ftFloat;
        if (d.contains(QLatin1String("BLOB"))) return ftBlob;
        return ftWideString;
    }
    // Without a declared type, the type the driver reports decides. Types not listed, strings
    // included, become ftWideString.
    switch (f.metaType().id()) {
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Short:
        return ftSmallint;
    case QMetaType::UShort:
        return ftWord;
    case QMetaType::Int:
        return f.isAutoValue() ? ftAutoInc : ftInteger;
    case QMetaType::UInt:
        return ftLongWord;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return f.isAutoValue() ? ftAutoInc : ftLargeint;
    case QMetaType::Char:
    case QMetaType::SChar:
        return ftShortint;
    case QMetaType::UChar:
        return ftByte;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::Float:
        return ftSingle;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftWideString;
    }
}

// SQLite's declared column types, by column name.
QHash<QString, QString> declaredTypes(const QSqlDatabase& db, const QString& quotedTable) {
    QHash<QString, QString> types;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(") + quotedTable + u')'))
        while (q.next())
            types.insert(q.value(1).toString().toLower(), q.value(2).toString());
    return types;
}

} // namespace

Dataset::Dataset() = default;

Dataset::~Dataset() {
    // Shutting down first lets observers see Closed before they are told the dataset is gone. The
    // copy is iterated because datasetGone handlers may remove observers, and the connection
    // forgets this dataset last.
    shutDown();
    if (m_master) m_master->removeObserver(this);
    for (DatasetObserver* o : std::vector<DatasetObserver*>(m_observers))
        o->datasetGone(*this);
    if (m_connection) m_connection->unbind(this);
}

void Dataset::datasetGone(Dataset& dataset) {
    // Only the master pointer is dropped; the link field names stay, and masterCondition then adds
    // no terms.
    if (&dataset == m_master) m_master = nullptr;
}

void Dataset::connectionGone() {
    // While fields are being calculated the shutdown is put off. ensureCalculated closes the
    // dataset when the handler returns and finds the connection closed.
    if (!calculating()) shutDown();
    m_connection = nullptr;
}

bool Dataset::checkNotCalculating() {
    if (!calculating()) return true;
    return fail(QStringLiteral("The dataset can not be opened, closed, moved or changed while its fields are "
                               "calculated."));
}

bool Dataset::fail(const QString& message) {
    // Always returns false, so callers can write return fail(...). The message loses the
    // connection's password when there is a connection.
    m_error = m_connection ? m_connection->scrub(message) : message;
    return false;
}

void Dataset::notify(DatasetEvent event) {
    // Iterates a copy and skips observers that earlier handlers in the same round removed, so a
    // handler may detach others without a removed observer being called.
    for (DatasetObserver* o : std::vector<DatasetObserver*>(m_observers))
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->datasetEvent(*this, event);
}

void Dataset::scrolled() {
    // Observers hear of the scroll before the afterScroll handler runs.
    notify(DatasetEvent::Scrolled);
    if (afterScroll) afterScroll(*this);
}

void Dataset::addObserver(DatasetObserver* observer) {
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver* observer) {
    std::erase(m_observers, observer);
}

void Dataset::setConnection(DBConnection* connection) {
    // When the dataset cannot close because its fields are being calculated, nothing changes and
    // it stays bound to the old connection.
    if (connection == m_connection || !close()) return;
    if (m_connection) m_connection->unbind(this);
    m_connection = connection;
    if (m_connection) m_connection->bind(this);
}

void Dataset::setTableName(const QString& table) {
    if (!close()) return;
    // A table and a SQL text exclude each other: setting one clears the other.
    m_table = table;
    m_sql.clear();
    m_sqlValues.clear();
}

void Dataset::setSql(const QString& sql, const QVariantList& values) {
    if (!close()) return;
    m_sql = sql;
    m_sqlValues = values;
    m_table.clear();
}

void Dataset::setMaster(Dataset* master, const QString& masterFields, const QString& detailFields) {
    if (!checkNotCalculating()) return;
    // A dataset cannot be its own master; that request is treated as no master.
    if (master == this) master = nullptr;
    const QStringList masters = splitNames(masterFields);
    QStringList details = splitNames(detailFields);
    // The detail fields default to the master field names, so "ID" alone links the detail's ID to
    // the master's ID.
    if (details.isEmpty()) details = masters;
    // The same link (or still none) shows the same rows: the cursor stays
    // where it is and no scroll is raised.
    if (master == m_master && (!master || (masters == m_masterFields && details == m_detailFields))) return;
    if (m_master) m_master->removeObserver(this);
    m_master = master;
    m_masterFields = masters;
    m_detailFields = details;
    if (m_master) m_master->addObserver(this);
    // An open detail drops its pending edit and re-reads its rows for the new link.
    if (active()) {
        cancel();
        reread();
    }
}

void Dataset::setFieldDefs(const std::vector<FieldDef>& defs) {
    // Persistent fields survive close and are matched to columns by name at each open. clearFields
    // returns to fields made from the columns.
    if (!close()) return;
    m_fields.clear();
    for (const FieldDef& def : defs)
        m_fields.push_back(std::make_unique<Field>(*this, def));
    m_persistent = true;
}

void Dataset::clearFields() {
    if (!close()) return;
    m_fields.clear();
    m_persistent = false;
}

QString Dataset::quoted(const QString& identifier) const {
    // Needs a connection: it goes through the connection's driver to quote.
    return m_connection->database().driver()->escapeIdentifier(identifier, QSqlDriver::FieldName);
}

// ---------------------------------------------------------------- opening

bool Dataset::masterCondition(QStringList& where, QVariantList& values) {
    // Appends the WHERE terms that the master link adds, and fails only when a master field name
    // is unknown. A closed master, or an empty one that is not inserting, adds "1 = 0", so the
    // detail shows no rows.
    if (!m_master) return true;
    if (!m_master->active() || (m_master->state() != DatasetState::Insert && m_master->isEmpty())) {
        where << QStringLiteral("1 = 0");
        return true;
    }
    for (int i = 0; i < m_masterFields.size(); ++i) {
        Field* masterField = m_master->findField(m_masterFields[i]);
        if (!masterField)
            return fail(QStringLiteral("Master field \"%1\" can not be found.").arg(m_masterFields[i]));
        const QString detail = i < m_detailFields.size() ? m_detailFields[i] : m_masterFields[i];
        // For master field OrderID with value 7, this adds the quoted detail name followed by "=
        // ?", and 7 as its value.
        const QVariant v = masterField->value();
        if (v.isNull()) {
            where << QStringLiteral("1 = 0");
            continue;
        }
        where << quoted(detail) + QStringLiteral(" = ?");
        values << v;
    }
    return true;
}

bool Dataset::buildSource() {
    // Builds the query the source runs from the table or SQL text, the filter, the master
    // condition and the sort. For a table the primary key becomes the write key here; for a SQL
    // text, bindFields decides whether the rows can be written.
    QSqlDatabase db = m_connection->database();
    QSqlDriver* driver = db.driver();
    const SqlDialect dialect = m_connection->dialect();
    SourceQuery query;
    QStringList columns;
    QStringList keys;
    m_writeTable.clear();
    m_writeKey.clear();
    m_writeProblem.clear();
    if (!m_table.isEmpty()) {
        const QSqlRecord tableRecord = db.record(m_table);
        // db.record gives an empty record for an unknown table, which is how a missing table is
        // detected.
        if (tableRecord.isEmpty()) return fail(QStringLiteral("Table \"%1\" can not be found.").arg(m_table));
        for (int i = 0; i < tableRecord.count(); ++i)
            columns << tableRecord.fieldName(i);
        query.table = driver->escapeIdentifier(m_table, QSqlDriver::TableName);
        const QSqlIndex pk = db.primaryIndex(m_table);
        for (int i = 0; i < pk.count(); ++i)
            keys << pk.fieldName(i);
        m_writeTable = m_table;
        m_writeKey = keys;
        // A table without a primary key still opens, but every write fails with this text through
        // checkWritable.
        if (keys.isEmpty())
            m_writeProblem =
                QStringLiteral("Table \"%1\" has no primary key; its records can not be changed.")
                    .arg(m_table);
    } else {
        query.sql = m_sql;
        query.sqlValues = m_sqlValues;
    }
    const bool filtering = m_filtered && !m_filter.trimmed().isEmpty();
    // The filter is translated against column names. A table gives them directly; for a SQL text,
    // wrapping it in a query with WHERE 1 = 0 yields the columns without reading rows.
    if (filtering && columns.isEmpty()) {
        // The columns of a SQL text, read without reading its rows.
        QSqlQuery probe(db);
        QString error;
        if (!ExecSql(probe,
                     QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") dovetrel_q WHERE 1 = 0"),
                     m_sqlValues, error))
            return fail(error);
        const QSqlRecord r = probe.record();
        for (int i = 0; i < r.count(); ++i)
            columns << r.fieldName(i);
    }
    if (filtering) {
        QString condition;
        QVariantList values;
        QString error;
        if (!TranslateFilter(m_filter, columns, driver, condition, values, error)) return fail(error);
        // The parentheses keep the filter's own AND and OR together as one term beside the master
        // terms.
        query.where << u'(' + condition + u')';
        query.whereValues << values;
    }
    if (!masterCondition(query.where, query.whereValues)) return false;

    // Sort fields that the master link holds fixed do not change the order.
    QStringList sort;
    for (const QString& s : splitNames(m_indexFieldNames))
        if (!m_master || !m_detailFields.contains(s, Qt::CaseInsensitive)) sort << s;
    // A sort equal to the primary key (ignoring case) is the key order itself and is dropped. A
    // sort on ID for a table keyed by ID can therefore still use the keyed source.
    if (sort.size() == keys.size() &&
        std::equal(sort.begin(), sort.end(), keys.begin(),
                   [](auto& a, auto& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }))
        sort.clear();

    // SQLite and PostgreSQL tables read in key order go through KeyedSource. For an SQLite table
    // without a primary key, rowid is probed with LIMIT 0, and a table without rowid falls through
    // to the cursor source.
    const bool keyedDialect = dialect == SqlDialect::SQLite || dialect == SqlDialect::PostgreSQL;
    if (!m_table.isEmpty() && keyedDialect && sort.isEmpty()) {
        bool rowid = false;
        if (keys.isEmpty() && dialect == SqlDialect::SQLite) {
            QSqlQuery probe(db);
            rowid =
                probe.exec(QStringLiteral("SELECT rowid FROM ") + query.table + QStringLiteral(" LIMIT 0"));
        }
        if (!keys.isEmpty() || rowid) {
            QStringList quotedKeys;
            for (const QString& k : keys)
                quotedKeys << quoted(k);
            m_source = std::make_unique<KeyedSource>(db, dialect, query, quotedKeys, rowid);
            return true;
        }
    }
    // The key columns follow the sort fields, so rows with equal sort values keep a fixed order.
    // With no sort fields, no ORDER BY is written.
    for (const QString& s : sort)
        query.orderBy << quoted(s);
    if (!query.orderBy.isEmpty())
        for (const QString& k : keys)
            query.orderBy << quoted(k);
    m_source = std::make_unique<CursorSource>(db, dialect, query);
    return true;
}

bool Dataset::bindFields() {
    const QSqlRecord& record = m_source->record();
    const int visible = record.count() - m_source->hiddenColumns();
    QSqlDatabase db = m_connection->database();

    // A query may be written back when it reads one table with its primary key.
    if (m_table.isEmpty()) {
        // The name after FROM counts only when it is followed by the end, ';', WHERE, ORDER or
        // LIMIT: "SELECT id, name FROM customers WHERE x = 1" gives customers. A JOIN, UNION,
        // GROUP BY or DISTINCT anywhere rules out writing.
        static const QRegularExpression single(
            QStringLiteral("^\\s*SELECT\\s+(?:(?!\\bFROM\\b).)*\\bFROM\\s+([A-Za-z_][\\w.]*|\"[^\"]+\")\\s*"
                           "(?:$|;|WHERE\\b|ORDER\\b|LIMIT\\b)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression combined(QStringLiteral("\\b(JOIN|UNION|GROUP\\s+BY|DISTINCT)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto m = single.match(m_sql);
        if (m.hasMatch() && !combined.match(m_sql).hasMatch()) {
            QString table = m.captured(1);
            if (table.startsWith(u'"')) table = table.mid(1, table.size() - 2);
            const QSqlIndex pk = db.primaryIndex(table);
            // The write key is taken only when every primary key column is among the visible
            // columns, because post and remove find rows by those values.
            bool all = pk.count() > 0;
            for (int i = 0; i < pk.count(); ++i)
                all = all && columnOf(record, pk.fieldName(i), visible) >= 0;
            if (all) {
                m_writeTable = table;
                for (int i = 0; i < pk.count(); ++i)
                    m_writeKey << pk.fieldName(i);
            }
        }
        if (m_writeTable.isEmpty())
            m_writeProblem =
                QStringLiteral("The records of this query can not be changed: it does not read the "
                               "primary key of one table.");
    }
    // A read-only connection overrides any other reason. The write table stays set, so field
    // attributes still come from it.
    if (m_connection->readOnly()) m_writeProblem = QStringLiteral("The database is open read-only.");

    // Attributes come from the table's own record when the column is found there by name, and
    // otherwise from the query's record.
    const QSqlRecord tableRecord = m_writeTable.isEmpty() ? QSqlRecord() : db.record(m_writeTable);
    QHash<QString, QString> declared;
    if (!m_writeTable.isEmpty() && m_connection->dialect() == SqlDialect::SQLite)
        declared = declaredTypes(db, db.driver()->escapeIdentifier(m_writeTable, QSqlDriver::TableName));

    const auto attributes = [&](Field& f, int column) {
        f.m_column = column;
        const QString name = record.fieldName(column);
        const int t = tableRecord.indexOf(name);
        const QSqlField column_ = t >= 0 ? tableRecord.field(t) : record.field(column);
        // A column counts as filled by the server when it is auto-increment, has a default, or is
        // the single integer primary key column. Such a field is not required, so an insert may
        // leave it null.
        f.m_serverDefault = column_.isAutoValue() || !column_.defaultValue().toString().isEmpty() ||
                            (t >= 0 && m_writeKey.size() == 1 && IsIntegerType(f.dataType()) &&
                             m_writeKey[0].compare(name, Qt::CaseInsensitive) == 0);
        f.m_required = column_.requiredStatus() == QSqlField::Required && !f.m_serverDefault;
        // A field is read-only when the query reads a write table but the column is not in that
        // table, or when the column is auto-increment.
        f.m_readOnly = (t < 0 && !m_writeTable.isEmpty()) || column_.isAutoValue();
    };

    if (!m_persistent) {
        // Without persistent fields, one field is made for each visible column, typed by SQLite's
        // declared type when one is known.
        m_fields.clear();
        for (int i = 0; i < visible; ++i) {
            const int t = tableRecord.indexOf(record.fieldName(i));
            const QSqlField f = t >= 0 ? tableRecord.field(t) : record.field(i);
            FieldDef def;
            def.name = f.name();
            def.dataType = typeOf(f, declared.value(f.name().toLower()), def.size);
            def.displayWidth = def.size;
            auto field = std::make_unique<Field>(*this, def);
            attributes(*field, i);
            m_fields.push_back(std::move(field));
        }
    }
    // Fields that are not data fields take consecutive slots in the record's calculated values,
    // and data fields keep their columns. A persistent data field missing from the columns fails
    // the open.
    m_calcSlots = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Field& f = *m_fields[i];
        f.m_index = int(i);
        if (f.kind() != FieldKind::Data) {
            f.m_slot = m_calcSlots++;
            continue;
        }
        if (!m_persistent) continue;
        const int column = columnOf(record, f.fieldName(), visible);
        if (column < 0) return fail(QStringLiteral("Field \"%1\" can not be found.").arg(f.fieldName()));
        attributes(f, column);
    }
    return true;
}

bool Dataset::open() {
    if (!checkNotCalculating()) return false;
    // Opening an open dataset succeeds without re-reading.
    if (active()) return true;
    m_error.clear();
    if (!m_connection) return fail(QStringLiteral("The dataset has no database connection."));
    if (!m_connection->connected())
        return fail(QStringLiteral("The database connection \"%1\" is not open.").arg(m_connection->name()));
    if (m_table.isEmpty() && m_sql.trimmed().isEmpty())
        return fail(QStringLiteral("The dataset names no table and no SQL text."));
    QString error;
    if (!buildSource()) {
        // buildSource has already recorded its error through fail.
        m_source.reset();
        return false;
    }
    // A source that opened but whose fields cannot bind is dropped, and fields made for it are
    // cleared. bindFields sets its own error, so only a source error is reported here.
    if (!m_source->open(error) || !bindFields()) {
        if (!error.isEmpty()) fail(error);
        m_source.reset();
        if (!m_persistent) m_fields.clear();
        return false;
    }
    // A fresh open stands on the first row, with eof true only when there are no rows. The Opened
    // notification comes first, then afterOpen, then a scroll.
    m_state = DatasetState::Browse;
    m_pos = 0;
    m_bof = true;
    m_eof = isEmpty();
    m_modifiedAny = false;
    notify(DatasetEvent::Opened);
    if (afterOpen) afterOpen(*this);
    scrolled();
    return true;
}

bool Dataset::close() {
    // Fails only while fields are being calculated; a closed dataset closes at once.
    if (!active()) return true;
    if (!checkNotCalculating()) return false;
    shutDown();
    return true;
}

void Dataset::shutDown() {
    // Closes without the calculation check, for the destructor and a lost connection. A pending
    // edit is discarded, not posted.
    if (!active()) return;
    m_state = DatasetState::Inactive;
    m_override = nullptr;
    m_source.reset();
    m_buffer = RecordBuffer{};
    m_modifiedAny = false;
    if (!m_persistent) m_fields.clear();
    m_bof = m_eof = true;
    notify(DatasetEvent::Closed);
    if (afterClose) afterClose(*this);
}

// ---------------------------------------------------------------- records

const RecordBuffer* Dataset::activeRecord() const {
    // Fields read the override while a calculation or a read of another row is running, the edit
    // buffer while editing or inserting, and otherwise the source's row at m_pos. That row is null
    // past the end or on a read error, and the error is dropped.
    if (m_override) return m_override;
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) return &m_buffer;
    if (!m_source) return nullptr;
    QString error;
    return m_source->row(m_pos, error);
}

bool Dataset::ensureCalculated(const RecordBuffer& record) const {
    // Fills a record's calculated slots once. The record is const to callers but is written
    // through const_cast, and the override points at it so that every field reads this record
    // while the lookups and the handler run.
    if (record.calculatedValid || m_calcSlots == 0) return true;
    auto& r = const_cast<RecordBuffer&>(record);
    auto* self = const_cast<Dataset*>(this);
    r.calculated.assign(size_t(m_calcSlots), QVariant());
    // Marking the record valid before computing means that a read inside the handler that reaches
    // this record again returns at once instead of recursing.
    r.calculatedValid = true;
    const RecordBuffer* savedOverride = m_override;
    const DatasetState savedState = m_state;
    m_override = &record;
    for (const auto& f : m_fields) {
        // A lookup field takes the values of its key fields in this record, looks them up in its
        // lookup dataset and converts the result to its own type.
        if (f->kind() != FieldKind::Lookup || !f->def().lookupDataSet) continue;
        QVariantList keys;
        for (const QString& name : splitNames(f->def().keyFields)) {
            const Field* k = findField(name);
            keys << (k ? k->value() : QVariant());
        }
        const QVariant v =
            f->def().lookupDataSet->lookup(f->def().lookupKeyFields, keys, f->def().lookupResultField);
        r.calculated[size_t(f->m_slot)] = f->convert(v);
    }
    if (onCalcFields) {
        // The handler runs the object's action list, which may do anything:
        // the dataset refuses what would free the record, but the form that
        // owns the dataset may free it, and its connection may close.
        struct Restore {
            Dataset* dataset;
            std::weak_ptr<int> life;
            DatasetState state;
            const RecordBuffer* record;
            // Puts the state and the override back when the scope ends, even when the handler
            // throws. An expired life means the dataset object no longer exists, so it is not
            // touched.
            ~Restore() {
                if (life.expired()) return;
                dataset->m_state = state;
                dataset->m_override = record;
            }
        };
        {
            const Restore restore{self, m_life, savedState, savedOverride};
            self->m_state = DatasetState::CalcFields;
            onCalcFields(*self);
            // Returns without touching any member when the handler freed the dataset.
            if (restore.life.expired()) return false;
        }
        // The dataset could not close while the connection closed under it:
        // it closes now, where nothing calculates on its record any more.
        if (savedState != DatasetState::CalcFields && (!m_connection || !m_connection->connected())) {
            // Only the outermost calculation closes. One that ran nested inside another (saved
            // state CalcFields) leaves the close to it.
            self->shutDown();
            return false;
        }
        return true;
    }
    // Without a handler the state was never changed, so only the override is put back.
    m_override = savedOverride;
    return true;
}

bool Dataset::checkActive() {
    if (!checkNotCalculating()) return false;
    if (active()) return true;
    return fail(QStringLiteral("The dataset is not open."));
}

bool Dataset::checkBrowse() {
    // Before a move, a pending edit is posted when something changed and cancelled otherwise; a
    // failed post stops the move.
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return true;
    if (m_modifiedAny) return post();
    cancel();
    return true;
}

bool Dataset::checkWritable() {
    if (m_readOnly) return fail(QStringLiteral("The dataset is read-only."));
    if (!m_writeProblem.isEmpty()) return fail(m_writeProblem);
    return true;
}

bool Dataset::isEmpty() {
    // Empty means the source has no row 0, and reading that row may fetch it; a read error also
    // counts as empty.
    if (!m_source) return true;
    QString error;
    return m_source->row(0, error) == nullptr;
}

qint64 Dataset::recNo() const {
    // The number is 1-based. While inserting it is the insert position plus one; it is 0 when
    // closed or when the current row cannot be read.
    if (!active()) return 0;
    if (m_state == DatasetState::Insert) return m_insertPos + 1;
    QString error;
    return m_source->row(m_pos, error) ? m_pos + 1 : 0;
}

qint64 Dataset::recordCount() {
    if (!m_source) return 0;
    QString error;
    // A negative count means a source error. It is recorded through fail and returned as it is, so
    // callers test n < 0.
    const qint64 n = m_source->count(error);
    if (n < 0) fail(error);
    return n;
}

std::optional<qint64> Dataset::knownRecordCount() const {
    return m_source ? m_source->knownCount() : std::nullopt;
}

// ---------------------------------------------------------------- navigation

bool Dataset::first() {
    // The checks run in this order so that a pending edit is posted or cancelled before the cursor
    // moves; eof is set at once when there are no rows.
    if (!checkActive() || !checkBrowse()) return false;
    m_pos = 0;
    m_bof = true;
    m_eof = isEmpty();
    scrolled();
    return true;
}

bool Dataset::last() {
    if (!checkActive() || !checkBrowse()) return false;
    // Needs the full count. With 5 rows, m_pos becomes 4 with eof true and bof false; with no
    // rows, m_pos is 0 and both flags are true.
    const qint64 n = recordCount();
    if (n < 0) return false;
    m_pos = std::max<qint64>(0, n - 1);
    m_eof = true;
    m_bof = n == 0;
    QString error;
    if (n > 0 && !m_source->row(m_pos, error) && !error.isEmpty()) return fail(error);
    scrolled();
    return true;
}

qint64 Dataset::moveBy(qint64 distance) {
    // Returns the distance actually moved, clamped at the ends. From m_pos 2 of 5 rows, moveBy(10)
    // finds no row 12, so the count moves it 2 to m_pos 4 and sets eof. From m_pos 2, moveBy(-5)
    // moves -2 and sets bof.
    if (!checkActive() || !checkBrowse()) return 0;
    QString error;
    // When the current row cannot be read (no rows, or a read error), both flags are set and
    // nothing moves.
    if (!m_source->row(m_pos, error)) {
        m_bof = m_eof = true;
        return 0;
    }
    qint64 moved = 0;
    if (distance > 0) {
        m_bof = false;
        const qint64 target = m_pos + distance;
        if (m_source->row(target, error)) {
            moved = distance;
            m_pos = target;
            m_eof = false;
        } else {
            if (!error.isEmpty()) {
                fail(error);
                return 0;
            }
            const qint64 n = recordCount();
            if (n < 0) return 0;
            moved = (n - 1) - m_pos;
            m_pos = n - 1;
            m_eof = true;
        }
    } else if (distance < 0) {
        m_eof = false;
        const qint64 target = m_pos + distance;
        if (target < 0) {
            moved = -m_pos;
            m_pos = 0;
            m_bof = true;
        } else {
            moved = distance;
            m_pos = target;
            m_bof = false;
        }
    }
    // No scroll is raised when the cursor stayed put: next() on the last row moves 0 and only sets
    // eof.
    if (moved != 0) scrolled();
    return moved;
}

bool Dataset::next() {
    // True only for a full step; on the last row it returns false and eof is set.
    return moveBy(1) == 1;
}

bool Dataset::prior() {
    return moveBy(-1) == -1;
}

bool Dataset::setRecNo(qint64 recNo) {
    if (!checkActive() || !checkBrowse()) return false;
    QString error;
    // A number outside the rows leaves the cursor where it was and returns false without an error
    // message.
    if (recNo < 1 || !m_source->row(recNo - 1, error)) return error.isEmpty() ? false : fail(error);
    m_pos = recNo - 1;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

// ---------------------------------------------------------------- editing

std::vector<int> Dataset::writeKeyColumns() const {
    // Gives each write key's position among the visible columns, or -1 where a key column is not
    // read; keyValuesOf turns -1 into a null key value.
    std::vector<int> columns;
    const QSqlRecord& record = m_source->record();
    for (const QString& k : m_writeKey)
        columns.push_back(columnOf(record, k, record.count() - m_source->hiddenColumns()));
    return columns;
}

QVariantList Dataset::keyValuesOf(const RecordBuffer& record) const {
    QVariantList key;
    for (int c : writeKeyColumns())
        key << (c >= 0 ? record.values[size_t(c)] : QVariant());
    return key;
}

bool Dataset::edit() {
    if (!checkActive()) return false;
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) return true;
    if (!checkWritable()) return false;
    // An empty dataset turns edit into insert.
    if (isEmpty()) return insert();
    QString error;
    const RecordBuffer* current = m_source->row(m_pos, error);
    if (!current) return fail(error);
    // The current row is copied so that changes stay local until post. The calculated values are
    // marked stale so they are computed from the edited values.
    m_buffer = *current;
    m_buffer.calculatedValid = false;
    // The per-column flags decide which columns UPDATE writes.
    m_modified.assign(m_buffer.values.size(), false);
    m_modifiedAny = false;
    m_state = DatasetState::Edit;
    notify(DatasetEvent::StateChanged);
    return true;
}

void Dataset::startInsert(qint64 position) {
    m_buffer = RecordBuffer{};
    // The buffer has a slot for every source column, hidden ones included, all null.
    m_buffer.values.assign(size_t(m_source->record().count()), QVariant());
    m_modified.assign(m_buffer.values.size(), false);
    m_modifiedAny = false;
    m_insertPos = position;
    m_state = DatasetState::Insert;
    // A detail record belongs to the master's current record.
    if (m_master && m_master->active())
        for (int i = 0; i < m_masterFields.size(); ++i) {
            Field* masterField = m_master->findField(m_masterFields[i]);
            Field* detail = findField(i < m_detailFields.size() ? m_detailFields[i] : m_masterFields[i]);
            if (masterField && detail && detail->kind() == FieldKind::Data) {
                // Master values go into the detail's link columns and are marked modified, so
                // INSERT writes them.
                m_buffer.values[size_t(detail->m_column)] = masterField->value();
                m_modified[size_t(detail->m_column)] = true;
            }
        }
    notify(DatasetEvent::StateChanged);
    if (afterInsert) afterInsert(*this);
}

bool Dataset::insert() {
    if (!checkActive() || !checkBrowse() || !checkWritable()) return false;
    // Inserts at the current row's position, or at 0 on an empty dataset.
    startInsert(isEmpty() ? 0 : m_pos);
    return true;
}

bool Dataset::append() {
    if (!checkActive() || !checkBrowse() || !checkWritable()) return false;
    const qint64 n = recordCount();
    if (n < 0) return false;
    // The insert position is the count, one past the last row. m_pos moves to the last row, where
    // the cursor stays if the insert is cancelled.
    m_pos = std::max<qint64>(0, n - 1);
    startInsert(n);
    return true;
}

bool Dataset::postUpdate() {
    QString error;
    // The row is found by the key values it had as read, not the edited ones, so an edit that
    // changes the key still finds its row. Only modified columns are written.
    const RecordBuffer* original = m_source->row(m_pos, error);
    if (!original) return fail(error.isEmpty() ? QStringLiteral("The record being edited is gone.") : error);
    QStringList sets;
    QVariantList values;
    const QSqlRecord& record = m_source->record();
    for (size_t c = 0; c < m_modified.size(); ++c)
        if (m_modified[c]) {
            sets << quoted(record.fieldName(int(c))) + QStringLiteral(" = ?");
            values << m_buffer.values[c];
        }
    QStringList where;
    const QVariantList key = keyValuesOf(*original);
    for (int i = 0; i < m_writeKey.size(); ++i) {
        where << quoted(m_writeKey[i]) + QStringLiteral(" = ?");
        values << key[i];
    }
    QSqlQuery q(m_connection->database());
    const QString sql =
        QStringLiteral("UPDATE ") +
        m_connection->database().driver()->escapeIdentifier(m_writeTable, QSqlDriver::TableName) +
        QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
        where.join(QStringLiteral(" AND "));
    if (!ExecSql(q, sql, values, error)) return fail(error);
    // No affected row means another writer changed the key or deleted the row since it was read.
    if (q.numRowsAffected() == 0)
        return fail(QStringLiteral("The record can not be found; another user changed or deleted it."));
    return true;
}

bool Dataset::postInsert(QVariantList& key) {
    QStringList columns;
    QStringList marks;
    QVariantList values;
    const QSqlRecord& record = m_source->record();
    // Only columns set to a non-null value are written, so unset columns take their server
    // defaults; with none set, DEFAULT VALUES is used.
    for (size_t c = 0; c < m_modified.size(); ++c)
        if (m_modified[c] && !m_buffer.values[c].isNull()) {
            columns << quoted(record.fieldName(int(c)));
            marks << QStringLiteral("?");
            values << m_buffer.values[c];
        }
    QSqlDatabase db = m_connection->database();
    QString sql =
        QStringLiteral("INSERT INTO ") + db.driver()->escapeIdentifier(m_writeTable, QSqlDriver::TableName);
    sql += columns.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                             : QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    const bool returning = m_connection->dialect() == SqlDialect::PostgreSQL;
    if (returning) {
        QStringList keys;
        for (const QString& k : m_writeKey)
            keys << quoted(k);
        sql += QStringLiteral(" RETURNING ") + keys.join(QStringLiteral(", "));
    }
    QSqlQuery q(db);
    QString error;
    if (!ExecSql(q, sql, values, error)) return fail(error);
    // The new key comes from RETURNING on PostgreSQL, from lastInsertId when a single key column
    // was left null, and otherwise from the buffer.
    key = keyValuesOf(m_buffer);
    if (returning && q.next()) {
        for (int i = 0; i < key.size(); ++i)
            key[i] = q.value(i);
    } else if (key.size() == 1 && key[0].isNull()) {
        key[0] = q.lastInsertId();
    }
    return true;
}

bool Dataset::afterWrite(const QVariantList& key) {
    // Drops the source's cached rows and finds the written row by its key. -2 is a source error;
    // other negative results mean the row is not among the rows shown.
    m_source->clear();
    QString error;
    const qint64 at = m_source->positionOfKey(writeKeyColumns(), key, error);
    if (at == -2) return fail(error);
    if (at >= 0) {
        m_pos = at;
    } else if (!m_source->row(m_pos, error)) {
        // The record left the rows the dataset shows (a filter, a master link).
        const qint64 n = recordCount();
        m_pos = std::max<qint64>(0, n - 1);
    }
    m_bof = m_eof = false;
    return true;
}

bool Dataset::post() {
    if (!checkActive()) return false;
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return true;
    // Required fields are checked first. A null one fails unless an insert can leave it to a
    // server default.
    for (const auto& f : m_fields) {
        if (f->kind() != FieldKind::Data || !f->required()) continue;
        if (m_buffer.values[size_t(f->m_column)].isNull() &&
            !(m_state == DatasetState::Insert && f->hasServerDefault()))
            return fail(QStringLiteral("Field \"%1\" must have a value.").arg(f->fieldName()));
    }
    QVariantList key;
    if (m_state == DatasetState::Edit) {
        // An edit without changes is cancelled, not written.
        if (!m_modifiedAny) {
            cancel();
            return true;
        }
        if (!postUpdate()) return false;
        // After an update the key is taken from the edited buffer, so afterWrite looks for the key
        // value as it is now stored.
        key = keyValuesOf(m_buffer);
    } else if (!postInsert(key)) {
        return false;
    }
    // Edit mode ends before afterWrite, and the notifications run even when the row cannot be
    // found again. The result then reports only that failed positioning.
    m_state = DatasetState::Browse;
    m_modifiedAny = false;
    m_buffer = RecordBuffer{};
    const bool positioned = afterWrite(key);
    notify(DatasetEvent::StateChanged);
    notify(DatasetEvent::DataChanged);
    if (afterPost) afterPost(*this);
    return positioned;
}

void Dataset::cancel() {
    // Outside edit or insert nothing happens. The source's rows are untouched, so the cursor shows
    // the stored row again.
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) return;
    m_state = DatasetState::Browse;
    m_buffer = RecordBuffer{};
    m_modifiedAny = false;
    notify(DatasetEvent::StateChanged);
    notify(DatasetEvent::RecordChanged);
}

bool Dataset::remove() {
    if (!checkActive()) return false;
    // Deleting an unposted insert only discards it. Otherwise a pending edit is cancelled and the
    // current row is deleted by its key.
    if (m_state == DatasetState::Insert) {
        cancel();
        return true;
    }
    cancel();
    if (!checkWritable()) return false;
    QString error;
    const RecordBuffer* current = m_source->row(m_pos, error);
    if (!current) return fail(error.isEmpty() ? QStringLiteral("The dataset is empty.") : error);
    const QVariantList key = keyValuesOf(*current);
    QStringList where;
    for (const QString& k : m_writeKey)
        where << quoted(k) + QStringLiteral(" = ?");
    QSqlQuery q(m_connection->database());
    const QString sql =
        QStringLiteral("DELETE FROM ") +
        m_connection->database().driver()->escapeIdentifier(m_writeTable, QSqlDriver::TableName) +
        QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!ExecSql(q, sql, key, error)) return fail(error);
    if (q.numRowsAffected() == 0)
        return fail(QStringLiteral("The record can not be found; another user changed or deleted it."));
    m_source->clear();
    // The position stays and now holds the next row; when the deleted row was the last, the cursor
    // moves to the new last row.
    if (!m_source->row(m_pos, error)) m_pos = std::max<qint64>(0, recordCount() - 1);
    m_bof = m_pos == 0;
    m_eof = isEmpty();
    notify(DatasetEvent::DataChanged);
    if (afterDelete) afterDelete(*this);
    scrolled();
    return true;
}

bool Dataset::refresh() {
    if (!checkActive() || !checkBrowse()) return false;
    QString error;
    const RecordBuffer* current = m_source->row(m_pos, error);
    // Without a write key, or when the row is gone, the position is kept or clamped to the last
    // row instead of being found by key.
    const QVariantList key = current && !m_writeKey.isEmpty() ? keyValuesOf(*current) : QVariantList();
    m_source->clear();
    qint64 at = -1;
    if (!key.isEmpty()) at = m_source->positionOfKey(writeKeyColumns(), key, error);
    if (at == -2) return fail(error);
    if (at >= 0)
        m_pos = at;
    else if (!m_source->row(m_pos, error))
        m_pos = std::max<qint64>(0, recordCount() - 1);
    m_eof = isEmpty();
    notify(DatasetEvent::DataChanged);
    scrolled();
    return true;
}

// ---------------------------------------------------------------- filters and links

bool Dataset::reread() {
    if (!checkNotCalculating() || !checkBrowse()) return false;
    // The old source is kept until the new one opens, so a failed filter or link leaves the
    // dataset showing its previous rows.
    std::unique_ptr<RowSource> old = std::move(m_source);
    QString error;
    if (!buildSource() || !m_source->open(error)) {
        if (!error.isEmpty()) fail(error);
        m_source = std::move(old);
        return false;
    }
    // A re-read starts again from the first row.
    m_pos = 0;
    m_bof = true;
    m_eof = isEmpty();
    notify(DatasetEvent::DataChanged);
    scrolled();
    return true;
}

bool Dataset::setFilter(const QString& filter) {
    if (filter == m_filter) return true;
    const QString previous = m_filter;
    m_filter = filter;
    // The new filter takes effect at once only on an open, filtered dataset. When the re-read
    // fails, the previous filter comes back and false is returned.
    if (!active() || !m_filtered || reread()) return true;
    m_filter = previous;
    return false;
}

bool Dataset::setFiltered(bool filtered) {
    if (filtered == m_filtered) return true;
    m_filtered = filtered;
    // An empty filter needs no re-read either way; a failed re-read restores the previous flag.
    if (!active() || m_filter.trimmed().isEmpty() || reread()) return true;
    m_filtered = !filtered;
    return false;
}

void Dataset::datasetEvent(Dataset& dataset, DatasetEvent event) {
    if (&dataset != m_master || !active()) return;
    // A detail re-reads when its master opens, closes, scrolls or changes data. State changes are
    // ignored, so starting to edit the master's row does not re-query.
    if (event != DatasetEvent::Opened && event != DatasetEvent::Closed && event != DatasetEvent::Scrolled &&
        event != DatasetEvent::DataChanged)
        return;
    cancel();
    reread();
}

// ---------------------------------------------------------------- searching

bool Dataset::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options) {
    // Searches for the first row matching all the values; only data fields can be searched. Not
    // found returns false without an error, and -2 is a source error.
    if (!checkActive() || !checkBrowse()) return false;
    RowMatch match;
    match.caseInsensitive = options.caseInsensitive;
    match.partialKey = options.partialKey;
    const QStringList names = splitNames(fieldNames);
    if (names.size() != values.size())
        return fail(QStringLiteral("Locate needs one value for each of the fields \"%1\".").arg(fieldNames));
    for (int i = 0; i < names.size(); ++i) {
        const Field* f = findField(names[i]);
        if (!f) return fail(QStringLiteral("Field \"%1\" can not be found.").arg(names[i]));
        if (f->kind() != FieldKind::Data)
            return fail(QStringLiteral("Field \"%1\" is calculated; it can not be searched.").arg(names[i]));
        match.columns.push_back(f->m_column);
        // A date-time key may come as a serial number or a text: searched as the field's own type.
        bool converted = false;
        // A value the field cannot convert is searched as it was given.
        const QVariant key = f->isDateTime() ? f->convert(values[i], &converted) : QVariant();
        match.values << (converted ? key : values[i]);
    }
    QString error;
    const qint64 at = m_source->find(match, error);
    if (at == -2) return fail(error);
    if (at < 0) return false;
    m_pos = at;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

QVariant Dataset::lookup(const QString& keyFields, const QVariantList& values, const QString& resultField) {
    // Every failure gives a null value without an error, as lookup fields need, and m_pos is never
    // changed here.
    if (!m_source) return {};
    RowMatch match;
    const QStringList names = splitNames(keyFields);
    if (names.size() != values.size()) return {};
    for (int i = 0; i < names.size(); ++i) {
        const Field* f = findField(names[i]);
        if (!f || f->kind() != FieldKind::Data) return {};
        match.columns.push_back(f->m_column);
        match.values << values[i];
    }
    const Field* result = findField(resultField);
    if (!result || result->kind() != FieldKind::Data) return {};
    QString error;
    const auto v = m_source->lookup(match, result->m_column, error);
    return v ? result->convert(*v) : QVariant();
}

// ---------------------------------------------------------------- fields and rows

Field* Dataset::findField(const QString& name) const {
    // Names are trimmed and compared without case, and the first match wins.
    for (const auto& f : m_fields)
        if (f->fieldName().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field* Dataset::fieldByName(const QString& name) {
    // Same as findField, but a missing field also records an error.
    Field* f = findField(name);
    if (!f) fail(QStringLiteral("Field \"%1\" can not be found.").arg(name));
    return f;
}

QStringList Dataset::fieldNames() const {
    QStringList names;
    for (const auto& f : m_fields)
        names << f->fieldName();
    return names;
}

qint64 Dataset::loadedRowCount() const {
    return m_source ? m_source->loadedPrefix() : 0;
}

qint64 Dataset::fetchMore(qint64 rows) {
    // Reading row `rows` past the loaded prefix makes the source load up to it: with 100 loaded,
    // fetchMore(50) reads row 149. The result is the loaded count afterwards.
    if (!m_source || rows <= 0) return loadedRowCount();
    QString error;
    m_source->row(m_source->loadedPrefix() + rows - 1, error);
    if (!error.isEmpty()) fail(error);
    return loadedRowCount();
}

QVariant Dataset::valueAt(qint64 position, const Field& field) {
    // Reads a field at any position without moving the cursor, by pointing the override at that
    // row for one read; the row being edited answers from the edit buffer.
    if (!m_source || &field.dataset() != this) return {};
    if (position == m_pos && m_state == DatasetState::Edit) return field.value();
    QString error;
    const RecordBuffer* record = m_source->row(position, error);
    if (!record) return {};
    const RecordBuffer* saved = m_override;
    m_override = record;
    const QVariant v = field.value();
    m_override = saved;
    return v;
}

QString Dataset::displayTextAt(qint64 position, const Field& field) {
    // Uses the same override pattern as valueAt, for display text.
    if (!m_source || &field.dataset() != this) return {};
    if (position == m_pos && m_state == DatasetState::Edit) return field.displayText();
    QString error;
    const RecordBuffer* record = m_source->row(position, error);
    if (!record) return {};
    const RecordBuffer* saved = m_override;
    m_override = record;
    const QString text = field.displayText();
    m_override = saved;
    return text;
}

} // namespace dovetrel::data
