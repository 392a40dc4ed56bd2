// What each object kind does in the engine: the properties that actions read
// and write by name, the events its form acts on, whether it takes the focus,
// and how LoadFromFile and SaveToFile treat it. Each kind family registers
// its own entries from its folder (the family's *Engine.cpp); the families
// are listed once, in objects/EngineKinds.cpp. The table is built on first
// use and read-only afterwards, so any thread may read it.
#pragma once

#include "actions/FileTransfer.h"
#include "actions/ObjectEvents.h"
#include "actions/PropertyTable.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace dovetrel {

// A property that LoadFromFile and SaveToFile move between a stored field and
// a file: lines and text as a text file, bytes as a rich text file, a picture
// as a file of its own format.
struct FileField {
    QString property;
    int field; // in the kind's field list
};

struct EngineKind {
    PropertyTable properties;
    // The stored fields that the properties and the file fields name.
    FieldList fields;
    // The events that the form runs the object's action lists for.
    ObjectEvents events;
    // A change runs the "Actions (OnChange)" list.
    bool runsChangeActions = false;
    // SetFocus may give it the focus.
    bool takesFocus = false;
    std::vector<FileField> fileFields;
    // The file properties that are not a stored field.
    FileTransferFn fileTransfer = nullptr;
    // A data-bound control: the fields that name its dataset and, for the
    // lookup kinds, its list dataset; -1 for none.
    int dataSetField = -1;
    int listDataSetField = -1;
    // The text an SQL parameter takes from an object of the kind; unset: the
    // kind gives no parameter value (datasets give a field's).
    QString (*paramText)(ActionForm* form, TAuObject& object) = nullptr;
};

// Fills one kind's entry. Property rows come in the order given, after the
// header's; a row of a name the entry has already replaces that row.
class EngineKindBuilder {
  public:
    EngineKindBuilder(EngineKind& entry, TObjectType kind);

    // A property that is the block field listed under `path`.
    EngineKindBuilder& stored(const char* name, const char* path);
    EngineKindBuilder& computed(const char* name, Accepts accepts, PropertyRead read,
                                PropertyWrite write = nullptr);
    // Changes of the last row.
    EngineKindBuilder& readAs(int32_t id);
    EngineKindBuilder& accepts(Accepts a);
    EngineKindBuilder& writer(PropertyWrite write);
    EngineKindBuilder& fades();
    EngineKindBuilder& unseen();
    // An opacity: what is written is kept within 0-100.
    EngineKindBuilder& percent();

    // Objects without bounds of their own (pages, timers, datasets, reports).
    EngineKindBuilder& withoutBounds();
    // Any name that is no property is a field of the object's dataset.
    EngineKindBuilder& datasetFields();
    EngineKindBuilder& raises(ObjectEvents events);
    EngineKindBuilder& runsChangeActions();
    EngineKindBuilder& takesFocus();
    // A file property kept in the block field listed under `path`.
    EngineKindBuilder& file(const char* property, const char* path);
    EngineKindBuilder& files(FileTransferFn transfer);
    // A data-bound control, its dataset named by the block field listed under
    // `dataSet` and its list dataset by the one under `listDataSet`.
    EngineKindBuilder& boundTo(const char* dataSet, const char* listDataSet = nullptr);
    EngineKindBuilder& paramText(QString (*text)(ActionForm* form, TAuObject& object));

  private:
    EngineKindBuilder& add(PropertyRow row);
    template <class F> EngineKindBuilder& last(F&& change);
    // The field's index in the kind's field list; a path that the kind's
    // block does not list is a programming error, caught by the first use.
    int field(const char* path);

    EngineKind& m_entry;
    TObjectType m_kind;
    size_t m_last = 0;
    // The kind's block with its defaults, where the fields' kinds are found.
    std::unique_ptr<ObjectBlock> m_sample;
};

class EngineKindTable {
  public:
    EngineKindTable();
    // Starts the kind's entry again.
    EngineKindBuilder add(TObjectType kind);
    const EngineKind& get(TObjectType kind) const { return m_kinds[size_t(kind)]; }
    // Ends the registration: the rows are indexed by name.
    void finish();

  private:
    std::array<EngineKind, kObjectTypeCount> m_kinds;
};

// Fills the table with every family's entries; defined where the families are.
void registerEngineKinds(EngineKindTable& table);

const EngineKind& engineKind(TObjectType kind);

inline bool KindRaises(TObjectType kind, ObjectEvent event) {
    return engineKind(kind).events.has(event);
}

inline bool KindRunsChangeActions(TObjectType kind) {
    return engineKind(kind).runsChangeActions;
}

// The dataset paths a data-bound object's block names: its dataset and its
// list dataset (empty where there is none). Nothing for the other kinds.
std::optional<std::pair<QString, QString>> BoundDataSetNames(TAuObject& object);

} // namespace dovetrel
