// The properties that actions read and write by name ("[Caption]",
// "[VariableInteger]"), one table per object kind, registered by the kind's
// family with the rest of its engine part (EngineKindTable.h). A property
// that is a stored field names that field as the block lists it
// (FieldVisitor), so reading and writing go to the block itself and the
// control only shows the change; the inspector can use the same rows. The
// rest are computed from several fields, the object header, or a live
// control (ControlViews.h).
#pragma once

#include "actions/ActionValue.h"
#include "model/FieldAccess.h"
#include "model/ObjectType.h"

#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace dovetrel {

class ActionForm;
class PartnerValue;

// The value types a property takes when written.
enum class Accepts : uint8_t {
    None,           // read only: writing it does nothing
    String,         // code 0
    Integer,        // 1 and 7
    Number,         // 1 and 7 as doubles, 2 to 5
    Boolean,        // 6
    Font,           // 9
    Picture,        // 10
    PictureOrField, // 10, or a blob field holding a picture
    RichText,       // 11 to 13, or a blob field
    StringOrNumber, // 0, or a number
};

bool acceptsValue(Accepts accepts, int id);
// What a stored field of that kind takes when it is written as it is.
Accepts acceptsOfStored(StoredKind kind);

struct PropertyRow;

// What a property's reading or writing works on. `form` is the form that
// holds the object (data-bound controls find their dataset there); it is
// nullptr for an object outside any form.
struct PropertyContext {
    ActionForm* form;
    TAuObject& object;
    const PropertyRow& row;
    PartnerValue* partner; // reads only; never nullptr there
    // The row's stored field in the object's block; nullptr for a computed row.
    void* field = nullptr;

    template <class B> B& block() const { return static_cast<B&>(*object.Block); }
    template <class T> T& stored() const { return *static_cast<T*>(field); }
};

using PropertyRead = bool (*)(PropertyContext& c, TAuValue& out);
using PropertyWrite = void (*)(PropertyContext& c, const TAuValue& value);

struct PropertyRow {
    QString name;
    Accepts accepts = Accepts::None;
    // A stored field: its name in the block's field list ("PanelBack.Caption"),
    // its kind, and its index in the kind's field list.
    QString fieldPath;
    StoredKind stored = StoredKind::None;
    int field = -1;
    int32_t readId = -1;           // the code a stored field reads as; -1: its kind's own
    PropertyRead read = nullptr;   // computed reading, in place of the field
    PropertyWrite write = nullptr; // computed writing, in place of the field
    // A new text or picture enters through the fade transition of a fading control.
    bool fades = false;
    // A write changes what the control shows (variables' values show nowhere).
    bool shown = true;
    // A name of the object header, which every kind has.
    bool header = false;
};

class PropertyTable {
  public:
    TObjectType kind = otPanel;
    std::vector<PropertyRow> rows;
    // otDBQuery and otDBTable: any other name is a field of the dataset.
    bool datasetFields = false;

    const PropertyRow* find(QStringView name) const {
        const auto it = m_byName.constFind(Name{name});
        return it == m_byName.cend() ? nullptr : &rows[size_t(*it)];
    }
    void index();

  private:
    // Property names are short and bracketed: their length and a few of
    // their letters spread them well enough, and cost less than hashing
    // every character on each lookup.
    struct Name {
        QStringView text;
        bool operator==(const Name& o) const { return text == o.text; }
    };
    friend size_t qHash(const Name& n, size_t seed) {
        const QStringView t = n.text;
        const qsizetype size = t.size();
        if (size < 4) return qHash(t, seed);
        return qHashMulti(seed, size, t[1].unicode(), t[size / 2].unicode(), t[size - 3].unicode(),
                          t[size - 2].unicode());
    }

    QHash<Name, int> m_byName;
};

// The kind's table; the header's names ([Visible], [Enabled], the bounds)
// come first in every table.
const PropertyTable& propertyTable(TObjectType kind);

// An action's property names stay the same string objects from run to run:
// a run keeps the rows it found by the identity of the name's characters,
// holding the name so that they stay where they are. The tables never change
// once built, so a row found stays right.
class PropertyRowCache {
  public:
    const PropertyRow* find(const PropertyTable& table, const QString& name);

  private:
    struct Seen {
        QString text;
        TObjectType kind = otPanel;
        const PropertyRow* row = nullptr;
    };
    std::array<Seen, 256> m_seen;
};

// Reads and writes a stored field as its row says.
bool readStored(const PropertyRow& row, void* field, TAuValue& out);
void writeStored(const PropertyRow& row, void* field, const TAuValue& value);

// Reads a property (or a dataset field) of the object; false when the kind
// has no such name or there is no value. Conversions may raise ActionError.
bool ReadProperty(ActionForm* form, TAuObject& object, const QString& name, PartnerValue& partner,
                  TAuValue& out);

enum class WriteResult { Done, Unknown, TypeMismatch };
// Assigns the value to the property; nothing is assigned on a mismatch.
WriteResult WriteProperty(ActionForm* form, TAuObject& object, const QString& name, const TAuValue& value);

// The runtime form's fade-end handler: the text or picture that waited for
// the fade-out goes into the block and the control shows it.
void ApplyPendingFadeChange(TAuObject& object);

// Pieces of the families' computed rows.
template <class F> bool yields(TAuValue& out, F&& make) {
    out = make();
    return true;
}
// What the rows that only add something ("[Add Item]") read as.
bool emptyText(PropertyContext& c, TAuValue& out);
// A picture from a blob field: cleared, then loaded unless the field is null
// or empty. A field that holds no document leaves the picture alone; bytes
// that are no picture raise ActionError.
void pictureFromField(const ActionField& field, TPicture& picture);
// The bytes of a blob field; empty for a null or non-blob field.
QByteArray richTextFromField(const ActionField& field);

} // namespace dovetrel
