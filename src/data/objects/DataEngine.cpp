/*
 * Wires each data-bound kind into the action engine: the events it raises, focus, bound object
 * paths, script properties and file transfer. Stored rows tie a bracketed name to a block field.
 * Computed rows go through the data: a control finds the object named by its DataSetName on its
 * own form, takes that object's dataset and looks up its DataField there. Writes go through
 * editedField, which enters edit state before the field changes.
 */
#include "data/objects/DataEngine.h"

#include "actions/ActionForm.h"
#include "actions/ActionHost.h"
#include "actions/ControlViews.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"

#include <QImage>

namespace dovetrel {

namespace {

constexpr ObjectEvents kChange{ObjectEvent::Change};

// --- dataset objects --------------------------------------------------------------

template <class F> bool fromDataSet(PropertyContext& c, TAuValue& out, F&& read) {
    // An object without a dataset gives false and leaves out untouched. Otherwise read's result
    // becomes out and the call gives true.
    ActionDataSet* ds = dataSetOf(c.object);
    if (!ds) return false;
    out = read(*ds);
    return true;
}

void dataSetRows(EngineKindBuilder& b) {
    // Each of the four rows has only a reader, so none takes a value. All of them give false while
    // the object has no dataset.
    b.computed("[RecordCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return fromDataSet(c, out, [](ActionDataSet& ds) { return TAuValue::integer(ds.recordCount()); });
    });
    b.computed("[IsFirstRecord]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return fromDataSet(c, out, [](ActionDataSet& ds) { return TAuValue::boolean(ds.isFirstRecord()); });
    });
    b.computed("[IsLastRecord]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return fromDataSet(c, out, [](ActionDataSet& ds) { return TAuValue::boolean(ds.isLastRecord()); });
    });
    b.computed("[IsActive]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return fromDataSet(c, out, [](ActionDataSet& ds) { return TAuValue::boolean(ds.isActive()); });
    });
}

void showFieldMessage(ActionForm* form, const QString& text, const QString& field) {
    // The field name follows the text in double quotes. For example, text "Field can not be found.
    // " and field Photo show: Field can not be found. "Photo".
    form->host().messageBox(QStringLiteral("Information"), text + u'"' + field + u'"',
                            MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok);
}

// The property names a blob field of the dataset, which takes the file's bytes.
bool blobFile(const FileTransfer& t) {
    // t.property is read as a field name of the object's own dataset. A missing dataset and a
    // missing field give the same message.
    ActionDataSet* ds = dataSetOf(t.object);
    ActionField* field = ds ? ds->findField(t.property) : nullptr;
    if (!field) {
        showFieldMessage(t.form, QStringLiteral("Field can not be found. "), t.property);
        return false;
    }
    if (!isBlobField(field->dataType())) {
        showFieldMessage(t.form, QStringLiteral("The field is not Blob field. "), t.property);
        return false;
    }
    // The file name is used as given, unlike the memo and rich-text handlers, which pass it
    // through withExtension.
    if (t.save)
        writeFileBytes(t.file, field->asBytes());
    else
        field->setBytes(readFileBytes(t.file));
    return false;
}

// --- data-bound controls --------------------------------------------------------

// The field a data-bound control shows, on the control's own form.
template <class B>
ActionField* boundField(ActionForm* form, TAuObject& object, ActionDataSet** dataSet = nullptr) {
    if (!form) return nullptr;
    // B must be the block type of object's kind, since the static_cast does no check.
    const B& k = static_cast<const B&>(*object.Block);
    TAuObject* source = form->findObject(k.DataSetName);
    ActionDataSet* ds = source ? dataSetOf(*source) : nullptr;
    // The dataset is handed out even when DataField names no field. It is null when DataSetName
    // finds no object, or finds one without a dataset.
    if (dataSet) *dataSet = ds;
    return ds ? ds->findField(k.DataField) : nullptr;
}

template <class B> ActionField* boundField(PropertyContext& c) {
    return boundField<B>(c.form, c.object);
}

// Writing through a data-bound control puts its dataset into edit state first.
template <class B> ActionField* editedField(ActionForm* form, TAuObject& object) {
    ActionDataSet* ds = nullptr;
    ActionField* field = boundField<B>(form, object, &ds);
    // Only a found field enters edit state, so an unbound control leaves its dataset alone.
    if (field) ds->edit();
    return field;
}

template <class B> ActionField* editedField(PropertyContext& c) {
    return editedField<B>(c.form, c.object);
}

// An unbound control, or one whose dataset is closed, shows no text.
template <class B> bool boundText(PropertyContext& c, TAuValue& out) {
    const ActionField* field = boundField<B>(c);
    // An unbound read still gives true with an empty string, so [Text] always yields a value.
    out = TAuValue::string(field ? field->asString() : QString());
    return true;
}

template <class B> void setBoundText(PropertyContext& c, const TAuValue& v) {
    if (ActionField* field = editedField<B>(c)) field->setString(v.StringValue);
}

// The control's look and its own read-only flag.
void lookRows(EngineKindBuilder& b) {
    b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
}

// The data-bound lists keep their items; some a value list too.
template <class B> void dbListRows(EngineKindBuilder& b) {
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::integer(int32_t(c.block<B>().Items.size())); });
    });
    b.stored("[Items]", "Items");
    // Each write appends one string, duplicates included. emptyText serves as the reader.
    b.computed("[Add Item]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Items << v.StringValue; });
    b.file("[Items]", "Items");
}

// Only the radio group has Values, and these rows mirror its Items rows. Adding a value adds no
// item, so the two lists can differ in length.
void valueRows(EngineKindBuilder& b) {
    using B = DBRadioGroupBlock;
    b.stored("[Values]", "Values");
    b.computed("[ValueCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::integer(int32_t(c.block<B>().Values.size())); });
    });
    b.computed("[Add Value]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Values << v.StringValue; });
    b.file("[Values]", "Values");
}

void dbMemoRows(EngineKindBuilder& b) {
    // Counts the lines of the bound field's text, or 0 when the control is unbound.
    b.computed("[LineCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        const ActionField* field = boundField<DBMemoBlock>(c);
        return yields(out, [&] {
            return TAuValue::integer(field ? int32_t(SplitLines(field->asString()).size()) : 0);
        });
    });
    // The text is split, the new line appended and the lines joined again, so the addition always
    // forms a line of its own. The dataset enters edit state first.
    b.computed("[Add Line]", Accepts::String, emptyText, [](PropertyContext& c, const TAuValue& v) {
        if (ActionField* field = editedField<DBMemoBlock>(c))
            field->setString(JoinLines(SplitLines(field->asString()) << v.StringValue));
    });
}

// The memo's text as a text file, through its field.
bool dbMemoFile(const FileTransfer& t) {
    if (t.property != QLatin1String("[Text]")) return false;
    if (t.save) {
        // Saving writes the field's lines under a name passed through withExtension with .txt.
        // Loading enters edit state and replaces the whole text with the file's lines joined.
        if (ActionField* field = boundField<DBMemoBlock>(t.form, t.object))
            writeTextLines(withExtension(t.file, QStringLiteral(".txt")), SplitLines(field->asString()));
    } else if (ActionField* field = editedField<DBMemoBlock>(t.form, t.object)) {
        field->setString(JoinLines(readTextLines(t.file)));
    }
    return false;
}

bool dbRichText(PropertyContext& c, TAuValue& out) {
    ActionField* field = boundField<DBRichTextBlock>(c);
    // An unbound control gives false. Otherwise the field's content becomes a rich-text value
    // tagged vidDBRichText.
    return field && yields(out, [&] { return TAuValue::richText(richTextFromField(*field), vidDBRichText); });
}

// The control reads the document and stores it in its field.
void setDBRichText(PropertyContext& c, const TAuValue& v) {
    // The result is ignored; this call only puts the dataset into edit state before the view
    // stores the document.
    editedField<DBRichTextBlock>(c);
    const QByteArray document =
        v.Id == vidField ? (v.FieldValue ? richTextFromField(*v.FieldValue) : QByteArray()) : v.RichTextValue;
    // With no view the document is dropped, though edit state was already entered.
    if (DBRichTextView* view = viewOf<DBRichTextView>(c.object)) view->assignRichText(document);
}

// The document goes through the control, which reads and writes its field.
bool dbRichTextFile(const FileTransfer& t) {
    if (t.property != QLatin1String("[RichText]")) return false;
    // Both directions go through the view, so nothing happens without one. Saving passes the name
    // through withExtension with .rtf.
    if (DBRichTextView* view = viewOf<DBRichTextView>(t.object)) {
        if (t.save)
            writeFileBytes(withExtension(t.file, QStringLiteral(".rtf")), view->richText());
        else
            view->assignRichText(readFileBytes(t.file));
    }
    return false;
}

bool dbImagePicture(PropertyContext& c, TAuValue& out) {
    ActionField* field = boundField<DBImageBlock>(c);
    // An unbound control gives false. A null field, or bytes PictureFromBytes cannot read, give an
    // empty TPicture and still return true.
    if (!field) return false;
    TPicture picture;
    if (!field->isNull())
        if (std::optional<TPicture> loaded = PictureFromBytes(field->asBytes())) picture = *loaded;
    out = TAuValue::picture(picture);
    return true;
}

// The picture is drawn into a new bitmap of its size, which becomes the
// field's image; an empty picture gives an empty one.
void setDBImagePicture(PropertyContext& c, const TAuValue& v) {
    // Edit state comes before decoding, so a value that fails to decode still leaves the dataset
    // editing and the field cleared.
    ActionField* field = editedField<DBImageBlock>(c);
    if (!field) return;
    QImage source;
    // An empty value skips loading, and bytes QImage cannot decode leave source null too. Both
    // cases clear the field.
    if (!v.ImageValue.isEmpty()) source.loadFromData(v.ImageValue.Data);
    if (source.isNull()) {
        field->setBytes(QByteArray());
        return;
    }
    field->setBytes(BitmapFileBytes(PictureToBitmap(source)));
}

// Saving writes the field's picture; a picture file loads through the control.
bool dbImageFile(const FileTransfer& t) {
    if (t.property != QLatin1String("[Image]")) return false;
    if (t.save) {
        // Nothing is written unless the field is bound, not null, and its bytes decode.
        ActionField* field = boundField<DBImageBlock>(t.form, t.object);
        if (field && !field->isNull())
            if (const std::optional<TPicture> picture = PictureFromBytes(field->asBytes()))
                savePictureFile(t.file, *picture);
        return false;
    }
    // Loading goes through the view rather than the field, and does nothing without a view.
    if (DBImageView* view = viewOf<DBImageView>(t.object)) view->loadImageFromFile(t.file);
    return false;
}

} // namespace

// boundTo names the block fields that hold dataset object paths, such as DataSetName.
void registerDataEngine(EngineKindTable& table) {
    {
        EngineKindBuilder b = table.add(otDBQuery);
        // Both dataset kinds have no bounds and get their fields and blob file transfer. Only the
        // query stores [SQL].
        b.withoutBounds().datasetFields().files(blobFile).stored("[SQL]", "SQL");
        dataSetRows(b);
    }
    {
        EngineKindBuilder b = table.add(otDBTable);
        b.withoutBounds().datasetFields().files(blobFile);
        // writer gives [Filter] a setter of its own, so a write also sets Filtered and reaches the
        // live dataset. For example, Age > 30 turns filtering on, and an empty text turns it off.
        b.stored("[Filter]", "Filter").writer([](PropertyContext& c, const TAuValue& v) {
            // Filtering is on exactly while there is a filter text.
            DBTableBlock& k = c.block<DBTableBlock>();
            k.Filter = v.StringValue;
            k.Filtered = !v.StringValue.isEmpty();
            if (ActionDataSet* ds = dataSetOf(c.object)) ds->setFilter(v.StringValue);
        });
        dataSetRows(b);
    }
    table.add(otDBNavigator).takesFocus().boundTo("DataSetName");
    {
        EngineKindBuilder b = table.add(otDBGrid);
        // The grid has the shared look rows plus [FixedColor], but no row for its columns or web
        // settings.
        b.raises(kEnterLeaveEvents).takesFocus().boundTo("DataSetName");
        lookRows(b);
        b.stored("[FixedColor]", "FixedColor");
    }
    table.add(otDBText)
        .raises(kMouseEvents)
        .boundTo("DataSetName")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color");
    {
        EngineKindBuilder b = table.add(otDBEdit);
        b.raises(kMouseEvents | kChange).runsChangeActions().takesFocus().boundTo("DataSetName");
        b.computed("[Text]", Accepts::String, boundText<DBEditBlock>, setBoundText<DBEditBlock>);
        lookRows(b);
    }
    {
        EngineKindBuilder b = table.add(otDBMemo);
        b.raises(kMouseEvents | kChange)
            .runsChangeActions()
            .takesFocus()
            .files(dbMemoFile)
            .boundTo("DataSetName");
        b.computed("[Text]", Accepts::String, boundText<DBMemoBlock>, setBoundText<DBMemoBlock>);
        lookRows(b);
        dbMemoRows(b);
    }
    {
        EngineKindBuilder b = table.add(otDBListBox);
        b.raises(kMouseEvents).takesFocus().boundTo("DataSetName");
        lookRows(b);
        dbListRows<DBListBoxBlock>(b);
    }
    {
        EngineKindBuilder b = table.add(otDBComboBox);
        b.raises(kMouseEvents).takesFocus().boundTo("DataSetName");
        lookRows(b);
        dbListRows<DBComboBoxBlock>(b);
    }
    {
        EngineKindBuilder b = table.add(otDBRadioGroup);
        b.raises(kMouseEvents).takesFocus().boundTo("DataSetName");
        lookRows(b);
        dbListRows<DBRadioGroupBlock>(b);
        valueRows(b);
    }
    table.add(otDBCheckBox)
        .raises(kMouseEvents)
        .takesFocus()
        .boundTo("DataSetName")
        .stored("[Caption]", "Caption")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .stored("[ReadOnly]", "ReadOnly");
    for (TObjectType kind : {otDBLookupListBox, otDBLookupComboBox}) {
        EngineKindBuilder b = table.add(kind);
        // The lookup kinds bind to both their own dataset and the one that supplies the list.
        b.raises(kMouseEvents).takesFocus().boundTo("DataSetName", "ListDataSetName");
        lookRows(b);
    }
    table.add(otDBRichText)
        .raises(kEnterLeaveEvents | kButtonEvents)
        .takesFocus()
        .boundTo("DataSetName")
        .files(dbRichTextFile)
        .computed("[RichText]", Accepts::RichText, dbRichText, setDBRichText)
        .stored("[BackColor]", "Color")
        .stored("[ReadOnly]", "ReadOnly");
    {
        EngineKindBuilder b = table.add(otDBImage);
        b.raises(kEnterLeaveEvents | kButtonEvents).takesFocus().files(dbImageFile).boundTo("DataSetName");
        b.computed("[Image]", Accepts::Picture, dbImagePicture, setDBImagePicture);
        lookRows(b);
        b.stored("[AutoDisplay]", "AutoDisplay");
    }
}

} // namespace dovetrel
