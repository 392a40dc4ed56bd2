/*
 * Implements three data-bound text controls, each built by one of the factory functions at the
 * end: a read-only label, a one-line edit and a multi-line memo. Each applies its block's look in
 * showBlock and then calls showData, which fills the widget from shownText. The edit and the memo
 * write the user's text back through writeText on every change, using applying() to skip changes
 * they make themselves. When the write is refused they redisplay the field, and they raise Change
 * in both cases.
 */
#include "data/widgets/DBTextWidgets.h"

#include "data/widgets/DataControls.h"
#include "objects/Drawing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace dovetrel {

using namespace inputs;

using data::DatasetState;

namespace {

// A label that, on the designer's working form, shows where it is even
// without text.
class OutlinedLabel final : public QLabel {
  public:
    explicit OutlinedLabel(bool designing) : m_designing(designing) {}

  protected:
    // The outline is drawn after the label paints, so it lies on top of the text; outside design
    // mode the label paints as usual.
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
        // Horizontal alignment comes from the block; the text always starts at the top.
        m_label->setAlignment(fieldAlignment(b.Alignment) | Qt::AlignTop);
        // A transparent label gets no background colour from the block.
        if (!b.Transparent) applyBackground(m_label, b.Color);
        applyFont(m_label, b.Font);
        m_label->setWordWrap(b.WordWrap);
        showData();
    }
    void showData() override {
        m_label->setText(shownText(true));
        // With AutoSize, the label is resized to its new text on every data change.
        if (block().AutoSize) m_label->adjustSize();
    }
    QLabel* m_label;
};

class AuDBEdit final : public DataFieldControl<DBEditBlock> {
  public:
    AuDBEdit(TAuObject& object, FormContext& form) : DataFieldControl(object, form) {
        setWidget(m_edit = new QLineEdit);
        relayMouse(m_edit, MouseEventSet::All);
        // textEdited fires only for typing, not for setText, so the corrected text set below does
        // not come back here. With ecUpperCase, typing "ab" shows and stores "AB".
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
            // AutoSize pins the height to the size hint for the current font; otherwise any fixed
            // height set earlier is lifted.
            m_edit->setFixedHeight(m_edit->sizeHint().height());
        } else {
            m_edit->setMinimumHeight(0);
            m_edit->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        // A MaxLength of zero or less means no limit, given as 32767, which is also QLineEdit's
        // default.
        m_edit->setMaxLength(b.MaxLength > 0 ? b.MaxLength : 32767);
        applyTabStop(m_edit, b.TabStop);
        showData();
    }
    void showData() override {
        // shownText gets true only while the edit has focus and the bound dataset is out of
        // Browse; an unbound edit always passes false.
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
        // Unlike textEdited, textChanged also fires for changes made in code, and the applying()
        // check has to filter those out.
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
        // Unlike the rich text control, an axis not named by ScrollBars never shows a bar.
        m_memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m_memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m_memo->setLineWrapMode(b.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        applyTabStop(m_memo, b.TabStop);
        showData();
    }
    void showData() override {
        // With AutoDisplay off, the memo shows empty text.
        const QString text = block().AutoDisplay ? shownText(false) : QString();
        // The text is replaced only when it differs, so a redisplay that matches what the user
        // typed keeps the cursor and fires no textChanged.
        if (text != m_memo->toPlainText()) m_memo->setPlainText(text);
        m_memo->setReadOnly(readOnly());
    }
    QPlainTextEdit* m_memo;
};

} // namespace

ControlPtr makeDBTextControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBText>(object, form);
}

ControlPtr makeDBEditControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBEdit>(object, form);
}

ControlPtr makeDBMemoControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBMemo>(object, form);
}

} // namespace dovetrel
