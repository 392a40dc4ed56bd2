/*
 * Runs the DataSet, DataSetLocate and ExecuteSQL commands on a dataset object found on the form by
 * the action's Param1 path, and registers them in the command table. Each handler returns false
 * when its target or option does not apply. A failing dataset operation ends the running action
 * list with ActionError carrying the dataset's own error text. Opening, closing and SQL execution
 * go through data-layer helpers that report through message boxes instead.
 */
#include "actions/DataCommands.h"

#include "actions/ValueSources.h"
#include "data/engine/LiveDataSet.h"

namespace dovetrel {

namespace {

using data::Dataset;
using data::DatasetObject;
using data::DatasetState;

// A path that names no object, or an object that is no dataset object, gives nullptr.
DatasetObject* namedDataset(ActionForm* form, const QString& path) {
    TAuObject* object = form ? form->findObject(path) : nullptr;
    return object ? data::datasetObjectOf(*object) : nullptr;
}

// A failing dataset operation ends the running list with the dataset's message.
void raiseUnless(bool ok, const Dataset& ds) {
    if (!ok) throw ActionError{ds.lastError()};
}

void requireOpen(Dataset& ds) {
    if (!ds.active()) throw ActionError{QStringLiteral("The dataset is not open.")};
}

// Moving away from a record being edited posts it when it was changed.
void leaveEditing(Dataset& ds) {
    // Browse or closed states have nothing to post, and an unchanged edit is cancelled rather than
    // posted, so moving never writes an untouched record.
    if (ds.state() != DatasetState::Edit && ds.state() != DatasetState::Insert) return;
    if (ds.modified())
        raiseUnless(ds.post(), ds);
    else
        ds.cancel();
}

bool dataSetCommand(ActionForm* form, const TAuAction& a) {
    DatasetObject* object = namedDataset(form, a.Param1);
    if (!object) return false;
    Dataset& ds = object->dataset();
    // OptionInt picks the operation: 0 open, 1 close, 2 to 5 move, 6 to 8 edit states, 9 delete,
    // 10 post, 11 cancel, 12 refresh; other values give false.
    switch (a.OptionInt) {
    case 0:
        data::DoActive(*object, true, data::kMessageBoxes);
        return true;
    case 1:
        data::DoActive(*object, false, data::kMessageBoxes);
        return true;
    case 2:
        raiseUnless(ds.first(), ds);
        return true;
    case 3:
        raiseUnless(ds.last(), ds);
        return true;
    case 4:
        requireOpen(ds);
        // A pending change is posted before the move, so a failing post stops the move.
        leaveEditing(ds);
        // Standing on the first record is no failure.
        raiseUnless(ds.prior() || ds.bof(), ds);
        return true;
    case 5:
        requireOpen(ds);
        leaveEditing(ds);
        // As with prior, standing on the last record is no failure.
        raiseUnless(ds.next() || ds.eof(), ds);
        return true;
    case 6:
        raiseUnless(ds.edit(), ds);
        return true;
    case 7:
        raiseUnless(ds.append(), ds);
        return true;
    case 8:
        raiseUnless(ds.insert(), ds);
        return true;
    case 9:
        raiseUnless(ds.remove(), ds);
        return true;
    case 10:
        requireOpen(ds);
        // Posting outside edit or insert raises its own message rather than the dataset's.
        if (ds.state() != DatasetState::Edit && ds.state() != DatasetState::Insert)
            throw ActionError{QStringLiteral("The dataset is not in edit or insert mode.")};
        raiseUnless(ds.post(), ds);
        return true;
    case 11:
        // Nothing is pending on a closed dataset: nothing to cancel, and no failure.
        ds.cancel();
        return true;
    case 12:
        raiseUnless(ds.refresh(), ds);
        return true;
    default:
        return false;
    }
}

// The key by its value's code; nothing for codes past the field code.
std::optional<QVariant> locateKey(const TAuValue& v) {
    switch (v.Id) {
    case vidString:
        return QVariant(v.StringValue);
    case vidInteger:
    case vidColor:
        return QVariant(qlonglong(v.IntegerValue));
    case vidBoolean:
        return QVariant(v.BooleanValue);
    case vidField:
        return v.FieldValue ? data::fieldVariant(*v.FieldValue) : QVariant();
    case vidFloat:
    case vidDateTime:
    case vidDate:
    case vidTime:
        return QVariant(v.FloatValue);
    default:
        return std::nullopt;
    }
}

bool dataSetLocate(ActionForm* form, const TAuAction& a) {
    DatasetObject* object = namedDataset(form, a.Param1);
    if (!object) return false;
    Dataset& ds = object->dataset();
    // A closed dataset, or a field name the dataset lacks, gives false before any value is read.
    if (!ds.active() || !ds.findField(a.Param3)) return false;
    TAuValue value;
    // The key value is read through GetAuObjectValue from Param2 and Param4; a failed read gives
    // false.
    if (!GetAuObjectValue(form, a.Param2, a.Param4, value)) return false;
    const std::optional<QVariant> key = locateKey(value);
    if (!key) return false;
    data::LocateOptions options;
    options.partialKey = a.OptionBool;
    // Whether a record was found is not reported; without one the cursor stays.
    ds.locate(a.Param3, {*key}, options);
    return true;
}

bool executeSql(ActionForm* form, const TAuAction& a) {
    DatasetObject* object = namedDataset(form, a.Param1);
    // Only query objects execute SQL; any other dataset object gives false.
    if (!object || !object->isQuery()) return false;
    data::DoExecuteSQL(*object, data::kMessageBoxes);
    return true;
}

} // namespace

void registerDataCommands(CommandTable& table) {
    table.set(ctDataSet, dataSetCommand);
    table.set(ctDataSetLocate, dataSetLocate);
    table.set(ctExecuteSQL, executeSql);
}

} // namespace dovetrel
