#include "actions/PropertyTable.h"

#include "actions/ActionForm.h"
#include "actions/ActionHost.h"
#include "actions/ControlViews.h"
#include "actions/DateTimeText.h"
#include "actions/Dispatcher.h"
#include "actions/ValueSources.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DBGridBlock.h"
#include "data/objects/DBListBlocks.h"
#include "data/objects/DatasetBlocks.h"
#include "model/KindTable.h"
#include "objects/containers/BoxBlocks.h"
#include "objects/containers/PanelBlock.h"
#include "objects/containers/TabNotebookBlock.h"
#include "objects/effects/FadeButtonBlock.h"
#include "objects/effects/FadeTextBlocks.h"
#include "objects/effects/ScrollTextBlock.h"
#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/MemoBlocks.h"
#include "objects/inputs/RangeBlocks.h"
#include "objects/inputs/TimerBlock.h"
#include "objects/inputs/TreeViewBlock.h"
#include "objects/media/PlayerBlocks.h"
#include "objects/media/SlideShowBlock.h"
#include "objects/media/WebBrowserBlock.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "objects/shapes/BalloonNoteBlocks.h"
#include "objects/shapes/ShapeBlock.h"
#include "platform/ProjectPaths.h"
#include "reports/charts/DBChartBlock.h"
#include "reports/objects/ReportTextBlocks.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace dovetrel {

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

namespace {

// ---------------------------------------------------------------------------
// Generic stored fields.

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

bool readStored(TAuObject& object, const PropertyRow& row, TAuValue& out) {
    switch (row.stored) {
    case StoredKind::String:
        out = TAuValue::string(storedField<QString>(object, row));
        break;
    case StoredKind::Lines:
        out = TAuValue::string(JoinLines(storedField<QStringList>(object, row)));
        break;
    case StoredKind::Int32:
        out = TAuValue::integer(storedField<int32_t>(object, row));
        break;
    case StoredKind::Int16:
        out = TAuValue::integer(storedField<int16_t>(object, row));
        break;
    case StoredKind::Byte:
        out = TAuValue::integer(storedField<uint8_t>(object, row));
        break;
    case StoredKind::Color:
        out = TAuValue::integer(storedField<TColor>(object, row), vidColor);
        break;
    case StoredKind::Boolean:
        out = TAuValue::boolean(storedField<bool>(object, row));
        break;
    case StoredKind::Double:
        out = TAuValue::number(storedField<double>(object, row), vidFloat);
        break;
    case StoredKind::DateTime:
        out = TAuValue::number(storedField<double>(object, row), vidDateTime);
        break;
    case StoredKind::Font:
        out = TAuValue::font(storedField<TFontData>(object, row));
        break;
    case StoredKind::Picture:
        out = TAuValue::picture(storedField<TPicture>(object, row));
        break;
    case StoredKind::Bytes:
        out = TAuValue::richText(storedField<QByteArray>(object, row), vidRichText);
        break;
    case StoredKind::None:
        return false;
    }
    if (row.readId >= 0) out.Id = row.readId;
    return true;
}

// A picture from a blob field: cleared, then loaded unless the field is null
// or empty. A field that holds no document leaves the picture alone.
void pictureFromField(const ActionField& field, TPicture& picture) {
    if (!isBlobField(field.dataType())) return;
    picture = TPicture{};
    if (field.isNull()) return;
    const QByteArray data = field.asBytes();
    if (data.isEmpty()) return;
    const std::optional<TPicture> loaded = PictureFromBytes(data);
    if (!loaded)
        throw ActionError{QStringLiteral("The field \"%1\" holds no picture").arg(field.fieldName())};
    picture = *loaded;
}

QByteArray richTextFromField(const ActionField& field) {
    if (!isBlobField(field.dataType()) || field.isNull()) return {};
    return field.asBytes();
}

void writeStored(TAuObject& object, const PropertyRow& row, const TAuValue& v) {
    switch (row.stored) {
    case StoredKind::String:
        storedField<QString>(object, row) = v.StringValue;
        break;
    case StoredKind::Lines:
        storedField<QStringList>(object, row) = SplitLines(v.StringValue);
        break;
    case StoredKind::Int32:
        storedField<int32_t>(object, row) = v.IntegerValue;
        break;
    case StoredKind::Int16:
        storedField<int16_t>(object, row) = int16_t(v.IntegerValue);
        break;
    case StoredKind::Byte:
        storedField<uint8_t>(object, row) = uint8_t(v.IntegerValue);
        break;
    case StoredKind::Color:
        storedField<TColor>(object, row) = v.IntegerValue;
        break;
    case StoredKind::Boolean:
        storedField<bool>(object, row) = v.BooleanValue;
        break;
    case StoredKind::Double:
    case StoredKind::DateTime:
        storedField<double>(object, row) = numberOf(v);
        break;
    case StoredKind::Font:
        storedField<TFontData>(object, row) = v.FontValue;
        break;
    case StoredKind::Picture:
        if (v.Id == vidField) {
            if (v.FieldValue) pictureFromField(*v.FieldValue, storedField<TPicture>(object, row));
        } else {
            storedField<TPicture>(object, row) = v.ImageValue;
        }
        break;
    case StoredKind::Bytes:
        if (v.Id == vidField) {
            if (v.FieldValue) storedField<QByteArray>(object, row) = richTextFromField(*v.FieldValue);
        } else {
            storedField<QByteArray>(object, row) = v.RichTextValue;
        }
        break;
    case StoredKind::None:
        break;
    }
}

// ---------------------------------------------------------------------------
// Building the tables.

class Builder {
  public:
    explicit Builder(PropertyTable& table) : m_table(table) {
        m_block = CreateObjectBlock(table.kind);
        m_base = m_block ? static_cast<char*>(dynamic_cast<void*>(m_block.get())) : nullptr;
    }

    // A property that is the block field listed under `path`.
    Builder& stored(const char* name, const char* path) {
        PropertyRow row;
        row.name = QLatin1String(name);
        row.fieldPath = QLatin1String(path);
        if (!m_block) missingField(path);
        const StoredField field = findStoredField(*m_block, row.fieldPath);
        if (!field) missingField(path);
        row.stored = field.kind;
        row.offset = static_cast<char*>(field.address) - m_base;
        row.accepts = acceptsOfStored(field.kind);
        m_table.rows.push_back(std::move(row));
        return *this;
    }
    Builder& computed(const char* name, Accepts accepts, PropertyRead read, PropertyWrite write = nullptr) {
        PropertyRow row;
        row.name = QLatin1String(name);
        row.accepts = accepts;
        row.read = read;
        row.write = write;
        m_table.rows.push_back(std::move(row));
        return *this;
    }
    // Changes of the last row.
    Builder& readAs(int32_t id) {
        return last([&](PropertyRow& r) { r.readId = id; });
    }
    Builder& accepts(Accepts a) {
        return last([&](PropertyRow& r) { r.accepts = a; });
    }
    Builder& writer(PropertyWrite write) {
        return last([&](PropertyRow& r) { r.write = write; });
    }
    Builder& fades() {
        return last([](PropertyRow& r) { r.fades = true; });
    }
    Builder& unseen() {
        return last([](PropertyRow& r) { r.shown = false; });
    }
    Builder& header() {
        return last([](PropertyRow& r) { r.header = true; });
    }

  private:
    template <class F> Builder& last(F&& change) {
        change(m_table.rows.back());
        return *this;
    }
    // The tables are written against the blocks of this build: a name that
    // no block lists is a programming error, caught by the first use.
    [[noreturn]] void missingField(const char* path) {
        std::fprintf(stderr, "property table: %s has no stored field %s\n", kindInfo(m_table.kind).enumName,
                     path);
        std::abort();
    }

    PropertyTable& m_table;
    std::unique_ptr<ObjectBlock> m_block;
    char* m_base = nullptr;
};

TAuValue integerValue(int32_t v) {
    return TAuValue::integer(v);
}

template <class F> bool yields(TAuValue& out, F&& make) {
    out = make();
    return true;
}

// --- the header: every kind ------------------------------------------------

bool hasBounds(TObjectType kind) {
    switch (kind) {
    case otTabSheet:
    case otSplitter:
    case otTimer:
    case otDBQuery:
    case otDBTable:
    case otReport:
        return false;
    default:
        return true;
    }
}

template <bool TAuObject::*Flag> bool readFlag(PropertyContext& c, TAuValue& out) {
    out = TAuValue::boolean(c.object.*Flag);
    return true;
}

template <bool TAuObject::*Flag> void writeFlag(PropertyContext& c, const TAuValue& v) {
    c.object.*Flag = v.BooleanValue;
}

template <int32_t TAuObject::*Bound> bool readBound(PropertyContext& c, TAuValue& out) {
    // An aligned object's parent sized and placed it: its control knows where.
    const TAuObject& o = c.object;
    const std::optional<QRect> placed = o.Align != 0 && o.Control ? o.Control->placedBounds() : std::nullopt;
    if (!placed) {
        out = integerValue(o.*Bound);
        return true;
    }
    if constexpr (Bound == &TAuObject::Left) out = integerValue(placed->x());
    if constexpr (Bound == &TAuObject::Top) out = integerValue(placed->y());
    if constexpr (Bound == &TAuObject::Width) out = integerValue(placed->width());
    if constexpr (Bound == &TAuObject::Height) out = integerValue(placed->height());
    return true;
}

template <int32_t TAuObject::*Bound> void writeBound(PropertyContext& c, const TAuValue& v) {
    c.object.*Bound = v.IntegerValue;
}

void headerRows(Builder& b, TObjectType kind) {
    b.computed("[Visible]", Accepts::Boolean, readFlag<&TAuObject::Visible>, writeFlag<&TAuObject::Visible>)
        .header();
    if (kind == otTimer)
        // A timer's enabled state is whether its timer runs.
        b.stored("[Enabled]", "Enabled");
    else
        b.computed("[Enabled]", Accepts::Boolean, readFlag<&TAuObject::Enable>, writeFlag<&TAuObject::Enable>)
            .header();
    if (!hasBounds(kind)) return;
    b.computed("[Left]", Accepts::Integer, readBound<&TAuObject::Left>, writeBound<&TAuObject::Left>)
        .header();
    b.computed("[Top]", Accepts::Integer, readBound<&TAuObject::Top>, writeBound<&TAuObject::Top>).header();
    b.computed("[Width]", Accepts::Integer, readBound<&TAuObject::Width>, writeBound<&TAuObject::Width>)
        .header();
    b.computed("[Height]", Accepts::Integer, readBound<&TAuObject::Height>, writeBound<&TAuObject::Height>)
        .header();
}

// --- shared groups ------------------------------------------------------------

bool emptyText(PropertyContext&, TAuValue& out) {
    out = TAuValue::string(QString());
    return true;
}

// List boxes and combo boxes: items, values and the selected index.
template <class B> void listRows(Builder& b) {
    b.computed(
        "[Text]", Accepts::String,
        [](PropertyContext& c, TAuValue& out) {
            const B& k = c.block<B>();
            return yields(out, [&] {
                return TAuValue::string(
                    k.ItemIndex >= 0 && k.ItemIndex < k.Items.size() ? k.Items[k.ItemIndex] : QString());
            });
        },
        [](PropertyContext& c, const TAuValue& v) {
            // Every item is compared; the last that matches stays selected.
            B& k = c.block<B>();
            k.ItemIndex = -1;
            for (qsizetype i = 0; i < k.Items.size(); ++i)
                if (k.Items[i] == v.StringValue) k.ItemIndex = int32_t(i);
        });
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return integerValue(int32_t(c.block<B>().Items.size())); });
    });
    b.computed(
        "[SelectedIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            const B& k = c.block<B>();
            return yields(out, [&] {
                return integerValue(k.ItemIndex >= 0 && k.ItemIndex < k.Items.size() ? k.ItemIndex : -1);
            });
        },
        [](PropertyContext& c, const TAuValue& v) {
            B& k = c.block<B>();
            k.ItemIndex = v.IntegerValue >= 0 && v.IntegerValue < k.Items.size() ? v.IntegerValue : -1;
        });
    b.computed(
        "[Value]", Accepts::String,
        [](PropertyContext& c, TAuValue& out) {
            const B& k = c.block<B>();
            QString value;
            if (k.ItemIndex >= 0 && k.ItemIndex < k.Items.size())
                value = k.ItemIndex < k.Values.size() ? k.Values[k.ItemIndex] : k.Items[k.ItemIndex];
            return yields(out, [&] { return TAuValue::string(value); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            B& k = c.block<B>();
            const qsizetype n = std::min(k.Values.size(), k.Items.size());
            k.ItemIndex = -1;
            for (qsizetype i = 0; i < n && k.ItemIndex < 0; ++i)
                if (k.Values[i] == v.StringValue) k.ItemIndex = int32_t(i);
        });
    b.stored("[Items]", "Items");
    b.stored("[Values]", "Values");
    b.computed("[ValueCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return integerValue(int32_t(c.block<B>().Values.size())); });
    });
    b.computed("[Add Item]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Items << v.StringValue; });
    b.computed("[Add Value]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Values << v.StringValue; });
}

// The data-bound lists keep their items; some a value list too.
template <class B> void dbListRows(Builder& b, bool values) {
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return integerValue(int32_t(c.block<B>().Items.size())); });
    });
    b.stored("[Items]", "Items");
    b.computed("[Add Item]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Items << v.StringValue; });
    if (!values) return;
    if constexpr (requires(B k) { k.Values; }) {
        b.stored("[Values]", "Values");
        b.computed("[ValueCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            return yields(out, [&] { return integerValue(int32_t(c.block<B>().Values.size())); });
        });
        b.computed("[Add Value]", Accepts::String, emptyText,
                   [](PropertyContext& c, const TAuValue& v) { c.block<B>().Values << v.StringValue; });
    }
}

// --- data-bound controls --------------------------------------------------------

// The field a data-bound control shows, on the control's own form.
template <class B> ActionField* boundField(PropertyContext& c, ActionDataSet** dataSet = nullptr) {
    if (!c.form) return nullptr;
    const B& k = c.block<B>();
    TAuObject* source = c.form->findObject(k.DataSetName);
    ActionDataSet* ds = source ? dataSetOf(*source) : nullptr;
    if (dataSet) *dataSet = ds;
    return ds ? ds->findField(k.DataField) : nullptr;
}

// An unbound control, or one whose dataset is closed, shows no text.
template <class B> bool boundText(PropertyContext& c, TAuValue& out) {
    const ActionField* field = boundField<B>(c);
    out = TAuValue::string(field ? field->asString() : QString());
    return true;
}

// Writing through a data-bound control puts its dataset into edit state first.
template <class B> ActionField* editedField(PropertyContext& c) {
    ActionDataSet* ds = nullptr;
    ActionField* field = boundField<B>(c, &ds);
    if (field) ds->edit();
    return field;
}

// --- dataset objects --------------------------------------------------------------

template <class F> bool fromDataSet(PropertyContext& c, TAuValue& out, F&& read) {
    ActionDataSet* ds = dataSetOf(c.object);
    if (!ds) return false;
    out = read(*ds);
    return true;
}

void dataSetRows(Builder& b) {
    b.computed("[RecordCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return fromDataSet(c, out, [](ActionDataSet& ds) { return integerValue(ds.recordCount()); });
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

// --- charts -----------------------------------------------------------------------

bool validSeries(const ChartView& chart) {
    return chart.seriesIndex() >= 0 && chart.seriesIndex() < chart.seriesCount();
}

bool validPoint(const ChartView& chart) {
    return validSeries(chart) && chart.valueIndex() >= 0 &&
           chart.valueIndex() < chart.pointCount(chart.seriesIndex());
}

void chartRows(Builder& b) {
    b.computed(
        "[SeriesIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            return chart && yields(out, [&] { return integerValue(chart->seriesIndex()); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            if (ChartView* chart = viewOf<ChartView>(c.object)) chart->setSeriesIndex(v.IntegerValue);
        });
    b.computed(
        "[ValueIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            return chart && yields(out, [&] { return integerValue(chart->valueIndex()); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            if (ChartView* chart = viewOf<ChartView>(c.object)) chart->setValueIndex(v.IntegerValue);
        });
    b.computed(
        "[YValue]", Accepts::Number,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (!chart || !validPoint(*chart)) return false;
            out = TAuValue::number(chart->yValue(chart->seriesIndex(), chart->valueIndex()));
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (chart && validPoint(*chart))
                chart->setYValue(chart->seriesIndex(), chart->valueIndex(), numberOf(v));
        });
    b.computed(
        "[XValue]", Accepts::Number,
        [](PropertyContext& c, TAuValue& out) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (!chart || !validPoint(*chart)) return false;
            out = TAuValue::number(chart->xValue(chart->seriesIndex(), chart->valueIndex()));
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (chart && validPoint(*chart))
                chart->setXValue(chart->seriesIndex(), chart->valueIndex(), numberOf(v));
        });
    b.computed(
        "[Add Value]", Accepts::StringOrNumber,
        [](PropertyContext&, TAuValue& out) { return yields(out, [] { return TAuValue::number(0.0); }); },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (!chart || !validSeries(*chart)) return;
            // A text becomes the label of a point of value 0.
            const bool label = v.Id == vidString;
            chart->setValueIndex(chart->addPoint(chart->seriesIndex(), label ? 0.0 : numberOf(v),
                                                 label ? v.StringValue : QString()));
        });
    b.computed(
        "[Delete Value]", Accepts::Integer,
        [](PropertyContext&, TAuValue& out) { return yields(out, [] { return integerValue(0); }); },
        [](PropertyContext& c, const TAuValue& v) {
            ChartView* chart = viewOf<ChartView>(c.object);
            if (chart && validSeries(*chart) && v.IntegerValue >= 0 &&
                v.IntegerValue < chart->pointCount(chart->seriesIndex()))
                chart->deletePoint(chart->seriesIndex(), v.IntegerValue);
        });
}

// --- list and tree views ---------------------------------------------------------

int32_t countNodes(const std::vector<TreeNodeData>& nodes) {
    int32_t n = 0;
    for (const TreeNodeData& node : nodes)
        n += 1 + countNodes(node.Nodes);
    return n;
}

// Absolute (depth-first) index of the first selected node, counting from `next`.
bool selectedNode(const std::vector<TreeNodeData>& nodes, int32_t& next) {
    for (const TreeNodeData& node : nodes) {
        if (node.Item.Selected) return true;
        ++next;
        if (selectedNode(node.Nodes, next)) return true;
    }
    return false;
}

// Selects the node with absolute index `target` (none when out of range).
void selectNode(std::vector<TreeNodeData>& nodes, int32_t target, int32_t& next) {
    for (TreeNodeData& node : nodes) {
        node.Item.Selected = next++ == target;
        selectNode(node.Nodes, target, next);
    }
}

// --- the variable -------------------------------------------------------------------

template <class F> bool variable(PropertyContext& c, TAuValue& out, F&& make) {
    out = make(c.block<SimpleTextBlock>());
    return true;
}

// The variable operators: the partner's value and the variable's.
template <class F> bool withPartner(PropertyContext& c, TAuValue& out, F&& make) {
    const TAuValue* partner = c.partner->get();
    if (!partner) return false;
    std::optional<TAuValue> result = make(*partner, c.block<SimpleTextBlock>());
    if (!result) return false;
    out = *result;
    return true;
}

template <ValueOperator Op> bool variableIntegerOp(PropertyContext& c, TAuValue& out) {
    return withPartner(c, out, [](const TAuValue& p, const SimpleTextBlock& k) {
        return IntegerOperator(Op, k.IntegerValue, p);
    });
}

template <ValueOperator Op> bool variableFloatOp(PropertyContext& c, TAuValue& out) {
    return withPartner(c, out, [](const TAuValue& p, const SimpleTextBlock& k) {
        return FloatOperator(Op, k.FloatValue, p);
    });
}

void variableRows(Builder& b) {
    b.stored("[VariableString]", "StringValue").unseen();
    b.stored("[VariableInteger]", "IntegerValue")
        .accepts(Accepts::Number)
        .writer([](PropertyContext& c, const TAuValue& v) {
            c.block<SimpleTextBlock>().IntegerValue =
                isIntegerGroup(v.Id) ? v.IntegerValue : TruncToInt(v.FloatValue);
        })
        .unseen();
    b.stored("[VariableFloat]", "FloatValue").readAs(vidFloat).unseen();
    b.stored("[VariableDateTime]", "DateTimeValue").readAs(vidDateTime).unseen();
    b.stored("[VariableBoolean]", "BooleanValue").unseen();
    b.stored("[VariableColor]", "ColorValue").unseen();
    b.computed("[VariableString Length]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return integerValue(int32_t(k.StringValue.size())); });
    });
    b.computed("[VariableString LowerCase]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::string(k.StringValue.toLower()); });
    });
    b.computed("[VariableString UpperCase]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::string(k.StringValue.toUpper()); });
    });
    b.computed("[VariableString Trim]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(TrimControl(k.StringValue)); });
    });
    b.computed("[VariableStringToInteger]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return integerValue(StrToInt(k.StringValue)); });
    });
    b.computed("[VariableStringToFloat]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::number(StrToFloat(k.StringValue)); });
    });
    b.computed("[VariableStringToDateTime]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            return TAuValue::number(StrToDateTime(k.StringValue), vidDateTime);
        });
    });
    b.computed("[VariableStringToBoolean]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        const std::optional<bool> value = BooleanFromText(c.block<SimpleTextBlock>().StringValue, false);
        if (!value) return false;
        out = TAuValue::boolean(*value);
        return true;
    });
    b.computed("[VariableIntegerToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            return TAuValue::string(QString::number(k.IntegerValue));
        });
    });
    b.computed("[VariableFloatToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out,
                        [](const SimpleTextBlock& k) { return TAuValue::string(FloatToStr(k.FloatValue)); });
    });
    b.computed("[VariableDateTimeToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(c, out, [](const SimpleTextBlock& k) {
            return TAuValue::string(DateTimeToStr(k.DateTimeValue));
        });
    });
    b.computed("[VariableDateTimeToDateString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(DateToStr(k.DateTimeValue)); });
    });
    b.computed("[VariableDateTimeToTimeString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(TimeToStr(k.DateTimeValue)); });
    });
    b.computed("[VariableBooleanToString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return variable(
            c, out, [](const SimpleTextBlock& k) { return TAuValue::string(BooleanToText(k.BooleanValue)); });
    });
    b.computed("[VariableString + ]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return withPartner(c, out,
                           [](const TAuValue& p, const SimpleTextBlock& k) -> std::optional<TAuValue> {
                               if (p.Id != vidString) return std::nullopt;
                               return TAuValue::string(p.StringValue + k.StringValue);
                           });
    });
    b.computed("[VariableInteger + ]", Accepts::None, variableIntegerOp<ValueOperator::Add>);
    b.computed("[VariableInteger - ]", Accepts::None, variableIntegerOp<ValueOperator::Subtract>);
    b.computed("[VariableInteger * ]", Accepts::None, variableIntegerOp<ValueOperator::Multiply>);
    b.computed("[VariableInteger / ]", Accepts::None, variableIntegerOp<ValueOperator::Divide>);
    b.computed("[VariableFloat + ]", Accepts::None, variableFloatOp<ValueOperator::Add>);
    b.computed("[VariableFloat - ]", Accepts::None, variableFloatOp<ValueOperator::Subtract>);
    b.computed("[VariableFloat * ]", Accepts::None, variableFloatOp<ValueOperator::Multiply>);
    b.computed("[VariableFloat / ]", Accepts::None, variableFloatOp<ValueOperator::Divide>);
    b.computed("[VariableBoolean Not]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return withPartner(c, out,
                           [](const TAuValue& p, const SimpleTextBlock& k) -> std::optional<TAuValue> {
                               if (p.Id != vidBoolean) return std::nullopt;
                               return TAuValue::boolean(!k.BooleanValue);
                           });
    });
}

// --- the picker ---------------------------------------------------------------------

void dateTimePickerRows(Builder& b) {
    using P = DateTimePickerBlock;
    b.computed(
        "[DateTime]", Accepts::Number,
        [](PropertyContext& c, TAuValue& out) {
            const P& k = c.block<P>();
            out = TAuValue::number(k.DateTime, k.Kind == P::dtkDate   ? vidDate
                                               : k.Kind == P::dtkTime ? vidTime
                                                                      : vidDateTime);
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) { c.block<P>().DateTime = numberOf(v); });
    b.computed("[DateString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::string(DateToStr(c.block<P>().DateTime)); });
    });
    b.computed("[TimeString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::string(TimeToStr(c.block<P>().DateTime)); });
    });
    b.computed("[DateTimeString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::string(DateTimeToStr(c.block<P>().DateTime)); });
    });
    b.computed("[FormatString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        const P& k = c.block<P>();
        QString text;
        if (k.ValueFormat.compare(QLatin1String("float"), Qt::CaseInsensitive) == 0)
            text = FloatToStr(k.DateTime);
        else if (!k.ValueFormat.isEmpty())
            text = FormatDateTime(k.ValueFormat, k.DateTime);
        else
            text = k.Kind == P::dtkTime ? TimeToStr(k.DateTime) : DateToStr(k.DateTime);
        out = TAuValue::string(text);
        return true;
    });
}

// --- pictures of data-bound images --------------------------------------------------

bool dbImagePicture(PropertyContext& c, TAuValue& out) {
    ActionField* field = boundField<DBImageBlock>(c);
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
    ActionField* field = editedField<DBImageBlock>(c);
    if (!field) return;
    QImage source;
    if (!v.ImageValue.isEmpty()) source.loadFromData(v.ImageValue.Data);
    if (source.isNull()) {
        field->setBytes(QByteArray());
        return;
    }
    field->setBytes(BitmapFileBytes(PictureToBitmap(source)));
}

// ---------------------------------------------------------------------------
// The kinds.

void kindRows(Builder& b, TObjectType kind) {
    switch (kind) {
    case otPanel:
        b.stored("[Caption]", "PanelBack.Caption").stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otTabNotebook:
        b.stored("[Font]", "Font")
            .stored("[BackColor]", "Color")
            .stored("[ActiveIndex]", "DefaultActivePageIndex");
        b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            int32_t pages = 0;
            for (const auto& child : c.object.Objects)
                pages += child->ObjectType == otTabSheet;
            out = integerValue(pages);
            return true;
        });
        break;
    case otGroupBox:
        b.stored("[Caption]", "Caption").stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otScrollBox:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otStandardButton:
        b.stored("[Caption]", "Caption").stored("[Font]", "Font");
        break;
    case otImageButton:
        b.stored("[Caption]", "Caption");
        break;
    case otSimpleText:
        b.stored("[Caption]", "Caption").stored("[Font]", "Font").stored("[BackColor]", "Color");
        variableRows(b);
        break;
    case otImage:
        b.stored("[Image]", "Picture").accepts(Accepts::PictureOrField);
        break;
    case otEdit:
    case otMaskEdit:
        b.stored("[Text]", "Text").stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otCheckBox:
    case otRadioButton:
        b.stored("[Caption]", "Caption").stored("[Checked]", "Checked");
        break;
    case otListBox:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        listRows<ListBoxBlock>(b);
        break;
    case otComboBox:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        listRows<ComboBoxBlock>(b);
        break;
    case otMemo:
        b.stored("[Text]", "Lines").stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.computed("[LineCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            return yields(out, [&] { return integerValue(int32_t(c.block<MemoBlock>().Lines.size())); });
        });
        b.computed("[Add Line]", Accepts::String, emptyText, [](PropertyContext& c, const TAuValue& v) {
            c.block<MemoBlock>().Lines << v.StringValue;
        });
        break;
    case otSpinEdit:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.stored("[Value]", "Value").writer([](PropertyContext& c, const TAuValue& v) {
            SpinEditBlock& k = c.block<SpinEditBlock>();
            k.Value = v.IntegerValue;
            k.Text = QString::number(v.IntegerValue);
        });
        b.computed("[AsString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            return yields(out,
                          [&] { return TAuValue::string(QString::number(c.block<SpinEditBlock>().Value)); });
        });
        break;
    case otDateTimePicker:
        b.stored("[Font]", "Font");
        dateTimePickerRows(b);
        break;
    case otRichText:
        b.stored("[RichText]", "Document").readAs(vidRichText);
        break;
    case otTimer:
        b.stored("[Interval]", "Interval");
        break;
    case otDBQuery:
        b.stored("[SQL]", "SQL");
        dataSetRows(b);
        break;
    case otDBTable:
        b.stored("[Filter]", "Filter").writer([](PropertyContext& c, const TAuValue& v) {
            // Filtering is on exactly while there is a filter text.
            DBTableBlock& k = c.block<DBTableBlock>();
            k.Filter = v.StringValue;
            k.Filtered = !v.StringValue.isEmpty();
            if (ActionDataSet* ds = dataSetOf(c.object)) ds->setFilter(v.StringValue);
        });
        dataSetRows(b);
        break;
    case otDBGrid:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        b.stored("[FixedColor]", "FixedColor");
        break;
    case otDBText:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otDBEdit:
        b.computed("[Text]", Accepts::String, boundText<DBEditBlock>,
                   [](PropertyContext& c, const TAuValue& v) {
                       if (ActionField* field = editedField<DBEditBlock>(c)) field->setString(v.StringValue);
                   });
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        break;
    case otDBMemo:
        b.computed("[Text]", Accepts::String, boundText<DBMemoBlock>,
                   [](PropertyContext& c, const TAuValue& v) {
                       if (ActionField* field = editedField<DBMemoBlock>(c)) field->setString(v.StringValue);
                   });
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        b.computed("[LineCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            const ActionField* field = boundField<DBMemoBlock>(c);
            return yields(
                out, [&] { return integerValue(field ? int32_t(SplitLines(field->asString()).size()) : 0); });
        });
        b.computed("[Add Line]", Accepts::String, emptyText, [](PropertyContext& c, const TAuValue& v) {
            if (ActionField* field = editedField<DBMemoBlock>(c))
                field->setString(JoinLines(SplitLines(field->asString()) << v.StringValue));
        });
        break;
    case otDBListBox:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        dbListRows<DBListBoxBlock>(b, false);
        break;
    case otDBComboBox:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        dbListRows<DBComboBoxBlock>(b, false);
        break;
    case otDBRadioGroup:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        dbListRows<DBRadioGroupBlock>(b, true);
        break;
    case otDBCheckBox:
        b.stored("[Caption]", "Caption").stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.stored("[ReadOnly]", "ReadOnly");
        break;
    case otDBLookupListBox:
    case otDBLookupComboBox:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        break;
    case otDBRichText:
        b.computed(
            "[RichText]", Accepts::RichText,
            [](PropertyContext& c, TAuValue& out) {
                ActionField* field = boundField<DBRichTextBlock>(c);
                return field && yields(out, [&] {
                           return TAuValue::richText(richTextFromField(*field), vidDBRichText);
                       });
            },
            [](PropertyContext& c, const TAuValue& v) {
                // The control reads the document and stores it in its field.
                editedField<DBRichTextBlock>(c);
                const QByteArray document =
                    v.Id == vidField ? (v.FieldValue ? richTextFromField(*v.FieldValue) : QByteArray())
                                     : v.RichTextValue;
                if (DBRichTextView* view = viewOf<DBRichTextView>(c.object)) view->assignRichText(document);
            });
        b.stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        break;
    case otDBImage:
        b.computed("[Image]", Accepts::Picture, dbImagePicture, setDBImagePicture);
        b.stored("[Font]", "Font").stored("[BackColor]", "Color").stored("[ReadOnly]", "ReadOnly");
        b.stored("[AutoDisplay]", "AutoDisplay");
        break;
    case otDBChart:
        b.stored("[BackColor]", "Color").stored("[Title]", "Title.Text").stored("[Foot]", "Foot.Text");
        b.stored("[TitleFont]", "Title.Font").stored("[FootFont]", "Foot.Font");
        b.stored("[GradientStartColor]", "Gradient.StartColor")
            .stored("[GradientEndColor]", "Gradient.EndColor");
        chartRows(b);
        break;
    case otRepLabel:
        b.stored("[Caption]", "Caption").stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otRepMemo:
        b.stored("[Text]", "Lines").stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    case otRepRichText:
        b.stored("[RichText]", "Document").readAs(vidRepRichText);
        break;
    case otScrollBar:
        b.stored("[Position]", "Position").stored("[Max]", "Max").stored("[Min]", "Min");
        // The bar keeps the low 16 bits of its steps.
        b.stored("[LargeChange]", "LargeChange").writer([](PropertyContext& c, const TAuValue& v) {
            c.block<ScrollBarBlock>().LargeChange = int16_t(v.IntegerValue);
        });
        b.stored("[SmallChange]", "SmallChange").writer([](PropertyContext& c, const TAuValue& v) {
            c.block<ScrollBarBlock>().SmallChange = int16_t(v.IntegerValue);
        });
        break;
    case otTrackBar:
        b.stored("[Position]", "Position").stored("[Max]", "Max").stored("[Min]", "Min");
        b.stored("[PageSize]", "PageSize")
            .stored("[LineSize]", "LineSize")
            .stored("[Frequency]", "Frequency");
        b.stored("[ThumbLength]", "ThumbLength");
        break;
    case otProgressBar:
        b.stored("[Position]", "Position").stored("[Max]", "Max").stored("[Min]", "Min");
        break;
    case otMonthCalendar:
        b.stored("[Date]", "Date").readAs(vidDate);
        break;
    case otColorBox:
        b.stored("[Font]", "Font").stored("[Color]", "Selected");
        break;
    case otScrollText:
        b.stored("[Text]", "Text").stored("[Font]", "Font").stored("[BackColor]", "BackColor");
        b.stored("[ScrollStep]", "ScrollStep");
        break;
    case otFadeButton:
        b.stored("[Caption]", "Caption").stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.stored("[Image]", "FPicture").accepts(Accepts::PictureOrField);
        b.stored("[Alpha]", "FadeParam.NormalAlpha").stored("[BorderColor]", "FBorderColor");
        break;
    case otLabel:
        b.stored("[Caption]", "Caption")
            .fades()
            .stored("[Font]", "Font")
            .stored("[Alpha]", "FadeParam.NormalAlpha");
        break;
    case otText:
        b.stored("[Text]", "Text")
            .fades()
            .stored("[Font]", "Font")
            .stored("[Alpha]", "FadeParam.NormalAlpha");
        break;
    case otShape:
        b.stored("[Text]", "Caption").fades().stored("[Font]", "Font");
        b.stored("[Image]", "FPicture").accepts(Accepts::PictureOrField).fades();
        b.stored("[Alpha]", "FadeParam.NormalAlpha").stored("[PenColor]", "FBorderColor");
        b.stored("[PenWidth]", "FBorderWidth").stored("[BrushColor]", "Color");
        b.stored("[GradientColor]", "FGradientColor").stored("[Round]", "FRound");
        break;
    case otBalloon:
        b.stored("[Text]", "Caption").fades().stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.stored("[Alpha]", "FadeParam.NormalAlpha").stored("[BorderColor]", "FBorderColor");
        break;
    case otNote:
        b.stored("[Text]", "Text").fades().stored("[Font]", "Font").stored("[BackColor]", "FBackColor");
        b.stored("[Alpha]", "FadeParam.NormalAlpha");
        break;
    case otSlideShow:
        b.computed(
            "[ActiveIndex]", Accepts::Integer,
            [](PropertyContext& c, TAuValue& out) {
                SlideShowView* show = viewOf<SlideShowView>(c.object);
                return show && yields(out, [&] { return integerValue(show->activeIndex()); });
            },
            [](PropertyContext& c, const TAuValue& v) {
                if (SlideShowView* show = viewOf<SlideShowView>(c.object)) show->showPicture(v.IntegerValue);
            });
        b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            SlideShowView* show = viewOf<SlideShowView>(c.object);
            return show && yields(out, [&] { return integerValue(int32_t(show->files().size())); });
        });
        b.computed("[FileName]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            SlideShowView* show = viewOf<SlideShowView>(c.object);
            if (!show) return false;
            const QStringList files = show->files();
            const int32_t i = show->activeIndex();
            out = TAuValue::string(i >= 0 && i < files.size() ? files[i] : QString());
            return true;
        });
        b.stored("[Interval]", "Interval")
            .stored("[Folder]", "Folder")
            .stored("[Alpha]", "FadeParam.NormalAlpha");
        break;
    case otListView:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            return yields(out, [&] { return integerValue(int32_t(c.block<ListViewBlock>().Items.size())); });
        });
        b.computed(
            "[SelectedIndex]", Accepts::Integer,
            [](PropertyContext& c, TAuValue& out) {
                const auto& items = c.block<ListViewBlock>().Items;
                int32_t selected = -1;
                for (size_t i = 0; i < items.size() && selected < 0; ++i)
                    if (items[i].Selected) selected = int32_t(i);
                out = integerValue(selected);
                return true;
            },
            [](PropertyContext& c, const TAuValue& v) {
                auto& items = c.block<ListViewBlock>().Items;
                for (size_t i = 0; i < items.size(); ++i)
                    items[i].Selected = int64_t(i) == v.IntegerValue;
            });
        break;
    case otTreeView:
        b.stored("[Font]", "Font").stored("[BackColor]", "Color");
        b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            return yields(out, [&] { return integerValue(countNodes(c.block<TreeViewBlock>().Nodes)); });
        });
        b.computed(
            "[SelectedIndex]", Accepts::Integer,
            [](PropertyContext& c, TAuValue& out) {
                int32_t index = 0;
                const bool found = selectedNode(c.block<TreeViewBlock>().Nodes, index);
                out = integerValue(found ? index : -1);
                return true;
            },
            [](PropertyContext& c, const TAuValue& v) {
                int32_t next = 0;
                selectNode(c.block<TreeViewBlock>().Nodes, v.IntegerValue, next);
            });
        break;
    case otWebBrowser:
        b.stored("[URL]", "Location").writer([](PropertyContext& c, const TAuValue& v) {
            WebBrowserBlock& k = c.block<WebBrowserBlock>();
            QString location = v.StringValue;
            if ((k.BrowserType == btFile || k.BrowserType == btFolder) && IsProjectRelativePath(location))
                location = JoinProjectPath(GetProjectFolder(false), location);
            k.Location = location;
        });
        break;
    case otMediaPlayer:
        b.stored("[FileName]", "FMediaFile");
        break;
    case otFlashPlayer:
        b.stored("[FileName]", "FMovieFile");
        break;
    case otPDFReader:
        b.stored("[FileName]", "FFileName");
        break;
    case otMultilineText:
        b.stored("[Text]", "Text").stored("[Font]", "Font").stored("[BackColor]", "Color");
        break;
    default:
        break;
    }
}

// Fading kinds keep their opacity within 0-100.
void clampAlpha(PropertyTable& table) {
    for (PropertyRow& row : table.rows)
        if (row.name == QLatin1String("[Alpha]"))
            row.write = [](PropertyContext& c, const TAuValue& v) {
                storedField<int32_t>(c.object, c.row) = std::clamp(v.IntegerValue, 0, 100);
            };
}

void buildTable(PropertyTable& table, TObjectType kind) {
    table.kind = kind;
    table.datasetFields = kind == otDBQuery || kind == otDBTable;
    Builder b(table);
    headerRows(b, kind);
    kindRows(b, kind);
    clampAlpha(table);
    table.index();
}

// --- dataset fields by name -----------------------------------------------------------

bool readDataSetField(TAuObject& object, QStringView name, PartnerValue& partner, TAuValue& out) {
    ActionDataSet* ds = dataSetOf(object);
    ActionField* field = ds ? ds->findField(name.toString()) : nullptr;
    if (!field) return false;
    // The partner's type says how the field is read.
    const TAuValue* p = partner.get();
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

// An action's property names stay the same string objects from run to run:
// each thread keeps the rows it found by the identity of the name's
// characters, holding the name so that they stay where they are. The tables
// never change once built, so a row found stays right.
const PropertyRow* findRow(const PropertyTable& table, const QString& name) {
    struct Seen {
        QString text;
        TObjectType kind = otPanel;
        const PropertyRow* row = nullptr;
    };
    thread_local std::array<Seen, 256> seen;
    const quintptr address = reinterpret_cast<quintptr>(name.constData());
    Seen& slot = seen[((address >> 4) ^ quintptr(name.size()) ^ (quintptr(table.kind) << 3)) % seen.size()];
    if (slot.text.constData() == name.constData() && slot.text.size() == name.size() &&
        slot.kind == table.kind)
        return slot.row;
    slot = Seen{name, table.kind, table.find(name)};
    return slot.row;
}

bool hasKindBlock(const TAuObject& object) {
    return object.Block && object.Block->kind() == object.ObjectType;
}

} // namespace

const PropertyTable& propertyTable(TObjectType kind) {
    static const std::array<PropertyTable, kObjectTypeCount> tables = [] {
        std::array<PropertyTable, kObjectTypeCount> all;
        for (int k = 0; k < kObjectTypeCount; ++k)
            buildTable(all[size_t(k)], TObjectType(k));
        return all;
    }();
    return tables[size_t(kind)];
}

bool ReadProperty(ActionForm* form, TAuObject& object, const QString& name, PartnerValue& partner,
                  TAuValue& out) {
    const PropertyTable& table = propertyTable(object.ObjectType);
    const PropertyRow* row = findRow(table, name);
    if (!row) return table.datasetFields && readDataSetField(object, name, partner, out);
    if (!row->header && !hasKindBlock(object)) return false;
    PropertyContext context{form, object, *row, &partner};
    return row->read ? row->read(context, out) : readStored(object, *row, out);
}

WriteResult WriteProperty(ActionForm* form, TAuObject& object, const QString& name, const TAuValue& value) {
    const PropertyTable& table = propertyTable(object.ObjectType);
    const PropertyRow* row = findRow(table, name);
    if (!row) {
        if (!table.datasetFields) return WriteResult::Unknown;
        writeDataSetField(object, name, value);
        return WriteResult::Done;
    }
    if (row->accepts == Accepts::None || (!row->header && !hasKindBlock(object))) return WriteResult::Unknown;
    if (!acceptsValue(row->accepts, value.Id)) return WriteResult::TypeMismatch;
    FadingView* fading = row->fades ? viewOf<FadingView>(object) : nullptr;
    if (fading && fading->fadeActive()) {
        PendingFadeChange& pending = fading->pendingChange();
        if (row->stored == StoredKind::Picture) {
            TPicture picture = value.ImageValue;
            if (value.Id == vidField) {
                if (!value.FieldValue || !isBlobField(value.FieldValue->dataType())) return WriteResult::Done;
                pictureFromField(*value.FieldValue, picture);
            }
            pending.ChangePicture = picture;
        } else {
            pending.ShowText = value.StringValue;
        }
        fading->fadeOutForChange();
        return WriteResult::Done;
    }
    PartnerValue none;
    PropertyContext context{form, object, *row, &none};
    if (row->write)
        row->write(context, value);
    else
        writeStored(object, *row, value);
    if (row->shown && object.Control) object.Control->modelChanged();
    return WriteResult::Done;
}

ActionField* BoundField(ActionForm* form, TAuObject& object, bool edit) {
    if (!hasKindBlock(object)) return nullptr;
    const PropertyRow none;
    PartnerValue noPartner;
    PropertyContext c{form, object, none, &noPartner};
    switch (object.ObjectType) {
    case otDBEdit:
        return edit ? editedField<DBEditBlock>(c) : boundField<DBEditBlock>(c);
    case otDBMemo:
        return edit ? editedField<DBMemoBlock>(c) : boundField<DBMemoBlock>(c);
    case otDBRichText:
        return edit ? editedField<DBRichTextBlock>(c) : boundField<DBRichTextBlock>(c);
    case otDBImage:
        return edit ? editedField<DBImageBlock>(c) : boundField<DBImageBlock>(c);
    default:
        return nullptr;
    }
}

void ApplyPendingFadeChange(TAuObject& object) {
    FadingView* fading = viewOf<FadingView>(object);
    if (!fading || !hasKindBlock(object)) return;
    PendingFadeChange& pending = fading->pendingChange();
    for (const PropertyRow& row : propertyTable(object.ObjectType).rows) {
        if (!row.fades) continue;
        if (row.stored == StoredKind::Picture && pending.ChangePicture)
            storedField<TPicture>(object, row) = *pending.ChangePicture;
        else if (row.stored != StoredKind::Picture && pending.ShowText)
            writeStored(object, row, TAuValue::string(*pending.ShowText));
    }
    pending = PendingFadeChange{};
    if (object.Control) object.Control->modelChanged();
}

} // namespace dovetrel
