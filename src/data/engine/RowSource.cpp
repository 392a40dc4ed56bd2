/*
 * Serves a dataset's rows by position from SQL through two sources. KeyedSource pages a table
 * ordered by its key columns, or by SQLite's rowid. It reads pages of kPageSize rows with keyset
 * conditions anchored on the last key of a neighbouring page, keeps at most kMaxPages pages and
 * the boundary keys between pages, and counts rows only when needed. CursorSource runs the query
 * once through a forward-only cursor and keeps every row read, reading further only as far as the
 * position asked for; on PostgreSQL the cursor runs on a cloned connection that it removes when
 * done. KeyedSource answers find and lookup with SQL built in matchCondition; CursorSource scans
 * its rows with ValueMatches.
 */
#include "data/engine/RowSource.h"

#include "data/engine/Dataset.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QUuid>
#include <algorithm>
#include <limits>

namespace dovetrel::data {

namespace {

// No conditions give empty text; otherwise all are joined with AND behind one WHERE.
QString whereClause(const QStringList& conditions) {
    if (conditions.isEmpty()) return {};
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Copies the first columns values of the query's current row.
RecordBuffer readRecord(const QSqlQuery& q, int columns) {
    RecordBuffer r;
    r.values.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i)
        r.values.push_back(q.value(i));
    return r;
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

// SQLite keeps date-times as text in more than one form; julianday() reads them all.
QString sqliteTimeText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
}

} // namespace

// Without bind values the text runs directly; otherwise it is prepared and the values are bound by
// position in list order. When the driver gives no error text, a closed connection and other
// failures get messages of their own.
bool ExecSql(QSqlQuery& q, const QString& sql, const QVariantList& values, QString& error) {
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        error = q.lastError().text().trimmed();
        if (error.isEmpty())
            error = q.driver() && !q.driver()->isOpen()
                        ? QStringLiteral("The connection to the database is closed.")
                        : QStringLiteral("The database did not run the statement.");
    }
    return ok;
}

// Null matches only null. When wanted is a date or time and actual reads as a date-time, they are
// compared as date-times. A value that is not text is compared as a number when both sides
// convert, so 5 matches "5.0"; a partial key always compares strings by prefix, so "ab" matches
// "Abc" when case is ignored.
bool ValueMatches(const QVariant& actual, const QVariant& wanted, bool caseInsensitive, bool partialKey) {
    if (actual.isNull() || wanted.isNull()) return actual.isNull() == wanted.isNull();
    if (IsDateTimeValue(wanted)) {
        const QDateTime a = DateTimeOfValue(actual);
        if (a.isValid()) return a == DateTimeOfValue(wanted);
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (!isText(actual) && !partialKey) {
        bool okA = false, okW = false;
        const double a = actual.toDouble(&okA);
        const double w = wanted.toDouble(&okW);
        if (okA && okW) return a == w;
    }
    const QString a = actual.toString();
    const QString w = wanted.toString();
    return partialKey ? a.startsWith(w, cs) : a.compare(w, cs) == 0;
}

// ---------------------------------------------------------------- keyed source

KeyedSource::KeyedSource(QSqlDatabase db, SqlDialect dialect, SourceQuery query, QStringList keyColumns,
                         bool rowidKey)
    : m_db(std::move(db)), m_dialect(dialect), m_query(std::move(query)), m_keys(std::move(keyColumns)),
      m_rowid(rowidKey) {
    // With rowid keys, rowid is added as an extra last column under the alias dovetrel_rowid and
    // becomes the only key.
    m_columns = m_rowid ? QStringLiteral("*, rowid AS \"dovetrel_rowid\"") : QStringLiteral("*");
    if (m_rowid) m_keys = QStringList{QStringLiteral("rowid")};
}

bool KeyedSource::run(QSqlQuery& q, const QString& sql, const QVariantList& values, QString& error) const {
    // Forward only, since each query here is read once from start to end.
    q.setForwardOnly(true);
    return ExecSql(q, sql, values, error);
}

// ORDER BY is always the key columns, all ascending or all descending; LIMIT and OFFSET are added
// only when positive.
QString KeyedSource::select(const QString& columns, const QStringList& extra, bool descending, int limit,
                            int offset) const {
    QStringList order;
    for (const QString& k : m_keys)
        order << (descending ? k + QStringLiteral(" DESC") : k);
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + m_query.table +
                  whereClause(m_query.where + extra) + QStringLiteral(" ORDER BY ") + order.join(u',');
    if (limit > 0) sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    if (offset > 0) sql += QStringLiteral(" OFFSET ") + QString::number(offset);
    return sql;
}

// Builds a keyset condition. For keys a, b and ">" it gives "(a > ? OR a = ? AND b > ?)", where
// AND binds tighter than OR. "<=" is the negation of ">", so both take the same values.
QString KeyedSource::compareKey(const char* op) const {
    const QLatin1String o(op);
    if (o == QLatin1String("<=")) return QStringLiteral("NOT ") + compareKey(">");
    // Lexicographic: k1 > a, or k1 = a and k2 > b, ...
    QStringList terms;
    for (int i = 0; i < m_keys.size(); ++i) {
        QStringList parts;
        for (int j = 0; j < i; ++j)
            parts << m_keys[j] + QStringLiteral(" = ?");
        parts << m_keys[i] + u' ' + o + QStringLiteral(" ?");
        terms << parts.join(QStringLiteral(" AND "));
    }
    return u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

namespace {

// The values compareKey's text expects, in order.
QVariantList keyValues(const QVariantList& key) {
    // For a key (x, y) this gives x, x, y, one value for each placeholder of the two-key example
    // above.
    QVariantList values;
    for (int i = 0; i < key.size(); ++i)
        for (int j = 0; j <= i; ++j)
            values << key[j];
    return values;
}

} // namespace

// Takes the key columns' values from a row, at the positions found by open().
KeyedSource::Key KeyedSource::keyOf(const RecordBuffer& row) const {
    Key key;
    for (int i : m_keyIndex)
        key << row.values[size_t(i)];
    return key;
}

// Reads page 0 and finds each key column in the result, taking off one pair of quotes or
// backticks; a rowid key is found by its alias. A key column missing from the result makes the
// open fail.
bool KeyedSource::open(QString& error) {
    clear();
    QSqlQuery q(m_db);
    if (!run(q, select(m_columns, {}, false, kPageSize, 0), m_query.whereValues, error)) return false;
    m_record = q.record();
    m_hidden = m_rowid ? 1 : 0;
    m_keyIndex.clear();
    for (const QString& k : m_keys) {
        QString plain = k;
        if (m_rowid)
            plain = QStringLiteral("dovetrel_rowid");
        else if (plain.startsWith(u'"') || plain.startsWith(u'`'))
            plain = plain.mid(1, plain.size() - 2);
        const int index = m_record.indexOf(plain);
        if (index < 0) {
            error = QStringLiteral("The key column %1 is not in the table.").arg(k);
            return false;
        }
        m_keyIndex.push_back(index);
    }
    std::vector<RecordBuffer> rows;
    while (q.next())
        rows.push_back(readRecord(q, m_record.count()));
    // Boundary p is always the key of the last row of page p; the first page's boundary is known
    // now.
    if (!rows.empty()) m_boundaries[0] = keyOf(rows.back());
    // A first page shorter than kPageSize holds the whole result, so the count is known without a
    // COUNT query.
    if (rows.size() < size_t(kPageSize)) m_count = qint64(rows.size());
    m_pages[0] = std::move(rows);
    extendPrefix();
    return true;
}

void KeyedSource::clear() {
    m_lastRows = nullptr;
    m_pages.clear();
    m_prefixRows = 0;
    m_boundaries.clear();
    m_count.reset();
}

// Unknown until the count is known; no rows still give page 0. With 100-row pages, 250 rows make 2
// the last page.
std::optional<qint64> KeyedSource::lastPage() const {
    if (!m_count) return std::nullopt;
    return *m_count == 0 ? 0 : (*m_count - 1) / kPageSize;
}

// Unknown count assumes a full page. With 100-row pages and 250 rows, page 2 holds 50 and later
// pages hold 0.
qint64 KeyedSource::pageRows(qint64 page) const {
    if (!m_count) return kPageSize;
    return std::clamp<qint64>(*m_count - page * kPageSize, 0, kPageSize);
}

// Cached once known; on failure returns -1 with error set.
qint64 KeyedSource::count(QString& error) {
    if (m_count) return *m_count;
    QSqlQuery q(m_db);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_query.table + whereClause(m_query.where);
    if (!run(q, sql, m_query.whereValues, error) || !q.next()) {
        if (error.isEmpty()) error = q.lastError().text();
        return -1;
    }
    m_count = q.value(0).toLongLong();
    return *m_count;
}

// Finds the last key of page `page` by walking from the nearest known boundary below, or back from
// the nearest one above (or from the end), whichever means fewer pages, and stores every boundary
// it passes. Returns false with empty error when the page is the last page or beyond it, or when
// rows run out.
bool KeyedSource::boundary(qint64 page, Key& key, QString& error) {
    if (auto it = m_boundaries.find(page); it != m_boundaries.end()) {
        key = it->second;
        return true;
    }
    // The nearest known boundary below, and above (the end counts as one).
    qint64 below = -1;
    if (auto it = m_boundaries.lower_bound(page); it != m_boundaries.begin()) below = std::prev(it)->first;
    std::optional<qint64> above;
    if (auto it = m_boundaries.upper_bound(page); it != m_boundaries.end()) above = it->first;
    // The count is fetched only when nothing above is known and the page is more than one past the
    // nearest boundary below, so the end can serve as a start for a backward walk.
    if (!above && !m_count && page - below > 1) {
        if (count(error) < 0) return false;
    }
    const std::optional<qint64> last = lastPage();
    // The last page has no page after it, so it has no boundary to find.
    if (last && page >= *last) return false;
    const bool fromEnd = !above && last;
    const qint64 upper = above ? *above : (last ? *last : -1);
    // Example: nothing known below (below = -1), page 8, last page 10: 10 - 8 = 2 is less than 8 -
    // (-1) = 9, so the walk goes backward.
    const bool backward = (above || fromEnd) && upper - page < page - below;
    const QString keyColumns = m_rowid ? QStringLiteral("rowid") : m_keys.join(u',');

    if (!backward) {
        for (qint64 p = below + 1; p <= page; ++p) {
            QSqlQuery q(m_db);
            QStringList extra;
            QVariantList values = m_query.whereValues;
            if (p > 0) {
                extra << compareKey(">");
                values << keyValues(m_boundaries[p - 1]);
            }
            // Offset kPageSize - 1 past the previous boundary lands on page p's last row.
            if (!run(q, select(keyColumns, extra, false, 1, kPageSize - 1), values, error)) return false;
            if (!q.next()) return false; // past the end
            Key k;
            for (int i = 0; i < m_keys.size(); ++i)
                k << q.value(i);
            m_boundaries[p] = k;
        }
    } else {
        for (qint64 p = upper; p > page; --p) {
            QSqlQuery q(m_db);
            QStringList extra;
            QVariantList values = m_query.whereValues;
            if (auto it = m_boundaries.find(p); it != m_boundaries.end()) {
                extra << compareKey("<=");
                values << keyValues(it->second);
            }
            // Descending from boundary p, which is page p's last row (or from the end for the last
            // page), the offset skips page p's pageRows(p) rows and lands on the last row of page
            // p - 1.
            if (!run(q, select(keyColumns, extra, true, 1, int(pageRows(p))), values, error)) return false;
            if (!q.next()) return false;
            Key k;
            for (int i = 0; i < m_keys.size(); ++i)
                k << q.value(i);
            m_boundaries[p - 1] = k;
        }
    }
    key = m_boundaries[page];
    return true;
}

// Picks an anchor: none for page 0; the previous page's boundary, read ascending; this page's own
// boundary, read descending up to it and limited to the page's rows; the end for the last page; or
// else a boundary found by walking. A page past the last one is done with nothing loaded.
bool KeyedSource::loadPage(qint64 page, QString& error) {
    if (const auto last = lastPage(); last && page > *last) return true;
    QStringList extra;
    QVariantList values = m_query.whereValues;
    bool descending = false;
    int limit = kPageSize;
    Key anchor;
    if (page == 0) {
        // The first page needs no anchor.
    } else if (m_boundaries.count(page - 1)) {
        extra << compareKey(">");
        values << keyValues(m_boundaries[page - 1]);
    } else if (m_boundaries.count(page)) {
        extra << compareKey("<=");
        values << keyValues(m_boundaries[page]);
        descending = true;
        limit = int(pageRows(page));
    } else if (const auto last = lastPage(); last && page == *last) {
        descending = true;
        limit = int(pageRows(page));
    } else if (boundary(page - 1, anchor, error)) {
        extra << compareKey(">");
        values << keyValues(anchor);
    } else {
        // A failed walk with no error means the page does not exist, which still counts as
        // success; a real error returns false.
        return error.isEmpty();
    }
    QSqlQuery q(m_db);
    if (!run(q, select(m_columns, extra, descending, limit, 0), values, error)) return false;
    std::vector<RecordBuffer> rows;
    rows.reserve(size_t(limit));
    while (q.next())
        rows.push_back(readRecord(q, m_record.count()));
    if (descending) std::reverse(rows.begin(), rows.end());
    // Only an ascending read can see the end: with 100-row pages, page 3 coming back with 40 rows
    // sets the count to 340.
    if (!descending && rows.size() < size_t(kPageSize) && !m_count)
        m_count = page * kPageSize + qint64(rows.size());
    // Only a page holding exactly its expected number of rows records its last key as its
    // boundary.
    if (!rows.empty() && rows.size() == size_t(pageRows(page))) m_boundaries[page] = keyOf(rows.back());
    m_pages[page] = std::move(rows);
    extendPrefix();
    // The cached page farther from the one just loaded is dropped; m_lastRows is cleared since it
    // may point into it.
    if (m_pages.size() > kMaxPages) {
        const auto first = m_pages.begin();
        const auto last = std::prev(m_pages.end());
        m_pages.erase(page - first->first > last->first - page ? first : last);
        m_lastRows = nullptr;
    }
    return true;
}

bool KeyedSource::readPage(qint64 page, QString& error) {
    if (m_pages.count(page)) return true;
    return loadPage(page, error);
}

// nullptr for a negative position, a position past a known count, a failed read, or a page with
// fewer rows than the index.
RecordBuffer* KeyedSource::row(qint64 position, QString& error) {
    if (position < 0 || (m_count && position >= *m_count)) return nullptr;
    const qint64 page = position / kPageSize;
    // Scans stay on one page for many rows: remember it.
    if (page != m_lastPage || !m_lastRows) {
        if (!readPage(page, error)) return nullptr;
        auto it = m_pages.find(page);
        if (it == m_pages.end()) return nullptr;
        m_lastPage = page;
        m_lastRows = &it->second;
    }
    const size_t index = size_t(position % kPageSize);
    return index < m_lastRows->size() ? &(*m_lastRows)[index] : nullptr;
}

// m_prefixRows counts the rows in the unbroken run of cached pages from page 0. It grows only
// while it stays a multiple of kPageSize, so a short page, the last one, ends the run.
void KeyedSource::extendPrefix() {
    while (m_prefixRows % kPageSize == 0) {
        auto it = m_pages.find(m_prefixRows / kPageSize);
        if (it == m_pages.end() || it->second.empty()) return;
        m_prefixRows += qint64(it->second.size());
    }
}

qint64 KeyedSource::rowsInMemory() const {
    qint64 rows = 0;
    for (const auto& [page, list] : m_pages)
        rows += qint64(list.size());
    return rows;
}

// Builds one SQL term per match column and appends bind values in placeholder order. Null becomes
// IS NULL with no value. On SQLite, dates compare through julianday on both sides. A partial text
// key compares a prefix of the same length: "ab" gives SUBSTR(name, 1, 2). Ignoring case applies
// LOWER to both sides.
QString KeyedSource::matchCondition(const RowMatch& match, QVariantList& values) const {
    QStringList parts;
    QSqlDriver* driver = m_db.driver();
    for (size_t i = 0; i < match.columns.size(); ++i) {
        const QSqlField field = m_record.field(match.columns[i]);
        const QString name = driver->escapeIdentifier(field.name(), QSqlDriver::FieldName);
        const QVariant& v = match.values[qsizetype(i)];
        const bool text = field.metaType().id() == QMetaType::QString;
        // SQLite compares by the column's collation, which may ignore case;
        // a search that minds case says so.
        const QString exact = m_dialect == SqlDialect::SQLite && text ? QStringLiteral(" = ? COLLATE BINARY")
                                                                      : QStringLiteral(" = ?");
        if (v.isNull()) {
            parts << name + QStringLiteral(" IS NULL");
        } else if (IsDateTimeValue(v) && m_dialect == SqlDialect::SQLite) {
            parts << QStringLiteral("julianday(%1) = julianday(?)").arg(name);
            values << sqliteTimeText(v);
        } else if (text && match.partialKey) {
            const QString prefix = v.toString();
            const QString sub = QStringLiteral("SUBSTR(%1, 1, %2)").arg(name).arg(prefix.size());
            parts << (match.caseInsensitive ? QStringLiteral("LOWER(%1) = LOWER(?)").arg(sub) : sub + exact);
            values << prefix;
        } else if (text && match.caseInsensitive) {
            parts << QStringLiteral("LOWER(%1) = LOWER(?)").arg(name);
            values << v;
        } else {
            parts << name + exact;
            values << v;
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// Takes the first match in key order, then counts the rows whose key lies before it, which is its
// position. Returns -1 when nothing matches and -2 on an error.
qint64 KeyedSource::find(const RowMatch& match, QString& error) {
    QVariantList values = m_query.whereValues;
    const QString condition = matchCondition(match, values);
    const QString keyColumns = m_rowid ? QStringLiteral("rowid") : m_keys.join(u',');
    QSqlQuery q(m_db);
    if (!run(q, select(keyColumns, {condition}, false, 1, 0), values, error)) return -2;
    if (!q.next()) return -1;
    Key key;
    for (int i = 0; i < m_keys.size(); ++i)
        key << q.value(i);
    QSqlQuery c(m_db);
    values = m_query.whereValues;
    values << keyValues(key);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_query.table +
                        whereClause(m_query.where + QStringList{compareKey("<")});
    if (!run(c, sql, values, error) || !c.next()) return -2;
    return c.value(0).toLongLong();
}

qint64 KeyedSource::positionOfKey(const std::vector<int>& keyColumns, const QVariantList& key,
                                  QString& error) {
    RowMatch match;
    match.columns = keyColumns;
    match.values = key;
    return find(match, error);
}

// nullopt both when nothing matches and when a query fails; the error text tells the two apart.
std::optional<QVariant> KeyedSource::lookup(const RowMatch& match, int resultColumn, QString& error) {
    QVariantList values = m_query.whereValues;
    const QString condition = matchCondition(match, values);
    const QString column =
        m_db.driver()->escapeIdentifier(m_record.fieldName(resultColumn), QSqlDriver::FieldName);
    QSqlQuery q(m_db);
    if (!run(q, select(column, {condition}, false, 1, 0), values, error) || !q.next()) return std::nullopt;
    return q.value(0);
}

// ---------------------------------------------------------------- cursor source

CursorSource::CursorSource(QSqlDatabase db, SqlDialect dialect, SourceQuery query)
    : m_db(std::move(db)), m_dialect(dialect), m_query(std::move(query)) {}

CursorSource::~CursorSource() {
    clear();
}

// Other dialects step the cursor on the dataset's own connection. PostgreSQL first checks that
// connection, then clones it under a unique name and opens the clone; if the open fails, the clone
// is removed again.
bool CursorSource::makeCursor(QString& error) {
    if (m_dialect != SqlDialect::PostgreSQL) {
        m_cursor.emplace(m_db);
        return true;
    }
    // The server must still answer on the dataset's own connection: a dropped
    // connection is reported as such, not hidden by the cursor's fresh one.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT 1"))) {
        error = QStringLiteral("The connection to the database is closed.");
        return false;
    }
    // Unique without a counter that the threads opening cursors would share.
    m_cursorConnection =
        QStringLiteral("dovetrel-cursor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner scope destroys this handle before releaseCursorDatabase, as Qt's
        // removeDatabase expects no QSqlDatabase handle to the connection to remain.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_db, m_cursorConnection);
        if (db.open()) {
            m_cursor.emplace(db);
            return true;
        }
        error = db.lastError().text().trimmed();
    }
    releaseCursorDatabase();
    return false;
}

// No-op when no cursor connection was made.
void CursorSource::releaseCursorDatabase() {
    if (m_cursorConnection.isEmpty()) return;
    QSqlDatabase::database(m_cursorConnection, false).close();
    QSqlDatabase::removeDatabase(m_cursorConnection);
    m_cursorConnection.clear();
}

// A table is read whole. Plain SQL with no added filter or order runs as written; otherwise it is
// wrapped as a subquery so the WHERE and ORDER BY apply to its result. The SQL's own values are
// bound before the filter values, which matches the order of their placeholders.
bool CursorSource::start(QString& error) {
    QString sql;
    QVariantList values;
    if (!m_query.table.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM ") + m_query.table;
    } else if (m_query.where.isEmpty() && m_query.orderBy.isEmpty()) {
        sql = m_query.sql;
        values = m_query.sqlValues;
    } else {
        sql = QStringLiteral("SELECT * FROM (") + m_query.sql + QStringLiteral(") dovetrel_q");
        values = m_query.sqlValues;
    }
    if (!m_query.table.isEmpty() || !m_query.where.isEmpty() || !m_query.orderBy.isEmpty()) {
        sql += whereClause(m_query.where);
        values << m_query.whereValues;
        if (!m_query.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + m_query.orderBy.join(u',');
    }
    if (!makeCursor(error)) return false;
    // Forward only, PostgreSQL's driver hands the rows over one by one as
    // they are stepped instead of reading the whole result first.
    m_cursor->setForwardOnly(true);
    m_rows.clear();
    m_exhausted = false;
    if (!ExecSql(*m_cursor, sql, values, error)) {
        m_cursor.reset();
        releaseCursorDatabase();
        return false;
    }
    // A statement that returns no result set is refused, and its cursor and connection are
    // released.
    if (!m_cursor->isSelect()) {
        m_cursor.reset();
        releaseCursorDatabase();
        error = QStringLiteral("The SQL text returns no rows.");
        return false;
    }
    m_record = m_cursor->record();
    return true;
}

bool CursorSource::open(QString& error) {
    clear();
    // Reading the first row straight away brings query errors out at open time.
    return start(error) && fetchTo(0, error);
}

void CursorSource::clear() {
    m_cursor.reset();
    releaseCursorDatabase();
    m_rows.clear();
    m_exhausted = false;
}

// A cursor gone before the end, as after clear(), is started again from the first row. Rows are
// read until position + 1 rows are kept or the result ends; an error at the end is reported rather
// than taken as the end.
bool CursorSource::fetchTo(qint64 position, QString& error) {
    if (!m_cursor && !m_exhausted && !start(error)) return false;
    while (qint64(m_rows.size()) <= position && !m_exhausted) {
        if (m_cursor->next()) {
            m_rows.push_back(readRecord(*m_cursor, m_record.count()));
            continue;
        }
        m_exhausted = true;
        if (m_cursor->lastError().isValid()) {
            error = m_cursor->lastError().text().trimmed();
            return false;
        }
        // Releases the statement, and with it SQLite's read lock or the
        // cursor's own connection.
        m_cursor.reset();
        releaseCursorDatabase();
    }
    return true;
}

RecordBuffer* CursorSource::row(qint64 position, QString& error) {
    if (position < 0 || !fetchTo(position, error)) return nullptr;
    return position < qint64(m_rows.size()) ? &m_rows[size_t(position)] : nullptr;
}

// Known only once every row has been read.
std::optional<qint64> CursorSource::knownCount() const {
    if (m_exhausted) return qint64(m_rows.size());
    return std::nullopt;
}

qint64 CursorSource::count(QString& error) {
    // Reading as far as the largest position reads every row.
    if (!fetchTo(std::numeric_limits<qint64>::max() - 1, error)) return -1;
    return qint64(m_rows.size());
}

// Linear scan from the first row: -1 when the rows end without an error, -2 when reading fails.
qint64 CursorSource::find(const RowMatch& match, QString& error) {
    for (qint64 i = 0;; ++i) {
        const RecordBuffer* r = row(i, error);
        if (!r) return error.isEmpty() ? -1 : -2;
        bool all = true;
        for (size_t c = 0; c < match.columns.size() && all; ++c)
            all = ValueMatches(r->values[size_t(match.columns[c])], match.values[qsizetype(c)],
                               match.caseInsensitive, match.partialKey);
        if (all) return i;
    }
}

qint64 CursorSource::positionOfKey(const std::vector<int>& keyColumns, const QVariantList& key,
                                   QString& error) {
    RowMatch match;
    match.columns = keyColumns;
    match.values = key;
    return find(match, error);
}

std::optional<QVariant> CursorSource::lookup(const RowMatch& match, int resultColumn, QString& error) {
    const qint64 at = find(match, error);
    if (at < 0) return std::nullopt;
    // find has already read the matching row into m_rows, so its position can be indexed directly.
    return m_rows[size_t(at)].values[size_t(resultColumn)];
}

} // namespace dovetrel::data
