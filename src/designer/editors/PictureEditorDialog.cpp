/*
 * Holds the picture being edited in m_picture, next to the starting copy m_initial. The
 * constructor, load and clear all end in showPicture, which refreshes the preview, the format line
 * and the Save and Clear buttons. The preview and the size shown are decoded through
 * PictureGraphic, while saving writes the stored bytes unchanged. EditImage runs the dialog
 * modally and turns cancel into no result.
 */
#include "designer/editors/PictureEditorDialog.h"

#include "actions/ActionValue.h"
#include "designer/editors/EditorButtons.h"
#include "model/Messages.h"
#include "objects/PictureGraphic.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// The preview's fixed size; larger pictures are scaled down to fit it.
constexpr int kBoxWidth = 320, kBoxHeight = 240;

const QString kIconFilter = QStringLiteral("Icons (*.ico)");
const QString kPictureFilter =
    QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf *.tif *.tiff);;All files (*)");

} // namespace

PictureEditorDialog::PictureEditorDialog(const TPicture& picture, bool iconOnly, MessageSink& messages,
                                         QWidget* parent)
    : QDialog(parent), m_initial(picture), m_picture(picture), m_iconOnly(iconOnly), m_messages(messages) {
    setWindowTitle(QStringLiteral("Image Editor"));
    auto* layout = new QVBoxLayout(this);
    m_box = new QLabel(this);
    m_box->setFixedSize(kBoxWidth, kBoxHeight);
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setFrameShape(QFrame::Box);
    layout->addWidget(m_box);
    m_format = new QLabel(this);
    layout->addWidget(m_format);
    auto* row = new QHBoxLayout;
    auto* load = new QPushButton(QStringLiteral("&Load..."), this);
    connect(load, &QPushButton::clicked, this, [this] {
        // Icon rows offer only the *.ico filter.
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          m_iconOnly ? kIconFilter : kPictureFilter);
        if (!file.isEmpty()) loadFile(file);
    });
    m_save = new QPushButton(QStringLiteral("&Save As..."), this);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The platform's save dialog asks before it overwrites a file.
        const QString extension = PictureExtension(m_picture.ClassName);
        // The filter is the current picture's own extension. It is appended when the chosen name
        // lacks it, compared without regard to case.
        const QString file =
            QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*%1").arg(extension));
        if (!file.isEmpty())
            saveFile(file.endsWith(extension, Qt::CaseInsensitive) ? file : file + extension);
    });
    m_clear = new QPushButton(QStringLiteral("&Clear"), this);
    connect(m_clear, &QPushButton::clicked, this, &PictureEditorDialog::clear);
    row->addWidget(load);
    row->addWidget(m_save);
    row->addWidget(m_clear);
    row->addStretch();
    row->addWidget(okCancelButtons(this));
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showPicture();
}

// Cancel and an unchanged picture both give no value, so callers can't tell them apart.
std::optional<TPicture> PictureEditorDialog::EditImage(const TPicture& picture, bool iconOnly,
                                                       MessageSink& messages, QWidget* parent) {
    PictureEditorDialog dialog(picture, iconOnly, messages, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

QString PictureEditorDialog::formatText() const {
    // The class name is shown without its first character, so "TIcon" reads "Icon"; the size is
    // what PictureGraphic decodes.
    if (m_picture.isEmpty()) return QStringLiteral("[None]");
    PictureGraphic graphic;
    graphic.setPicture(m_picture);
    return QStringLiteral("%1  [%2 X %3]")
        .arg(m_picture.ClassName.mid(1))
        .arg(graphic.size().width())
        .arg(graphic.size().height());
}

// A file that can't be opened and bytes that can't be decoded give the same message. On failure
// m_picture and the preview stay as they were.
bool PictureEditorDialog::loadFile(const QString& file) {
    QFile in(file);
    const std::optional<TPicture> read =
        in.open(QIODevice::ReadOnly) ? PictureFromBytes(in.readAll()) : std::nullopt;
    // Icon rows accept only a picture whose class is TIcon.
    if (!read || (m_iconOnly && read->ClassName != QLatin1String("TIcon"))) {
        showMessage(m_messages, QStringLiteral("Error"),
                    m_iconOnly ? QStringLiteral("Failed to load Icon file.")
                               : QStringLiteral("\"%1\" is not a picture file.").arg(file),
                    MessageIcon::Error);
        return false;
    }
    m_picture = *read;
    showPicture();
    return true;
}

// isEmpty is checked first, so with no picture no file is opened or truncated. A short write also
// returns false.
bool PictureEditorDialog::saveFile(const QString& file) const {
    QFile out(file);
    return !m_picture.isEmpty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(m_picture.Data) == m_picture.Data.size();
}

void PictureEditorDialog::clear() {
    // Clearing counts as a change whenever the starting picture was not empty.
    m_picture = TPicture{};
    showPicture();
}

std::optional<TPicture> PictureEditorDialog::result() const {
    if (m_picture == m_initial) return std::nullopt;
    return m_picture;
}

// Save and Clear are enabled only while a picture is present. Bytes PictureGraphic can't decode
// leave the box empty, while the format line still names a class.
void PictureEditorDialog::showPicture() {
    const bool any = !m_picture.isEmpty();
    m_save->setEnabled(any);
    m_clear->setEnabled(any);
    m_format->setText(formatText());
    PictureGraphic graphic;
    graphic.setPicture(m_picture);
    if (graphic.isEmpty()) {
        m_box->clear();
        return;
    }
    // A 640 by 480 image is scaled into 318 by 238 with its aspect kept, giving about 317 by 238.
    // A 320 by 200 image is shown at its own size.
    QImage image = graphic.image();
    // Shrunk to fit, never enlarged.
    if (image.width() > kBoxWidth || image.height() > kBoxHeight)
        image = image.scaled(kBoxWidth - 2, kBoxHeight - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_box->setPixmap(QPixmap::fromImage(image));
}

} // namespace dovetrel
