// The runtime side of the two dataset kinds, otDBQuery and otDBTable: their
// stored blocks put onto the dataset engine. Opening and executing, SQL
// parameters bound from other objects, persistent, lookup and calculated
// fields, and display formats. The form that owns the objects supplies the
// connections, the other objects and the values of parameter sources.
#pragma once

#include "data/engine/DBConnection.h"
#include "data/engine/Dataset.h"
#include "data/engine/SqlText.h"
#include "data/objects/DatasetBlocks.h"
#include "model/Records.h"

#include <functional>

namespace dovetrel::data {

// What a parameter's source object yields: its value, or why it yields none.
struct SqlParamValue {
    enum Status { Ok, ObjectNotFound, DatasetNotActive, FieldNameMissing, FieldNotFound, NotAParameter };
    Status status = Ok;
    QString value;
};

class DatasetObject;

// What the form gives its dataset objects.
struct DataContext {
    // Where the objects' boxes go: the sink of the form's run.
    MessageSink* messages = nullptr;
    // The connection of that name (exact comparison), or nullptr.
    std::function<DBConnection*(const QString& name)> findConnection;
    // The dataset object at an object path of the form, or nullptr (lookup
    // datasets, master sources).
    std::function<DatasetObject*(const QString& path)> findDataset;
    // The current value of a parameter's source object. For a source that is
    // itself a dataset object the form may answer with DatasetParamValue.
    std::function<SqlParamValue(const TSQLParam& param)> paramValue;
    // Runs the object's "OnCalcFields" list after its calculated fields are computed.
    std::function<void(DatasetObject& object)> calcActions;
};

class DatasetObject {
  public:
    // `object` is an otDBQuery or otDBTable object with its block.
    DatasetObject(TAuObject& object, DataContext context);
    DatasetObject(const DatasetObject&) = delete;
    DatasetObject& operator=(const DatasetObject&) = delete;

    TAuObject& object() const { return *m_object; }
    const QString& name() const { return m_object->ObjectName; }
    bool isQuery() const { return m_query != nullptr; }
    DBQueryBlock* queryBlock() const { return m_query; }
    DBTableBlock* tableBlock() const { return m_table; }
    Dataset& dataset() { return m_dataset; }
    DataContext& context() { return m_context; }
    MessageSink& messages() const { return *m_context.messages; }

    // What both kinds keep: whether the dataset is stored open, and the lists.
    bool& storedActive() const;
    std::vector<TFieldFormat>& fieldFormats() const;
    std::vector<TTableCalField>& calFields() const;
    std::vector<TTableField>& lookupFields() const;
    const QString& databaseName() const;
    uint8_t lockType() const;

    // The SQL text and values of the last DoSQL (query).
    const BoundSql& boundSql() const { return m_bound; }

  private:
    friend bool DoSQL(DatasetObject& query, int errorMessage);
    friend bool DoActive(DatasetObject& object, bool act, int errorMessage);
    friend void DataSetCalcFields(DatasetObject& object);
    TAuObject* m_object;
    DBQueryBlock* m_query = nullptr;
    DBTableBlock* m_table = nullptr;
    DataContext m_context;
    Dataset m_dataset;
    BoundSql m_bound;
    bool m_calcErrorShown = false; // since the last open
};

// What is said when a dataset object's connection is not ready; %1 is the
// connection's name.
struct ConnectionTexts {
    QString missing;
    QString notFound;
    QString notConnected; // asks whether to open it
};

// Whether the boxes and the question follow the error mode and the role
// (opening and executing: only the designer offers to open a closed
// connection) or are always shown (the designer's field lists).
enum class ConnectionBoxes { ByMode, Always };

// The dataset object's named connection, connected (opened with
// `errorMessage` when the user agrees), or nullptr after the box or question
// that says why not.
DBConnection* ReadyConnection(DatasetObject& object, int errorMessage, const ConnectionTexts& texts,
                              ConnectionBoxes boxes);

// Closes the dataset and connects it to its named connection; with `act`
// opens it (a query with its parameters bound). True when it is open. A
// dataset calculating its fields can not close: ActionError in every mode
// (the same for executing and rebuilding the fields).
bool DoActive(DatasetObject& object, bool act, int errorMessage);
// Binds the query's parameters to its SQL text and gives the result to the dataset.
bool DoSQL(DatasetObject& query, int errorMessage);
// Runs the query's SQL text as a command; the query stays closed.
bool DoExecuteSQL(DatasetObject& query, int errorMessage);
// The current value of one parameter, with the "SQLParameter Error" box on failure.
bool GetSQLParamValue(DatasetObject& query, const TSQLParam& param, int errorMessage, QString& value);
// A dataset object as a parameter source: the value of its field in the
// current record as plain text, without the field's formats.
SqlParamValue DatasetParamValue(DatasetObject& source, const QString& fieldName);

// Rebuilds the persistent fields: the dataset's own, then the lookup fields,
// then the calculated fields. The dataset is left closed.
void SetDataSetLookupFields(DatasetObject& object, int errorMessage);
// A table's master: the dataset object named by MasterSource (none when not found).
void SetMasterSource(DatasetObject& table);

// Computes the calculated fields of the active record, then runs the object's
// "OnCalcFields" list. A definition naming no field stops both: the dataset
// takes the error, shown once per open.
void DataSetCalcFields(DatasetObject& object);
// One operand of a calculated field: Multiply * FieldName / Divide.
double GetCalFieldParamValue(Dataset* dataset, const TCalFieldParam& operand);
// The text of a field with the object's display format applied (display only).
QString DBDataSetFieldGetText(const DatasetObject& object, const Field& field, const QString& text,
                              bool display);

} // namespace dovetrel::data
