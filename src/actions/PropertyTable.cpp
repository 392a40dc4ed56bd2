/*
 * Reads and writes named properties of objects through each kind's PropertyTable. A row found by
 * name either has its own read or write function or names a stored field in the object's block,
 * which readStored and writeStored convert to and from TAuValue by its StoredKind. ReadProperty
 * and WriteProperty find the row through the form's PropertyRowCache when there is a form, fall
 * back to dataset fields by name when the table allows them, and refuse a non-header row when the
 * object's block is not of the object's kind or lacks the field. A write is checked against the
 * row's Accepts before anything changes, and is held as a pending change while a fade runs, for
 * ApplyPendingFadeChange to copy into the fading fields.
 */
#include "actions/PropertyTable.h"

#include "actions/ActionForm.h"
#include "actions/ControlViews.h"
#include "actions/Dispatcher.h"
#include "actions/EngineKindTable.h"
#include "actions/RunContext.h"
#include "actions/ValueSources.h"

#include <array>

namespace dovetrel {

// Number takes both the integer and the numeric groups, so an integer can go into a Double row,
// while an Integer row takes the integer group only; PictureOrField and RichText also take a
// dataset field.
bool acceptsValue(Accepts accepts, int id) {
    switch (accepts) {
    case Accepts::None:
        return false;
    case Accepts::String:
        return id == vidString;
    case Accepts::Integer:
        return isIntegerGroup(id);
    case Accepts::Number:
        return isIntegerGroup(id) || isNumericGroup(id);
    case Accepts::Boolean:
        return id == vidBoolean;
    case Accepts::Font:
        return id == vidFont;
    case Accepts::Picture:
        return id == vidImage;
    case Accepts::PictureOrField:
        return id == vidImage || id == vidField;
    case Accepts::RichText:
        return isRichTextId(id) || id == vidField;
    case Accepts::StringOrNumber:
        return id == vidString || isIntegerGroup(id) || isNumericGroup(id);
    }
    return false;
}

void PropertyTable::index() {
    // The keys view the rows' names: the rows stay as they are from here on.
    m_byName.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        m_byName.insert(Name{rows[i].name}, int(i));
}

// A Lines row reads and writes as one text, so it takes strings; Color and the smaller integers
// take integers, DateTime takes any number, and Bytes holds rich text.
Accepts acceptsOfStored(StoredKind kind) {
    switch (kind) {
    case StoredKind::String:
    case StoredKind::Lines:
        return Accepts::String;
    case StoredKind::Int32:
    case StoredKind::Int16:
    case StoredKind::Byte:
    case StoredKind::Color:
        return Accepts::Integer;
    case StoredKind::Boolean:
        return Accepts::Boolean;
    case StoredKind::Double:
    case StoredKind::DateTime:
        return Accepts::Number;
    case StoredKind::Font:
        return Accepts::Font;
    case StoredKind::Picture:
        return Accepts::Picture;
    case StoredKind::Bytes:
        return Accepts::RichText;
    case StoredKind::None:
        break;
    }
    return Accepts::None;
}

bool readStored(const PropertyRow& row, void* field, TAuValue& out) {
    const StoredField f{field, row.stored};
    switch (row.stored) {
    case StoredKind::String:
        out = TAuValue::string(f.as<QString>());
        break;
    case StoredKind::Lines:
        out = TAuValue::string(JoinLines(f.as<QStringList>()));
        break;
    case StoredKind::Int32:
        out = TAuValue::integer(f.as<int32_t>());
        break;
    case StoredKind::Int16:
        out = TAuValue::integer(f.as<int16_t>());
        break;
    case StoredKind::Byte:
        out = TAuValue::integer(f.as<uint8_t>());
        break;
    case StoredKind::Color:
        out = TAuValue::integer(f.as<TColor>(), vidColor);
        break;
    case StoredKind::Boolean:
        out = TAuValue::boolean(f.as<bool>());
        break;
    case StoredKind::Double:
        out = TAuValue::number(f.as<double>(), vidFloat);
        break;
    case StoredKind::DateTime:
        out = TAuValue::number(f.as<double>(), vidDateTime);
        break;
    case StoredKind::Font:
        out = TAuValue::font(f.as<TFontData>());
        break;
    case StoredKind::Picture:
        out = TAuValue::picture(f.as<TPicture>());
        break;
    case StoredKind::Bytes:
        out = TAuValue::richText(f.as<QByteArray>(), vidRichText);
        break;
    case StoredKind::None:
        return false;
    }
    // A row's readId, when set, overrides the id the kind gives; for example an Int32 row with
    // readId vidColor reads as a colour.
    if (row.readId >= 0) out.Id = row.readId;
    return true;
}

// A picture from a blob field: cleared, then loaded unless the field is null
// or empty. A field that holds no document leaves the picture alone.
void pictureFromField(const ActionField& field, TPicture& picture) {
    // A field that is not a blob leaves the picture untouched; a null or empty blob leaves it
    // cleared.
    if (!isBlobField(field.dataType())) return;
    picture = TPicture{};
    if (field.isNull()) return;
    const QByteArray data = field.asBytes();
    if (data.isEmpty()) return;
    const std::optional<TPicture> loaded = PictureFromBytes(data);
    // The picture has already been cleared when this raises.
    if (!loaded)
        throw ActionError{QStringLiteral("The field \"%1\" holds no picture").arg(field.fieldName())};
    picture = *loaded;
}

QByteArray richTextFromField(const ActionField& field) {
    // A non-blob or null field gives empty bytes.
    if (!isBlobField(field.dataType()) || field.isNull()) return {};
    return field.asBytes();
}

void writeStored(const PropertyRow& row, void* field, const TAuValue& v) {
    const StoredField f{field, row.stored};
    switch (row.stored) {
    case StoredKind::String:
        f.as<QString>() = v.StringValue;
        break;
    case StoredKind::Lines:
        f.as<QStringList>() = SplitLines(v.StringValue);
        break;
    case StoredKind::Int32:
        f.as<int32_t>() = v.IntegerValue;
        break;
    case StoredKind::Int16:
        // Int16 and Byte keep only the low bits: 70000 stored in an Int16 row becomes 4464, and
        // 300 in a Byte row becomes 44.
        f.as<int16_t>() = int16_t(v.IntegerValue);
        break;
    case StoredKind::Byte:
        f.as<uint8_t>() = uint8_t(v.IntegerValue);
        break;
    case StoredKind::Color:
        f.as<TColor>() = v.IntegerValue;
        break;
    case StoredKind::Boolean:
        f.as<bool>() = v.BooleanValue;
        break;
    case StoredKind::Double:
    case StoredKind::DateTime:
        f.as<double>() = numberOf(v);
        break;
    case StoredKind::Font:
        f.as<TFontData>() = v.FontValue;
        break;
    case StoredKind::Picture:
        // A field value without a field leaves the stored picture as it was; the same holds for
        // Bytes below.
        if (v.Id == vidField) {
            if (v.FieldValue) pictureFromField(*v.FieldValue, f.as<TPicture>());
        } else {
            f.as<TPicture>() = v.ImageValue;
        }
        break;
    case StoredKind::Bytes:
        if (v.Id == vidField) {
            if (v.FieldValue) f.as<QByteArray>() = richTextFromField(*v.FieldValue);
        } else {
            f.as<QByteArray>() = v.RichTextValue;
        }
        break;
    case StoredKind::None:
        break;
    }
}

// A read function that yields an empty string whatever the object holds.
bool emptyText(PropertyContext&, TAuValue& out) {
    out = TAuValue::string(QString());
    return true;
}

namespace {

// --- dataset fields by name -----------------------------------------------------------

bool readDataSetField(TAuObject& object, QStringView name, PartnerValue& partner, TAuValue& out) {
    ActionDataSet* ds = dataSetOf(object);
    ActionField* field = ds ? ds->findField(name.toString()) : nullptr;
    if (!field) return false;
    // The partner's type says how the field is read.
    const TAuValue* p = partner.get();
    // Without a partner the id is vidField, so the field itself is handed out; colour and date
    // kinds keep the partner's id, so a vidDate partner reads the field as a date-time labelled
    // vidDate.
    switch (p ? p->Id : vidField) {
    case vidString:
        out = TAuValue::string(field->asString());
        break;
    case vidInteger:
    case vidColor:
        out = TAuValue::integer(field->asInteger(), p->Id);
        break;
    case vidFloat:
        out = TAuValue::number(field->asFloat(), vidFloat);
        break;
    case vidDateTime:
    case vidDate:
    case vidTime:
        out = TAuValue::number(field->asDateTime(), p->Id);
        break;
    case vidBoolean:
        out = TAuValue::boolean(field->asBoolean());
        break;
    default:
        out = TAuValue::field(field);
        break;
    }
    return true;
}

void writeDataSetField(TAuObject& object, QStringView name, const TAuValue& v) {
    ActionDataSet* ds = dataSetOf(object);
    ActionField* field = ds ? ds->findField(name.toString()) : nullptr;
    if (!field) return;
    // Ids not listed are dropped, and so are pictures and rich text for a field that is not a
    // blob; vidNull clears the field.
    switch (v.Id) {
    case vidString:
        field->setString(v.StringValue);
        break;
    case vidInteger:
    case vidColor:
        field->setInteger(v.IntegerValue);
        break;
    case vidFloat:
        field->setFloat(v.FloatValue);
        break;
    case vidDateTime:
    case vidDate:
    case vidTime:
        field->setDateTime(v.FloatValue);
        break;
    case vidBoolean:
        field->setBoolean(v.BooleanValue);
        break;
    case vidField:
        if (v.FieldValue) field->assign(*v.FieldValue);
        break;
    case vidImage:
        if (isBlobField(field->dataType())) field->setBytes(v.ImageValue.Data);
        break;
    case vidRichText:
    case vidRepRichText:
    case vidDBRichText:
        if (isBlobField(field->dataType())) field->setBytes(v.RichTextValue);
        break;
    case vidNull:
        field->clear();
        break;
    default:
        break;
    }
}

// The row of a name on the form's run, which remembers the rows it found;
// an object outside any form looks its name up each time.
const PropertyRow* findRow(ActionForm* form, const PropertyTable& table, const QString& name) {
    return form ? form->run().propertyRows.find(table, name) : table.find(name);
}

// A block of another kind, or none, would not match the field addresses of the kind's table.
bool hasKindBlock(const TAuObject& object) {
    return object.Block && object.Block->kind() == object.ObjectType;
}

// The row's stored field in the object's block: nullptr for a computed row,
// false when the block lacks the field.
bool fieldOf(const EngineKind& kind, TAuObject& object, const PropertyRow& row, void*& field) {
    // A computed row (field index below 0) gives nullptr and true; a stored row whose field the
    // block lacks gives false.
    field = row.field >= 0 ? kind.fields.address(*object.Block, row.field) : nullptr;
    return row.field < 0 || field;
}

} // namespace

const PropertyRow* PropertyRowCache::find(const PropertyTable& table, const QString& name) {
    const quintptr address = reinterpret_cast<quintptr>(name.constData());
    // Like the object index, but the kind is mixed into the slot and compared too, so the same
    // text used on two kinds never returns the other kind's row.
    Seen& slot =
        m_seen[((address >> 4) ^ quintptr(name.size()) ^ (quintptr(table.kind) << 3)) % m_seen.size()];
    if (slot.text.constData() == name.constData() && slot.text.size() == name.size() &&
        slot.kind == table.kind)
        return slot.row;
    // Misses are stored with their result, nullptr included.
    slot = Seen{name, table.kind, table.find(name)};
    return slot.row;
}

const PropertyTable& propertyTable(TObjectType kind) {
    return engineKind(kind).properties;
}

bool ReadProperty(ActionForm* form, TAuObject& object, const QString& name, PartnerValue& partner,
                  TAuValue& out) {
    const EngineKind& kind = engineKind(object.ObjectType);
    const PropertyTable& table = kind.properties;
    const PropertyRow* row = findRow(form, table, name);
    // An unknown name succeeds only if the table allows dataset fields and the dataset has that
    // field.
    if (!row) return table.datasetFields && readDataSetField(object, name, partner, out);
    void* field = nullptr;
    // A header row skips the block check and runs with a null field.
    if (!row->header && (!hasKindBlock(object) || !fieldOf(kind, object, *row, field))) return false;
    PropertyContext context{form, object, *row, &partner, field};
    return row->read ? row->read(context, out) : readStored(*row, field, out);
}

WriteResult WriteProperty(ActionForm* form, TAuObject& object, const QString& name, const TAuValue& value) {
    const EngineKind& kind = engineKind(object.ObjectType);
    const PropertyTable& table = kind.properties;
    const PropertyRow* row = findRow(form, table, name);
    if (!row) {
        if (!table.datasetFields) return WriteResult::Unknown;
        writeDataSetField(object, name, value);
        return WriteResult::Done;
    }
    void* field = nullptr;
    // Accepts::None makes the row read-only, so it reports Unknown; a value of the wrong type then
    // gives TypeMismatch, and in both cases nothing has changed.
    if (row->accepts == Accepts::None ||
        (!row->header && (!hasKindBlock(object) || !fieldOf(kind, object, *row, field))))
        return WriteResult::Unknown;
    if (!acceptsValue(row->accepts, value.Id)) return WriteResult::TypeMismatch;
    FadingView* fading = row->fades ? viewOf<FadingView>(object) : nullptr;
    // During a fade the value is not written: it becomes the pending change and the fade-out
    // starts, and ApplyPendingFadeChange is what writes it into the fields.
    if (fading && fading->fadeActive()) {
        PendingFadeChange& pending = fading->pendingChange();
        if (row->stored == StoredKind::Picture) {
            TPicture picture = value.ImageValue;
            if (value.Id == vidField) {
                // A field value that is no blob ends here as Done, with nothing pending and no
                // fade started.
                if (!value.FieldValue || !isBlobField(value.FieldValue->dataType())) return WriteResult::Done;
                // This can raise ActionError for a blob that holds no picture, before anything is
                // pending.
                pictureFromField(*value.FieldValue, picture);
            }
            pending.ChangePicture = picture;
        } else {
            // Any row that does not store a picture is held as text.
            pending.ShowText = value.StringValue;
        }
        fading->fadeOutForChange();
        return WriteResult::Done;
    }
    // Writes run with an empty partner.
    PartnerValue none;
    PropertyContext context{form, object, *row, &none, field};
    if (row->write)
        row->write(context, value);
    else
        writeStored(*row, field, value);
    // Only rows marked shown tell the control that the model changed.
    if (row->shown && object.Control) object.Control->modelChanged();
    return WriteResult::Done;
}

void ApplyPendingFadeChange(TAuObject& object) {
    FadingView* fading = viewOf<FadingView>(object);
    if (!fading || !hasKindBlock(object)) return;
    PendingFadeChange& pending = fading->pendingChange();
    const EngineKind& kind = engineKind(object.ObjectType);
    for (const PropertyRow& row : kind.properties.rows) {
        void* field = nullptr;
        // Only fading rows with a stored field take part: picture rows get the pending picture,
        // all others the pending text through writeStored.
        if (!row.fades || !fieldOf(kind, object, row, field) || !field) continue;
        if (row.stored == StoredKind::Picture && pending.ChangePicture)
            *static_cast<TPicture*>(field) = *pending.ChangePicture;
        else if (row.stored != StoredKind::Picture && pending.ShowText)
            writeStored(row, field, TAuValue::string(*pending.ShowText));
    }
    // Reset, so a second call writes nothing and only tells the control again.
    pending = PendingFadeChange{};
    if (object.Control) object.Control->modelChanged();
}

} // namespace dovetrel
