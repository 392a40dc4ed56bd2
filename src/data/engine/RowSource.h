// Where a dataset's rows come from, read only as far as they are visited.
//
// A keyed source reads a table in key order, a page at a time, each page
// reached from a neighbouring page's key (keyset paging): the first page and
// the last page are single indexed reads, and a deep page costs key-only
// steps, never an OFFSET past a page. A cursor source keeps one statement
// open and steps it forward; it serves any SQL text.
#pragma once

#include "data/engine/ConnectionString.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace dovetrel::data {

// One record: the values of the source's columns, and the values of the
// calculated and lookup fields once computed.
struct RecordBuffer {
    std::vector<QVariant> values;
    std::vector<QVariant> calculated;
    bool calculatedValid = false;
};

// The rows a source reads: a base (a quoted table name, or a SQL text read as a
// derived table), conditions joined by AND with their bound values, and an
// order for cursor sources.
struct SourceQuery {
    QString table; // quoted table name; empty for a SQL text
    QString sql;   // the SQL text of a query
    QVariantList sqlValues;
    QStringList where; // conditions on the quoted column names
    QVariantList whereValues;
    QStringList orderBy; // quoted column names, cursor sources only
};

// A search: columns of the source's record, the values they must have.
struct RowMatch {
    std::vector<int> columns;
    QVariantList values;
    bool caseInsensitive = false;
    bool partialKey = false; // string columns match when they begin with the value
};

class RowSource {
  public:
    virtual ~RowSource() = default;
    // Runs the first read; the record describes the columns.
    virtual bool open(QString& error) = 0;
    const QSqlRecord& record() const { return m_record; }
    // Columns at the end of the record that are the source's own (rowid).
    int hiddenColumns() const { return m_hidden; }
    // The row at a position, reading as needed; nullptr past the end or on a
    // failed read (then `error` says why).
    virtual RecordBuffer* row(qint64 position, QString& error) = 0;
    virtual std::optional<qint64> knownCount() const = 0;
    // -1 on failure.
    virtual qint64 count(QString& error) = 0;
    // Rows 0 .. n-1 have been read: a grid may show them without a jump.
    virtual qint64 loadedPrefix() const = 0;
    // Drops every row read; the next read runs the statement again.
    virtual void clear() = 0;
    // The first position whose row matches; -1 when none, -2 on failure.
    virtual qint64 find(const RowMatch& match, QString& error) = 0;
    // The position of the row whose key columns hold these values; -1 none, -2 failure.
    virtual qint64 positionOfKey(const std::vector<int>& keyColumns, const QVariantList& key,
                                 QString& error) = 0;
    // The value of `resultColumn` in the first row that matches; nullopt when none.
    virtual std::optional<QVariant> lookup(const RowMatch& match, int resultColumn, QString& error) = 0;
    // Rows held in memory, for the benchmark and tests of lazy reading.
    virtual qint64 rowsInMemory() const = 0;

  protected:
    QSqlRecord m_record;
    int m_hidden = 0;
};

// Key order over one table. `keyColumns` are the quoted key column names;
// `rowidKey` selects SQLite's rowid as the key (a hidden last column).
class KeyedSource final : public RowSource {
  public:
    KeyedSource(QSqlDatabase db, SqlDialect dialect, SourceQuery query, QStringList keyColumns,
                bool rowidKey);
    bool open(QString& error) override;
    RecordBuffer* row(qint64 position, QString& error) override;
    std::optional<qint64> knownCount() const override { return m_count; }
    qint64 count(QString& error) override;
    qint64 loadedPrefix() const override { return m_prefixRows; }
    void clear() override;
    qint64 find(const RowMatch& match, QString& error) override;
    qint64 positionOfKey(const std::vector<int>& keyColumns, const QVariantList& key,
                         QString& error) override;
    std::optional<QVariant> lookup(const RowMatch& match, int resultColumn, QString& error) override;
    qint64 rowsInMemory() const override;

    static constexpr int kPageSize = 400;
    // Pages kept in memory; beyond that the page farthest from the one just
    // read is dropped (its boundary key stays, so it is read again by key).
    static constexpr size_t kMaxPages = 500;

  private:
    using Key = QVariantList;
    bool readPage(qint64 page, QString& error);
    void extendPrefix();
    bool loadPage(qint64 page, QString& error);
    // The last key of a page, stepping by keys from the nearest known one.
    bool boundary(qint64 page, Key& key, QString& error);
    std::optional<qint64> lastPage() const;
    qint64 pageRows(qint64 page) const;
    QString select(const QString& columns, const QStringList& extra, bool descending, int limit,
                   int offset) const;
    // "key > ?" (op ">"), "key < ?", "key <= ?" over the key columns in order.
    QString compareKey(const char* op) const;
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& values, QString& error) const;
    Key keyOf(const RecordBuffer& row) const;
    QString matchCondition(const RowMatch& match, QVariantList& values) const;

    QSqlDatabase m_db;
    SqlDialect m_dialect;
    SourceQuery m_query;
    QStringList m_keys;
    bool m_rowid;
    std::vector<int> m_keyIndex; // key columns in the record
    QString m_columns;           // the select list
    std::map<qint64, std::vector<RecordBuffer>> m_pages;
    std::map<qint64, Key> m_boundaries; // last key of a page
    std::optional<qint64> m_count;
    qint64 m_prefixRows = 0; // rows 0 .. n-1 have been read (some may since have been dropped)
    qint64 m_lastPage = -1;
    std::vector<RecordBuffer>* m_lastRows = nullptr; // the rows of m_lastPage
};

// One statement stepped forward; rows visited stay in memory. On PostgreSQL
// the statement runs on a connection of its own: the driver streams a
// forward-only result only while its connection runs nothing else, and the
// dataset's connection goes on serving write-backs, lookups and other datasets.
class CursorSource final : public RowSource {
  public:
    CursorSource(QSqlDatabase db, SqlDialect dialect, SourceQuery query);
    ~CursorSource() override;
    CursorSource(const CursorSource&) = delete;
    CursorSource& operator=(const CursorSource&) = delete;
    bool open(QString& error) override;
    RecordBuffer* row(qint64 position, QString& error) override;
    std::optional<qint64> knownCount() const override;
    qint64 count(QString& error) override;
    qint64 loadedPrefix() const override { return qint64(m_rows.size()); }
    void clear() override;
    qint64 find(const RowMatch& match, QString& error) override;
    qint64 positionOfKey(const std::vector<int>& keyColumns, const QVariantList& key,
                         QString& error) override;
    std::optional<QVariant> lookup(const RowMatch& match, int resultColumn, QString& error) override;
    qint64 rowsInMemory() const override { return qint64(m_rows.size()); }

  private:
    bool start(QString& error);
    bool fetchTo(qint64 position, QString& error);
    // The statement's query object on the connection it runs on.
    bool makeCursor(QString& error);
    void releaseCursorDatabase();

    QSqlDatabase m_db;
    SqlDialect m_dialect;
    SourceQuery m_query;
    std::optional<QSqlQuery> m_cursor;
    std::deque<RecordBuffer> m_rows; // a deque keeps earlier rows in place as it grows
    bool m_exhausted = false;
    QString m_cursorConnection; // the statement's own connection, while it has one
};

// Whether a row's value matches a wanted value under the match's options.
bool ValueMatches(const QVariant& actual, const QVariant& wanted, bool caseInsensitive, bool partialKey);

// Runs a statement with positional values: prepared when there are values.
bool ExecSql(QSqlQuery& q, const QString& sql, const QVariantList& values, QString& error);

} // namespace dovetrel::data
