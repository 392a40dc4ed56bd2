/*
 * Renders the label, image and bevel kinds as HTML for the web target and registers one renderer
 * per kind in the web kind table. Each renderer appends a single element to `out`, taking the
 * common attributes from controlAttributes and the position box from boxStyle. The image first
 * paints its picture into a bitmap of the object's size and embeds that bitmap as a base64 PNG
 * data URI. Of these three kinds, only the image is registered with a click event.
 */
#include "objects/pictures/PictureWeb.h"

#include "objects/pictures/ImageBlock.h"
#include "objects/pictures/SimpleTextBlocks.h"
#include "objects/pictures/TextLayoutBlocks.h"
#include "web/WebKindTable.h"
#include "web/WebMarkup.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace dovetrel::web {

namespace {

// The caption is escaped through html(). white-space:pre keeps its spaces and line breaks, and
// overflow:hidden clips it to the box.
void renderLabel(QString& out, const TAuObject& object, int tag) {
    const auto& b = static_cast<const SimpleTextBlock&>(*object.Block);
    QString style = boxStyle(object) + cssFont(b.Font) + QLatin1String("white-space:pre;overflow:hidden;");
    if (b.Alignment == taCenter) style += QLatin1String("text-align:center;");
    if (b.Alignment == taRightJustify) style += QLatin1String("text-align:right;");
    // A background is written only for an opaque label whose colour gives cssColor a non-empty
    // value; otherwise the page shows through.
    if (const QString color = cssColor(b.Color); !b.Transparent && !color.isEmpty())
        style += QStringLiteral("background-color:%1;").arg(color);
    out += QStringLiteral("<div%1 style=\"%2\">%3</div>")
               .arg(controlAttributes(object, tag), style, html(b.Caption));
}

// The picture drawn into a bitmap of the object's size: stretched over it,
// centred in it, or at its top-left corner.
QByteArray imagePng(const TAuObject& object, const ImageBlock& b) {
    QImage picture;
    // An empty or undecodable picture yields an empty array, and renderImage then writes the img
    // with no src.
    if (b.Picture.isEmpty() || !picture.loadFromData(b.Picture.Data)) return {};
    // Clamping to 1..4096 keeps a zero or negative object size from producing a null image and
    // caps a huge one.
    const int width = qBound(1, object.Width, 4096);
    const int height = qBound(1, object.Height, 4096);
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        // The painter lives in its own scope so that it has finished with the bitmap before the
        // bitmap is saved.
        QPainter painter(&bitmap);
        // Stretch wins over Center. A centred picture larger than the bitmap gets a negative
        // offset and is cropped on both sides; for example, a 300-wide picture in a 200-wide
        // object starts at x = -50.
        if (b.Stretch)
            painter.drawImage(QRect(0, 0, width, height), picture);
        else if (b.Center)
            painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
        else
            painter.drawImage(0, 0, picture);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");
    return png;
}

void renderImage(QString& out, const TAuObject& object, int tag) {
    const QByteArray png = imagePng(object, static_cast<const ImageBlock&>(*object.Block));
    const QString source =
        png.isEmpty()
            ? QString()
            : QStringLiteral(" src=\"data:image/png;base64,%1\"").arg(QString::fromLatin1(png.toBase64()));
    // The attribute is written only when the object's click event resolves to WebEvent::Click.
    const QString event =
        clickEvent(object) == WebEvent::Click ? QStringLiteral(" data-ev=\"click\"") : QString();
    out += QStringLiteral("<img alt=\"\"%1%2%3 style=\"%4\">")
               .arg(controlAttributes(object, tag), event, source, boxStyle(object));
}

void renderBevel(QString& out, const TAuObject& object, int tag) {
    out +=
        QStringLiteral("<hr%1 style=\"%2margin:0;\">").arg(controlAttributes(object, tag), boxStyle(object));
}

} // namespace

void registerPictureWeb(WebKindTable& table) {
    table.add(otSimpleText, {renderLabel, nullptr, WebEvent::None});
    table.add(otImage, {renderImage, nullptr, WebEvent::Click});
    table.add(otBevel, {renderBevel, nullptr, WebEvent::None});
}

} // namespace dovetrel::web
