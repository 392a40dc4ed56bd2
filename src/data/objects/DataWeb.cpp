#include "data/objects/DataWeb.h"

#include "actions/ActionHost.h"
#include "actions/Dispatcher.h"
#include "data/engine/Dataset.h"
#include "data/engine/DatasetObject.h"
#include "data/engine/LiveDataSet.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBGridBlock.h"
#include "web/WebKindTable.h"
#include "web/WebMarkup.h"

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
    if (!object.Parent) return nullptr;
    for (const auto& sibling : object.Parent->Objects)
        if (sibling->ObjectName == name &&
            (sibling->ObjectType == otDBQuery || sibling->ObjectType == otDBTable)) {
            DatasetObject* holder = datasetObjectOf(*sibling);
            return holder && holder->dataset().active() ? &holder->dataset() : nullptr;
        }
    return nullptr;
}

QString alignment(uint8_t value) {
    if (value == data::taCenter) return QStringLiteral("text-align:center;");
    if (value == data::taRightJustify) return QStringLiteral("text-align:right;");
    return {};
}

QString background(TColor color) {
    const QString css = cssColor(color);
    return css.isEmpty() ? QString() : QStringLiteral("background-color:%1;").arg(css);
}

// WebRowLimit rows (all with 0) from the current record, or from the first
// when the grid always starts there; the current record in its colour and
// every other row in the alternate one.
void renderGrid(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBGridBlock&>(*object.Block);
    QString style =
        boxStyle(object) + cssFont(b.Font) + background(b.Color) + QLatin1String("overflow:auto;");
    out += QStringLiteral("<div%1 style=\"%2\">").arg(controlAttributes(object, tag), style);
    // The roll-over colour marks the row under the mouse, over the cells' own colours.
    if (const QString rollOver = cssColor(b.WebRollOverColor); !rollOver.isEmpty())
        out += QStringLiteral("<style>#o%1 tr:hover td{background-color:%2 !important}</style>")
                   .arg(tag)
                   .arg(rollOver);
    out += QStringLiteral("<table style=\"border-collapse:collapse\"%1>")
               .arg(b.WebGridLines ? QStringLiteral(" border=\"1\"") : QString());
    Dataset* dataset = pageDataset(object, b.DataSetName);
    if (!dataset) {
        out += QLatin1String("</table></div>");
        return;
    }
    struct Column {
        Field* field;
        const DBGridColumnBlock* block;
    };
    std::vector<Column> columns;
    if (b.Columns.empty()) {
        for (int i = 0; i < dataset->fieldCount(); ++i)
            columns.push_back({dataset->field(i), nullptr});
    } else {
        for (const DBGridColumnBlock& column : b.Columns)
            if (Field* field = dataset->findField(column.FieldName)) columns.push_back({field, &column});
    }
    out += QStringLiteral("<tr style=\"%1\">").arg(background(b.FixedColor));
    for (const Column& c : columns) {
        const QString title =
            c.block && !c.block->TitleCaption.isEmpty() ? c.block->TitleCaption : c.field->fieldName();
        const QString titleStyle = c.block ? QStringLiteral("width:%1px;").arg(c.block->Width) +
                                                 alignment(c.block->TitleAlignment) +
                                                 cssFont(c.block->TitleFont) + background(c.block->TitleColor)
                                           : cssFont(b.TitleFont);
        out += QStringLiteral("<th style=\"%1\">%2</th>").arg(titleStyle, html(title));
    }
    out += QLatin1String("</tr>");
    const qint64 current = dataset->recNo() - 1;
    const qint64 first = b.WebFromStart || current < 0 ? 0 : current;
    const qint64 limit = b.WebRowLimit > 0 ? b.WebRowLimit : std::numeric_limits<qint64>::max();
    for (qint64 row = first; row - first < limit; ++row) {
        if (row >= dataset->loadedRowCount() &&
            dataset->fetchMore(row - dataset->loadedRowCount() + 1) <= row)
            break;
        QString rowStyle;
        if (row == current)
            rowStyle = background(b.WebRowCurrentColor);
        else if ((row - first) % 2 == 1)
            rowStyle = background(b.WebRowAlternateColor);
        out += QStringLiteral("<tr style=\"%1\">").arg(rowStyle);
        for (const Column& c : columns) {
            const QString cellStyle =
                c.block ? alignment(c.block->Alignment) + cssFont(c.block->Font) + background(c.block->Color)
                        : QString();
            out += QStringLiteral("<td style=\"%1\">%2</td>")
                       .arg(cellStyle, html(dataset->displayTextAt(row, *c.field)));
        }
        out += QLatin1String("</tr>");
    }
    out += QLatin1String("</table></div>");
}

// The field a data-bound control shows, in its page's open dataset, or nullptr.
Field* boundField(const TAuObject& object, const QString& dataSetName, const QString& fieldName) {
    Dataset* dataset = pageDataset(object, dataSetName);
    return dataset && dataset->recNo() > 0 ? dataset->findField(fieldName) : nullptr;
}

void renderDBText(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBTextBlock&>(*object.Block);
    QString style =
        boxStyle(object) + cssFont(b.Font) + alignment(b.Alignment) + QLatin1String("overflow:hidden;");
    style += b.WordWrap ? QLatin1String("white-space:pre-wrap;") : QLatin1String("white-space:pre;");
    if (!b.Transparent) style += background(b.Color);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    out += QStringLiteral("<div%1 style=\"%2\">%3</div>")
               .arg(controlAttributes(object, tag), style, html(field ? field->displayText() : QString()));
}

void renderDBEdit(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const DBEditBlock&>(*object.Block);
    const Field* field = boundField(object, b.DataSetName, b.DataField);
    QString attributes = controlAttributes(object, tag);
    if (!object.Enable || !field) attributes += QLatin1String(" disabled");
    if (b.ReadOnly || (field && field->readOnly())) attributes += QLatin1String(" readonly");
    if (b.MaxLength > 0) attributes += QStringLiteral(" maxlength=\"%1\"").arg(b.MaxLength);
    out += QStringLiteral("<input type=\"text\" name=\"o%1\" value=\"%2\"%3 style=\"%4%5%6\">")
               .arg(tag)
               .arg(html(field ? field->text() : QString()), attributes, boxStyle(object), cssFont(b.Font),
                    background(b.Color));
}

// A change typed into the control puts its dataset into edit state and goes
// into the field; moving to another record or the DataSet action posts it.
bool inputDBEdit(TAuObject& object, const QString& value) {
    const auto& b = static_cast<const DBEditBlock&>(*object.Block);
    Dataset* dataset = pageDataset(object, b.DataSetName);
    Field* field = boundField(object, b.DataSetName, b.DataField);
    if (!dataset || !field || b.ReadOnly || field->readOnly()) return false;
    const QString text = b.MaxLength > 0 ? value.left(b.MaxLength) : value;
    if (text == field->text()) return true;
    const bool editing =
        dataset->state() == data::DatasetState::Edit || dataset->state() == data::DatasetState::Insert;
    if (!editing && !dataset->edit()) return false;
    return field->setText(text);
}

// The grid's dataset moves a page of WebRowLimit records; the grid must
// show pages of rows from its current record.
bool pageGrid(ActionForm* form, const TAuAction& action, qint64 direction) {
    TAuObject* grid = form ? form->findObject(action.Param1) : nullptr;
    if (!grid || grid->ObjectType != otDBGrid || grid->Parent == nullptr) return false;
    const auto& b = static_cast<const DBGridBlock&>(*grid->Block);
    Dataset* dataset = pageDataset(*grid, b.DataSetName);
    if (!dataset) return false;
    const auto tell = [&](const QString& text) {
        form->host().messageBox(QString(), text, MessageIcon::Information, MessageButtons::Ok,
                                MessageAnswer::Ok);
    };
    if (b.WebFromStart)
        tell(QStringLiteral("For this action, the property \"FromStart\" of \"%1\" should be False.")
                 .arg(grid->ObjectName));
    else if (b.WebRowLimit >= 1)
        dataset->moveBy(direction * b.WebRowLimit);
    else
        tell(QStringLiteral("For this action, the property \"RowLimit\" of \"%1\" should be more than 0.")
                 .arg(grid->ObjectName));
    return true;
}

} // namespace

void registerDataWeb(WebKindTable& table) {
    table.add(otDBQuery, {renderNothing, nullptr, WebEvent::None});
    table.add(otDBTable, {renderNothing, nullptr, WebEvent::None});
    table.add(otDBGrid, {renderGrid, nullptr, WebEvent::None});
    table.add(otDBText, {renderDBText, nullptr, WebEvent::None});
    table.add(otDBEdit, {renderDBEdit, inputDBEdit, WebEvent::None});
}

void registerGridPaging(CommandTable& table) {
    table.set(ctDBGridNextPage,
              [](ActionForm* form, const TAuAction& action) { return pageGrid(form, action, 1); });
    table.set(ctDBGridPriorPage,
              [](ActionForm* form, const TAuAction& action) { return pageGrid(form, action, -1); });
}

} // namespace dovetrel::web
