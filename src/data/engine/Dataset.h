// The dataset engine: a table or the result of a SQL text, read lazily, with a
// current record, field objects, editing written back by key, filters,
// master-detail links and the events data-bound controls and actions follow.
#pragma once

#include "data/engine/RowSource.h"
#include "data/objects/DatasetBlocks.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace dovetrel::data {

class DBConnection;
class Dataset;

// Field type ordinals beyond those the dataset blocks name.
inline constexpr uint8_t ftBytes = 12;
inline constexpr uint8_t ftVarBytes = 13;
inline constexpr uint8_t ftBlob = 15;
inline constexpr uint8_t ftMemo = 16;
inline constexpr uint8_t ftFixedChar = 23;
inline constexpr uint8_t ftGuid = 35;
inline constexpr uint8_t ftTimeStamp = 36;
inline constexpr uint8_t ftFMTBcd = 37;
inline constexpr uint8_t ftFixedWideChar = 38;
inline constexpr uint8_t ftWideMemo = 39;

bool HasFieldClass(uint8_t type);
bool IsIntegerType(uint8_t type);
bool IsNumericType(uint8_t type);
bool IsDateTimeType(uint8_t type);
bool IsStringType(uint8_t type);
// A date, time or date-time as databases write it in text ("2024-03-05",
// "2024-03-05 14:07:00", ISO with "T" and milliseconds); invalid when it is none.
QDateTime ParseDateTimeText(const QString& text);
// A value read from a database or a field as a point in time: dates at
// midnight, a time of day on the day date-time serials count from, texts as
// above (or a bare time), numbers as day serials; invalid for anything else.
QDateTime DateTimeOfValue(const QVariant& value);
// True for a date, a time or a date-time value (not for texts that read as one).
bool IsDateTimeValue(const QVariant& value);

enum class FieldKind { Data, Calculated, Lookup };
enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

// A persistent field: built once, kept across closes and opens.
struct FieldDef {
    QString name;
    uint8_t dataType = ftWideString;
    int size = 0;
    int displayWidth = 0;
    FieldKind kind = FieldKind::Data;
    // Lookup fields: the dataset searched, the fields of this dataset that hold
    // the key, the searched dataset's key fields and the field shown; field
    // lists are separated by ';'.
    Dataset* lookupDataSet = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
};

class Field {
  public:
    Field(Dataset& dataset, FieldDef def);

    Dataset& dataset() const { return *m_dataset; }
    const QString& fieldName() const { return m_def.name; }
    uint8_t dataType() const { return m_def.dataType; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    int displayWidth() const { return m_def.displayWidth; }
    const FieldDef& def() const { return m_def; }
    int index() const { return m_index; }
    bool isNumeric() const { return IsNumericType(m_def.dataType); }
    bool isDateTime() const { return IsDateTimeType(m_def.dataType); }

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // A value must be given before a record is posted.
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // The database fills it (auto-increment, a column default) when left empty on insert.
    bool hasServerDefault() const { return m_serverDefault; }

    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    const QString& editFormat() const { return m_editFormat; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    // Replaces the field's text: receives the text the field would show
    // (display) or edit (not display) and returns the text to use.
    using GetText = std::function<QString(const Field& field, const QString& text, bool display)>;
    void setGetText(GetText handler) { m_getText = std::move(handler); }
    bool hasGetText() const { return bool(m_getText); }

    // The value in the active record (null when there is none), in the
    // field's type: qlonglong, double, bool, QString, QDate, QTime, QDateTime, QByteArray.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    // The value as the platform's currency: four decimals.
    double asCurrency() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    // The text for editing and the text for display (formats and handlers applied).
    QString text() const;
    QString displayText() const;

    // In the edit or insert state (calculated and lookup fields: while the
    // dataset computes them). False with the dataset's error set.
    bool setValue(const QVariant& value);
    // The text parsed by the field's type; an empty text clears non-text fields.
    bool setText(const QString& text);
    bool clear() { return setValue(QVariant()); }

    // The value converted to this field's type; `ok` false when it does not convert.
    QVariant convert(const QVariant& raw, bool* ok = nullptr) const;

  private:
    friend class Dataset;
    QString plainText(const QVariant& v) const;

    Dataset* m_dataset;
    FieldDef m_def;
    int m_index = 0;
    int m_column = -1; // data fields: column of the source's record
    int m_slot = -1;   // calculated and lookup fields: slot of the record's computed values
    bool m_readOnly = false;
    bool m_required = false;
    bool m_serverDefault = false;
    QString m_displayFormat;
    QString m_editFormat;
    GetText m_getText;
};

enum class DatasetEvent {
    Opened,
    Closed,
    Scrolled,      // another record became current
    StateChanged,  // browse, edit, insert
    RecordChanged, // a field of the current record changed
    DataChanged,   // rows were added, removed or read again
};

// Data-bound controls and detail datasets follow a dataset through this.
class DatasetObserver {
  public:
    virtual ~DatasetObserver() = default;
    virtual void datasetEvent(Dataset& dataset, DatasetEvent event) = 0;
    // The dataset is being destroyed: an observer lets go of it and touches it no more.
    virtual void datasetGone(Dataset& dataset) = 0;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class Dataset final : public DatasetObserver {
  public:
    Dataset();
    ~Dataset() override;
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // ---- what is read; set while closed (filters also while open)
    void setConnection(DBConnection* connection);
    DBConnection* connection() const { return m_connection; }
    // A table dataset.
    void setTableName(const QString& table);
    const QString& tableName() const { return m_table; }
    // A query dataset: the SQL text with '?' for each bound value.
    void setSql(const QString& sql, const QVariantList& values = {});
    const QString& sql() const { return m_sql; }
    // Sort order: field names separated by ';'.
    void setIndexFieldNames(const QString& names) { m_indexFieldNames = names; }
    const QString& indexFieldNames() const { return m_indexFieldNames; }
    // Filter text: comparisons of fields with literals joined by AND, OR,
    // NOT, parentheses; LIKE with '*' or '%', IS [NOT] NULL, IN (...).
    // Changing either while open reads the rows again from the first.
    bool setFilter(const QString& filter);
    const QString& filter() const { return m_filter; }
    bool setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    // Shows only the rows whose detail fields equal the master's current
    // master fields (lists separated by ';'); nullptr removes the link.
    void setMaster(Dataset* master, const QString& masterFields, const QString& detailFields);
    Dataset* master() const { return m_master; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    // Persistent fields: kept across closes and opens in this order; data
    // fields find their column by name at each open.
    void setFieldDefs(const std::vector<FieldDef>& defs);
    void clearFields();
    bool hasPersistentFields() const { return m_persistent; }

    // ---- state
    // Opening, closing, moving and changing records are refused (false, with
    // the error set) while the dataset calculates its fields: the
    // calculation works on a record the dataset holds.
    bool open();
    bool close();
    bool active() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    bool calculating() const { return m_state == DatasetState::CalcFields; }
    const QString& lastError() const { return m_error; }

    // ---- navigation
    bool first();
    bool last();
    bool next();
    bool prior();
    // Moves by up to `distance` records; returns how far it moved.
    qint64 moveBy(qint64 distance);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty();
    // 1-based; 0 when there is no current record.
    qint64 recNo() const;
    bool setRecNo(qint64 recNo);
    // The number of records; reads the whole result when it is not known yet. -1 on failure.
    qint64 recordCount();
    std::optional<qint64> knownRecordCount() const;

    // ---- editing
    bool edit();
    // A new record before the current one (insert) or after the last (append).
    bool insert();
    bool append();
    bool post();
    void cancel();
    bool remove();
    // Reads the rows again and stays on the current record where it still exists.
    bool refresh();
    bool modified() const { return m_modifiedAny; }
    // The position of the record being inserted; -1 outside the insert state.
    qint64 insertPosition() const { return m_state == DatasetState::Insert ? m_insertPos : -1; }

    // ---- searching
    // Moves to the first record whose fields (names separated by ';') hold
    // the values; false, not moving, when none does.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});
    // The result field's value in the first record whose key fields hold the
    // values, without moving; null when none does.
    QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

    // ---- fields
    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int index) const { return m_fields[size_t(index)].get(); }
    // Searches without letter case; nullptr when there is no such field.
    Field* findField(const QString& name) const;
    // As findField, setting the error when there is none.
    Field* fieldByName(const QString& name);
    QStringList fieldNames() const;

    // ---- rows for grids, without moving the current record
    qint64 loadedRowCount() const;
    // Reads up to `rows` more rows past the loaded ones; returns the new loaded count.
    qint64 fetchMore(qint64 rows);
    QVariant valueAt(qint64 position, const Field& field);
    QString displayTextAt(qint64 position, const Field& field);
    // Rows the engine holds in memory.
    qint64 rowsInMemory() const { return m_source ? m_source->rowsInMemory() : 0; }

    // ---- events (each runs after the change it names)
    std::function<void(Dataset&)> afterOpen;
    std::function<void(Dataset&)> afterClose;
    std::function<void(Dataset&)> afterScroll;
    std::function<void(Dataset&)> afterInsert;
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> afterDelete;
    // Computes the calculated fields of the active record; fields are set
    // with setValue while the state is CalcFields.
    std::function<void(Dataset&)> onCalcFields;

    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);

    // Follows the master dataset.
    void datasetEvent(Dataset& dataset, DatasetEvent event) override;

  private:
    friend class Field;
    friend class DBConnection;
    const RecordBuffer* activeRecord() const;
    // False when the record or the dataset itself is gone once the
    // calculation's handler returns: then neither may be touched.
    bool ensureCalculated(const RecordBuffer& record) const;
    // Closes whatever runs: for the destructor and a connection that closed.
    void shutDown();
    // The connection is being destroyed: closed now, or once a calculation
    // running on the record has ended.
    void connectionGone();
    void datasetGone(Dataset& dataset) override;
    bool checkNotCalculating();
    bool fail(const QString& message);
    void notify(DatasetEvent event);
    void scrolled();
    bool checkActive();
    bool checkBrowse();
    bool checkWritable();
    bool buildSource();
    // Reads the rows again from the first (a new filter, another master record).
    bool reread();
    bool bindFields();
    bool moveTo(qint64 position);
    bool masterCondition(QStringList& where, QVariantList& values);
    std::vector<int> writeKeyColumns() const;
    QVariantList keyValuesOf(const RecordBuffer& record) const;
    bool afterWrite(const QVariantList& key);
    bool postUpdate();
    bool postInsert(QVariantList& key);
    void startInsert(qint64 position);
    QString quoted(const QString& identifier) const;

    DBConnection* m_connection = nullptr;
    QString m_table;
    QString m_sql;
    QVariantList m_sqlValues;
    QString m_indexFieldNames;
    QString m_filter;
    bool m_filtered = false;
    Dataset* m_master = nullptr;
    QStringList m_masterFields;
    QStringList m_detailFields;
    bool m_readOnly = false;

    std::unique_ptr<RowSource> m_source;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_persistent = false;
    int m_calcSlots = 0;
    // Writing back: the table and the record columns of its primary key.
    QString m_writeTable;
    QStringList m_writeKey;
    QString m_writeProblem; // why records can not be changed, when they can not

    DatasetState m_state = DatasetState::Inactive;
    qint64 m_pos = 0;
    bool m_bof = true;
    bool m_eof = true;
    qint64 m_insertPos = -1;
    RecordBuffer m_buffer; // the record being edited or inserted
    std::vector<bool> m_modified;
    bool m_modifiedAny = false;
    mutable const RecordBuffer* m_override = nullptr; // a record read outside the cursor
    QString m_error;
    std::vector<DatasetObserver*> m_observers;
    // Expires with the dataset: a calculation whose handler freed the
    // dataset learns it from this.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace dovetrel::data
