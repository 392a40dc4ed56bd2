/*
 * Turns each printable report object into a PageItem placed in its band's coordinates.
 * BuildReportItem finds the builder for the object's kind in a table. The text kinds share
 * textItem, which applies alignment, autosize, align-to-band and auto-stretch; rich text is read
 * from RTF into a QTextDocument; images, containers and shapes fill their own fields. Data items
 * read the current record of a named dataset, expressions take their running total from the
 * context's sum callback, and ParseSumExpression splits a SUM text for the layout that keeps those
 * totals.
 */
#include "reports/engine/ReportItems.h"

#include "actions/ControlViews.h"
#include "data/engine/DisplayFormat.h"
#include "data/engine/LiveDataSet.h"
#include "objects/QtMapping.h"
#include "objects/inputs/RtfReader.h"
#include "reports/engine/ReportJob.h"
#include "reports/objects/ReportGraphicBlocks.h"
#include "reports/objects/ReportTextBlocks.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>
#include <array>
#include <cmath>

namespace dovetrel {

namespace {

using data::Field;

// Right and centre map to Qt flags; every other value, left justify included, gives AlignLeft.
Qt::Alignment horizontal(uint8_t alignment) {
    switch (alignment) {
    case ReportAlignment::taRightJustify:
        return Qt::AlignRight;
    case ReportAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

QRectF boundsOf(const TAuObject& o) {
    // Negative widths or heights become zero, so no item rect starts inverted.
    return QRectF(o.Left, o.Top, std::max(0, o.Width), std::max(0, o.Height));
}

// The settings the label-like kinds share.
struct TextLook {
    uint8_t alignment;
    bool alignToBand;
    bool autoSize;
    bool autoStretch;
    bool wordWrap;
    bool transparent;
    TColor color;
    const TFontData& font;
    const ReportFrame& frame;
};

// The steps run in a set order: autosize fixes the width from the text, align-to-band then
// replaces left and width with the whole band, and auto-stretch measures the height in the final
// width. value starts as the text; data builders may replace it with a typed value.
PageItem textItem(const ReportItemContext& c, const TAuObject& o, const QString& text, const TextLook& look) {
    PageItem item;
    item.kind = PageItemKind::Text;
    item.rect = boundsOf(o);
    item.text = text;
    item.value = text;
    item.font = ReportFont(look.font);
    item.color = toQColor(look.font.Color);
    // A transparent look leaves the background unset, so nothing is filled behind the text.
    if (!look.transparent) item.background = toQColor(look.color);
    item.alignment = horizontal(look.alignment) | Qt::AlignTop;
    item.wordWrap = look.wordWrap;
    item.frame = look.frame;
    // Autosize applies to unwrapped text only. The width is the text advance rounded up plus one:
    // in a box at 0 that is 100 wide, an advance of 40.3 gives 42; right alignment keeps the right
    // edge and moves left to 58, centre trims 29 from each side, left keeps the left edge. A text
    // wider than the box grows it the same way.
    if (look.autoSize && !look.wordWrap) {
        const QFontMetricsF metrics(item.font);
        const double width = std::ceil(metrics.horizontalAdvance(text)) + 1;
        if (look.alignment == ReportAlignment::taRightJustify)
            item.rect.setLeft(item.rect.right() - width);
        else if (look.alignment == ReportAlignment::taCenter)
            item.rect.adjust((item.rect.width() - width) / 2, 0, -(item.rect.width() - width) / 2, 0);
        else
            item.rect.setWidth(width);
    }
    if (look.alignToBand) {
        item.rect.setLeft(0);
        item.rect.setWidth(c.bandWidth);
    }
    // The text is measured in a box as wide as the item (at least 1) and 1e6 high; the height only
    // grows, rounded up, and empty text skips the measuring.
    if (look.autoStretch && !text.isEmpty()) {
        const int flags = int(item.alignment) | (look.wordWrap ? Qt::TextWordWrap : 0);
        const QRectF needed = QFontMetricsF(item.font).boundingRect(
            QRectF(0, 0, std::max(1.0, item.rect.width()), 1e6), flags, text);
        if (needed.height() > item.rect.height()) item.rect.setHeight(std::ceil(needed.height()));
    }
    return item;
}

// The RTF is read into a QTextDocument with the item's font as default; value keeps the plain text
// and text the HTML. Unlike textItem the background is always set. AutoStretch lays the document
// out at the item's width and only ever grows the height.
PageItem richTextItem(const TAuObject& o, const QByteArray& document, uint8_t alignment, bool autoStretch,
                      TColor color, const TFontData& font, const ReportFrame& frame) {
    PageItem item;
    item.kind = PageItemKind::RichText;
    item.rect = boundsOf(o);
    item.background = toQColor(color);
    item.frame = frame;
    item.font = ReportFont(font);
    item.color = toQColor(font.Color);
    item.alignment = horizontal(alignment);
    QTextDocument doc;
    doc.setDefaultFont(item.font);
    readRtf(document, doc);
    item.value = doc.toPlainText();
    item.text = doc.toHtml();
    if (autoStretch) {
        doc.setTextWidth(std::max(1.0, item.rect.width()));
        item.rect.setHeight(std::max(item.rect.height(), std::ceil(doc.size().height())));
    }
    return item;
}

PageItem imageItem(const TAuObject& o, QImage image, bool autoSize, bool center, bool stretch) {
    PageItem item;
    item.kind = PageItemKind::Image;
    item.rect = boundsOf(o);
    // AutoSize takes the image's pixel size; a null image, as from unreadable data, keeps the
    // object's bounds.
    if (autoSize && !image.isNull()) item.rect.setSize(image.size());
    item.image = std::move(image);
    item.center = center;
    item.stretch = stretch;
    return item;
}

// The field of the current record of the dataset object named, or nullptr.
const Field* currentField(const ReportItemContext& c, const QString& dataset, const QString& field) {
    data::DatasetObject* object = ReportDatasetObject(*c.form, dataset);
    // An inactive dataset, or one at both eof and bof and so with no current record, gives nullptr
    // and the item prints empty.
    if (!object || !object->dataset().active() || (object->dataset().eof() && object->dataset().bof()))
        return nullptr;
    return object->dataset().findField(field);
}

// A data text with its mask: number masks for numbers, date-time masks for
// dates and times; other texts print as they are. A column without a
// declared type (an expression in an SQLite view) arrives as text: when the
// text is a number, the mask formats it as one.
QString maskedText(const Field& field, const QString& mask) {
    // An empty mask or a null field prints the display text. For a text column, " 12.5 " trims to
    // 12.5 and is formatted by the mask, while "abc" fails the conversion and prints as it is.
    if (mask.isEmpty() || field.isNull()) return field.displayText();
    if (field.isNumeric()) return data::FormatFloat(mask, field.asFloat());
    if (field.isDateTime()) return data::FormatDateTime(mask, field.asDateTime());
    bool number = false;
    const double value = field.value().toString().trimmed().toDouble(&number);
    return number ? data::FormatFloat(mask, value) : field.displayText();
}

QString systemText(const ReportItemContext& c, uint8_t data) {
    // Dates and times use the default locale's short formats, all from the job's fixed time c.now;
    // a context without a detailCount function prints 0.
    const QLocale locale;
    switch (data) {
    case ReportSystemData::qrsTime:
        return locale.toString(c.now.time(), QLocale::ShortFormat);
    case ReportSystemData::qrsDate:
        return locale.toString(c.now.date(), QLocale::ShortFormat);
    case ReportSystemData::qrsDateTime:
        return locale.toString(c.now, QLocale::ShortFormat);
    case ReportSystemData::qrsPageNumber:
        return QString::number(c.pageNumber);
    case ReportSystemData::qrsReportTitle:
        return c.title;
    case ReportSystemData::qrsDetailCount:
        return QString::number(c.detailCount ? c.detailCount() : 0);
    case ReportSystemData::qrsDetailNo:
        return QString::number(c.detailNumber);
    default:
        return {};
    }
}

using Builder = std::optional<PageItem> (*)(const ReportItemContext&, const TAuObject&);

std::optional<PageItem> label(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepLabelBlock&>(*o.Block);
    // The caption prints as it is, with no data or mask.
    return textItem(c, o, b.Caption,
                    {b.Alignment, b.AlignToBand, b.AutoSize, b.AutoStretch, b.WordWrap, b.Transparent,
                     b.Color, b.Font, b.Frame});
}

std::optional<PageItem> dbText(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepDBTextBlock&>(*o.Block);
    const Field* field = currentField(c, b.DataSetName, b.DataField);
    PageItem item = textItem(c, o, field ? maskedText(*field, b.Mask) : QString(),
                             {b.Alignment, b.AlignToBand, b.AutoSize, b.AutoStretch, b.WordWrap,
                              b.Transparent, b.Color, b.Font, b.Frame});
    // Only a non-null number or date-time keeps its typed value, so outputs that read value get
    // the number or date rather than the masked text; other fields keep the text.
    if (field && (field->isNumeric() || field->isDateTime()) && !field->isNull()) item.value = field->value();
    return item;
}

std::optional<PageItem> expression(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepExprBlock&>(*o.Block);
    // Without a sum callback, or with no total kept for this object, the text is empty; otherwise
    // the block's mask formats the total.
    const std::optional<double> sum = c.sum ? c.sum(o) : std::nullopt;
    PageItem item = textItem(c, o, sum ? data::FormatFloat(b.Mask, *sum) : QString(),
                             {b.Alignment, b.AlignToBand, b.AutoSize, b.AutoStretch, b.WordWrap,
                              b.Transparent, b.Color, b.Font, b.Frame});
    if (sum) item.value = *sum;
    return item;
}

std::optional<PageItem> sysData(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepSysDataBlock&>(*o.Block);
    // System data never stretches or wraps, since both flags are forced false; its text is the
    // block's prefix followed by the value.
    return textItem(
        c, o, b.Text + systemText(c, b.Data),
        {b.Alignment, b.AlignToBand, b.AutoSize, false, false, b.Transparent, b.Color, b.Font, b.Frame});
}

std::optional<PageItem> memo(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepMemoBlock&>(*o.Block);
    // The memo's lines join with newlines into one text for textItem.
    return textItem(c, o, b.Lines.join(QLatin1Char('\n')),
                    {b.Alignment, b.AlignToBand, b.AutoSize, b.AutoStretch, b.WordWrap, b.Transparent,
                     b.Color, b.Font, b.Frame});
}

std::optional<PageItem> richText(const ReportItemContext&, const TAuObject& o) {
    const auto& b = static_cast<const RepRichTextBlock&>(*o.Block);
    return richTextItem(o, b.Document, b.Alignment, b.AutoStretch, b.Color, b.Font, b.Frame);
}

std::optional<PageItem> dbRichText(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepDBRichTextBlock&>(*o.Block);
    const Field* field = currentField(c, b.DataSetName, b.DataField);
    QByteArray document;
    if (field) {
        const QVariant v = field->value();
        // A byte array field is read as the RTF data itself; any other value is turned into UTF-8
        // text with a fixed prefix put in front. A missing field gives an empty document.
        document = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                       : v.toString().toUtf8().prepend("\xEF\xBB\xBF");
    }
    return richTextItem(o, document, b.Alignment, b.AutoStretch, b.Color, b.Font, b.Frame);
}

std::optional<PageItem> image(const ReportItemContext&, const TAuObject& o) {
    const auto& b = static_cast<const RepImageBlock&>(*o.Block);
    // QImage::fromData decodes the stored picture; data it cannot read gives a null image.
    return imageItem(o, QImage::fromData(b.Picture.Data), b.AutoSize, b.Center, b.Stretch);
}

std::optional<PageItem> dbImage(const ReportItemContext& c, const TAuObject& o) {
    const auto& b = static_cast<const RepDBImageBlock&>(*o.Block);
    const Field* field = currentField(c, b.DataSetName, b.DataField);
    // DB images never autosize, unlike static images, and take the block's frame, which imageItem
    // does not set.
    PageItem item = imageItem(o, field ? QImage::fromData(field->value().toByteArray()) : QImage(), false,
                              b.Center, b.Stretch);
    item.frame = b.Frame;
    return item;
}

// The chart or panel named by ContainedObject, painted as it shows on the form.
std::optional<PageItem> container(const ReportItemContext& c, const TAuObject& o) {
    // Only otDBChart and otPanel objects are painted; a missing name, another kind or no form
    // controls leaves a null image, so the item prints without a picture.
    const auto& b = static_cast<const RepContainerBlock&>(*o.Block);
    QImage picture;
    if (TAuObject* contained = c.form->findObject(b.ContainedObject))
        if (contained->ObjectType == otDBChart || contained->ObjectType == otPanel)
            if (FormControls* controls = formControls(c.form)) picture = controls->objectImage(*contained);
    return imageItem(o, std::move(picture), b.AutoSize, b.Center, b.Stretch);
}

std::optional<PageItem> shape(const ReportItemContext&, const TAuObject& o) {
    const auto& b = static_cast<const RepShapeBlock&>(*o.Block);
    PageItem item;
    item.kind = PageItemKind::Shape;
    item.rect = boundsOf(o);
    item.frame = b.Frame;
    item.shape = b.Shape;
    item.penColor = toQColor(b.PenColor);
    // The pen width is held between 0 and 1000.
    item.penWidth = std::clamp(b.PenWidth, 0, 1000);
    item.penStyle = b.PenStyle;
    item.brushColor = toQColor(b.BrushColor);
    item.brushStyle = b.BrushStyle;
    return item;
}

struct BuilderEntry {
    TObjectType kind;
    Builder build;
};

// One builder per kind; any kind not listed here gives nullopt from BuildReportItem.
constexpr std::array kBuilders{
    BuilderEntry{otRepLabel, label},
    BuilderEntry{otRepDBText, dbText},
    BuilderEntry{otRepExpr, expression},
    BuilderEntry{otRepSysData, sysData},
    BuilderEntry{otRepMemo, memo},
    BuilderEntry{otRepRichText, richText},
    BuilderEntry{otRepDBRichText, dbRichText},
    BuilderEntry{otRepImage, image},
    BuilderEntry{otRepDBImage, dbImage},
    BuilderEntry{otRepContainer, container},
    BuilderEntry{otRepShape, shape},
};

} // namespace

std::optional<PageItem> BuildReportItem(const ReportItemContext& context, const TAuObject& object) {
    // A missing block or an invisible object never prints. The block's kind must also equal the
    // object type, so each builder's static_cast reads the block type it expects.
    if (!object.Block || !object.Visible) return std::nullopt;
    for (const BuilderEntry& entry : kBuilders)
        if (entry.kind == object.ObjectType && object.Block->kind() == object.ObjectType)
            return entry.build(context, object);
    return std::nullopt;
}

std::optional<SumTarget> ParseSumExpression(const QString& expression) {
    // The greedy first group runs to the last dot before a field name holding no dots or
    // parentheses, matched without regard to case: "SUM(Main.Orders.Total)" gives dataset
    // "Main.Orders" and field "Total". Only the dataset part is trimmed.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*SUM\s*\(\s*(.+)\.([^.()]+?)\s*\)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(expression);
    if (!m.hasMatch()) return std::nullopt;
    return SumTarget{m.captured(1).trimmed(), m.captured(2)};
}

} // namespace dovetrel
