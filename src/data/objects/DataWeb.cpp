/*
 * Renders the data-bound controls and dataset holders of a page as HTML, and applies what the
 * browser posts back to their datasets. Each control finds its open dataset by name among its
 * parent's objects through pageDataset. It reads the current record's field through boundField to
 * render, and writes posted input through writableField and writeField, which put the dataset into
 * edit state first. Choice controls post the index of an option, which entryAt maps back to the
 * stored value, so render and input must build the same list. Grids and navigators also handle
 * commands posted from clicks, and registerGridPaging adds the grid's page actions.
 */
#include "data/objects/DataWeb.h"

#include "actions/ActionHost.h"
#include "actions/Dispatcher.h"
#include "data/engine/Dataset.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"
#include "web/WebKindTable.h"
#include "web/WebMarkup.h"

#include <QBuffer>
#include <QImage>

namespace dovetrel::web {

using data::Dataset;
using data::DatasetObject;
using data::datasetObjectOf;
using data::Field;

namespace {

// A dataset holder is no control in the browser: its page opens and moves
// its dataset, and the controls that show its fields render them.
void renderNothing(QString&, const TAuObject&, int) {}

// The open dataset of the page's query or table of that name, or nullptr.
Dataset* pageDataset(const TAuObject& object, const QString& name) {
    // A control with no parent has no siblings to search, so it has no dataset.
    if (!object.Parent) return nullptr;
    // Only the first sibling with the name and a query or table kind counts. If it has no holder
    // or its dataset is closed, the search ends with nullptr instead of looking further.
    for (const auto& sibling : object.Parent->Objects)
        if (sibling->ObjectName == name &&
            (sibling->ObjectType == otDBQuery || sibling->ObjectType == otDBTable)) {
            DatasetObject* holder = datasetObjectOf(*sibling);
            return holder && holder->dataset().active() ? &holder->dataset() : nullptr;
        }
    return nullptr;
}

// Left, and any other value, yields an empty string and adds no text-align declaration.
QString alignment(uint8_t value) {
    if (value == data::taCenter) return QStringLiteral("text-align:center;");
    if (value == data::taRightJustify) return QStringLiteral("text-align:right;");
    return {};
}

// When cssColor gives an empty string, no declaration is added and the element keeps its inherited
// or default background.
QString background(TColor color) {
    const QString css = cssColor(color);
    return css.isEmpty() ? QString() : QStringLiteral("background-color:%1;").arg(css);
}

// The field a column's links name: the first line of its pick list.
Field* linkField(Dataset& dataset, const DBGridColumnBlock& column) {
    // An empty pick list, or a first line that names no field of the dataset, leaves the column as
    // an ordinary one without links.
    return column.PickList.isEmpty() ? nullptr : dataset.findField(column.PickList.first().trimmed());
}

// A null value becomes an empty string, both when written into data-val and when compared with a
// posted value, so the two sides agree.
QString linkText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// WebRowLimit rows (all with 0) from the current record, or from the first
// when the grid always starts there; the current record in its colour and
// every other row in the alternate one.
void renderGrid(QString& out, const TAuObject& object, int tag) {
    // The cast relies on this function being registered only for otDBGrid in registerDataWeb.
    const auto& b = static_cast<const DBGridBlock&>(*object.Block);
    QString style =
        boxStyle(object) + cssFont(b.Font) + background(b.Color) + QLatin1String("overflow:auto;");
    out += QStringLiteral("<div%1 style=\"%2\">").arg(controlAttributes(object, tag), style);
    // The roll-over colour marks the row under the mouse, over the cells' own colours.
    if (const QString rollOver = cssColor(b.WebRollOverColor); !rollOver.isEmpty())
        out += QStringLiteral("<style>#o%1 tr:hover td{background-color:%2 !important}</style>")
                   .arg(tag)
                   .arg(rollOver);
    // WebGridLines adds the HTML border attribute, which draws lines around every cell; the
    // collapsed borders keep those lines single.
    out += QStringLiteral("<table style=\"border-collapse:collapse\"%1>")
               .arg(b.WebGridLines ? QStringLiteral(" border=\"1\"") : QString());
    Dataset* dataset = pageDataset(object, b.DataSetName);
    // Without an open dataset, the grid renders as an empty table inside its styled box, with no
    // header row.
    if (!dataset) {
        out += QLatin1String("</table></div>");
        return;
    }
    // block is null when the grid defines no columns, so every field of the dataset is shown with
    // the grid's own styles.
    struct Column {
        Field* field;
        const DBGridColumnBlock* block;
    };
    std::vector<Column> columns;
    if (b.Columns.empty()) {
        for (int i = 0; i < dataset->fieldCount(); ++i)
            columns.push_back({dataset->field(i), nullptr});
    } else {
        // A column whose FieldName matches no field is left out. Its position in b.Columns is
        // still what its links carry, so the index doesn't shift.
        for (const DBGridColumnBlock& column : b.Columns)
            if (Field* field = dataset->findField(column.FieldName)) columns.push_back({field, &column});
    }
    // The title row takes FixedColor.
    out += QStringLiteral("<tr style=\"%1\">").arg(background(b.FixedColor));
    for (const Column& c : columns) {
        // An empty TitleCaption, or a field shown without a column, falls back to the field's
        // name.
        const QString title =
            c.block && !c.block->TitleCaption.isEmpty() ? c.block->TitleCaption : c.field->fieldName();
        // A defined column sets its width in pixels plus its own title alignment, font and colour.
        // A field shown without a column gets only the grid's TitleFont.
        const QString titleStyle = c.block ? QStringLiteral("width:%1px;").arg(c.block->Width) +
                                                 alignment(c.block->TitleAlignment) +
                                                 cssFont(c.block->TitleFont) + background(c.block->TitleColor)
                                           : cssFont(b.TitleFont);
        out += QStringLiteral("<th style=\"%1\">%2</th>").arg(titleStyle, html(title));
    }
    out += QLatin1String("</tr>");
    // recNo is one-based, so current is the zero-based row. A recNo of 0 or less, which boundField
    // treats as no current record, gives a negative current.
    const qint64 current = dataset->recNo() - 1;
    // Example: recNo 5 with WebFromStart false and WebRowLimit 3 gives current 4 and first 4, so
    // rows 4, 5 and 6 are shown. A negative current starts at row 0.
    const qint64 first = b.WebFromStart || current < 0 ? 0 : current;
    // A limit of 0 or less means no limit, and the loop then ends only when the dataset runs out
    // of rows.
    const qint64 limit = b.WebRowLimit > 0 ? b.WebRowLimit : std::numeric_limits<qint64>::max();
    for (qint64 row = first; row - first < limit; ++row) {
        // Rows beyond those loaded are fetched just far enough to reach this row. When the count
        // fetchMore returns still does not pass row, there are no more rows and the table ends.
        if (row >= dataset->loadedRowCount() &&
            dataset->fetchMore(row - dataset->loadedRowCount() + 1) <= row)
            break;
        QString rowStyle;
        // In the example above, row 4 gets WebRowCurrentColor and row 5, the second shown, gets
        // WebRowAlternateColor. The current colour wins when both would apply.
        if (row == current)
            rowStyle = background(b.WebRowCurrentColor);
        else if ((row - first) % 2 == 1)
            rowStyle = background(b.WebRowAlternateColor);
        out += QStringLiteral("<tr style=\"%1\">").arg(rowStyle);
        // A link cell's data-cmd is the column's index in b.Columns, found by pointer difference.
        // gridCommand checks that index against the same vector.
        for (const Column& c : columns) {
            const QString cellStyle =
                c.block ? alignment(c.block->Alignment) + cssFont(c.block->Font) + background(c.block->Color)
                        : QString();
            // The cell shows the field's display text for that row, escaped by html before it goes
            // into the page.
            QString cell = html(dataset->displayTextAt(row, *c.field));
            // A link column's cells carry their record's link field value.
            if (Field* link = c.block ? linkField(*dataset, *c.block) : nullptr)
                cell = QStringLiteral("<a href=\"#\" data-cmd=\"%1\" data-val=\"%2\">%3</a>")
                           .arg(c.block - b.Columns.data())
                           .arg(html(linkText(dataset->valueAt(row, *link))), cell);
            out += QStringLiteral("<td style=\"%1\">%2</td>").arg(cellStyle, cell);
        }
        out += QLatin1String("</tr>");
    }
    out += QLatin1String("</table></div>");
}

// The field a data-bound control shows, in its page's open dataset, or nullptr.
Field* boundField(const TAuObject& object, const QString& dataSetName, const QString& fieldName) {
    // A field comes back only while the dataset has a current record. So on an empty dataset, or
    // before the first record, every control below renders empty or disabled.
    Dataset* dataset = pageDataset(object, dataSetName);
    return dataset && dataset->recNo() > 0 ? dataset->findField(fieldName) : nullptr;
}

void renderDBText(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBTextBlock&>(*object.Block);
    QString style =
        boxStyle(object) + cssFont(b.Font) + alignment(b.Alignment) + QLatin1String("overflow:hidden;");
    // WordWrap picks pre-wrap, which keeps line breaks and wraps long lines, over pre, which keeps
    // each line unbroken.
    style += b.WordWrap ? QLatin1String("white-space:pre-wrap;") : QLatin1String("white-space:pre;");
    // A transparent control sets no background, so whatever lies behind it shows through.
    if (!b.Transparent) style += background(b.Color);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    out += QStringLiteral("<div%1 style=\"%2\">%3</div>")
               .arg(controlAttributes(object, tag), style, html(field ? field->displayText() : QString()));
}

void renderDBEdit(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBEditBlock&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    QString attributes = controlAttributes(object, tag);
    // The input is disabled when the object is disabled or there is no field to write. It is
    // read-only when either the control or the field is.
    if (!object.Enable || !field) attributes += QLatin1String(" disabled");
    if (b.ReadOnly || (field && field->readOnly())) attributes += QLatin1String(" readonly");
    // The limit matches the cut that inputDBEdit applies to posted text.
    if (b.MaxLength > 0) attributes += QStringLiteral(" maxlength=\"%1\"").arg(b.MaxLength);
    out += QStringLiteral("<input type=\"text\" name=\"o%1\" value=\"%2\"%3 style=\"%4%5%6\">")
               .arg(tag)
               .arg(html(field ? field->text() : QString()), attributes, boxStyle(object), cssFont(b.Font),
                    background(b.Color));
}

// A click on a link of a grid column: the first record whose link field
// holds the clicked value exactly becomes current.
void gridCommand(TAuObject& object, ActionForm&, const QString& command, const QString& value) {
    const auto& b = static_cast<const DBGridBlock&>(*object.Block);
    bool ok = false;
    // command is the column index that renderGrid writes into data-cmd. Text that is not a number,
    // a negative index or one past the last column is ignored.
    const int index = command.toInt(&ok);
    Dataset* dataset = pageDataset(object, b.DataSetName);
    if (!ok || index < 0 || size_t(index) >= b.Columns.size() || !dataset) return;
    Field* link = linkField(*dataset, b.Columns[size_t(index)]);
    if (!link) return;
    // The scan starts at the first row and loads 64 more rows whenever it reaches the end of what
    // is loaded. It returns without moving when no row matches.
    for (qint64 row = 0;; ++row) {
        if (row >= dataset->loadedRowCount() && dataset->fetchMore(64) <= row) return;
        // The comparison is exact text, and a null link value compares as an empty string, so an
        // empty posted value matches the first null.
        if (linkText(dataset->valueAt(row, *link)) == value) {
            // Record numbers are one-based, so a match on row 4 makes record 5 current.
            dataset->setRecNo(row + 1);
            return;
        }
    }
}

// The field a control's input goes into; nullptr without a current record
// or when the control or the field is read-only.
Field* writableField(const TAuObject& object, const QString& dataSetName, const QString& fieldName,
                     bool readOnly) {
    Field* field = boundField(object, dataSetName, fieldName);
    return field && !readOnly && !field->readOnly() ? field : nullptr;
}

// A change the user made puts the dataset into edit state and goes into
// the field; the same text changes nothing.
bool startEdit(Dataset& dataset) {
    // edit is called only from states other than Edit and Insert, and its result decides whether
    // the write goes ahead.
    const bool editing =
        dataset.state() == data::DatasetState::Edit || dataset.state() == data::DatasetState::Insert;
    return editing || dataset.edit();
}

bool writeField(Field* field, const QString& text) {
    if (!field) return false;
    // Equal text returns true without touching the dataset, so an unchanged posted value never
    // puts it into edit state.
    if (text == field->text()) return true;
    // The field is written only once edit state is reached. A failing edit or setText returns
    // false.
    return startEdit(field->dataset()) && field->setText(text);
}

QString disabledUnless(const TAuObject& object, const Field* field) {
    // The control is disabled when the object is disabled or when there is no field to show.
    return object.Enable && field ? QString() : QStringLiteral(" disabled");
}

QString readOnlyIf(bool readOnly) {
    return readOnly ? QStringLiteral(" readonly") : QString();
}

// The event attribute of a control whose click list posts on a change of selection.
QString changeEvent(const TAuObject& object) {
    return clickEvent(object) == WebEvent::Change ? QStringLiteral(" data-ev=\"change\"") : QString();
}

// A change typed into the control puts its dataset into edit state and goes
// into the field; moving to another record or the DataSet action posts it.
bool inputDBEdit(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const DBEditBlock&>(*object.Block);
    // Posted text longer than MaxLength is cut to that length, matching the maxlength attribute
    // that renderDBEdit writes.
    return writeField(writableField(object, b.DataSetName, b.DataField, b.ReadOnly),
                      b.MaxLength > 0 ? value.left(b.MaxLength) : value);
}

void renderDBMemo(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBMemoBlock&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    QString style = boxStyle(object) + cssFont(b.Font) + background(b.Color) + alignment(b.Alignment) +
                    QLatin1String("overflow-y:scroll;");
    // bsNone removes the textarea's border; other styles keep the browser's own border.
    if (b.BorderStyle == data::bsNone) style += QLatin1String("border:none;");
    // The arguments fill in order: the tag, then attributes, disabled, readonly, maxlength, style,
    // and the escaped text between the tags.
    out += QStringLiteral("<textarea name=\"o%1\"%2%3%4%5 style=\"%6\">%7</textarea>")
               .arg(tag)
               .arg(controlAttributes(object, tag), disabledUnless(object, field),
                    readOnlyIf(b.ReadOnly || (field && field->readOnly())),
                    b.MaxLength > 0 ? QStringLiteral(" maxlength=\"%1\"").arg(b.MaxLength) : QString(), style,
                    html(field ? field->text() : QString()));
}

bool inputDBMemo(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const DBMemoBlock&>(*object.Block);
    QString text = value;
    // Browsers post textarea line breaks as CR LF. Turning them into LF before the cut makes each
    // break count as one character against MaxLength.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (b.MaxLength > 0) text = text.left(b.MaxLength);
    return writeField(writableField(object, b.DataSetName, b.DataField, b.ReadOnly), text);
}

// The entries of a choice list with `selected` marked; without a selection
// a non-null `extra` (the current value no entry holds) shows as an entry of
// its own ("-1").
QString choices(const QStringList& texts, const std::optional<int>& selected, const QString& extra) {
    QString out;
    // Example: texts A and B, no selection and extra C give a selected option -1 showing C, then
    // options 0 A and 1 B. A null extra adds nothing, so no option is marked.
    if (!selected && !extra.isNull())
        out += QStringLiteral("<option value=\"-1\" selected>%1</option>").arg(html(extra));
    for (int i = 0; i < texts.size(); ++i)
        out += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                   .arg(i)
                   .arg(selected == i ? QStringLiteral(" selected") : QString(), html(texts[i]));
    return out;
}

std::optional<int> indexOf(const QStringList& values, const QString& value) {
    // The first equal entry wins, so among duplicate items only the first is ever selected.
    const int index = values.indexOf(value);
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

// The list's entry at a posted index, or nothing.
std::optional<QString> entryAt(const QStringList& entries, const QString& posted) {
    bool ok = false;
    // The -1 of the extra entry from choices is out of range, so choosing it writes nothing.
    const int index = posted.toInt(&ok);
    if (!ok || index < 0 || index >= entries.size()) return std::nullopt;
    return entries[index];
}

template <class Block> void renderDBList(QString& out, const TAuObject& object, int tag, bool dropDown) {
    const auto& b = static_cast<const Block&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    // The field's text is matched against Items exactly, letter case included.
    const QString current = field ? field->text() : QString();
    // A size of 2 makes the browser draw the select as a list instead of a drop-down. Only the
    // drop-down passes the current value as the extra entry, so a value missing from Items still
    // shows there.
    out += QStringLiteral("<select%1 name=\"o%2\"%3%4%5 style=\"%6%7%8\">%9</select>")
               .arg(dropDown ? QString() : QStringLiteral(" size=\"2\""))
               .arg(tag)
               .arg(controlAttributes(object, tag), changeEvent(object), disabledUnless(object, field),
                    boxStyle(object), cssFont(b.Font), background(b.Color),
                    choices(b.Items, indexOf(b.Items, current), dropDown ? current : QString()));
}

template <class Block> bool inputDBList(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const Block&>(*object.Block);
    // The posted index picks the text from Items, so the stored value is always one of the items.
    const std::optional<QString> entry = entryAt(b.Items, value);
    return entry && writeField(writableField(object, b.DataSetName, b.DataField, b.ReadOnly), *entry);
}

// The value a radio group stores for its item: the line of Values at the
// same place, or the item itself.
QStringList radioValues(const DBRadioGroupBlock& b) {
    // Example: Items Red, Green and Blue with Values R give R, Green, Blue. Lines of Values beyond
    // the items are ignored.
    QStringList values = b.Items;
    for (int i = 0; i < values.size() && i < b.Values.size(); ++i)
        values[i] = b.Values[i];
    return values;
}

void renderDBRadioGroup(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBRadioGroupBlock&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    // The checked radio is the first item whose stored value equals the field's text.
    const std::optional<int> selected = field ? indexOf(radioValues(b), field->text()) : std::nullopt;
    out += QStringLiteral("<fieldset%1 style=\"%2%3%4\"><legend>%5</legend>")
               .arg(controlAttributes(object, tag), boxStyle(object), cssFont(b.Font), background(b.Color),
                    html(b.Caption));
    // Each radio posts its index, which inputDBRadioGroup maps back through radioValues.
    for (int i = 0; i < b.Items.size(); ++i)
        out += QStringLiteral("<label style=\"display:block\"><input type=\"radio\" name=\"o%1\" "
                              "data-group value=\"%2\"%3%4> %5</label>")
                   .arg(tag)
                   .arg(i)
                   .arg(selected == i ? QStringLiteral(" checked") : QString(), disabledUnless(object, field),
                        html(b.Items[i]));
    out += QLatin1String("</fieldset>");
}

bool inputDBRadioGroup(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const DBRadioGroupBlock&>(*object.Block);
    const std::optional<QString> entry = entryAt(radioValues(b), value);
    return entry && writeField(writableField(object, b.DataSetName, b.DataField, b.ReadOnly), *entry);
}

// A boolean field is checked by its value; any other by its text matching
// the checked value, without regard to letter case.
bool fieldChecked(const Field& field, const DBCheckBoxBlock& b) {
    if (field.dataType() == data::ftBoolean) return field.asBoolean();
    // Example: a ValueChecked of Yes checks fields holding yes or YES.
    return field.text().compare(b.ValueChecked, Qt::CaseInsensitive) == 0;
}

void renderDBCheckBox(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBCheckBoxBlock&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    out += QStringLiteral("<label%1 style=\"%2%3%4\"><input type=\"checkbox\" name=\"o%5\"%6%7> %8</label>")
               .arg(controlAttributes(object, tag), boxStyle(object), cssFont(b.Font), background(b.Color))
               .arg(tag)
               .arg(field && fieldChecked(*field, b) ? QStringLiteral(" checked") : QString(),
                    disabledUnless(object, field), html(b.Caption));
}

bool inputDBCheckBox(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const DBCheckBoxBlock&>(*object.Block);
    // Only the texts 1 and 0 count as checked and unchecked; anything else changes nothing.
    if (value != u'1' && value != u'0') return false;
    Field* field = writableField(object, b.DataSetName, b.DataField, b.ReadOnly);
    if (!field) return false;
    const bool checked = value == u'1';
    if (field->dataType() == data::ftBoolean) {
        // A null boolean field is always written, even when unchecked, so it stops being null.
        if (!field->isNull() && field->asBoolean() == checked) return true;
        return startEdit(field->dataset()) && field->setValue(checked);
    }
    // Other fields store ValueChecked or ValueUnchecked as text, and an unchanged text is skipped
    // by writeField.
    return writeField(field, checked ? b.ValueChecked : b.ValueUnchecked);
}

// The rows of a lookup control's list dataset: each key with its shown text.
struct LookupList {
    QStringList keys;
    QStringList texts;
};

LookupList lookupList(const TAuObject& object, const QString& listDataSet, const QString& keyField,
                      const QString& listField, int32_t listFieldIndex) {
    LookupList list;
    Dataset* dataset = pageDataset(object, listDataSet);
    if (!dataset) return list;
    // ListField may name several fields separated by semicolons; empty parts are dropped.
    const QStringList shown = listField.split(u';', Qt::SkipEmptyParts);
    Field* key = dataset->findField(keyField.trimmed());
    // ListFieldIndex picks one of the named fields and falls back to the first when out of range.
    // An empty ListField shows the key itself. Example: Name;City with index 1 shows City, and
    // with index 5 shows Name.
    Field* text =
        shown.isEmpty() ? key : dataset->findField(shown.value(listFieldIndex, shown.first()).trimmed());
    if (!key || !text) return list;
    // Every row of the list dataset is read, 256 rows per fetch, so the full list is built on each
    // render and on each input.
    for (qint64 row = 0;; ++row) {
        if (row >= dataset->loadedRowCount() && dataset->fetchMore(256) <= row) break;
        list.keys << linkText(dataset->valueAt(row, *key));
        list.texts << dataset->displayTextAt(row, *text);
    }
    return list;
}

template <class Block> void renderDBLookup(QString& out, const TAuObject& object, int tag, bool dropDown) {
    const auto& b = static_cast<const Block&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    const LookupList list = lookupList(object, b.ListDataSetName, b.KeyField, b.ListField, b.ListFieldIndex);
    // The selected entry is the first key whose text equals the bound field's text.
    const std::optional<int> selected = field ? indexOf(list.keys, field->text()) : std::nullopt;
    out += QStringLiteral("<select%1 name=\"o%2\"%3%4 style=\"%5%6%7\">%8</select>")
               .arg(dropDown ? QString() : QStringLiteral(" size=\"2\""))
               .arg(tag)
               .arg(controlAttributes(object, tag), disabledUnless(object, field), boxStyle(object),
                    cssFont(b.Font), background(b.Color),
                    choices(list.texts, selected, dropDown ? QStringLiteral("") : QString()));
}

template <class Block> bool inputDBLookup(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const Block&>(*object.Block);
    const LookupList list = lookupList(object, b.ListDataSetName, b.KeyField, b.ListField, b.ListFieldIndex);
    // The posted index picks a key, and the key, not the shown text, is written into the bound
    // field. The key and text lists line up row by row.
    const std::optional<QString> key = entryAt(list.keys, value);
    return key && writeField(writableField(object, b.DataSetName, b.DataField, b.ReadOnly), *key);
}

// The field's picture scaled to the control's size, as a PNG in the page.
void renderDBImage(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBImageBlock&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    QString style = boxStyle(object) + background(b.Color) + QLatin1String("overflow:hidden;");
    if (b.BorderStyle == data::bsSingle) style += QLatin1String("border:1px solid grey;");
    out += QStringLiteral("<div%1 style=\"%2\">").arg(controlAttributes(object, tag), style);
    // The field's bytes are decoded by QImage. A missing field, or bytes it cannot read, leave the
    // box empty.
    const QImage picture = field ? QImage::fromData(field->value().toByteArray()) : QImage();
    // A width or height of zero or less skips the picture, which keeps the scale to a positive
    // size.
    if (!picture.isNull() && object.Width > 0 && object.Height > 0) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Scaling ignores the aspect ratio so the picture fills the box exactly. It is then saved
        // as PNG into memory and inlined as base64.
        picture.scaled(object.Width, object.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(&buffer, "PNG");
        out +=
            QStringLiteral("<img alt=\"\" style=\"width:100%;height:100%\" src=\"data:image/png;base64,%1\">")
                .arg(QLatin1String(png.toBase64()));
    }
    out += QLatin1String("</div>");
}

// The command a navigator button posts and the HTML face it shows.
struct NavigatorButton {
    const char* command;
    const char* face;
};
// In the order of the visible-button bits.
constexpr NavigatorButton kNavigatorButtons[] = {
    {"first", "|&lt;"},     {"prior", "&lt;"},     {"next", "&gt;"}, {"last", "&gt;|"},
    {"insert", "+"},        {"delete", "-"},       {"edit", "^"},    {"post", "&#10003;"},
    {"cancel", "&#10007;"}, {"refresh", "&#8635;"}};

void renderDBNavigator(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBNavigatorBlock&>(*object.Block);
    const Dataset* dataset = pageDataset(object, b.DataSetName);
    out += QStringLiteral("<div%1 style=\"%2display:flex\">")
               .arg(controlAttributes(object, tag), boxStyle(object));
    // Button i is drawn only when bit i of VisibleButtons is set. For example, a value of 15 shows
    // first, prior, next and last.
    for (int bit = 0; bit < int(std::size(kNavigatorButtons)); ++bit) {
        if (!(b.VisibleButtons & (1 << bit))) continue;
        // Hints are taken by bit position, so each hint stays with its button whether or not
        // earlier buttons are visible. A missing line gives no title.
        const QString hint = b.Hints.value(bit);
        // Every button is disabled when the object is disabled or its dataset is not open.
        out += QStringLiteral("<button type=\"button\" style=\"flex:1\" data-cmd=\"%1\"%2%3>%4</button>")
                   .arg(QLatin1String(kNavigatorButtons[bit].command),
                        hint.isEmpty() ? QString() : QStringLiteral(" title=\"%1\"").arg(html(hint)),
                        object.Enable && dataset ? QString() : QStringLiteral(" disabled"),
                        QLatin1String(kNavigatorButtons[bit].face));
    }
    out += QLatin1String("</div>");
}

// A navigator button moves or changes its dataset; a failure reaches the
// browser as an alert with the dataset's own text.
void navigatorCommand(TAuObject& object, ActionForm& page, const QString& command, const QString&) {
    const auto& b = static_cast<const DBNavigatorBlock&>(*object.Block);
    Dataset* dataset = pageDataset(object, b.DataSetName);
    // The command text is looked up in the table to find its bit. An unknown command, a hidden
    // button or no open dataset does nothing.
    int bit = -1;
    for (int i = 0; i < int(std::size(kNavigatorButtons)); ++i)
        if (command == QLatin1String(kNavigatorButtons[i].command)) bit = i;
    if (!dataset || bit < 0 || !(b.VisibleButtons & (1 << bit))) return;
    bool done = true;
    // The cases rely on the nb constants having the same values as the positions in
    // kNavigatorButtons.
    switch (bit) {
    case data::nbFirst:
        done = dataset->first();
        break;
    case data::nbPrior:
        done = dataset->prior();
        break;
    case data::nbNext:
        done = dataset->next();
        break;
    case data::nbLast:
        done = dataset->last();
        break;
    case data::nbInsert:
        done = dataset->insert();
        break;
    case data::nbDelete:
        done = dataset->remove();
        break;
    case data::nbEdit:
        done = dataset->edit();
        break;
    case data::nbPost:
        done = dataset->post();
        break;
    case data::nbCancel:
        // cancel reports no result, so done stays true and no error is shown.
        dataset->cancel();
        break;
    case data::nbRefresh:
        done = dataset->refresh();
        break;
    }
    // An error is shown only when the action failed and the dataset gave a message for it.
    if (!done && !dataset->lastError().isEmpty()) page.host().showError(dataset->lastError());
}

// The grid's dataset moves a page of WebRowLimit records; the grid must
// show pages of rows from its current record.
bool pageGrid(ActionForm* form, const TAuAction& action, qint64 direction) {
    // Param1 names the grid on the form. A missing form, an object of another kind, or a grid
    // without a parent fails the action.
    TAuObject* grid = form ? form->findObject(action.Param1) : nullptr;
    if (!grid || grid->ObjectType != otDBGrid || grid->Parent == nullptr) return false;
    const auto& b = static_cast<const DBGridBlock&>(*grid->Block);
    Dataset* dataset = pageDataset(*grid, b.DataSetName);
    if (!dataset) return false;
    const auto tell = [&](const QString& text) {
        form->host().messageBox(QString(), text, MessageIcon::Information, MessageButtons::Ok,
                                MessageAnswer::Ok);
    };
    // Paging needs a grid that starts at its current record and has a positive row limit.
    // Otherwise a message names the property to change and the dataset stays where it is.
    if (b.WebFromStart)
        tell(QStringLiteral("For this action, the property \"FromStart\" of \"%1\" should be False.")
                 .arg(grid->ObjectName));
    else if (b.WebRowLimit >= 1)
        dataset->moveBy(direction * b.WebRowLimit);
    else
        tell(QStringLiteral("For this action, the property \"RowLimit\" of \"%1\" should be more than 0.")
                 .arg(grid->ObjectName));
    // Example: WebRowLimit 10 with the prior-page action calls moveBy(-10). The action counts as
    // handled even when only the message was shown.
    return true;
}

} // namespace

void registerDataWeb(WebKindTable& table) {
    // Query and table holders render nothing and take no input.
    table.add(otDBQuery, {renderNothing, nullptr, WebEvent::None});
    table.add(otDBTable, {renderNothing, nullptr, WebEvent::None});
    // Each entry lists render, input and event kind, then a slot left null here, then the command
    // handler for kinds that take clicks.
    table.add(otDBNavigator, {renderDBNavigator, nullptr, WebEvent::None, nullptr, navigatorCommand});
    table.add(otDBGrid, {renderGrid, nullptr, WebEvent::None, nullptr, gridCommand});
    table.add(otDBText, {renderDBText, nullptr, WebEvent::None});
    table.add(otDBEdit, {renderDBEdit, inputDBEdit, WebEvent::None});
    table.add(otDBMemo, {renderDBMemo, inputDBMemo, WebEvent::None});
    table.add(otDBListBox, {[](QString& out, const TAuObject& object, int tag) {
                                renderDBList<DBListBoxBlock>(out, object, tag, false);
                            },
                            inputDBList<DBListBoxBlock>, WebEvent::None});
    // The combo box is the only kind here registered with WebEvent::Change.
    table.add(otDBComboBox, {[](QString& out, const TAuObject& object, int tag) {
                                 renderDBList<DBComboBoxBlock>(out, object, tag, true);
                             },
                             inputDBList<DBComboBoxBlock>, WebEvent::Change});
    table.add(otDBRadioGroup, {renderDBRadioGroup, inputDBRadioGroup, WebEvent::None});
    table.add(otDBCheckBox, {renderDBCheckBox, inputDBCheckBox, WebEvent::None});
    table.add(otDBLookupListBox, {[](QString& out, const TAuObject& object, int tag) {
                                      renderDBLookup<DBLookupListBoxBlock>(out, object, tag, false);
                                  },
                                  inputDBLookup<DBLookupListBoxBlock>, WebEvent::None});
    table.add(otDBLookupComboBox, {[](QString& out, const TAuObject& object, int tag) {
                                       renderDBLookup<DBLookupComboBoxBlock>(out, object, tag, true);
                                   },
                                   inputDBLookup<DBLookupComboBoxBlock>, WebEvent::None});
    table.add(otDBImage, {renderDBImage, nullptr, WebEvent::None});
}

void registerGridPaging(CommandTable& table) {
    // Next page moves forward by the grid's row limit, and prior page moves back by it.
    table.set(ctDBGridNextPage,
              [](ActionForm* form, const TAuAction& action) { return pageGrid(form, action, 1); });
    table.set(ctDBGridPriorPage,
              [](ActionForm* form, const TAuAction& action) { return pageGrid(form, action, -1); });
}

} // namespace dovetrel::web
