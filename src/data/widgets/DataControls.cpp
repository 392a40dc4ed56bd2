#include "data/widgets/DataControls.h"

#include "actions/ActionForm.h"
#include "actions/ActionHost.h"
#include "actions/Dispatcher.h"
#include "data/objects/DBListBlocks.h"
#include "data/widgets/DBGridWidget.h"
#include "model/Messages.h"
#include "model/RoleState.h"
#include "objects/Drawing.h"
#include "objects/QtMapping.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"
#include "objects/inputs/ViewDelegateWidget.h"

#include <QAction>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace dovetrel {

using namespace inputs;

using data::Dataset;
using data::DatasetEvent;
using data::DatasetState;
using data::Field;

// ---- the shared binding -------------------------------------------------

DataControl::~DataControl() {
    if (m_dataset) m_dataset->removeObserver(this);
    if (m_listDataset && m_listDataset != m_dataset) m_listDataset->removeObserver(this);
}

void DataControl::bind(Dataset* dataset, Dataset* listDataset) {
    if (m_dataset) m_dataset->removeObserver(this);
    if (m_listDataset && m_listDataset != m_dataset) m_listDataset->removeObserver(this);
    m_dataset = dataset;
    m_listDataset = listDataset;
    if (m_dataset) m_dataset->addObserver(this);
    if (m_listDataset && m_listDataset != m_dataset) m_listDataset->addObserver(this);
    quietly([this] {
        showList();
        showData();
    });
}

void DataControl::datasetEvent(Dataset& dataset, DatasetEvent event) {
    if (m_writing && &dataset == m_dataset) return;
    quietly([&] {
        if (&dataset == m_listDataset && event != DatasetEvent::Scrolled &&
            event != DatasetEvent::StateChanged)
            showList();
        if (&dataset == m_dataset) follow(event);
    });
}

void DataControl::datasetGone(Dataset& dataset) {
    if (&dataset == m_dataset) m_dataset = nullptr;
    if (&dataset == m_listDataset) m_listDataset = nullptr;
    quietly([&] {
        showList();
        showData();
    });
}

Field* DataControl::field(const QString& name) const {
    if (!m_dataset || !m_dataset->active() || name.isEmpty()) return nullptr;
    return m_dataset->findField(name);
}

bool DataControl::readOnlyField(const QString& fieldName, bool blockReadOnly) const {
    const Field* f = field(fieldName);
    return blockReadOnly || !f || f->readOnly() || m_dataset->readOnly();
}

bool DataControl::startEdit(Field* f) {
    if (!f) return false;
    const DatasetState state = m_dataset->state();
    if (state == DatasetState::Edit || state == DatasetState::Insert) return true;
    return m_dataset->edit();
}

bool DataControl::writeText(const QString& fieldName, const QString& text) {
    Field* f = field(fieldName);
    m_writing = true;
    const bool ok = startEdit(f) && f->setText(text);
    m_writing = false;
    return ok;
}

bool DataControl::writeValue(const QString& fieldName, const QVariant& value) {
    Field* f = field(fieldName);
    m_writing = true;
    const bool ok = startEdit(f) && f->setValue(value);
    m_writing = false;
    return ok;
}

bool DataControl::editDataset(Refusal refusal) {
    if (!m_dataset || m_dataset->edit()) return true;
    if (refusal == Refusal::Raise) throw ActionError{m_dataset->lastError()};
    ShowDatasetError(*m_dataset);
    return false;
}

void ShowDatasetError(const data::Dataset& dataset) {
    showMessage(roleState().ApplicationTitle, dataset.lastError(), MessageIcon::Warning);
}

bool ConfirmRecordDelete() {
    return showMessage(QStringLiteral("Confirm"), QStringLiteral("Delete record?"), MessageIcon::Question,
                       MessageButtons::OkCancel, MessageAnswer::Cancel) == MessageAnswer::Ok;
}

bool bindDataControl(ObjectControl& control, Dataset* dataset, Dataset* listDataset) {
    auto* data = dynamic_cast<DataControl*>(&control);
    if (!data) return false;
    data->bind(dataset, listDataset);
    return true;
}

namespace {

Qt::Alignment toAlignment(uint8_t alignment) {
    switch (alignment) {
    case data::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case data::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// ---- navigator ------------------------------------------------------------

class AuDBNavigator final : public DataControl {
  public:
    AuDBNavigator(TAuObject& object, FormContext& form) : DataControl(object, form) {
        auto* bar = new QWidget;
        auto* layout = new QHBoxLayout(bar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        static const char* const kNames[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                                             "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
        static const char16_t* const kGlyphs[] = {u"|\u25C0", u"\u25C0", u"\u25B6", u"\u25B6|", u"+",
                                                  u"\u2212",  u"\u25B2", u"\u2713", u"\u2717",  u"\u21BB"};
        for (int i = 0; i < kButtons; ++i) {
            auto* button = new QToolButton(bar);
            button->setObjectName(QLatin1String(kNames[i]));
            button->setText(QString::fromUtf16(kGlyphs[i]));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(button);
            QObject::connect(button, &QToolButton::clicked, receiver(), [this, i] { press(i); });
            m_buttons[i] = button;
        }
        setWidget(bar);
    }

  private:
    static constexpr int kButtons = data::nbRefresh + 1;
    DBNavigatorBlock& block() const { return static_cast<DBNavigatorBlock&>(*object().Block); }

    void showBlock() override {
        for (int i = 0; i < kButtons; ++i) {
            m_buttons[i]->setVisible(block().VisibleButtons & (1 << i));
            m_buttons[i]->setToolTip(i < block().Hints.size() ? block().Hints[i] : QString());
        }
        widget()->setFocusPolicy(block().TabStop ? Qt::StrongFocus : Qt::NoFocus);
        showData();
    }

    void showData() override {
        Dataset* ds = dataset();
        const bool active = ds && ds->active();
        const DatasetState state = active ? ds->state() : DatasetState::Inactive;
        const bool editing = state == DatasetState::Edit || state == DatasetState::Insert;
        const bool writable = active && !ds->readOnly();
        const bool enabled[kButtons] = {active && !ds->bof(),
                                        active && !ds->bof(),
                                        active && !ds->eof(),
                                        active && !ds->eof(),
                                        writable,
                                        writable && !ds->isEmpty(),
                                        writable && !editing,
                                        editing,
                                        editing,
                                        active};
        for (int i = 0; i < kButtons; ++i)
            m_buttons[i]->setEnabled(enabled[i]);
    }

    void press(int button) {
        Dataset* ds = dataset();
        if (!ds || !ds->active()) return;
        // Moving posts the record being edited first; when the post fails
        // the cursor stays on it.
        const bool moves = button <= data::nbLast;
        const DatasetState state = ds->state();
        if (moves && (state == DatasetState::Edit || state == DatasetState::Insert) && ds->modified() &&
            !ds->post()) {
            ShowDatasetError(*ds);
            return;
        }
        bool ok = true;
        switch (button) {
        case data::nbFirst:
            ds->first();
            break;
        case data::nbPrior:
            ds->prior();
            break;
        case data::nbNext:
            ds->next();
            break;
        case data::nbLast:
            ds->last();
            break;
        case data::nbInsert:
            ok = ds->insert();
            break;
        case data::nbDelete:
            if (!block().ConfirmDelete || ConfirmRecordDelete()) ok = ds->remove();
            break;
        case data::nbEdit:
            ok = ds->edit();
            break;
        case data::nbPost:
            ok = ds->post();
            break;
        case data::nbCancel:
            ds->cancel();
            break;
        default:
            ok = ds->refresh();
            break;
        }
        if (!ok) ShowDatasetError(*ds);
    }

    QToolButton* m_buttons[kButtons] = {};
};

// ---- text, edit, memo, rich text -------------------------------------------

// A label that, on the designer's working form, shows where it is even
// without text.
class OutlinedLabel final : public QLabel {
  public:
    explicit OutlinedLabel(bool designing) : m_designing(designing) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!m_designing) return;
        QPainter p(this);
        DrawDesignOutline(p, contentsRect());
    }

  private:
    bool m_designing;
};

class AuDBText final : public DataFieldControl<DBTextBlock> {
  public:
    AuDBText(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_label = new OutlinedLabel(form.designing()));
        // A field's text is shown as it is, never read as markup.
        m_label->setTextFormat(Qt::PlainText);
        relayMouse(m_label, MouseEventSet::All);
    }

  private:
    void showBlock() override {
        const DBTextBlock& b = block();
        m_label->setAlignment(toAlignment(b.Alignment) | Qt::AlignTop);
        if (!b.Transparent) applyBackground(m_label, b.Color);
        applyFont(m_label, b.Font);
        m_label->setWordWrap(b.WordWrap);
        showData();
    }
    void showData() override {
        m_label->setText(shownText(true));
        if (block().AutoSize) m_label->adjustSize();
    }
    QLabel* m_label;
};

class AuDBEdit final : public DataFieldControl<DBEditBlock> {
  public:
    AuDBEdit(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_edit = new QLineEdit);
        relayMouse(m_edit, MouseEventSet::All);
        QObject::connect(m_edit, &QLineEdit::textEdited, receiver(), [this](const QString& text) {
            if (applying()) return;
            QString cased = text;
            if (block().CharCase == data::ecUpperCase) cased = text.toUpper();
            if (block().CharCase == data::ecLowerCase) cased = text.toLower();
            if (cased != text) quietly([&] { m_edit->setText(cased); });
            if (!writeText(block().DataField, cased)) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    void showBlock() override {
        const DBEditBlock& b = block();
        m_edit->setFrame(b.BorderStyle == data::bsSingle);
        applyColor(m_edit, b.Color, QPalette::Base);
        applyFont(m_edit, b.Font);
        // Sizing itself, the edit fits its height to the font.
        if (b.AutoSize) {
            m_edit->setFixedHeight(m_edit->sizeHint().height());
        } else {
            m_edit->setMinimumHeight(0);
            m_edit->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        m_edit->setMaxLength(b.MaxLength > 0 ? b.MaxLength : 32767);
        applyTabStop(m_edit, b.TabStop);
        showData();
    }
    void showData() override {
        const bool focused = m_edit->hasFocus() && dataset() && dataset()->state() != DatasetState::Browse;
        m_edit->setText(shownText(focused));
        m_edit->setReadOnly(readOnly());
    }
    QLineEdit* m_edit;
};

class AuDBMemo final : public DataFieldControl<DBMemoBlock> {
  public:
    AuDBMemo(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_memo = new QPlainTextEdit);
        relayMouse(m_memo, MouseEventSet::All);
        QObject::connect(m_memo, &QPlainTextEdit::textChanged, receiver(), [this] {
            if (applying()) return;
            if (!writeText(block().DataField, m_memo->toPlainText())) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    void showBlock() override {
        const DBMemoBlock& b = block();
        applyBorder(m_memo, b.BorderStyle);
        applyColor(m_memo, b.Color, QPalette::Base);
        applyFont(m_memo, b.Font);
        const bool horizontal = b.ScrollBars == data::ssHorizontal || b.ScrollBars == data::ssBoth;
        const bool vertical = b.ScrollBars == data::ssVertical || b.ScrollBars == data::ssBoth;
        m_memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m_memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m_memo->setLineWrapMode(b.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        applyTabStop(m_memo, b.TabStop);
        showData();
    }
    void showData() override {
        const QString text = block().AutoDisplay ? shownText(false) : QString();
        if (text != m_memo->toPlainText()) m_memo->setPlainText(text);
        m_memo->setReadOnly(readOnly());
    }
    QPlainTextEdit* m_memo;
};

} // namespace

// ---- context menus of the rich text and the image ----------------------------

namespace {

// An item of a control's own context menu. Its shortcut also works while the
// control has the focus, with the enabled state the menu last showed.
QAction* addMenuItem(QMenu* menu, QWidget* owner, const QString& caption, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setShortcut(shortcut);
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
                         if (!hasObjectMenu(control.object())) menu->popup(origin->mapToGlobal(at));
                     });
}

// The file dialogs of the form's action host; Qt's own where the control
// has no action host (the designer).
QString chooseFile(ObjectControl& control, const QString& filter) {
    if (auto* actionForm = dynamic_cast<ActionForm*>(&control.form()))
        return actionForm->host()
            .fileDialog(FileDialogKind::Open, filter, QString(), QString())
            .value_or(QString());
    return QFileDialog::getOpenFileName(control.widget(), QString(), QString(), filter);
}

} // namespace

// ---- rich text --------------------------------------------------------------

AuDBRichText::AuDBRichText(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
    setWidget(m_edit = new QTextEdit);
    relayMouse(m_edit, MouseEventSet::All);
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
    m_loadItem->setEnabled(!block().ReadOnly);
}

void AuDBRichText::loadFromChosenFile() {
    const QString file = chooseFile(*this, QStringLiteral("Rich Text Files (*.rtf);;Text Files (*.txt)"));
    if (!file.isEmpty()) LoadRichTextFromFile(file);
}

bool AuDBRichText::LoadRichTextFromFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && LoadRichTextFromStream(file);
}

bool AuDBRichText::LoadRichTextFromStream(QIODevice& stream) {
    return loadContent(stream, Refusal::Show);
}

bool AuDBRichText::SaveRichTextToFile(const QString& fileName) {
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && SaveRichTextToStream(file) && file.commit();
}

bool AuDBRichText::SaveRichTextToStream(QIODevice& stream) {
    const QByteArray rtf = richText();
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
    if (!editDataset(refusal)) return false;
    const QByteArray content = stream.readAll();
    quietly([&] { readRtf(content, *m_edit->document()); });
    storeDocument();
    raise(ObjectEvent::Change);
    return true;
}

bool AuDBRichText::storeDocument() {
    const QByteArray rtf = richText();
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
    const Qt::ScrollBarPolicy off = b.HideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : off);
    m_edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : off);
    m_edit->setLineWrapMode(b.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    showSelectionWhenInactive(m_edit, !b.HideSelection);
    applyTabStop(m_edit, b.TabStop);
    showData();
}

void AuDBRichText::showData() {
    if (dataset() || m_showsData) {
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
            readRtf(f->value().toByteArray(), document);
        }
    }
    m_showsData = dataset() != nullptr;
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
    attachPopMenu(*this, m_label, m_label, m_popMenu, receiver());
}

void AuDBImage::updateMenu() {
    const bool writable = !block().ReadOnly;
    const bool hasPicture = !m_picture.isNull();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    m_loadItem->setEnabled(writable);
    m_cutItem->setEnabled(writable && hasPicture);
    m_copyItem->setEnabled(hasPicture);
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
    reader.setDecideFormatFromContent(true);
    const QImage loaded = reader.read();
    if (loaded.isNull() || !editDataset(refusal)) return false;
    setPicture(PictureToBitmap(loaded));
    return true;
}

bool AuDBImage::CutToClipboard() {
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
    const QImage pasted = qvariant_cast<QImage>(clipboard->imageData());
    if (pasted.isNull() || !beginChange()) return false;
    setPicture(PictureToBitmap(pasted));
    return true;
}

bool AuDBImage::beginChange() {
    return !readOnly() && dataset()->edit();
}

void AuDBImage::setPicture(const QImage& picture) {
    m_picture = picture;
    showPicture();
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
        m_picture = QImage();
        if (f && block().AutoDisplay) m_picture.loadFromData(f->value().toByteArray());
    }
    m_showsData = dataset() != nullptr;
    showPicture();
}

namespace {

// ---- check box and radio group --------------------------------------------

class AuDBCheckBox final : public DataFieldControl<DBCheckBoxBlock> {
  public:
    AuDBCheckBox(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_box = new QCheckBox);
        relayMouse(m_box, MouseEventSet::All);
        QObject::connect(m_box, &QCheckBox::toggled, receiver(), [this](bool checked) {
            if (applying()) return;
            const Field* f = boundField();
            const bool ok = f && f->dataType() == data::ftBoolean
                                ? writeValue(block().DataField, checked)
                                : writeText(block().DataField, checked ? checkedValue() : uncheckedValue());
            if (!ok) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    // The first of the values separated by ';' is the one written.
    QString checkedValue() const { return block().ValueChecked.section(u';', 0, 0); }
    QString uncheckedValue() const { return block().ValueUnchecked.section(u';', 0, 0); }

    void showBlock() override {
        const DBCheckBoxBlock& b = block();
        m_box->setText(b.Caption);
        m_box->setLayoutDirection(b.Alignment == data::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
        applyBackground(m_box, b.Color);
        applyFont(m_box, b.Font);
        applyTabStop(m_box, b.TabStop);
        showData();
    }
    void showData() override {
        const Field* f = boundField();
        bool checked = false;
        if (f && !f->isNull()) {
            if (f->dataType() == data::ftBoolean)
                checked = f->asBoolean();
            else
                checked = block().ValueChecked.split(u';').contains(f->text(), Qt::CaseInsensitive);
        }
        m_box->setChecked(checked);
        m_box->setEnabled(!readOnly() || !dataset());
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly());
    }
    QCheckBox* m_box;
};

class AuDBRadioGroup final : public DataFieldControl<DBRadioGroupBlock> {
  public:
    AuDBRadioGroup(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_group = new QGroupBox);
        new QVBoxLayout(m_group);
        m_buttons = new QButtonGroup(m_group);
        relayMouse(m_group, MouseEventSet::ClickHover);
        QObject::connect(m_buttons, &QButtonGroup::idClicked, receiver(), [this](int id) {
            if (applying()) return;
            if (!writeText(block().DataField, valueOf(id))) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    QString valueOf(int item) const {
        const DBRadioGroupBlock& b = block();
        return item < b.Values.size() ? b.Values[item] : b.Items.value(item);
    }

    void showBlock() override {
        const DBRadioGroupBlock& b = block();
        m_group->setTitle(b.Caption);
        applyBackground(m_group, b.Color);
        applyFont(m_group, b.Font);
        for (QAbstractButton* button : m_buttons->buttons())
            delete button;
        for (int i = 0; i < b.Items.size(); ++i) {
            auto* button = new QRadioButton(b.Items[i], m_group);
            applyTabStop(button, b.TabStop);
            m_group->layout()->addWidget(button);
            m_buttons->addButton(button, i);
        }
        showData();
    }
    void showData() override {
        const QString text = shownText(false);
        int checked = -1;
        if (boundField())
            for (int i = 0; i < block().Items.size() && checked < 0; ++i)
                if (valueOf(i) == text) checked = i;
        m_buttons->setExclusive(false);
        for (QAbstractButton* button : m_buttons->buttons())
            button->setChecked(m_buttons->id(button) == checked);
        m_buttons->setExclusive(true);
        for (QAbstractButton* button : m_buttons->buttons())
            button->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly());
    }
    QGroupBox* m_group;
    QButtonGroup* m_buttons;
};

// ---- list box and combo box -----------------------------------------------

class AuDBListBox final : public DataFieldControl<DBListBoxBlock> {
  public:
    AuDBListBox(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_list = new QListWidget);
        relayMouse(m_list, MouseEventSet::All);
        QObject::connect(m_list, &QListWidget::currentTextChanged, receiver(), [this](const QString& text) {
            if (applying() || readOnly()) return;
            if (!writeText(block().DataField, text)) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    void showBlock() override {
        const DBListBoxBlock& b = block();
        applyBorder(m_list, b.BorderStyle);
        applyColor(m_list, b.Color, QPalette::Base);
        applyFont(m_list, b.Font);
        m_list->clear();
        m_list->addItems(b.Items);
        applyTabStop(m_list, b.TabStop);
        showData();
    }
    void showData() override {
        const QList<QListWidgetItem*> found =
            boundField() ? m_list->findItems(shownText(false), Qt::MatchExactly) : QList<QListWidgetItem*>();
        m_list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    QListWidget* m_list;
};

class AuDBComboBox final : public DataFieldControl<DBComboBoxBlock> {
  public:
    AuDBComboBox(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_combo = new QComboBox);
        relayMouse(m_combo, MouseEventSet::All);
        QObject::connect(m_combo, &QComboBox::currentTextChanged, receiver(), [this](const QString& text) {
            if (applying()) return;
            if (!writeText(block().DataField, text)) quietly([this] { showData(); });
            raise(ObjectEvent::Change);
        });
    }

  private:
    void showBlock() override {
        const DBComboBoxBlock& b = block();
        m_combo->setEditable(b.Style == data::csDropDown || b.Style == data::csSimple);
        applyColor(m_combo, b.Color, QPalette::Base);
        applyFont(m_combo, b.Font);
        m_combo->setMaxVisibleItems(qMax(1, b.DropDownCount));
        m_combo->clear();
        m_combo->addItems(b.Items);
        applyTabStop(m_combo, b.TabStop);
        showData();
    }
    void showData() override {
        const QString text = shownText(false);
        const int index = boundField() ? m_combo->findText(text) : -1;
        m_combo->setCurrentIndex(index);
        if (m_combo->isEditable()) m_combo->setEditText(boundField() ? text : QString());
        m_combo->setEnabled(!readOnly() || !dataset());
    }
    QComboBox* m_combo;
};

// ---- lookup list box and combo box ----------------------------------------

// The keys and shown texts of the list dataset's rows.
struct LookupRows {
    QVariantList keys;
    QStringList texts;

    void read(Dataset* list, const QString& keyField, const QString& listField, int listFieldIndex) {
        keys.clear();
        texts.clear();
        if (!list || !list->active()) return;
        const Field* key = list->findField(keyField);
        const QStringList shown = listField.split(u';', Qt::SkipEmptyParts);
        const Field* text = list->findField(
            shown.isEmpty() ? keyField : shown.value(qBound(0, listFieldIndex, int(shown.size()) - 1)));
        if (!key || !text) return;
        // A list shows all its choices: read the list dataset to its end.
        for (qint64 before = -1; list->loadedRowCount() > before;) {
            before = list->loadedRowCount();
            list->fetchMore(1024);
        }
        for (qint64 row = 0; row < list->loadedRowCount(); ++row) {
            keys << list->valueAt(row, *key);
            texts << list->displayTextAt(row, *text);
        }
    }
    int indexOf(const QVariant& key) const {
        for (int i = 0; i < keys.size(); ++i)
            if (!key.isNull() && keys[i] == key) return i;
        return -1;
    }
};

// What the two lookup kinds share: the choices read from the list dataset,
// and the null value key, which clears the field to null.
template <class Block> class LookupControl : public DataFieldControl<Block> {
  protected:
    using DataFieldControl<Block>::DataFieldControl;
    using DataFieldControl<Block>::block;

    void watchNullKey(QWidget* widget) {
        watchKeys(widget, [this](const QKeyEvent& event) { return pressNullKey(event); });
    }
    void readRows() {
        const Block& b = block();
        m_rows.read(this->listDataset(), b.KeyField, b.ListField, b.ListFieldIndex);
    }
    // The row of the field's key; -1 for none.
    int currentRow() const {
        const Field* f = this->boundField();
        return f ? m_rows.indexOf(f->value()) : -1;
    }
    // The user chose a row.
    void choose(int row) {
        if (!this->writeValue(block().DataField, m_rows.keys.value(row)))
            this->quietly([this] { this->showData(); });
        this->raise(ObjectEvent::Change);
    }

    LookupRows m_rows;

  private:
    bool pressNullKey(const QKeyEvent& event) {
        const QKeySequence nullKey = toKeySequence(block().NullValueKey);
        const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
        if (nullKey.isEmpty() || QKeySequence(pressed) != nullKey || this->readOnly()) return false;
        if (this->writeValue(block().DataField, QVariant())) this->raise(ObjectEvent::Change);
        this->quietly([this] { this->showData(); });
        return true;
    }
};

class AuDBLookupListBox final : public LookupControl<DBLookupListBoxBlock> {
  public:
    AuDBLookupListBox(TAuObject& object, FormContext& form) : LookupControl(object, form) {
        setWidget(m_list = new QListWidget);
        relayMouse(m_list, MouseEventSet::All);
        QObject::connect(m_list, &QListWidget::currentRowChanged, receiver(), [this](int row) {
            if (!applying() && row >= 0 && !readOnly()) choose(row);
        });
        watchNullKey(m_list);
    }

  private:
    void showBlock() override {
        const DBLookupListBoxBlock& b = block();
        applyBorder(m_list, b.BorderStyle);
        applyColor(m_list, b.Color, QPalette::Base);
        applyFont(m_list, b.Font);
        applyTabStop(m_list, b.TabStop);
        showList();
        showData();
    }
    void showList() override {
        readRows();
        m_list->clear();
        m_list->addItems(m_rows.texts);
    }
    void showData() override { m_list->setCurrentRow(currentRow()); }
    QListWidget* m_list;
};

// A combo box whose list drops down at a width of its own (0: the box's
// width), aligned to the box's left or right edge or centred under it.
class DropDownComboBox final : public QComboBox {
  public:
    int dropDownWidth = 0;
    uint8_t dropDownAlign = data::daLeft;

    void showPopup() override {
        QComboBox::showPopup();
        QWidget* popup = view()->window();
        const int width = dropDownWidth > 0 ? dropDownWidth : this->width();
        int left = mapToGlobal(QPoint(0, 0)).x();
        if (dropDownAlign == data::daRight)
            left += this->width() - width;
        else if (dropDownAlign == data::daCenter)
            left += (this->width() - width) / 2;
        popup->setGeometry(left, popup->y(), width, popup->height());
    }
};

class AuDBLookupComboBox final : public LookupControl<DBLookupComboBoxBlock> {
  public:
    AuDBLookupComboBox(TAuObject& object, FormContext& form) : LookupControl(object, form) {
        setWidget(m_combo = new DropDownComboBox);
        relayMouse(m_combo, MouseEventSet::All);
        QObject::connect(m_combo, &QComboBox::currentIndexChanged, receiver(), [this](int row) {
            if (!applying() && row >= 0) choose(row);
        });
        watchNullKey(m_combo);
    }

  private:
    void showBlock() override {
        const DBLookupComboBoxBlock& b = block();
        applyColor(m_combo, b.Color, QPalette::Base);
        applyFont(m_combo, b.Font);
        m_combo->setMaxVisibleItems(qMax(1, b.DropDownRows));
        m_combo->dropDownWidth = b.DropDownWidth;
        m_combo->dropDownAlign = b.DropDownAlign;
        applyTabStop(m_combo, b.TabStop);
        showList();
        showData();
    }
    void showList() override {
        readRows();
        m_combo->clear();
        m_combo->addItems(m_rows.texts);
    }
    void showData() override {
        m_combo->setCurrentIndex(currentRow());
        m_combo->setEnabled(!readOnly() || !dataset());
    }
    DropDownComboBox* m_combo;
};

} // namespace

void registerDataControls(WidgetKindTable& table) {
    table.add(otDBNavigator, {.control = makeControl<AuDBNavigator>});
    table.add(otDBGrid, {.control = makeDBGridControl});
    table.add(otDBText, {.control = makeControl<AuDBText>});
    table.add(otDBEdit, {.control = makeControl<AuDBEdit>});
    table.add(otDBMemo, {.control = makeControl<AuDBMemo>});
    table.add(otDBCheckBox, {.control = makeControl<AuDBCheckBox>});
    table.add(otDBListBox, {.control = makeControl<AuDBListBox>});
    table.add(otDBComboBox, {.control = makeControl<AuDBComboBox>});
    table.add(otDBRadioGroup, {.control = makeControl<AuDBRadioGroup>});
    table.add(otDBLookupListBox, {.control = makeControl<AuDBLookupListBox>});
    table.add(otDBLookupComboBox, {.control = makeControl<AuDBLookupComboBox>});
    table.add(otDBRichText, {.control = makeControl<AuDBRichText>});
    table.add(otDBImage, {.control = makeControl<AuDBImage>});
}

} // namespace dovetrel
