/*
 * Checks the per-kind property table and the WriteProperty and ReadProperty calls that set and
 * read each named target of an object. expectedTargets builds, by hand, the full map of which
 * kinds accept which targets with which value type, and the first test compares it with the table
 * in both directions. The PropertyAssignTest fixture keeps a form with a table named Data whose
 * memory dataset holds a memo field Text and blob fields Pic and Doc. fresh swaps in one object
 * named Target, so each target can be written with a refused value, then a sample value, and read
 * back. Other tests run ctSetPropertyValue actions to check clamping, list selection, chart
 * points, fading, data-bound writes and addressing the main form's objects.
 */
#include "actions/ActionTestSupport.h"
#include "actions/PropertyTable.h"
#include "data/objects/DBControlBlocks.h"
#include "data/objects/DatasetBlocks.h"
#include "objects/effects/FadeTextBlocks.h"
#include "objects/inputs/DateBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/ListViewBlock.h"
#include "objects/inputs/RangeBlocks.h"
#include "objects/inputs/TimerBlock.h"
#include "objects/inputs/TreeViewBlock.h"
#include "objects/media/WebBrowserBlock.h"
#include "objects/pictures/ImageBlock.h"
#include "objects/shapes/ShapeBlock.h"

#include <QBuffer>
#include <QImage>
#include <map>
#include <set>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

// The rich text a data-bound rich text control was given.
class RichTextTestView final : public RecordingView, public DBRichTextView {
  public:
    // Reading gives an empty document, so the tests check only what assignRichText recorded.
    QByteArray richText() const override { return {}; }
    // Each assignment is appended in call order, so a test can compare the whole sequence,
    // including an empty document for a field that holds none.
    void assignRichText(const QByteArray& document) override { assigned << document; }
    QList<QByteArray> assigned;
};

// Returns a red image of the given size encoded as PNG. The default 3x2 size is what later checks
// find after a picture has been re-encoded. Tests compare stored data with a second call, so they
// rely on repeated calls giving the same bytes.
QByteArray pngBytes(int width = 3, int height = 2) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray data;
    // The buffer writes straight into data, so data holds the encoded image once save returns.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

using Writable = std::map<QString, Accepts>;

// The targets every kind accepts by name, and the value types each takes.
std::map<TObjectType, Writable> expectedTargets() {
    // Maps kind to target name to accepted type; operator[] creates entries on first use.
    std::map<TObjectType, Writable> all;
    // Gives one name and type to several kinds; a second add for the same kind and name would
    // replace the earlier type.
    const auto add = [&](std::initializer_list<TObjectType> kinds, const char* name, Accepts accepts) {
        for (TObjectType k : kinds)
            all[k][QLatin1String(name)] = accepts;
    };
    // The loop casts each index from 0 to kObjectTypeCount - 1 to a kind, so every kind gets
    // [Enabled] and [Visible] as booleans and appears in the map.
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = TObjectType(k);
        all[kind][QStringLiteral("[Enabled]")] = Accepts::Boolean;
        all[kind][QStringLiteral("[Visible]")] = Accepts::Boolean;
        // These six kinds have no position or size targets; every other kind gets the four bounds
        // as integers.
        if (kind == otTabSheet || kind == otSplitter || kind == otTimer || kind == otDBQuery ||
            kind == otDBTable || kind == otReport)
            continue;
        for (const char* bound : {"[Left]", "[Top]", "[Width]", "[Height]"})
            all[kind][QLatin1String(bound)] = Accepts::Integer;
    }
    // Kinds whose caption can be written as a string.
    add({otPanel, otGroupBox, otStandardButton, otImageButton, otSimpleText, otCheckBox, otRadioButton,
         otDBCheckBox, otRepLabel, otFadeButton, otLabel},
        "[Caption]", Accepts::String);
    // Kinds whose text can be written as a string; for lists the write selects an item rather than
    // storing the text.
    add({otEdit, otMultilineText, otMaskEdit, otDBEdit, otMemo, otRepMemo, otDBMemo, otListBox, otComboBox,
         otScrollText, otText, otShape, otBalloon, otNote},
        "[Text]", Accepts::String);
    // Kinds that take a font value as [Font].
    add({otPanel,
         otGroupBox,
         otScrollBox,
         otStandardButton,
         otSimpleText,
         otEdit,
         otListBox,
         otComboBox,
         otMemo,
         otMaskEdit,
         otSpinEdit,
         otDateTimePicker,
         otDBGrid,
         otDBText,
         otDBEdit,
         otDBMemo,
         otDBListBox,
         otDBComboBox,
         otDBRadioGroup,
         otDBCheckBox,
         otDBLookupListBox,
         otDBLookupComboBox,
         otDBImage,
         otRepLabel,
         otRepMemo,
         otColorBox,
         otLabel,
         otText,
         otListView,
         otTreeView,
         otMultilineText,
         otTabNotebook,
         otScrollText,
         otFadeButton,
         otShape,
         otBalloon,
         otNote},
        "[Font]", Accepts::Font);
    // Background colours are written as integers.
    add({otPanel,      otTabNotebook,     otGroupBox,
         otScrollBox,  otSimpleText,      otEdit,
         otListBox,    otComboBox,        otMemo,
         otMaskEdit,   otSpinEdit,        otDBGrid,
         otDBText,     otDBEdit,          otDBMemo,
         otDBListBox,  otDBComboBox,      otDBRadioGroup,
         otDBCheckBox, otDBLookupListBox, otDBLookupComboBox,
         otDBRichText, otDBImage,         otDBChart,
         otRepLabel,   otRepMemo,         otListView,
         otTreeView,   otMultilineText,   otScrollText,
         otFadeButton, otBalloon,         otNote},
        "[BackColor]", Accepts::Integer);
    // Tab notebooks and slide shows take an active page or picture index.
    add({otTabNotebook, otSlideShow}, "[ActiveIndex]", Accepts::Integer);
    add({otListBox, otComboBox, otListView, otTreeView}, "[SelectedIndex]", Accepts::Integer);
    // [Value] is text for a list box or combo box but an integer for a spin edit, so the same name
    // maps to a different type per kind.
    add({otListBox, otComboBox}, "[Value]", Accepts::String);
    add({otSpinEdit}, "[Value]", Accepts::Integer);
    // Item lists and [Add Item] reach the data-bound lists too, while [Values] and [Add Value]
    // stay with the kinds that keep a value list.
    add({otListBox, otComboBox, otDBListBox, otDBComboBox, otDBRadioGroup}, "[Items]", Accepts::String);
    add({otListBox, otComboBox, otDBRadioGroup}, "[Values]", Accepts::String);
    add({otListBox, otComboBox, otDBListBox, otDBComboBox, otDBRadioGroup}, "[Add Item]", Accepts::String);
    add({otListBox, otComboBox, otDBRadioGroup}, "[Add Value]", Accepts::String);
    add({otMemo, otDBMemo}, "[Add Line]", Accepts::String);
    add({otCheckBox, otRadioButton}, "[Checked]", Accepts::Boolean);
    // Date and time targets take plain numbers; KindSpecificEffects shows an integer being taken
    // as a day number.
    add({otDateTimePicker}, "[DateTime]", Accepts::Number);
    add({otMonthCalendar}, "[Date]", Accepts::Number);
    // All three rich text kinds take a rich text value.
    add({otRichText, otDBRichText, otRepRichText}, "[RichText]", Accepts::RichText);
    // An image, fade button or shape also takes a field value holding a picture, while a
    // data-bound image takes only a picture value.
    add({otImage, otFadeButton, otShape}, "[Image]", Accepts::PictureOrField);
    add({otDBImage}, "[Image]", Accepts::Picture);
    add({otTimer, otSlideShow}, "[Interval]", Accepts::Integer);
    add({otSlideShow}, "[Folder]", Accepts::String);
    // Alpha is an integer; KindSpecificEffects expects it to be kept within 0 to 100.
    add({otFadeButton, otLabel, otText, otShape, otBalloon, otNote, otSlideShow}, "[Alpha]",
        Accepts::Integer);
    add({otFadeButton, otBalloon}, "[BorderColor]", Accepts::Integer);
    // Every drawing setting of a shape is an integer.
    for (const char* name : {"[PenColor]", "[PenWidth]", "[BrushColor]", "[GradientColor]", "[Round]"})
        add({otShape}, name, Accepts::Integer);
    add({otDBQuery}, "[SQL]", Accepts::String);
    add({otDBTable}, "[Filter]", Accepts::String);
    // Every data-bound control can be made read-only.
    add({otDBGrid, otDBEdit, otDBMemo, otDBListBox, otDBComboBox, otDBRadioGroup, otDBCheckBox,
         otDBLookupListBox, otDBLookupComboBox, otDBRichText, otDBImage},
        "[ReadOnly]", Accepts::Boolean);
    add({otDBGrid}, "[FixedColor]", Accepts::Integer);
    add({otDBImage}, "[AutoDisplay]", Accepts::Boolean);
    add({otDBChart}, "[Title]", Accepts::String);
    add({otDBChart}, "[Foot]", Accepts::String);
    add({otDBChart}, "[TitleFont]", Accepts::Font);
    add({otDBChart}, "[FootFont]", Accepts::Font);
    // Chart series and point indexes are integers, and [Delete Value] takes the index of the point
    // to remove.
    for (const char* name :
         {"[GradientStartColor]", "[GradientEndColor]", "[SeriesIndex]", "[ValueIndex]", "[Delete Value]"})
        add({otDBChart}, name, Accepts::Integer);
    add({otDBChart}, "[YValue]", Accepts::Number);
    add({otDBChart}, "[XValue]", Accepts::Number);
    // A number adds a point with that value, and a string adds a labelled point;
    // ChartPointsFollowTheCurrentSeries checks the string case.
    add({otDBChart}, "[Add Value]", Accepts::StringOrNumber);
    // Scroll bars, track bars and progress bars share position and limits.
    for (const char* name : {"[Position]", "[Max]", "[Min]"})
        add({otScrollBar, otTrackBar, otProgressBar}, name, Accepts::Integer);
    add({otScrollBar}, "[LargeChange]", Accepts::Integer);
    add({otScrollBar}, "[SmallChange]", Accepts::Integer);
    for (const char* name : {"[PageSize]", "[LineSize]", "[Frequency]", "[ThumbLength]"})
        add({otTrackBar}, name, Accepts::Integer);
    add({otColorBox}, "[Color]", Accepts::Integer);
    add({otScrollText}, "[ScrollStep]", Accepts::Integer);
    add({otWebBrowser}, "[URL]", Accepts::String);
    add({otMediaPlayer, otFlashPlayer, otPDFReader}, "[FileName]", Accepts::String);
    // Each typed slot of a simple-text variable; [VariableInteger] takes a number and drops its
    // fraction.
    add({otSimpleText}, "[VariableString]", Accepts::String);
    add({otSimpleText}, "[VariableInteger]", Accepts::Number);
    add({otSimpleText}, "[VariableFloat]", Accepts::Number);
    add({otSimpleText}, "[VariableDateTime]", Accepts::Number);
    add({otSimpleText}, "[VariableBoolean]", Accepts::Boolean);
    add({otSimpleText}, "[VariableColor]", Accepts::Integer);
    return all;
}

// Checks both directions: every expected target must have a row with the expected type, and every
// row that accepts a value must be expected. Rows whose type is Accepts::None are read-only, so
// the second check skips them.
TEST(PropertyTableTest, EveryKindTakesExactlyItsTargets) {
    const auto expected = expectedTargets();
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = TObjectType(k);
        const PropertyTable& table = propertyTable(kind);
        // at() cannot throw here, because expectedTargets adds an entry for every kind.
        const Writable& wanted = expected.at(kind);
        for (const auto& [name, accepts] : wanted) {
            const PropertyRow* row = table.find(name);
            // ASSERT ends the test at the first missing row, because row is dereferenced on the
            // next line.
            ASSERT_NE(row, nullptr) << kindInfo(kind).enumName << " " << name.toStdString();
            EXPECT_EQ(row->accepts, accepts) << kindInfo(kind).enumName << " " << name.toStdString();
        }
        for (const PropertyRow& row : table.rows) {
            if (row.accepts == Accepts::None) continue;
            EXPECT_TRUE(wanted.count(row.name))
                << kindInfo(kind).enumName << " writes " << row.name.toStdString();
        }
    }
}

// Checks the metadata of a few rows. fieldPath names the block field a stored target writes, with
// a dot for a nested field. fades marks a target that waits for a fade. header marks a target kept
// on the object itself. shown decides whether a write notifies the control.
TEST(PropertyTableTest, StoredPropertiesNameTheirBlockFields) {
    EXPECT_EQ(propertyTable(otPanel).find(QStringLiteral("[Caption]"))->fieldPath,
              QStringLiteral("PanelBack.Caption"));
    EXPECT_EQ(propertyTable(otDBChart).find(QStringLiteral("[TitleFont]"))->fieldPath,
              QStringLiteral("Title.Font"));
    EXPECT_EQ(propertyTable(otLabel).find(QStringLiteral("[Alpha]"))->fieldPath,
              QStringLiteral("FadeParam.NormalAlpha"));
    EXPECT_TRUE(propertyTable(otLabel).find(QStringLiteral("[Caption]"))->fades);
    // Header targets go to the object's own fields; StoredPropertiesGoToTheBlockTheObjectHasNow
    // shows [Left] still works after the block is swapped.
    EXPECT_TRUE(propertyTable(otEdit).find(QStringLiteral("[Left]"))->header);
    // A hidden target's write causes no change notice; the sweep test expects zero changes for it.
    EXPECT_FALSE(propertyTable(otSimpleText).find(QStringLiteral("[VariableInteger]"))->shown);
}

// A form holding one object of every kind at a time, with the live parts it needs.
class PropertyAssignTest : public ActionTest {
  protected:
    // Data's dataset starts in edit state, so the sweep can write through bound controls. Tests
    // that need it out of edit state, or closed, change it themselves.
    PropertyAssignTest() {
        TAuObject& data = add(otDBTable, QStringLiteral("Data"));
        dataSet = &attach<MemoryDataSet>(data);
        dataSet->addField(QStringLiteral("Text"), FieldType::Memo, QStringLiteral("stored"));
        dataSet->addField(QStringLiteral("Pic"), FieldType::Blob);
        dataSet->addField(QStringLiteral("Doc"), FieldType::Blob);
        dataSet->editing = true;
    }

    // A fresh object of the kind with its live control.
    TAuObject& fresh(TObjectType kind) {
        // Drops any earlier Target from the root, so each call leaves exactly one object with that
        // name.
        root.Objects.erase(
            std::remove_if(root.Objects.begin(), root.Objects.end(),
                           [](const auto& o) { return o->ObjectName == QLatin1String("Target"); }),
            root.Objects.end());
        TAuObject& o = add(kind, QStringLiteral("Target"));
        // Attaches the control each kind needs: a chart with one series, a slide show with two
        // pictures, a dataset for queries and tables, a rich text view that records assignments,
        // and a plain recording view otherwise. The sweep dereferences the RecordingView cast for
        // every kind, so each of these must be one.
        switch (kind) {
        case otDBChart: {
            ChartTestView& chart = attach<ChartTestView>(o);
            // One series whose points have x 0 and 1 and y 1 and 2, so series index 0 and value
            // indexes 0 and 1 are in range.
            chart.series = {{{0, 1, {}}, {1, 2, {}}}};
            break;
        }
        case otSlideShow:
            // Two pictures, so an active index or interval has something to act on.
            attach<SlideShowTestView>(o).pictures = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
            break;
        case otDBQuery:
        case otDBTable:
            attach<MemoryDataSet>(o);
            break;
        case otDBRichText:
            attach<RichTextTestView>(o);
            break;
        default:
            attach<RecordingView>(o);
            break;
        }
        // Binds a data-bound block to a field of the Data table.
        const auto bind = [&](auto& block, const char* field) {
            block.DataSetName = QStringLiteral("Data");
            block.DataField = QString::fromLatin1(field);
        };
        // Edit and memo bind to the memo field Text, the image to blob Pic and the rich text to
        // blob Doc, so their reads and writes go through Data's dataset.
        if (kind == otDBEdit) bind(block<DBEditBlock>(o), "Text");
        if (kind == otDBMemo) bind(block<DBMemoBlock>(o), "Text");
        if (kind == otDBImage) bind(block<DBImageBlock>(o), "Pic");
        if (kind == otDBRichText) bind(block<DBRichTextBlock>(o), "Doc");
        return o;
    }

    // Returns one value of the accepted type, chosen so that it can be recognised when read back.
    // The string has two lines. The number 2.5 has a fraction, so a target that drops it reads
    // back 2. The font sets name, size and style.
    static TAuValue sample(Accepts accepts) {
        TFontData font;
        font.Name = QStringLiteral("Courier");
        font.Size = 13;
        font.Style = 3;
        switch (accepts) {
        case Accepts::String:
            return TAuValue::string(QStringLiteral("One\nTwo"));
        case Accepts::Integer:
            return TAuValue::integer(42);
        case Accepts::Number:
        // A target that takes either a string or a number gets the number.
        case Accepts::StringOrNumber:
            return TAuValue::number(2.5);
        case Accepts::Boolean:
            return TAuValue::boolean(false);
        case Accepts::Font:
            return TAuValue::font(font);
        case Accepts::Picture:
        // Both picture forms get the default 3x2 PNG with class name TPngImage.
        case Accepts::PictureOrField:
            return TAuValue::picture(TPicture{QStringLiteral("TPngImage"), pngBytes()});
        case Accepts::RichText:
            return TAuValue::richText(QByteArray("{\\rtf1 doc}"), vidRichText);
        case Accepts::None:
            break;
        }
        // Only Accepts::None reaches here, and expectedTargets never uses that type, so the sweep
        // never asks for it.
        return {};
    }

    // Returns a value the target must refuse: an integer for a string target, an empty string for
    // a boolean target, and true for every other type. The sweep expects TypeMismatch for each
    // case, so no accepted type may convert these.
    static TAuValue mismatch(Accepts accepts) {
        return accepts == Accepts::String    ? TAuValue::integer(1)
               : accepts == Accepts::Boolean ? TAuValue::string({})
                                             : TAuValue::boolean(true);
    }

    // Compares every value slot, not just the one the value code uses, so a refused write that
    // touched any slot is noticed.
    static bool same(const TAuValue& a, const TAuValue& b) {
        return a.Id == b.Id && a.StringValue == b.StringValue && a.IntegerValue == b.IntegerValue &&
               a.FloatValue == b.FloatValue && a.BooleanValue == b.BooleanValue &&
               a.FontValue == b.FontValue && a.ImageValue == b.ImageValue &&
               a.RichTextValue == b.RichTextValue && a.FieldValue == b.FieldValue;
    }

    // Reads with an empty partner value and returns false when the target cannot be read on this
    // object.
    bool read(TAuObject& o, const QString& name, TAuValue& out) {
        PartnerValue none;
        return ReadProperty(&form, o, name, none, out);
    }

    // Data's dataset, owned by the object it was attached to in the constructor.
    MemoryDataSet* dataSet = nullptr;
};

// For each kind and target, writes a refused value and expects no change and no notice. It then
// writes the sample value, expects Done and one notice for a shown row, and reads the target back
// to compare.
TEST_F(PropertyAssignTest, EveryTargetTakesItsValueAndRefusesOthers) {
    // Targets whose reading is not the value written.
    const std::set<QString> selecting = {QStringLiteral("[Text]"), QStringLiteral("[Value]"),
                                         QStringLiteral("[SelectedIndex]")};
    for (const auto& [kind, targets] : expectedTargets()) {
        for (const auto& [name, accepts] : targets) {
            SCOPED_TRACE(std::string(kindInfo(kind).enumName) + " " + name.toStdString());
            // Each kind and target pair gets a fresh object, so earlier writes cannot leak into
            // the next check.
            TAuObject& o = fresh(kind);
            auto* view = dynamic_cast<RecordingView*>(o.Control.get());
            const PropertyRow* row = propertyTable(kind).find(name);

            TAuValue before, after;
            // Write-only targets cannot be read, so only readable ones are compared before and
            // after the refused write.
            const bool readable = read(o, name, before);
            EXPECT_EQ(WriteProperty(&form, o, name, mismatch(accepts)), WriteResult::TypeMismatch);
            if (readable) {
                ASSERT_TRUE(read(o, name, after));
                EXPECT_TRUE(same(before, after)) << "a refused value changed it";
            }
            EXPECT_EQ(view->changes, 0);

            const TAuValue v = sample(accepts);
            ASSERT_EQ(WriteProperty(&form, o, name, v), WriteResult::Done);
            // A shown target notifies its control once and a hidden one never does.
            EXPECT_EQ(view->changes, row->shown ? 1 : 0);
            // Nothing comes back for the add and delete targets. For lists and list or tree views,
            // Text, Value and SelectedIndex read the resulting selection rather than the written
            // value, so these are not read back.
            if (name.startsWith(QLatin1String("[Add ")) || name == QLatin1String("[Delete Value]") ||
                ((kind == otListBox || kind == otComboBox || kind == otListView || kind == otTreeView) &&
                 selecting.count(name)))
                continue;
            ASSERT_TRUE(read(o, name, after));
            // Fonts are compared by their font data alone.
            if (accepts == Accepts::Font) {
                EXPECT_EQ(after.FontValue, v.FontValue);
            } else if (kind == otDBImage && accepts == Accepts::Picture) {
                // A data-bound image stores a re-encoded bitmap, so the class name and the decoded
                // 3x2 size are checked instead of the bytes.
                EXPECT_EQ(after.ImageValue.ClassName, QStringLiteral("TBitmap"));
                EXPECT_EQ(QImage::fromData(after.ImageValue.Data).size(), QSize(3, 2));
            } else if (accepts == Accepts::Picture || accepts == Accepts::PictureOrField) {
                EXPECT_EQ(after.ImageValue, v.ImageValue);
            } else if (kind == otDBRichText && accepts == Accepts::RichText) {
                // The data-bound rich text hands the document to its control, so the recorded
                // assignment is checked instead of a read.
                EXPECT_EQ(dynamic_cast<RichTextTestView&>(*o.Control).assigned, QList{v.RichTextValue});
            } else if (accepts == Accepts::RichText) {
                EXPECT_EQ(after.RichTextValue, v.RichTextValue);
            } else if (name == QLatin1String("[VariableInteger]")) {
                // The sample 2.5 reads back as 2, because the fraction is dropped.
                EXPECT_EQ(after.IntegerValue, 2);
            } else if (after.Id == vidString) {
                EXPECT_EQ(after.StringValue, v.StringValue);
            } else if (after.Id == vidBoolean) {
                EXPECT_EQ(after.BooleanValue, v.BooleanValue);
            } else {
                EXPECT_EQ(numberOf(after), numberOf(v)) << "code " << after.Id;
            }
        }
    }
}

// Stored targets look up their field on whatever block the object holds at write time, not one
// found earlier.
TEST_F(PropertyAssignTest, StoredPropertiesGoToTheBlockTheObjectHasNow) {
    TAuObject& label = add(otLabel, QStringLiteral("Label"));
    const auto write = [&](const char* name, const TAuValue& v) {
        return WriteProperty(&form, label, QLatin1String(name), v);
    };
    ASSERT_EQ(write("[Caption]", TAuValue::string(QStringLiteral("first"))), WriteResult::Done);
    // Reloading gives the object another block: its fields are found anew.
    label.Block = CreateObjectBlock(otLabel);
    // The second caption must land in the new block, because the first block was discarded.
    ASSERT_EQ(write("[Caption]", TAuValue::string(QStringLiteral("second"))), WriteResult::Done);
    // -5 is below the alpha range, so the stored alpha becomes 0.
    ASSERT_EQ(write("[Alpha]", TAuValue::integer(-5)), WriteResult::Done);
    EXPECT_EQ(block<LabelBlock>(label).Caption, QStringLiteral("second"));
    EXPECT_EQ(block<LabelBlock>(label).FadeParam.NormalAlpha, 0);
    TAuValue caption;
    PartnerValue none;
    ASSERT_TRUE(ReadProperty(&form, label, QStringLiteral("[Caption]"), none, caption));
    EXPECT_EQ(caption.StringValue, QStringLiteral("second"));
    // A block of another kind has none of the kind's fields; the header stays.
    label.Block = CreateObjectBlock(otEdit);
    // An edit block has no caption field, so the write gives Unknown and the read fails, with
    // nothing changed.
    EXPECT_EQ(write("[Caption]", TAuValue::string(QStringLiteral("third"))), WriteResult::Unknown);
    EXPECT_FALSE(ReadProperty(&form, label, QStringLiteral("[Caption]"), none, caption));
    // Header targets live on the object rather than its block, so [Left] still writes label.Left.
    EXPECT_EQ(write("[Left]", TAuValue::integer(7)), WriteResult::Done);
    EXPECT_EQ(label.Left, 7);
}

// A value of the wrong type must leave the target alone and show one information box, or end the
// event with an error on the web.
TEST_F(PropertyAssignTest, TypeMismatchShowsItsBoxAndLeavesTheTarget) {
    TAuObject& edit = add(otEdit, QStringLiteral("Edit1"));
    edit.Left = 10;
    // A float constant is refused by the integer [Left], so Left stays 10 and one box appears.
    run(action(ctSetPropertyValue, QStringLiteral("Edit1"), QStringLiteral("[Constant Float]"),
               QStringLiteral("[Left]"), QStringLiteral("2.5")));
    EXPECT_EQ(edit.Left, 10);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(host.boxes[0].text, QStringLiteral("The value types are not matched"));
    EXPECT_EQ(host.boxes[0].icon, MessageIcon::Information);
    // "[Constant]" takes the target's type; an unknown name does nothing at all.
    run(action(ctSetPropertyValue, QStringLiteral("Edit1"), QStringLiteral("[Constant]"),
               QStringLiteral(" [Left] "), QStringLiteral("25")));
    // The target name " [Left] " is found despite its spaces, and the untyped constant 25 is taken
    // as the target's integer type.
    EXPECT_EQ(edit.Left, 25);
    run(action(ctSetPropertyValue, QStringLiteral("Edit1"), QStringLiteral("[Constant String]"),
               QStringLiteral("[Nothing]"), QStringLiteral("x")));
    run(action(ctSetPropertyValue, QStringLiteral("Missing"), QStringLiteral("[Constant String]"),
               QStringLiteral("[Text]"), QStringLiteral("x")));
    // Neither the unknown target nor the missing object added a box, so the count is still one.
    EXPECT_EQ(host.boxes.size(), 1u);
    // On a web page the mismatch ends the event's lists with an error.
    project.ApplicationType = atWebStandAlone;
    // On the web the first action's mismatch stops the list, so the second action, which would set
    // Left to 40, never runs. Left stays 25, no box is added, and the message goes to host.errors
    // with a full stop.
    RunEventActions(&form,
                    {action(ctSetPropertyValue, QStringLiteral("Edit1"), QStringLiteral("[Constant Float]"),
                            QStringLiteral("[Left]"), QStringLiteral("2.5")),
                     action(ctSetPropertyValue, QStringLiteral("Edit1"), QStringLiteral("[Constant]"),
                            QStringLiteral("[Left]"), QStringLiteral("40"))});
    // Set back right after the run; the checks below only look at recorded state.
    project.ApplicationType = atNormal;
    EXPECT_EQ(edit.Left, 25);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("The value types are not matched.")});
}

// Selection by item text, by value and by index, with the values list shorter than the items list.
TEST_F(PropertyAssignTest, ListsSelectByTextAndValue) {
    TAuObject& list = add(otListBox, QStringLiteral("List"));
    ListBoxBlock& k = block<ListBoxBlock>(list);
    // Four items and two values: "a" appears twice, and items 2 and 3 have no value of their own.
    k.Items = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    k.Values = {QStringLiteral("va"), QStringLiteral("vb")};
    const auto set = [&](const char* property, TAuValue v) {
        return WriteProperty(&form, list, QLatin1String(property), v);
    };
    const auto get = [&](const char* property) {
        TAuValue out;
        PartnerValue none;
        EXPECT_TRUE(ReadProperty(&form, list, QLatin1String(property), none, out));
        return ValueText(out);
    };
    set("[Text]", TAuValue::string(QStringLiteral("a")));
    EXPECT_EQ(k.ItemIndex, 2); // two items share the text: the later is selected
    set("[Text]", TAuValue::string(QStringLiteral("zz")));
    // Text that matches no item clears the selection to -1, and [Value] then reads as empty.
    EXPECT_EQ(k.ItemIndex, -1);
    EXPECT_EQ(get("[Value]"), QString());
    set("[Value]", TAuValue::string(QStringLiteral("vb")));
    // Value "vb" is the second entry, so index 1 is selected.
    EXPECT_EQ(k.ItemIndex, 1);
    EXPECT_EQ(get("[Value]"), QStringLiteral("vb"));
    set("[SelectedIndex]", TAuValue::integer(3));
    // Beyond the value list an item's value is its text.
    EXPECT_EQ(get("[Value]"), QStringLiteral("c"));
    // [Text] reads the selected item's text.
    EXPECT_EQ(get("[Text]"), QStringLiteral("c"));
    set("[SelectedIndex]", TAuValue::integer(4));
    // The items run from 0 to 3, so index 4 clears the selection, and the read gives -1 as text.
    EXPECT_EQ(get("[SelectedIndex]"), QStringLiteral("-1"));
    set("[Add Item]", TAuValue::string(QStringLiteral("d")));
    set("[Add Value]", TAuValue::string(QStringLiteral("vc")));
    // One added item and one added value give 5 items and 3 values.
    EXPECT_EQ(get("[Count]"), QStringLiteral("5"));
    EXPECT_EQ(get("[ValueCount]"), QStringLiteral("3"));
    // The items read back joined with line feeds.
    EXPECT_EQ(get("[Items]"), QStringLiteral("a\nb\na\nc\nd"));
    set("[Values]", TAuValue::string(QStringLiteral("x\r\ny\r\n")));
    // "x\r\ny\r\n" splits on CRLF, and the trailing line break adds no empty value, giving two
    // values.
    EXPECT_EQ(k.Values, QStringList({QStringLiteral("x"), QStringLiteral("y")}));

    // A memo of two lines plus one added line counts 3 lines.
    TAuObject& memo = add(otMemo, QStringLiteral("Memo"));
    WriteProperty(&form, memo, QStringLiteral("[Text]"), TAuValue::string(QStringLiteral("1\n2")));
    WriteProperty(&form, memo, QStringLiteral("[Add Line]"), TAuValue::string(QStringLiteral("3")));
    TAuValue lines;
    PartnerValue none;
    ASSERT_TRUE(ReadProperty(&form, memo, QStringLiteral("[LineCount]"), none, lines));
    EXPECT_EQ(lines.IntegerValue, 3);
}

// Out-of-range indexes clear the selection of a list view; a tree view counts its nodes in
// depth-first order.
TEST_F(PropertyAssignTest, ListAndTreeViewSelections) {
    TAuObject& view = add(otListView, QStringLiteral("View"));
    auto& items = block<ListViewBlock>(view).Items;
    items.resize(3);
    // Both -1 and 3 lie outside the three items. Item 1 is selected again before each write, so
    // each write must clear it.
    for (int32_t i : {-1, 3}) {
        items[1].Selected = true;
        WriteProperty(&form, view, QStringLiteral("[SelectedIndex]"), TAuValue::integer(i));
        EXPECT_FALSE(items[0].Selected || items[1].Selected || items[2].Selected) << i;
    }
    // An index in range selects that item.
    WriteProperty(&form, view, QStringLiteral("[SelectedIndex]"), TAuValue::integer(2));
    EXPECT_TRUE(items[2].Selected);

    TAuObject& tree = add(otTreeView, QStringLiteral("Tree"));
    auto& nodes = block<TreeViewBlock>(tree).Nodes;
    // 0 A, 1 A1, 2 A2, 3 B, 4 B1
    nodes.resize(2);
    nodes[0].Nodes.resize(2);
    nodes[1].Nodes.resize(1);
    // Index 4 is B1, the only child of the second root.
    WriteProperty(&form, tree, QStringLiteral("[SelectedIndex]"), TAuValue::integer(4));
    EXPECT_TRUE(nodes[1].Nodes[0].Item.Selected);
    TAuValue out;
    PartnerValue none;
    ASSERT_TRUE(ReadProperty(&form, tree, QStringLiteral("[SelectedIndex]"), none, out));
    EXPECT_EQ(out.IntegerValue, 4);
    // The count includes children: 2 roots plus 3 children make 5.
    ASSERT_TRUE(ReadProperty(&form, tree, QStringLiteral("[Count]"), none, out));
    EXPECT_EQ(out.IntegerValue, 5);
    // With both A2 and B1 selected, the read gives 2, the earlier one in depth-first order.
    nodes[0].Nodes[1].Item.Selected = true;
    ASSERT_TRUE(ReadProperty(&form, tree, QStringLiteral("[SelectedIndex]"), none, out));
    EXPECT_EQ(out.IntegerValue, 2);
    // 5 is one past the last node, so the selection is cleared and reads as -1.
    WriteProperty(&form, tree, QStringLiteral("[SelectedIndex]"), TAuValue::integer(5));
    ASSERT_TRUE(ReadProperty(&form, tree, QStringLiteral("[SelectedIndex]"), none, out));
    EXPECT_EQ(out.IntegerValue, -1);
}

// Conversions and side effects that only some kinds apply on write.
TEST_F(PropertyAssignTest, KindSpecificEffects) {
    SimpleTextBlock& v = addVariable(QStringLiteral("V"));
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    for (const auto& [from, to] : {std::pair{2.9, 2}, std::pair{-2.9, -2}}) {
        WriteProperty(&form, *form.findObject(QStringLiteral("V")), QStringLiteral("[VariableInteger]"),
                      TAuValue::number(from));
        EXPECT_EQ(v.IntegerValue, to);
    }

    TAuObject& table = add(otDBTable, QStringLiteral("Table"));
    // A non-empty filter turns filtering on, and an empty one turns it off again.
    WriteProperty(&form, table, QStringLiteral("[Filter]"), TAuValue::string(QStringLiteral("Age > 3")));
    EXPECT_TRUE(block<DBTableBlock>(table).Filtered);
    WriteProperty(&form, table, QStringLiteral("[Filter]"), TAuValue::string(QString()));
    EXPECT_FALSE(block<DBTableBlock>(table).Filtered);

    TAuObject& bar = add(otScrollBar, QStringLiteral("Bar"));
    // The test expects 0x2345, which is 0x12345 with its bits above the low sixteen dropped.
    WriteProperty(&form, bar, QStringLiteral("[LargeChange]"), TAuValue::integer(0x12345));
    EXPECT_EQ(block<ScrollBarBlock>(bar).LargeChange, 0x2345);

    TAuObject& label = add(otLabel, QStringLiteral("Label"));
    // 150 is above the alpha range, so 100 is stored.
    WriteProperty(&form, label, QStringLiteral("[Alpha]"), TAuValue::integer(150));
    EXPECT_EQ(block<LabelBlock>(label).FadeParam.NormalAlpha, 100);

    TAuObject& spin = add(otSpinEdit, QStringLiteral("Spin"));
    // A spin edit keeps its value as text, so 7 is stored as "7".
    WriteProperty(&form, spin, QStringLiteral("[Value]"), TAuValue::integer(7));
    EXPECT_EQ(block<SpinEditBlock>(spin).Text, QStringLiteral("7"));

    TAuObject& timer = add(otTimer, QStringLiteral("Timer"));
    // A timer's [Enabled] writes its block's Enabled and leaves the object's own Enable true; a
    // timer has no [Left] to read.
    WriteProperty(&form, timer, QStringLiteral("[Enabled]"), TAuValue::boolean(false));
    EXPECT_FALSE(block<TimerBlock>(timer).Enabled);
    EXPECT_TRUE(timer.Enable);
    TAuValue out;
    PartnerValue none;
    EXPECT_FALSE(ReadProperty(&form, timer, QStringLiteral("[Left]"), none, out));

    roleState().ProgramFolder = QStringLiteral("/opt/app");
    TAuObject& browser = add(otWebBrowser, QStringLiteral("Browser"));
    // With the default browser type the location is stored as given.
    WriteProperty(&form, browser, QStringLiteral("[URL]"),
                  TAuValue::string(QStringLiteral("\\docs\\a.html")));
    EXPECT_EQ(block<WebBrowserBlock>(browser).Location, QStringLiteral("\\docs\\a.html"));
    // As a file browser, backslashes become slashes and the path is placed under ProgramFolder:
    // "\docs\a.html" becomes "/opt/app/docs/a.html".
    block<WebBrowserBlock>(browser).BrowserType = btFile;
    WriteProperty(&form, browser, QStringLiteral("[URL]"),
                  TAuValue::string(QStringLiteral("\\docs\\a.html")));
    EXPECT_EQ(block<WebBrowserBlock>(browser).Location, QStringLiteral("/opt/app/docs/a.html"));

    TAuObject& picker = add(otDateTimePicker, QStringLiteral("Picker"));
    auto& p = block<DateTimePickerBlock>(picker);
    // The day number 45000 is read as 3/15/2023, and the fraction 0.75 is 18 hours, which is
    // 6:00:00 PM.
    p.DateTime = 45000.75;
    const auto text = [&](const char* name) {
        EXPECT_TRUE(ReadProperty(&form, picker, QLatin1String(name), none, out));
        return ValueText(out);
    };
    // In the default kind only the date is read, with the date code.
    EXPECT_EQ(text("[DateTime]"), QStringLiteral("3/15/2023"));
    EXPECT_EQ(out.Id, vidDate);
    EXPECT_EQ(text("[FormatString]"), QStringLiteral("3/15/2023"));
    // In time kind, [DateTime] and [FormatString] give the time only; [DateTimeString] always
    // gives both parts.
    p.Kind = DateTimePickerBlock::dtkTime;
    EXPECT_EQ(text("[DateTime]"), QStringLiteral("6:00:00 PM"));
    EXPECT_EQ(text("[FormatString]"), QStringLiteral("6:00:00 PM"));
    EXPECT_EQ(text("[DateTimeString]"), QStringLiteral("3/15/2023 6:00:00 PM"));
    // A FLOAT value format gives the raw day number, and a pattern such as yyyymmdd formats the
    // date.
    p.ValueFormat = QStringLiteral("FLOAT");
    EXPECT_EQ(text("[FormatString]"), QStringLiteral("45000.75"));
    p.ValueFormat = QStringLiteral("yyyymmdd");
    EXPECT_EQ(text("[FormatString]"), QStringLiteral("20230315"));
    // An integer is a day number.
    WriteProperty(&form, picker, QStringLiteral("[DateTime]"), TAuValue::integer(45001));
    // The integer 45001 is stored as a whole day number, with no time part.
    EXPECT_DOUBLE_EQ(p.DateTime, 45001);
}

// Point reads and writes act on the chart's current series and value index, and are ignored when
// either is out of range.
TEST_F(PropertyAssignTest, ChartPointsFollowTheCurrentSeries) {
    TAuObject& chart = add(otDBChart, QStringLiteral("Chart"));
    ChartTestView& view = attach<ChartTestView>(chart);
    view.series = {{{0, 10, {}}, {1, 20, {}}}};
    TAuValue out;
    PartnerValue none;
    const auto write = [&](const char* name, TAuValue v) {
        WriteProperty(&form, chart, QLatin1String(name), v);
    };
    // Without a current series [YValue] cannot be read, and [Add Value] adds no point; the series
    // keeps 2 points and valueIdx stays 0.
    view.seriesIdx = -1;
    EXPECT_FALSE(ReadProperty(&form, chart, QStringLiteral("[YValue]"), none, out));
    write("[Add Value]", TAuValue::number(5));
    EXPECT_EQ(view.series[0].size(), 2u);
    EXPECT_EQ(view.valueIdx, 0);
    // Series 0, point 1 is current, so [YValue] reads 20.
    write("[SeriesIndex]", TAuValue::integer(0));
    write("[ValueIndex]", TAuValue::integer(1));
    ASSERT_TRUE(ReadProperty(&form, chart, QStringLiteral("[YValue]"), none, out));
    EXPECT_EQ(out.FloatValue, 20);
    // [XValue] sets x of the current point.
    write("[XValue]", TAuValue::number(7.5));
    EXPECT_EQ(view.series[0][1].x, 7.5);
    // A string adds a point with that label and y 0, and makes it current at index 2.
    write("[Add Value]", TAuValue::string(QStringLiteral("Label")));
    ASSERT_EQ(view.series[0].size(), 3u);
    EXPECT_EQ(view.series[0][2].label, QStringLiteral("Label"));
    EXPECT_EQ(view.series[0][2].y, 0);
    EXPECT_EQ(view.valueIdx, 2);
    // Points run from 0 to 2, so deleting 3 is ignored; deleting 0 removes the first point.
    write("[Delete Value]", TAuValue::integer(3));
    EXPECT_EQ(view.series[0].size(), 3u);
    write("[Delete Value]", TAuValue::integer(0));
    EXPECT_EQ(view.series[0].size(), 2u);
    // With the value index out of range, the [YValue] write does nothing and the read fails.
    write("[ValueIndex]", TAuValue::integer(9));
    write("[YValue]", TAuValue::number(1));
    EXPECT_FALSE(ReadProperty(&form, chart, QStringLiteral("[YValue]"), none, out));
}

// While a fading control is active, a faded target is held as a pending change and applied later
// by ApplyPendingFadeChange.
TEST_F(PropertyAssignTest, FadingKindsChangeWhileInvisible) {
    TAuObject& label = add(otLabel, QStringLiteral("Label"));
    FadingTestView& fade = attach<FadingTestView>(label);
    // The block keeps its old caption; the new text waits in pending, one fade-out starts, and the
    // control gets no change notice yet.
    WriteProperty(&form, label, QStringLiteral("[Caption]"), TAuValue::string(QStringLiteral("Next")));
    EXPECT_EQ(block<LabelBlock>(label).Caption, QStringLiteral("Label"));
    EXPECT_EQ(fade.pending.ShowText, QStringLiteral("Next"));
    EXPECT_EQ(fade.fadeOuts, 1);
    EXPECT_EQ(fade.changes, 0);
    // Applying moves the pending text into the block, clears pending and notifies the control
    // once.
    ApplyPendingFadeChange(label);
    EXPECT_EQ(block<LabelBlock>(label).Caption, QStringLiteral("Next"));
    EXPECT_FALSE(fade.pending.ShowText);
    EXPECT_EQ(fade.changes, 1);
    // With no active fade the caption is written at once, and no new fade-out starts.
    fade.active = false;
    WriteProperty(&form, label, QStringLiteral("[Caption]"), TAuValue::string(QStringLiteral("Now")));
    EXPECT_EQ(block<LabelBlock>(label).Caption, QStringLiteral("Now"));
    EXPECT_EQ(fade.fadeOuts, 1);

    // A shape takes a picture from a blob field the same way.
    TAuObject& shape = add(otShape, QStringLiteral("Shape"));
    FadingTestView& shapeFade = attach<FadingTestView>(shape);
    // The fixture's fields are memory fields, so the static cast reaches their stored value.
    MemoryField& pic = *static_cast<MemoryField*>(dataSet->findField(QStringLiteral("Pic")));
    pic.value = pngBytes();
    // The picture in a blob field becomes the pending picture, with class TPngImage.
    WriteProperty(&form, shape, QStringLiteral("[Image]"), TAuValue::field(&pic));
    ASSERT_TRUE(shapeFade.pending.ChangePicture);
    EXPECT_EQ(shapeFade.pending.ChangePicture->ClassName, QStringLiteral("TPngImage"));
    // A second pending change adds to the first, and a single apply stores both the picture and
    // the caption.
    WriteProperty(&form, shape, QStringLiteral("[Text]"), TAuValue::string(QStringLiteral("Hi")));
    ApplyPendingFadeChange(shape);
    EXPECT_EQ(block<ShapeBlock>(shape).FPicture.Data, pngBytes());
    EXPECT_EQ(block<ShapeBlock>(shape).Caption, QStringLiteral("Hi"));
}

// Pictures and rich text taken from dataset fields, including fields of the wrong kind.
TEST_F(PropertyAssignTest, PicturesAndRichTextFromFields) {
    TAuObject& image = add(otImage, QStringLiteral("Image"));
    TPicture& picture = block<ImageBlock>(image).Picture;
    MemoryField& pic = *static_cast<MemoryField*>(dataSet->findField(QStringLiteral("Pic")));
    MemoryField& text = *static_cast<MemoryField*>(dataSet->findField(QStringLiteral("Text")));
    pic.value = pngBytes();
    // The blob's bytes become the image's picture data.
    WriteProperty(&form, image, QStringLiteral("[Image]"), TAuValue::field(&pic));
    EXPECT_EQ(picture.Data, pngBytes());
    MemoryField& number = dataSet->addField(QStringLiteral("Number"), FieldType::Integer, 1);
    // An integer field holds no picture, so the picture is left as it was.
    WriteProperty(&form, image, QStringLiteral("[Image]"), TAuValue::field(&number));
    EXPECT_EQ(picture.Data, pngBytes());
    pic.value = QVariant();
    // A null blob clears the picture.
    WriteProperty(&form, image, QStringLiteral("[Image]"), TAuValue::field(&pic));
    EXPECT_TRUE(picture.isEmpty());
    text.value = QStringLiteral("no picture");
    // Taking [Image] from the memo field that holds plain text records one error.
    run(action(ctSetPropertyValue, QStringLiteral("Image"), QStringLiteral("Data"), QStringLiteral("[Image]"),
               QStringLiteral("Text")));
    EXPECT_EQ(host.errors.size(), 1);

    // The data-bound rich text takes the document through its control, its
    // dataset put into the edit state first; a field that holds none clears it.
    TAuObject& rich = add(otDBRichText, QStringLiteral("Rich"));
    RichTextTestView& richView = attach<RichTextTestView>(rich);
    block<DBRichTextBlock>(rich).DataSetName = QStringLiteral("Data");
    block<DBRichTextBlock>(rich).DataField = QStringLiteral("Doc");
    text.value = QStringLiteral("{\\rtf1 from memo}");
    // The edit count is taken first, because each write to the data-bound rich text puts the
    // dataset into edit state once.
    const int edits = dataSet->editCalls;
    WriteProperty(&form, rich, QStringLiteral("[RichText]"), TAuValue::field(&text));
    WriteProperty(&form, rich, QStringLiteral("[RichText]"), TAuValue::field(&number));
    // The integer field holds no document, so the second assignment is empty.
    EXPECT_EQ(richView.assigned, QList<QByteArray>({"{\\rtf1 from memo}", {}}));
    EXPECT_EQ(dataSet->editCalls, edits + 2);
    // The test view only records what it is given, so Doc stays null; writing the field is left to
    // the control.
    EXPECT_TRUE(dataSet->findField(QStringLiteral("Doc"))->isNull()) << "the control writes the field";
}

// A dataset object takes field names as targets and stores any value type in them.
TEST_F(PropertyAssignTest, DatasetFieldsTakeEveryValueType) {
    TAuObject& query = add(otDBQuery, QStringLiteral("Query"));
    MemoryDataSet& ds = attach<MemoryDataSet>(query);
    MemoryField& f = ds.addField(QStringLiteral("F"), FieldType::String, QStringLiteral("old"));
    MemoryField& blob = ds.addField(QStringLiteral("B"), FieldType::Blob);
    MemoryField& number = ds.addField(QStringLiteral("N"), FieldType::Integer, 5);
    ds.editing = true;
    // A value to write and what the field must hold afterwards.
    struct Case {
        TAuValue value;
        QVariant stored;
    };
    // Colour and date codes store the bare number, a field value stores its text "5", and null
    // clears the field.
    const Case cases[] = {
        {TAuValue::string(QStringLiteral("text")), QStringLiteral("text")},
        {TAuValue::integer(7), 7},
        {TAuValue::integer(8, vidColor), 8},
        {TAuValue::number(1.5), 1.5},
        {TAuValue::number(2.5, vidDate), 2.5},
        {TAuValue::boolean(true), true},
        {TAuValue::field(&number), QStringLiteral("5")},
        {TAuValue::null(), QVariant()},
    };
    for (const Case& c : cases) {
        // Reset before each case, so the null case shows the field really being cleared.
        f.value = QStringLiteral("old");
        EXPECT_EQ(WriteProperty(&form, query, QStringLiteral("F"), c.value), WriteResult::Done);
        EXPECT_EQ(f.value, c.stored) << "code " << c.value.Id;
    }
    // A picture written to a string field leaves it null, while a blob field takes the picture's
    // bytes.
    WriteProperty(&form, query, QStringLiteral("F"),
                  TAuValue::picture(TPicture{QStringLiteral("TPngImage"), "png"}));
    EXPECT_EQ(f.value, QVariant());
    WriteProperty(&form, query, QStringLiteral("B"),
                  TAuValue::picture(TPicture{QStringLiteral("TPngImage"), "png"}));
    EXPECT_EQ(blob.value.toByteArray(), QByteArray("png"));
    // Rich text written to a blob stores the document bytes.
    WriteProperty(&form, query, QStringLiteral("B"), TAuValue::richText("{\\rtf1}", vidRepRichText));
    EXPECT_EQ(blob.value.toByteArray(), QByteArray("{\\rtf1}"));
    // An unknown field name still reports Done.
    EXPECT_EQ(WriteProperty(&form, query, QStringLiteral("Missing"), TAuValue::integer(1)),
              WriteResult::Done);

    // "[Constant]" "Null" clears a field but is plain text for a caption.
    SimpleTextBlock& caption = addVariable(QStringLiteral("Caption"));
    // The constant "null" clears a dataset field.
    run(action(ctSetPropertyValue, QStringLiteral("Query"), QStringLiteral("[Constant]"), QStringLiteral("N"),
               QStringLiteral("null")));
    EXPECT_TRUE(number.isNull());
    run(action(ctSetPropertyValue, QStringLiteral("Caption"), QStringLiteral("[Constant]"),
               QStringLiteral("[Caption]"), QStringLiteral("Null")));
    // For a caption, "Null" is stored as plain text.
    EXPECT_EQ(caption.Caption, QStringLiteral("Null"));

    // Writing outside edit state raises the dataset's error.
    ds.editing = false;
    // With edit state off, the write fails with the dataset's message as the only error.
    run(action(ctSetPropertyValue, QStringLiteral("Query"), QStringLiteral("[Constant String]"),
               QStringLiteral("F"), QStringLiteral("x")));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors[0], QStringLiteral("Dataset not in edit or insert mode"));
}

// Writing through a data-bound control puts its dataset into edit state first.
TEST_F(PropertyAssignTest, DataBoundControlsEditTheirDataset) {
    // Edit state is cleared so that each write has to make one edit call.
    dataSet->editing = false;
    TAuObject& edit = add(otDBEdit, QStringLiteral("Edit"));
    block<DBEditBlock>(edit).DataSetName = QStringLiteral("Data");
    block<DBEditBlock>(edit).DataField = QStringLiteral("Text");
    TAuValue out;
    PartnerValue none;
    ASSERT_TRUE(ReadProperty(&form, edit, QStringLiteral("[Text]"), none, out));
    EXPECT_EQ(out.StringValue, QStringLiteral("stored"));
    // The write makes one edit call and puts the typed text into the field.
    WriteProperty(&form, edit, QStringLiteral("[Text]"), TAuValue::string(QStringLiteral("typed")));
    EXPECT_EQ(dataSet->editCalls, 1);
    EXPECT_EQ(dataSet->findField(QStringLiteral("Text"))->asString(), QStringLiteral("typed"));

    TAuObject& image = add(otDBImage, QStringLiteral("Image"));
    block<DBImageBlock>(image).DataSetName = QStringLiteral("Data");
    block<DBImageBlock>(image).DataField = QStringLiteral("Pic");
    // A 4x5 PNG is stored as a bitmap: the bytes start with "BM" and decode back to 4x5.
    WriteProperty(&form, image, QStringLiteral("[Image]"),
                  TAuValue::picture(TPicture{QStringLiteral("TPngImage"), pngBytes(4, 5)}));
    EXPECT_EQ(dataSet->editCalls, 2);
    const QImage stored = QImage::fromData(dataSet->findField(QStringLiteral("Pic"))->asBytes());
    EXPECT_EQ(stored.size(), QSize(4, 5));
    EXPECT_TRUE(dataSet->findField(QStringLiteral("Pic"))->asBytes().startsWith("BM"));

    // A closed dataset cannot be edited: the error ends the list.
    dataSet->active = false;
    // The dataset is closed, so the edit fails and one error is recorded.
    run(action(ctSetPropertyValue, QStringLiteral("Edit"), QStringLiteral("[Constant String]"),
               QStringLiteral("[Text]"), QStringLiteral("x")));
    EXPECT_EQ(host.errors.size(), 1);
}

// A data-bound edit or memo with no usable binding reads empty text and zero lines.
TEST_F(PropertyAssignTest, UnboundDataEditsAndMemosReadAsEmpty) {
    const struct {
        const char* dataSet;
        const char* field;
    } cases[] = {{"", "Text"}, {"Nowhere", "Text"}, {"Data", "Missing"}, {"Data", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataSet) + "." + c.field);
        TAuObject& edit = add(otDBEdit, QStringLiteral("Edit"));
        block<DBEditBlock>(edit).DataSetName = QLatin1String(c.dataSet);
        block<DBEditBlock>(edit).DataField = QLatin1String(c.field);
        TAuObject& memo = add(otDBMemo, QStringLiteral("Memo"));
        block<DBMemoBlock>(memo).DataSetName = QLatin1String(c.dataSet);
        block<DBMemoBlock>(memo).DataField = QLatin1String(c.field);
        TAuValue text, memoText, lines;
        ASSERT_TRUE(read(edit, QStringLiteral("[Text]"), text));
        ASSERT_TRUE(read(memo, QStringLiteral("[Text]"), memoText));
        ASSERT_TRUE(read(memo, QStringLiteral("[LineCount]"), lines));
        // The empty result still carries the string code.
        EXPECT_EQ(text.Id, vidString);
        EXPECT_EQ(text.StringValue, QString());
        EXPECT_EQ(memoText.StringValue, QString());
        EXPECT_EQ(lines.IntegerValue, 0);
        // Both objects are removed and the form told, so the next round's Edit and Memo names find
        // the new objects.
        root.Objects.pop_back();
        root.Objects.pop_back();
        form.childObjectsReplaced(root);
    }
    // Through the value engine the reading goes into a variable.
    SimpleTextBlock& x = addVariable(QStringLiteral("X"));
    // "old" shows whether the action really writes the empty reading.
    x.StringValue = QStringLiteral("old");
    TAuObject& memo = add(otDBMemo, QStringLiteral("Memo"));
    block<DBMemoBlock>(memo).DataSetName = QStringLiteral("Nowhere");
    // Reads [Text] of Memo into X's [VariableString]; with an unbound memo this is an empty string
    // and no error.
    run(action(ctSetPropertyValue, QStringLiteral("X"), QStringLiteral("Memo"),
               QStringLiteral("[VariableString]"), QStringLiteral("[Text]")));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'\n').toStdString();
    EXPECT_EQ(x.StringValue, QString());
}

// "[MainForm]" makes a child form's action write to an object on the main form.
TEST_F(PropertyAssignTest, MainFormAddressesTheMainFormsObjects) {
    // Builds a main form holding its own Edit1 and tells it the children changed, so name lookups
    // can find it.
    TestHost mainHost;
    FormSession mainForm(runContext, &mainHost);
    TAuObject& mainRoot = *mainForm.rootObject();
    auto edit = NewAuObject();
    edit->ObjectType = otEdit;
    edit->ObjectName = QStringLiteral("Edit1");
    edit->Block = CreateObjectBlock(otEdit);
    EditBlock& mainEdit = static_cast<EditBlock&>(*edit->Block);
    mainRoot.appendChild(std::move(edit));
    mainForm.childObjectsReplaced(mainRoot);
    // The run context must know the main form, and the child must name it as parent.
    runContext.mainForm = &mainForm;
    EditBlock& ownEdit = block<EditBlock>(add(otEdit, QStringLiteral("Edit1")));
    FormSession& child = form;
    child.setParentForm(&mainForm);

    // " Edit1 . [Text] " is split at the dot and each part trimmed. The main form's Edit1 gets
    // "main", and the child's own Edit1 keeps "Edit1".
    RunEventActions(&child,
                    {action(ctSetPropertyValue, QStringLiteral("[MainForm]"), QStringLiteral("[Constant]"),
                            QStringLiteral(" Edit1 . [Text] "), QStringLiteral("main"))});
    EXPECT_EQ(mainEdit.Text, QStringLiteral("main"));
    EXPECT_EQ(ownEdit.Text, QStringLiteral("Edit1"));
    // Both parts must be there, and the pseudo-name means nothing in the designer.
    RunEventActions(
        &child, {action(ctSetPropertyValue, QStringLiteral("[MainForm]"), QStringLiteral("[Constant String]"),
                        QStringLiteral("[Text]"), QStringLiteral("x"))});
    // The action before this one has no object part and changes nothing. With the designer role
    // set, the pseudo-name is not resolved, so "designer" is never written and the main edit still
    // reads "main".
    roleState().DesignerRole = true;
    RunEventActions(
        &child, {action(ctSetPropertyValue, QStringLiteral("[MainForm]"), QStringLiteral("[Constant String]"),
                        QStringLiteral("Edit1.[Text]"), QStringLiteral("designer"))});
    EXPECT_EQ(mainEdit.Text, QStringLiteral("main"));
}

} // namespace
