/*
 * Ties a scripted object's DBQuery or DBTable block to a Dataset: it readies the named connection,
 * binds the SQL parameters, opens or executes, builds persistent lookup and calculated fields,
 * links master and detail, and computes calculated values and formatted display text. Opening runs
 * through DoActive: close, set the connection, bind the SQL with DoSQL for queries, apply the
 * block's settings, open, then hook the formats. The errorMessage level decides what a failure
 * does: kSilent shows nothing, higher levels show boxes when the sink allows them, and from kRaise
 * on some steps throw ActionError. The constructor installs DataSetCalcFields as the dataset's
 * calculation handler.
 */
#include "data/engine/DatasetObject.h"

#include "actions/Dispatcher.h"
#include "data/engine/DisplayFormat.h"
#include "model/Messages.h"
#include "model/RoleState.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>
#include <cmath>

namespace dovetrel::data {

namespace {

// Title shared by the connection boxes and the open and execute failure boxes.
const QString kInformation = QStringLiteral("Information");

// Steps 1 to 4 of opening and executing: the named connection, connected.
DBConnection* readyConnection(DatasetObject& object, int errorMessage) {
    // Built once and shared by every call; ByMode shows the boxes only as errorMessage and the
    // sink allow.
    static const ConnectionTexts texts{
        QStringLiteral("Database property is missing."),
        QStringLiteral("Database connection can not be found \"%1\"."),
        QStringLiteral("The database connection \"%1\" is not connected. Open it?")};
    return ReadyConnection(object, errorMessage, texts, ConnectionBoxes::ByMode);
}

// A dataset calculating its fields refuses to close, and the action that
// asked for it (the calculation's own list) ends with the dataset's message.
void closeOrRaise(Dataset& ds) {
    // Each caller closes first, so a new connection, SQL text or field list is given to a closed
    // dataset.
    if (!ds.close()) throw ActionError{ds.lastError()};
}

void showParamError(MessageSink& messages, int errorMessage, const QString& text) {
    // kSilent and below never show a box, and a box also needs a sink that shows error boxes.
    if (errorMessage > kSilent && messages.showsErrorBoxes())
        showMessage(messages, QStringLiteral("SQLParameter Error"), text, MessageIcon::Error);
}

// Names a placeholder may stand for, checked against the database.
IdentifierCheck identifiersOf(DBConnection* connection) {
    // With no connected database no name resolves. A table name matches only table names; a column
    // name is looked up in every table's record, and the first table in the list's order that has
    // it wins. The quoted text keeps the database's own spelling: "customers" matching table
    // "Customers" is quoted as the driver escapes "Customers".
    return [connection](const QString& name, bool table, QString& quoted) {
        if (!connection || !connection->connected()) return false;
        QSqlDatabase db = connection->database();
        const QStringList tables = db.tables(QSql::AllTables);
        for (const QString& t : tables) {
            if (table && t.compare(name, Qt::CaseInsensitive) == 0) {
                quoted = db.driver()->escapeIdentifier(t, QSqlDriver::TableName);
                return true;
            }
            if (table) continue;
            const QSqlRecord r = db.record(t);
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) {
                    quoted = db.driver()->escapeIdentifier(r.fieldName(i), QSqlDriver::FieldName);
                    return true;
                }
        }
        return false;
    };
}

void applyBlockSettings(DatasetObject& object) {
    Dataset& ds = object.dataset();
    // Only the ltReadOnly lock type makes the dataset read-only.
    ds.setReadOnly(object.lockType() == ltReadOnly);
    if (DBTableBlock* t = object.tableBlock()) {
        ds.setTableName(t->TableName);
        ds.setIndexFieldNames(t->IndexFieldNames);
        ds.setFilter(t->Filter);
        ds.setFiltered(t->Filtered);
    } else {
        // Query blocks use the text DoSQL bound last, with its values.
        ds.setSql(object.boundSql().sql, object.boundSql().values);
    }
}

// Step 8 of opening: fields named in the formats show them.
void hookFormats(DatasetObject& object) {
    // Without formats no field gets a text handler.
    if (object.fieldFormats().empty()) return;
    Dataset& ds = object.dataset();
    for (int i = 0; i < ds.fieldCount(); ++i) {
        Field* field = ds.field(i);
        // Names match here without letter case. When several formats name one field, each installs
        // the same handler, and the last one's text becomes a numeric field's edit format.
        for (const TFieldFormat& format : object.fieldFormats()) {
            if (format.Format.isEmpty() ||
                format.FieldName.compare(field->fieldName(), Qt::CaseInsensitive) != 0)
                continue;
            // The handler refers to the object, so it holds only while the object lives.
            field->setGetText([&object](const Field& f, const QString& text, bool display) {
                return DBDataSetFieldGetText(object, f, text, display);
            });
            if (field->isNumeric()) field->setEditFormat(format.Format);
        }
    }
}

} // namespace

DatasetObject::DatasetObject(TAuObject& object, DataContext context)
    : m_object(&object), m_query(dynamic_cast<DBQueryBlock*>(object.Block.get())),
      m_table(dynamic_cast<DBTableBlock*>(object.Block.get())), m_context(std::move(context)) {
    // The block must be a query block or a table block; every accessor below depends on it.
    Q_ASSERT(m_query || m_table);
    // Each calculation the dataset runs comes back here as DataSetCalcFields on this object.
    m_dataset.onCalcFields = [this](Dataset&) { DataSetCalcFields(*this); };
}

// Each accessor reads the query block when there is one, and the table block otherwise.
bool& DatasetObject::storedActive() const {
    return m_query ? m_query->Active : m_table->Active;
}

std::vector<TFieldFormat>& DatasetObject::fieldFormats() const {
    return m_query ? m_query->FieldFormats : m_table->FieldFormats;
}

std::vector<TTableCalField>& DatasetObject::calFields() const {
    return m_query ? m_query->CalFields : m_table->CalFields;
}

std::vector<TTableField>& DatasetObject::lookupFields() const {
    return m_query ? m_query->Fields : m_table->Fields;
}

const QString& DatasetObject::databaseName() const {
    return m_query ? m_query->DatabaseName : m_table->DatabaseName;
}

uint8_t DatasetObject::lockType() const {
    return m_query ? m_query->LockType : m_table->LockType;
}

DBConnection* ReadyConnection(DatasetObject& object, int errorMessage, const ConnectionTexts& texts,
                              ConnectionBoxes boxes) {
    const bool always = boxes == ConnectionBoxes::Always;
    MessageSink& messages = object.messages();
    // Always forces the boxes; otherwise they need a level other than kSilent and a sink that
    // shows error boxes.
    const bool shown = always || (errorMessage != kSilent && messages.showsErrorBoxes());
    const QString& name = object.databaseName();
    if (name.isEmpty()) {
        if (shown) showMessage(messages, kInformation, texts.missing, MessageIcon::Information);
        return nullptr;
    }
    DBConnection* connection =
        object.context().findConnection ? object.context().findConnection(name) : nullptr;
    if (!connection) {
        if (shown) showMessage(messages, kInformation, texts.notFound.arg(name), MessageIcon::Information);
        return nullptr;
    }
    // A connected connection is returned without any box.
    if (connection->connected()) return connection;
    // At run time a dataset never opens a closed connection by itself.
    if (!shown || (!always && !roleState().DesignerRole)) return nullptr;
    // Yes is the default answer; any other answer gives no connection.
    const MessageAnswer answer =
        showMessage(messages, kInformation, texts.notConnected.arg(name), MessageIcon::Question,
                    MessageButtons::YesNo, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return nullptr;
    connection->DoOpen(errorMessage);
    // DoOpen may fail without saying so, so the state is checked again.
    return connection->connected() ? connection : nullptr;
}

bool DoActive(DatasetObject& object, bool act, int errorMessage) {
    Dataset& ds = object.dataset();
    closeOrRaise(ds);
    // The named connection is set even when the dataset is only being closed, or null when no name
    // is given.
    DBConnection* named =
        object.context().findConnection ? object.context().findConnection(object.databaseName()) : nullptr;
    ds.setConnection(object.databaseName().isEmpty() ? nullptr : named);
    // Closing always returns false.
    if (!act) return false;
    DBConnection* connection = readyConnection(object, errorMessage);
    if (!connection) return false;
    // May differ from the first one set when the box led to opening it.
    ds.setConnection(connection);
    if (object.isQuery() && !DoSQL(object, errorMessage)) return false;
    applyBlockSettings(object);
    // From kRaise on, a failed open throws the dataset's own error instead of showing a box.
    if (errorMessage >= kRaise) {
        if (!ds.open()) throw ActionError{ds.lastError()};
        return true;
    }
    if (!ds.open()) {
        if (object.isQuery())
            ShowFailureBox(
                object.messages(), errorMessage, kInformation,
                QStringLiteral("Failed to open DBQuery \"%1\". SQL: %2").arg(object.name(), ds.sql()),
                MessageIcon::Error);
        else
            ShowFailureBox(object.messages(), errorMessage, kInformation,
                           QStringLiteral("Failed to open DBTable \"%1\".").arg(object.name()),
                           MessageIcon::Error);
        return false;
    }
    // Lets the missing calculated field box show again, once, for this open.
    object.m_calcErrorShown = false;
    // Fields exist only once the dataset is open, so formats are hooked after it.
    hookFormats(object);
    return true;
}

bool GetSQLParamValue(DatasetObject& query, const TSQLParam& param, int errorMessage, QString& value) {
    // Without a resolver, every parameter counts as an object not found.
    const SqlParamValue result = query.context().paramValue
                                     ? query.context().paramValue(param)
                                     : SqlParamValue{SqlParamValue::ObjectNotFound, {}};
    // Names and object paths are quoted in the messages; value is left untouched on any failure.
    const QString name = u'"' + param.Name + u'"';
    const QString path = u'"' + param.ObjectName + u'"';
    switch (result.status) {
    case SqlParamValue::Ok:
        value = result.value;
        return true;
    case SqlParamValue::ObjectNotFound:
        showParamError(query.messages(), errorMessage,
                       QStringLiteral("SQLParameter%1: Object can not be found. %2").arg(name, path));
        return false;
    case SqlParamValue::DatasetNotActive:
        showParamError(query.messages(), errorMessage,
                       QStringLiteral("SQLParameter %1: The DataSet is not active. %2").arg(name, path));
        return false;
    case SqlParamValue::FieldNameMissing:
        showParamError(query.messages(), errorMessage,
                       QStringLiteral("SQLParameter %1: The Field Name is missing. %2").arg(name, path));
        return false;
    case SqlParamValue::FieldNotFound:
        showParamError(query.messages(), errorMessage,
                       QStringLiteral("SQLParameter %1: The Field Name can not be found. \"%2\"")
                           .arg(name, param.FieldName));
        return false;
    case SqlParamValue::NotAParameter:
        showParamError(
            query.messages(), errorMessage,
            QStringLiteral("SQLParameter %1: The object can not work as a SQLParameter. %2").arg(name, path));
        return false;
    }
    return false;
}

SqlParamValue DatasetParamValue(DatasetObject& source, const QString& fieldName) {
    Dataset& ds = source.dataset();
    // Checked in this order: the source is active, a field name is given, the field exists.
    if (!ds.active()) return {SqlParamValue::DatasetNotActive, {}};
    if (fieldName.isEmpty()) return {SqlParamValue::FieldNameMissing, {}};
    const Field* field = ds.findField(fieldName);
    if (!field) return {SqlParamValue::FieldNotFound, {}};
    // The value itself: display and edit formats are for people, and a
    // formatted number ("1,234") matches nothing in the database.
    return {SqlParamValue::Ok, field->asString()};
}

bool DoSQL(DatasetObject& query, int errorMessage) {
    // A table object has nothing to bind and fails here.
    DBQueryBlock* block = query.queryBlock();
    if (!block) return false;
    std::vector<PlaceholderValue> values;
    for (const TSQLParam& p : block->Params) {
        // The test looks for the name anywhere in the text, so a name that is part of a longer one
        // also counts as used.
        if (p.Name.isEmpty() || !block->SQL.contains(p.Name)) continue;
        QString value;
        // The first failing parameter ends the binding; its box has already been shown.
        if (!GetSQLParamValue(query, p, errorMessage, value)) return false;
        values.push_back({p.Name, value});
    }
    BoundSql bound;
    QString error;
    // Placeholders that name tables or columns are checked against the connection the dataset
    // holds at this point.
    if (!BindPlaceholders(block->SQL, values, identifiersOf(query.dataset().connection()), bound, error)) {
        showParamError(query.messages(), errorMessage, error);
        return false;
    }
    // Kept for applyBlockSettings and for DoExecuteSQL, which run the bound text.
    query.m_bound = bound;
    query.dataset().setSql(bound.sql, bound.values);
    return true;
}

bool DoExecuteSQL(DatasetObject& query, int errorMessage) {
    Dataset& ds = query.dataset();
    closeOrRaise(ds);
    DBConnection* connection = readyConnection(query, errorMessage);
    if (!connection) return false;
    ds.setConnection(connection);
    if (!DoSQL(query, errorMessage)) return false;
    // Runs on a query of its own, not through the dataset, so no rows are read and the dataset
    // stays closed.
    QSqlQuery q(connection->database());
    QString error;
    if (!ExecSql(q, query.boundSql().sql, query.boundSql().values, error)) {
        // The connection scrubs the error before it is thrown; the box shows the SQL text and not
        // the error.
        error = connection->scrub(error);
        if (errorMessage >= kRaise) throw ActionError{error};
        ShowFailureBox(
            query.messages(), errorMessage, kInformation,
            QStringLiteral("Failed to ExecuteSQL \"%1\". SQL: %2").arg(query.name(), query.boundSql().sql),
            MessageIcon::Error);
        return false;
    }
    return true;
}

void SetDataSetLookupFields(DatasetObject& object, int errorMessage) {
    Dataset& ds = object.dataset();
    closeOrRaise(ds);
    // Persistent fields are dropped even when none are rebuilt, so the dataset falls back to its
    // default fields.
    ds.clearFields();
    if (object.lookupFields().empty() && object.calFields().empty()) return;
    // Opens with the default fields to learn the data columns; a failed open leaves no persistent
    // fields.
    if (!DoActive(object, true, errorMessage)) return;
    std::vector<FieldDef> defs;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const Field* f = ds.field(i);
        // Only types with a field class become persistent fields, here and below; the order is
        // data, lookup, calculated.
        if (!HasFieldClass(f->dataType())) continue;
        FieldDef def = f->def();
        def.kind = FieldKind::Data;
        defs.push_back(def);
    }
    // The width is always the given size, but only string types keep it as a size: ftInteger with
    // 10 gets width 10 and size 0.
    const auto sized = [](FieldDef& def, uint8_t type, int32_t size) {
        def.dataType = type;
        def.displayWidth = size;
        def.size = type == ftString || type == ftWideString ? size : 0;
    };
    for (const TTableField& l : object.lookupFields()) {
        if (!HasFieldClass(l.FieldType)) continue;
        FieldDef def;
        def.name = l.FieldName;
        def.kind = FieldKind::Lookup;
        sized(def, l.FieldType, l.FieldSize);
        DatasetObject* lookup =
            object.context().findDataset ? object.context().findDataset(l.LookupDataSet) : nullptr;
        // A lookup dataset that can not be found leaves the field with no dataset to search.
        def.lookupDataSet = lookup ? &lookup->dataset() : nullptr;
        def.lookupKeyFields = l.LookupKeyFields;
        def.lookupResultField = l.LookupResultField;
        def.keyFields = l.KeyFields;
        defs.push_back(def);
    }
    for (const TTableCalField& c : object.calFields()) {
        if (!HasFieldClass(c.FieldType)) continue;
        FieldDef def;
        def.name = c.FieldName;
        def.kind = FieldKind::Calculated;
        sized(def, c.FieldType, c.FieldSize);
        defs.push_back(def);
    }
    ds.setFieldDefs(defs);
}

void SetMasterSource(DatasetObject& table) {
    DBTableBlock* block = table.tableBlock();
    if (!block) return;
    DatasetObject* master = table.context().findDataset && !block->MasterSource.isEmpty()
                                ? table.context().findDataset(block->MasterSource)
                                : nullptr;
    // The detail fields are the index fields when they are set, otherwise the master's field
    // names.
    const QString detailFields =
        block->IndexFieldNames.isEmpty() ? block->MasterFields : block->IndexFieldNames;
    // An empty MasterSource or an unknown name gives nullptr, which removes the link.
    table.dataset().setMaster(master ? &master->dataset() : nullptr, block->MasterFields, detailFields);
}

double GetCalFieldParamValue(Dataset* dataset, const TCalFieldParam& operand) {
    if (!dataset || !dataset->active()) return 0;
    // A text naming a field reads that field, and only integer, float and currency-like types give
    // a number; a field of another type gives an invalid 0 without trying the text as a number. A
    // text naming no field is parsed as a number in the default locale.
    const auto term = [dataset](const QString& text, bool& valid) -> double {
        valid = false;
        if (text.isEmpty()) return 0;
        if (const Field* f = dataset->findField(text)) {
            switch (f->dataType()) {
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftAutoInc:
            case ftLongWord:
            case ftShortint:
            case ftByte:
            case ftLargeint:
                valid = true;
                return double(f->asLargeInt());
            case ftFloat:
            case ftCurrency:
            case ftBCD:
                valid = true;
                // Float, currency and BCD fields are read as currency, to four decimals.
                return f->asCurrency();
            case ftExtended:
            case ftSingle:
                valid = true;
                return f->asFloat();
            default:
                return 0;
            }
        }
        const double number = QLocale().toDouble(text, &valid);
        return valid ? number : 0;
    };
    bool mValid = false, fValid = false, dValid = false;
    const double m = term(operand.Multiply, mValid);
    const double f = term(operand.FieldName, fValid);
    double v;
    // Multiply "2" with a field holding 3 gives 6; when only one of the two is valid it stands
    // alone, and when neither is, the operand adds 0.
    if (mValid && fValid)
        v = m * f;
    else if (mValid)
        v = m;
    else if (fValid)
        v = f;
    else
        return 0;
    const double d = term(operand.Divide, dValid);
    // A valid divisor divides: 6 with Divide "4" gives 1.5; a zero divisor gives 0 rather than
    // infinity.
    if (dValid) return d == 0 ? 0 : v / d;
    return v;
}

void DataSetCalcFields(DatasetObject& object) {
    Dataset& ds = object.dataset();
    for (const TTableCalField& c : object.calFields()) {
        double sum = 0;
        for (const TCalFieldParam& p : c.PlusFields)
            sum += GetCalFieldParamValue(&ds, p);
        for (const TCalFieldParam& p : c.MinusFields)
            sum -= GetCalFieldParamValue(&ds, p);
        // fieldByName sets the dataset's error, which the box below shows.
        Field* field = ds.fieldByName(c.FieldName);
        if (!field) {
            // The calculation fails for every record read, so the box comes
            // once per open, and after the read that raised it: it may be a
            // grid painting its rows. The rest of the calculation and the
            // list are left out, as after any failed calculation.
            if (!object.m_calcErrorShown && object.messages().showsErrorBoxes()) {
                object.m_calcErrorShown = true;
                // A zero timer shows the box once control returns to the event loop; it captures
                // the sink and a copy of the text, not the dataset.
                QTimer::singleShot(
                    0, [sink = &object.messages(), text = ds.lastError()] { ShowErrorBox(*sink, text); });
            }
            return;
        }
        switch (c.FieldType) {
        case ftInteger:
            // Integers are rounded to 0 decimals, currency to 4, with RoundHalfEven.
            field->setValue(qlonglong(RoundHalfEven(sum, 0)));
            break;
        case ftBoolean:
            // Any nonzero sum is true.
            field->setValue(sum != 0);
            break;
        case ftFloat:
            field->setValue(sum);
            break;
        case ftCurrency:
            field->setValue(RoundHalfEven(sum, 4));
            break;
        case ftDate:
        case ftTime:
        case ftDateTime:
            // The sum is taken as a day serial.
            field->setValue(SerialToDateTime(sum));
            break;
        default:
            // Every other type stores the sum as text.
            field->setValue(FloatToStr(sum));
            break;
        }
    }
    // The context's calculation actions run once per record, after every calculated field has been
    // set.
    if (object.context().calcActions) object.context().calcActions(object);
}

QString DBDataSetFieldGetText(const DatasetObject& object, const Field& field, const QString& text,
                              bool display) {
    // Edit text passes unchanged; formats apply to display only.
    if (!display) return text;
    for (const TFieldFormat& format : object.fieldFormats()) {
        // Names are compared exactly here, letter case included, and the first match wins.
        if (format.FieldName != field.fieldName()) continue;
        // An empty number shows as 0 in its format, an empty date as nothing.
        if (field.isNumeric()) return FormatFloat(format.Format, field.asFloat());
        if (field.isDateTime())
            return field.isNull() ? QString() : FormatDateTime(format.Format, field.asDateTime());
        QString shown = format.Format;
        // Each '~' in the format becomes the field's text: format "~ kg" with value 5 shows "5
        // kg".
        shown.replace(u'~', field.asString(), Qt::CaseInsensitive);
        return shown;
    }
    // A field with no format keeps the text it would show.
    return text;
}

} // namespace dovetrel::data
