/*
 * Implements the data-bound rich text editor and picture controls. Each wraps a Qt widget, relays
 * its mouse events and has a context menu of its own. That menu opens only while the object has no
 * popup menu, and it refreshes which items are enabled each time it opens. Content comes in from
 * files, streams, actions or the clipboard after the dataset is put into edit through editDataset
 * or beginChange. It goes out into the bound field through writeText or writeValue. showData reads
 * the field back into the widget, and showBlock applies the block's look before calling showData.
 */
#include "data/widgets/DBRichTextImageWidgets.h"

#include "actions/ActionHost.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"
#include "objects/inputs/ViewDelegateWidget.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextEdit>

namespace dovetrel {

using namespace inputs;

using data::Field;

// ---- context menus of the rich text and the image ----------------------------

namespace {

// An item of a control's own context menu. Its shortcut also works while the
// control has the focus, with the enabled state the menu last showed.
QAction* addMenuItem(QMenu* menu, QWidget* owner, const QString& caption, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setShortcut(shortcut);
    // This context keeps the shortcut inactive while the focus is elsewhere on the form; adding
    // the action to owner is what makes Qt watch for the shortcut at all.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(item);
    return item;
}

// A popup menu given to the object takes the place of the control's own.
bool hasObjectMenu(const TAuObject& object) {
    return object.PopupMenu && !object.PopupMenu->empty();
}

// Shows `menu` on a context-menu request of `source`; `origin` is the widget
// whose coordinates the request carries (the viewport of a scroll area).
void attachPopMenu(ObjectControl& control, QWidget* source, QWidget* origin, QMenu* menu, QObject* receiver) {
    source->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(source, &QWidget::customContextMenuRequested, receiver,
                     [&control, origin, menu](const QPoint& at) {
                         // The object's popup menu is checked at request time, so one assigned
                         // after construction still suppresses this menu.
                         if (!hasObjectMenu(control.object())) menu->popup(origin->mapToGlobal(at));
                     });
}

// The file dialogs of the form's action host; Qt's own where the control
// has no action host (the designer).
QString chooseFile(ObjectControl& control, const QString& filter) {
    // An empty optional from the host becomes an empty name, which every caller treats as no file
    // chosen.
    if (ActionHost* host = control.form().actionHost())
        return host->fileDialog(FileDialogKind::Open, filter, QString(), QString()).value_or(QString());
    return QFileDialog::getOpenFileName(control.widget(), QString(), QString(), filter);
}

} // namespace

// ---- rich text --------------------------------------------------------------

AuDBRichText::AuDBRichText(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
    setWidget(m_edit = new QTextEdit);
    relayMouse(m_edit, MouseEventSet::All);
    // Every user edit stores the whole document again. applying() skips changes the control makes
    // itself. When the field refuses the value, the editor is redrawn from the field inside
    // quietly. Change is raised whether or not the store succeeded.
    QObject::connect(m_edit, &QTextEdit::textChanged, receiver(), [this] {
        if (applying()) return;
        if (!storeDocument()) quietly([this] { showData(); });
        raise(ObjectEvent::Change);
    });

    m_popMenu = new QMenu(m_edit);
    m_loadItem = addMenuItem(m_popMenu, m_edit, QStringLiteral("Load from File..."), Qt::CTRL | Qt::Key_L);
    // A shortcut reaches the item even while another popup menu stands in for this one.
    QObject::connect(m_loadItem, &QAction::triggered, receiver(), [this] {
        if (!hasObjectMenu(this->object())) loadFromChosenFile();
    });
    QObject::connect(m_popMenu, &QMenu::aboutToShow, receiver(), [this] { updateMenu(); });
    attachPopMenu(*this, m_edit, m_edit->viewport(), m_popMenu, receiver());
}

void AuDBRichText::updateMenu() {
    // Only the read-only flag is consulted; the dataset's state is not.
    m_loadItem->setEnabled(!block().ReadOnly);
}

void AuDBRichText::loadFromChosenFile() {
    const QString file = chooseFile(*this, QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)"));
    // A cancelled dialog loads nothing, and the load's result is dropped.
    if (!file.isEmpty()) LoadRichTextFromFile(file);
}

bool AuDBRichText::LoadRichTextFromFile(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened returns false without touching the dataset.
    return file.open(QIODevice::ReadOnly) && LoadRichTextFromStream(file);
}

bool AuDBRichText::LoadRichTextFromStream(QIODevice& stream) {
    return loadContent(stream, Refusal::Show);
}

bool AuDBRichText::SaveRichTextToFile(const QString& fileName) {
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves an
    // existing file as it was.
    return file.open(QIODevice::WriteOnly) && SaveRichTextToStream(file) && file.commit();
}

bool AuDBRichText::SaveRichTextToStream(QIODevice& stream) {
    const QByteArray rtf = richText();
    // Returns true only if every byte was written; a short write or an error result of -1 returns
    // false.
    return stream.write(rtf) == rtf.size();
}

QByteArray AuDBRichText::richText() const {
    return writeRtf(*m_edit->document());
}

void AuDBRichText::assignRichText(const QByteArray& document) {
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    loadContent(buffer, Refusal::Raise);
}

bool AuDBRichText::loadContent(QIODevice& stream, Refusal refusal) {
    // When the dataset refuses the edit state, nothing is read, so the stream's position is
    // unchanged.
    if (!editDataset(refusal)) return false;
    const QByteArray content = stream.readAll();
    // The document is read inside quietly and then stored once here, rather than through the
    // textChanged handler.
    quietly([&] { readRtf(content, *m_edit->document()); });
    // The store's result is not checked: Change is raised and true is returned either way.
    storeDocument();
    raise(ObjectEvent::Change);
    return true;
}

bool AuDBRichText::storeDocument() {
    const QByteArray rtf = richText();
    // With no bound field the bytes go through writeValue.
    const Field* f = boundField();
    // Rich text is plain ASCII: its Unicode characters are escaped.
    if (f && data::IsStringType(f->dataType())) return writeText(block().DataField, QString::fromUtf8(rtf));
    return writeValue(block().DataField, rtf);
}

void AuDBRichText::showBlock() {
    const DBRichTextBlock& b = block();
    applyBorder(m_edit, b.BorderStyle);
    applyColor(m_edit, b.Color, QPalette::Base);
    const bool horizontal = b.ScrollBars == data::ssHorizontal || b.ScrollBars == data::ssBoth;
    const bool vertical = b.ScrollBars == data::ssVertical || b.ScrollBars == data::ssBoth;
    // HideScrollBars decides what an axis not named by ScrollBars gets: a bar shown as needed, or
    // none. An axis that ScrollBars names always has a bar. For example, ssVertical with
    // HideScrollBars set gives a permanent vertical bar and a horizontal bar only when needed.
    const Qt::ScrollBarPolicy off = b.HideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : off);
    m_edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : off);
    m_edit->setLineWrapMode(b.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    showSelectionWhenInactive(m_edit, !b.HideSelection);
    applyTabStop(m_edit, b.TabStop);
    showData();
}

void AuDBRichText::showData() {
    // Runs while bound, and once more on the first call after unbinding, which clears the editor;
    // after that, content loaded while unbound stays.
    if (dataset() || m_showsData) {
        // With AutoDisplay off, the field is not read and the editor is cleared.
        const Field* f = block().AutoDisplay ? boundField() : nullptr;
        QTextDocument& document = *m_edit->document();
        if (!f || f->isNull()) {
            m_edit->clear();
        } else if (data::IsStringType(f->dataType())) {
            // A text field holds rich text as ASCII or any text as it is.
            const QString text = f->asString();
            const QByteArray bytes = text.toUtf8();
            if (isRtf(bytes))
                readRtf(bytes, document);
            else
                m_edit->setPlainText(text);
        } else {
            // Any field that is not a text field is read as the bytes of a rich text document.
            readRtf(f->value().toByteArray(), document);
        }
    }
    m_showsData = dataset() != nullptr;
    // The read-only state is refreshed on every call, even when the content is left alone.
    m_edit->setReadOnly(readOnly());
}

// ---- image ----------------------------------------------------------------

AuDBImage::AuDBImage(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
    setWidget(m_label = new QLabel);
    relayMouse(m_label, MouseEventSet::All);

    m_popMenu = new QMenu(m_label);
    m_loadItem = addMenuItem(m_popMenu, m_label, QStringLiteral("Load from File..."), Qt::CTRL | Qt::Key_L);
    m_popMenu->addSeparator();
    m_cutItem = addMenuItem(m_popMenu, m_label, QStringLiteral("Cut"), Qt::CTRL | Qt::Key_X);
    m_copyItem = addMenuItem(m_popMenu, m_label, QStringLiteral("Copy"), Qt::CTRL | Qt::Key_C);
    m_pasteItem = addMenuItem(m_popMenu, m_label, QStringLiteral("Paste"), Qt::CTRL | Qt::Key_V);
    // Each item is wrapped so that, from the menu or through its shortcut, it does nothing while
    // the object has a popup menu of its own.
    const auto run = [this](QAction* item, auto operation) {
        QObject::connect(item, &QAction::triggered, receiver(), [this, operation] {
            if (!hasObjectMenu(this->object())) operation();
        });
    };
    run(m_loadItem, [this] { loadFromChosenFile(); });
    run(m_cutItem, [this] { CutToClipboard(); });
    run(m_copyItem, [this] { CopyToClipboard(); });
    run(m_pasteItem, [this] { PasteFromClipboard(); });
    QObject::connect(m_popMenu, &QMenu::aboutToShow, receiver(), [this] { updateMenu(); });
    // The label itself is the origin, since it reports request positions in its own coordinates.
    attachPopMenu(*this, m_label, m_label, m_popMenu, receiver());
}

void AuDBImage::updateMenu() {
    const bool writable = !block().ReadOnly;
    const bool hasPicture = !m_picture.isNull();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    m_loadItem->setEnabled(writable);
    m_cutItem->setEnabled(writable && hasPicture);
    m_copyItem->setEnabled(hasPicture);
    // The clipboard is checked each time the menu opens, so Paste reflects its contents at that
    // moment.
    m_pasteItem->setEnabled(writable && clipboard && clipboard->hasImage());
}

void AuDBImage::loadFromChosenFile() {
    const QString file = chooseFile(*this, PictureFileFilter(FileDialogKind::Open));
    if (!file.isEmpty()) LoadImageFromFile(file);
}

bool AuDBImage::LoadImageFromFile(const QString& fileName) {
    return loadFile(fileName, Refusal::Show);
}

void AuDBImage::loadImageFromFile(const QString& fileName) {
    loadFile(fileName, Refusal::Raise);
}

bool AuDBImage::loadFile(const QString& fileName, Refusal refusal) {
    QImageReader reader(fileName);
    // The format is chosen from the file's bytes, so a file with the wrong extension still loads.
    reader.setDecideFormatFromContent(true);
    const QImage loaded = reader.read();
    // A null image, from an unreadable file or one that is no picture, returns before the dataset
    // is touched.
    if (loaded.isNull() || !editDataset(refusal)) return false;
    setPicture(PictureToBitmap(loaded));
    return true;
}

bool AuDBImage::CutToClipboard() {
    // Needs a picture and a dataset that accepts editing. The picture is copied before it is
    // cleared, and clearing writes a null value into the field.
    if (m_picture.isNull() || !beginChange()) return false;
    CopyToClipboard();
    setPicture(QImage());
    return true;
}

void AuDBImage::CopyToClipboard() const {
    if (!m_picture.isNull()) QGuiApplication::clipboard()->setImage(m_picture);
}

bool AuDBImage::PasteFromClipboard() {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (!clipboard || !clipboard->hasImage()) return false;
    // qvariant_cast gives a null QImage when the variant holds no image, and that also ends the
    // paste.
    const QImage pasted = qvariant_cast<QImage>(clipboard->imageData());
    if (pasted.isNull() || !beginChange()) return false;
    setPicture(PictureToBitmap(pasted));
    return true;
}

bool AuDBImage::beginChange() {
    // readOnly() is tested first, and edit() runs only when it is false.
    return !readOnly() && dataset()->edit();
}

void AuDBImage::setPicture(const QImage& picture) {
    m_picture = picture;
    showPicture();
    // The field receives BitmapFileBytes, which showData reads back with loadFromData; a null
    // picture stores a null QVariant, which clears the field.
    writeValue(block().DataField, picture.isNull() ? QVariant() : QVariant(BitmapFileBytes(picture)));
}

void AuDBImage::showPicture() {
    m_label->setPixmap(QPixmap::fromImage(m_picture));
}

void AuDBImage::showBlock() {
    const DBImageBlock& b = block();
    applyBorder(m_label, b.BorderStyle);
    applyBackground(m_label, b.Color);
    m_label->setAlignment(b.Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    m_label->setScaledContents(b.Stretch);
    // QuickDraw only chose how the platform mapped the picture's palette;
    // Qt draws every picture in full colour, so it has no visible effect.
    applyTabStop(m_label, b.TabStop);
    showData();
}

void AuDBImage::showData() {
    if (dataset() || m_showsData) {
        const Field* f = boundField();
        // The picture is reset first, so a null field, no bytes or unreadable data, as well as
        // AutoDisplay being off, all show no picture.
        m_picture = QImage();
        if (f && block().AutoDisplay) m_picture.loadFromData(f->value().toByteArray());
    }
    // As in the rich text control, an unbound control clears its picture once and then keeps
    // whatever is loaded into it.
    m_showsData = dataset() != nullptr;
    showPicture();
}

} // namespace dovetrel
