/*
 * Teaches the action engine each input kind: the events it raises, whether it takes focus and runs
 * change actions, which bracketed properties map straight onto a stored field and which are
 * computed from the block, and the text an object gives as an SQL parameter. Each kind starts with
 * table.add, and the builder takes the rest as chained calls. A writer or readAs call comes right
 * after the row it belongs to. Computed rows reach the object's block through PropertyContext and
 * read or change it in place.
 */
#include "objects/inputs/InputEngine.h"

#include "actions/ActionForm.h"
#include "actions/DateTimeText.h"
#include "actions/RunContext.h"
#include "actions/ValueSources.h"
#include "model/RoleState.h"
#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/MemoBlocks.h"
#include "objects/inputs/RangeBlocks.h"
#include "objects/inputs/TreeViewBlock.h"

#include <algorithm>

namespace dovetrel {

namespace {

constexpr ObjectEvents kChange{ObjectEvent::Change};

// --- list boxes and combo boxes: items, values and the selected index ---------

template <class B> void listRows(EngineKindBuilder& b) {
    // Adds the rows shared by list boxes and combo boxes; B needs the Items and Values string
    // lists and an ItemIndex. Every read checks ItemIndex against Items, so an index left stale by
    // edits to the items reads as no selection: empty text and -1.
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
            // A web page's list selects the first that matches.
            B& k = c.block<B>();
            // Web behaviour applies only at run time, on a form whose project is a web one;
            // without a form, or in the designer role, the last match wins. With the items a, b,
            // a, setting a selects index 2, but on the web the loop stops at index 0.
            const bool first = c.form && !roleState().DesignerRole && c.form->run().project().isWeb();
            // The selection is cleared first so that text matching no item leaves nothing
            // selected.
            k.ItemIndex = -1;
            for (qsizetype i = 0; i < k.Items.size() && !(first && k.ItemIndex >= 0); ++i)
                if (k.Items[i] == v.StringValue) k.ItemIndex = int32_t(i);
        });
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::integer(int32_t(c.block<B>().Items.size())); });
    });
    b.computed(
        "[SelectedIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            const B& k = c.block<B>();
            return yields(out, [&] {
                return TAuValue::integer(k.ItemIndex >= 0 && k.ItemIndex < k.Items.size() ? k.ItemIndex : -1);
            });
        },
        [](PropertyContext& c, const TAuValue& v) {
            B& k = c.block<B>();
            // Any index outside the items clears the selection: with three items, both 3 and -5
            // give -1.
            k.ItemIndex = v.IntegerValue >= 0 && v.IntegerValue < k.Items.size() ? v.IntegerValue : -1;
        });
    b.computed(
        "[Value]", Accepts::String,
        [](PropertyContext& c, TAuValue& out) {
            const B& k = c.block<B>();
            QString value;
            // Values run parallel to Items, and an item without a value of its own reads as its
            // text. With the items Red, Green and the value r, index 0 reads r and index 1 reads
            // Green.
            if (k.ItemIndex >= 0 && k.ItemIndex < k.Items.size())
                value = k.ItemIndex < k.Values.size() ? k.Values[k.ItemIndex] : k.Items[k.ItemIndex];
            return yields(out, [&] { return TAuValue::string(value); });
        },
        [](PropertyContext& c, const TAuValue& v) {
            B& k = c.block<B>();
            // Only positions that hold both an item and a value can match, and the first match
            // wins. A value found past the end of Items is never selected, and no match gives -1.
            const qsizetype n = std::min(k.Values.size(), k.Items.size());
            k.ItemIndex = -1;
            for (qsizetype i = 0; i < n && k.ItemIndex < 0; ++i)
                if (k.Values[i] == v.StringValue) k.ItemIndex = int32_t(i);
        });
    b.stored("[Items]", "Items");
    b.stored("[Values]", "Values");
    b.computed("[ValueCount]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::integer(int32_t(c.block<B>().Values.size())); });
    });
    // Appending leaves ItemIndex alone, and items and values are appended separately, so the two
    // lists can differ in length; the value rows above allow for this.
    b.computed("[Add Item]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Items << v.StringValue; });
    b.computed("[Add Value]", Accepts::String, emptyText,
               [](PropertyContext& c, const TAuValue& v) { c.block<B>().Values << v.StringValue; });
    b.file("[Items]", "Items").file("[Values]", "Values");
}

// --- the picker -----------------------------------------------------------------

void dateTimePickerRows(EngineKindBuilder& b) {
    using P = DateTimePickerBlock;
    b.computed(
        "[DateTime]", Accepts::Number,
        [](PropertyContext& c, TAuValue& out) {
            const P& k = c.block<P>();
            // The type tag follows the picker's kind, with date-time for any kind that is neither
            // date nor time. A write sets DateTime whatever the kind.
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
        // A ValueFormat of float, in any case, gives the plain number, and any other non-empty
        // format is a pattern for FormatDateTime. With no format, a time picker gives its time and
        // every other kind gives its date, so a date-time picker without a format drops its time.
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

// --- list and tree views ------------------------------------------------------------

int32_t countNodes(const std::vector<TreeNodeData>& nodes) {
    // Counts nodes at every depth: two roots, the first of them with three children, give 5.
    int32_t n = 0;
    for (const TreeNodeData& node : nodes)
        n += 1 + countNodes(node.Nodes);
    return n;
}

// Absolute (depth-first) index of the first selected node, counting from `next`.
bool selectedNode(const std::vector<TreeNodeData>& nodes, int32_t& next) {
    // Numbers nodes in pre-order, each before its children, and leaves next at the first selected
    // node. Take the roots A (with children A1, A2) and B, with B selected: A moves next to 1, A1
    // and A2 move it to 3, and B returns true at 3. When nothing is selected, the result is false.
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
        // Uses the same numbering as selectedNode and rewrites every node, so at most the target
        // stays selected. A negative or too large target clears the whole tree.
        node.Item.Selected = next++ == target;
        selectNode(node.Nodes, target, next);
    }
}

void listViewRows(EngineKindBuilder& b) {
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::integer(int32_t(c.block<ListViewBlock>().Items.size())); });
    });
    b.computed(
        "[SelectedIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            const auto& items = c.block<ListViewBlock>().Items;
            int32_t selected = -1;
            // The lowest index wins when several items are selected.
            for (size_t i = 0; i < items.size() && selected < 0; ++i)
                if (items[i].Selected) selected = int32_t(i);
            out = TAuValue::integer(selected);
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) {
            auto& items = c.block<ListViewBlock>().Items;
            // Every item is rewritten, so an index outside the list, such as -1, clears the
            // selection.
            for (size_t i = 0; i < items.size(); ++i)
                items[i].Selected = int64_t(i) == v.IntegerValue;
        });
}

void treeViewRows(EngineKindBuilder& b) {
    b.computed("[Count]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
        return yields(out, [&] { return TAuValue::integer(countNodes(c.block<TreeViewBlock>().Nodes)); });
    });
    b.computed(
        "[SelectedIndex]", Accepts::Integer,
        [](PropertyContext& c, TAuValue& out) {
            int32_t index = 0;
            const bool found = selectedNode(c.block<TreeViewBlock>().Nodes, index);
            out = TAuValue::integer(found ? index : -1);
            return true;
        },
        [](PropertyContext& c, const TAuValue& v) {
            int32_t next = 0;
            selectNode(c.block<TreeViewBlock>().Nodes, v.IntegerValue, next);
        });
}

// --- values of SQL parameters ------------------------------------------------------

QString propertyText(ActionForm* form, TAuObject& object, const char* name) {
    // Reads the property the way a script does, through ReadProperty, with no partner value. A
    // failed read gives an empty string, and only the string form of the value is used.
    TAuValue value;
    PartnerValue none;
    return ReadProperty(form, object, QLatin1String(name), none, value) ? value.StringValue : QString();
}

template <class B> QString checkedText(ActionForm*, TAuObject& object) {
    const auto* k = dynamic_cast<const B*>(object.Block.get());
    if (!k) return {};
    // A block of another type gives empty text. An empty custom text is replaced by true or false:
    // a checked box with CheckedValue yes gives yes, and one with no CheckedValue gives true.
    if (k->Checked) return k->CheckedValue.isEmpty() ? QStringLiteral("true") : k->CheckedValue;
    return k->UncheckedValue.isEmpty() ? QStringLiteral("false") : k->UncheckedValue;
}

// Every line ends with CR LF.
QString memoText(ActionForm*, TAuObject& object) {
    // Every line, the last one included, gets CR LF: the lines a and b give a, CR LF, b, CR LF. No
    // lines, or a block that is no memo, give empty text.
    QString text;
    if (const auto* memo = dynamic_cast<const MemoBlock*>(object.Block.get()))
        for (const QString& line : memo->Lines)
            text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

void registerInputEngine(EngineKindTable& table) {
    // The list kinds pass their [Value] rather than their [Text], so their parameter is the
    // selected value, or the item's text where it has no value.
    const auto text = [](ActionForm* form, TAuObject& object) {
        return propertyText(form, object, "[Text]");
    };
    const auto value = [](ActionForm* form, TAuObject& object) {
        return propertyText(form, object, "[Value]");
    };
    table.add(otStandardButton)
        .raises(kMouseEvents)
        .takesFocus()
        .stored("[Caption]", "Caption")
        .stored("[Font]", "Font");
    for (TObjectType kind : {otEdit, otMaskEdit})
        table.add(kind)
            .raises(kMouseEvents | kChange)
            .runsChangeActions()
            .takesFocus()
            .paramText(text)
            .stored("[Text]", "Text")
            .stored("[Font]", "Font")
            .stored("[BackColor]", "Color");
    table.add(otCheckBox)
        .raises(kMouseEvents)
        .takesFocus()
        .paramText(checkedText<CheckBoxBlock>)
        .stored("[Caption]", "Caption")
        .stored("[Checked]", "Checked");
    table.add(otRadioButton)
        .raises(kMouseEvents)
        .takesFocus()
        .paramText(checkedText<RadioButtonBlock>)
        .stored("[Caption]", "Caption")
        .stored("[Checked]", "Checked");
    {
        // The builder is held in a variable so that the shared list rows can be added after the
        // chained calls.
        EngineKindBuilder b = table.add(otListBox);
        b.raises(kMouseEvents)
            .takesFocus()
            .paramText(value)
            .stored("[Font]", "Font")
            .stored("[BackColor]", "Color");
        listRows<ListBoxBlock>(b);
    }
    {
        EngineKindBuilder b = table.add(otComboBox);
        b.raises(kMouseEvents)
            .takesFocus()
            .paramText(value)
            .stored("[Font]", "Font")
            .stored("[BackColor]", "Color");
        listRows<ComboBoxBlock>(b);
    }
    // [Text] maps onto the Lines list, and [Add Line] appends one line to it.
    table.add(otMemo)
        .raises(kMouseEvents | kChange)
        .runsChangeActions()
        .takesFocus()
        .paramText(memoText)
        .stored("[Text]", "Lines")
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .computed("[LineCount]", Accepts::None,
                  [](PropertyContext& c, TAuValue& out) {
                      return yields(
                          out, [&] { return TAuValue::integer(int32_t(c.block<MemoBlock>().Lines.size())); });
                  })
        .computed("[Add Line]", Accepts::String, emptyText,
                  [](PropertyContext& c, const TAuValue& v) { c.block<MemoBlock>().Lines << v.StringValue; })
        .file("[Text]", "Lines");
    // The parameter is [AsString], the decimal form of Value, not the typed Text. The writer on
    // [Value] keeps Text in step: writing 42 stores Value 42 and Text 42.
    table.add(otSpinEdit)
        .raises(kMouseEvents | kChange)
        .runsChangeActions()
        .takesFocus()
        .paramText(
            [](ActionForm* form, TAuObject& object) { return propertyText(form, object, "[AsString]"); })
        .stored("[Font]", "Font")
        .stored("[BackColor]", "Color")
        .stored("[Value]", "Value")
        .writer([](PropertyContext& c, const TAuValue& v) {
            SpinEditBlock& k = c.block<SpinEditBlock>();
            k.Value = v.IntegerValue;
            k.Text = QString::number(v.IntegerValue);
        })
        .computed("[AsString]", Accepts::None, [](PropertyContext& c, TAuValue& out) {
            return yields(out,
                          [&] { return TAuValue::string(QString::number(c.block<SpinEditBlock>().Value)); });
        });
    {
        // The picker's parameter is its [FormatString], so ValueFormat shapes its SQL text as
        // well.
        EngineKindBuilder b = table.add(otDateTimePicker);
        b.raises(kMouseEvents | kChange).runsChangeActions().takesFocus().stored("[Font]", "Font");
        b.paramText(
            [](ActionForm* form, TAuObject& object) { return propertyText(form, object, "[FormatString]"); });
        dateTimePickerRows(b);
    }
    // The rich text raises a change event but, unlike the memo, runs no change actions.
    table.add(otRichText)
        .raises(kMouseEvents | kChange)
        .takesFocus()
        .stored("[RichText]", "Document")
        .readAs(vidRichText)
        .file("[RichText]", "Document");
    // A timer's enabled state is whether its timer runs.
    table.add(otTimer)
        .raises(kChange)
        .runsChangeActions()
        .withoutBounds()
        .stored("[Enabled]", "Enabled")
        .stored("[Interval]", "Interval");
    // The bar keeps the low 16 bits of its steps.
    table.add(otScrollBar)
        .raises(kChange)
        .runsChangeActions()
        .takesFocus()
        .stored("[Position]", "Position")
        .stored("[Max]", "Max")
        .stored("[Min]", "Min")
        .stored("[LargeChange]", "LargeChange")
        .writer([](PropertyContext& c, const TAuValue& v) {
            // The cast keeps the low 16 bits, read as signed: 70000 stores 4464, and 40000 stores
            // -25536.
            c.block<ScrollBarBlock>().LargeChange = int16_t(v.IntegerValue);
        })
        .stored("[SmallChange]", "SmallChange")
        .writer([](PropertyContext& c, const TAuValue& v) {
            c.block<ScrollBarBlock>().SmallChange = int16_t(v.IntegerValue);
        });
    table.add(otTrackBar)
        .raises(kChange)
        .runsChangeActions()
        .takesFocus()
        .stored("[Position]", "Position")
        .stored("[Max]", "Max")
        .stored("[Min]", "Min")
        .stored("[PageSize]", "PageSize")
        .stored("[LineSize]", "LineSize")
        .stored("[Frequency]", "Frequency")
        .stored("[ThumbLength]", "ThumbLength");
    // The progress bar raises no events.
    table.add(otProgressBar)
        .takesFocus()
        .stored("[Position]", "Position")
        .stored("[Max]", "Max")
        .stored("[Min]", "Min");
    // The calendar raises no change event, only clicks and enter/leave, and its date reads typed
    // as a date.
    table.add(otMonthCalendar)
        .raises(kClickEvents | kEnterLeaveEvents)
        .takesFocus()
        .stored("[Date]", "Date")
        .readAs(vidDate);
    table.add(otColorBox)
        .raises(kChange)
        .runsChangeActions()
        .takesFocus()
        .stored("[Font]", "Font")
        .stored("[Color]", "Selected");
    {
        EngineKindBuilder b = table.add(otListView);
        // Besides the change event, the list view raises its own change and key-down events.
        b.raises(kMouseEvents |
                 ObjectEvents{ObjectEvent::Change, ObjectEvent::ListViewChange, ObjectEvent::ListViewKeyDown})
            .runsChangeActions()
            .stored("[Font]", "Font")
            .stored("[BackColor]", "Color");
        listViewRows(b);
    }
    {
        EngineKindBuilder b = table.add(otTreeView);
        // The tree view adds its own change event to the mouse and change events.
        b.raises(kMouseEvents | ObjectEvents{ObjectEvent::Change, ObjectEvent::TreeViewChange})
            .runsChangeActions()
            .stored("[Font]", "Font")
            .stored("[BackColor]", "Color");
        treeViewRows(b);
    }
}

} // namespace dovetrel
