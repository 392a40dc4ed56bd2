/*
 * Builds the push button, check box and radio button controls on Qt widgets. CaptionButton keeps
 * the unwrapped caption and rewrites the widget's text when the caption, size or font changes,
 * using the room left inside the button frame or beside the indicator. Each constructor turns Qt's
 * clicked signal into a Click event; the check box and radio button also write the user's changes
 * back into the block unless showBlock is applying it. showBlock pushes the block onto the widget.
 * The push button also gets WindowKeys, which watches the button's window for Enter and Escape.
 */
#include "objects/inputs/ButtonWidgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>

namespace dovetrel {

using namespace inputs;

QString wrapCaption(const QString& caption, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // Measures text as it is drawn: "&&" is one shown ampersand and a single '&' only marks a
    // mnemonic, so doubled ones are held aside as \x01 while single ones are removed; "Save &&
    // E&xit" measures as "Save & Exit".
    const auto advance = [&metrics](QString text) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        text.replace(u'\x01', u'&');
        return metrics.horizontalAdvance(text);
    };
    QStringList lines;
    QString text = caption;
    // Dropping carriage returns lets CRLF breaks split like LF.
    text.remove(u'\r');
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        bool first = true;
        // Splitting on single spaces turns a double space into an empty word, which keeps the
        // extra space inside the line.
        for (const QString& word : paragraph.split(u' ')) {
            if (first) {
                line = word;
                first = false;
                continue;
            }
            const QString longer = line + u' ' + word;
            // E.g. width 60, "Open" 30 px and "Open file" 65 px: "Open" becomes a line and "file"
            // starts the next; a line's first word is never measured, which is how a too-wide word
            // gets a line of its own.
            if (advance(longer) <= width) {
                line = longer;
            } else {
                lines << line;
                line = word;
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

template <class Base> void CaptionButton<Base>::setCaption(const QString& caption, bool wordWrap) {
    m_caption = caption;
    m_wordWrap = wordWrap;
    rewrap();
}

template <class Base> void CaptionButton<Base>::resizeEvent(QResizeEvent* event) {
    Base::resizeEvent(event);
    // Only a wrapped caption depends on the width.
    if (m_wordWrap) rewrap();
}

template <class Base> void CaptionButton<Base>::changeEvent(QEvent* event) {
    Base::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_wordWrap) rewrap();
}

template <class Base> bool CaptionButton<Base>::hitButton(const QPoint& pos) const {
    // The push button keeps Qt's own hit test; the other two kinds count their whole rectangle.
    if constexpr (std::is_same_v<Base, QPushButton>)
        return Base::hitButton(pos);
    else
        return this->rect().contains(pos);
}

template <class Base> void CaptionButton<Base>::rewrap() {
    // The text is always rebuilt from m_caption, so repeated wraps never work on an already
    // wrapped text.
    Base::setText(m_wordWrap ? wrapCaption(m_caption, this->font(), textWidth()) : m_caption);
}

template <class Base> int CaptionButton<Base>::textWidth() const {
    const QStyle* style = this->style();
    // The push button loses margin and frame on both sides; the check box and radio button lose
    // indicator and spacing on one side.
    if constexpr (std::is_same_v<Base, QPushButton>)
        return this->width() - 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                                    style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
    else if constexpr (std::is_same_v<Base, QCheckBox>)
        return this->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    else
        return this->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

// The members are defined in this file, so the three kinds used are instantiated here.
template class CaptionButton<QPushButton>;
template class CaptionButton<QCheckBox>;
template class CaptionButton<QRadioButton>;

// Enter and Escape that no focused control took travel on to the window:
// there they click the default and the cancel button.
class AuStandardButton::WindowKeys final : public QObject {
  public:
    // The filter outlives its owner by a little: the button, its parent, sends
    // events while it is destroyed after the control. Only a key press, which
    // never comes then, reaches the owner.
    explicit WindowKeys(AuStandardButton& owner)
        : QObject(owner.m_button), m_owner(owner), m_button(owner.m_button) {
        // The button's own events show when its window may change.
        m_button->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QPushButton* button = m_button;
        if (watched == button) {
            // Showing or reparenting can put the button in another window, so the watched window
            // is taken again then.
            if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
                follow(button->window());
            return false;
        }
        // From the window, only key presses matter.
        if (watched != m_window || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const StandardButtonBlock& block = m_owner.block();
        const bool hit = ((key == Qt::Key_Return || key == Qt::Key_Enter) && block.Default) ||
                         (key == Qt::Key_Escape && block.Cancel);
        // A hidden or disabled button takes no key, and the event goes on as usual.
        if (!hit || !button->isVisible() || !button->isEnabled()) return false;
        button->click();
        // Returning true keeps the window from handling the key again.
        return true;
    }

  private:
    void follow(QWidget* window) {
        if (window == m_window) return;
        if (m_window) m_window->removeEventFilter(this);
        m_window = window;
        // When the button is its own window it is already watched, so it is not added twice;
        // m_window, being a QPointer, becomes null if the window is destroyed.
        if (window != m_button) window->installEventFilter(this);
    }

    AuStandardButton& m_owner;
    QPushButton* m_button;
    QPointer<QWidget> m_window;
};

AuStandardButton::AuStandardButton(TAuObject& object, FormContext& form) : InputControl(object, form) {
    m_button = new CaptionButton<QPushButton>;
    setWidget(m_button);
    // Parented to the button, so Qt deletes it along with the button.
    new WindowKeys(*this);
    // Clicks reach the object through the clicked signal below instead, so they are not relayed
    // twice.
    relayMouse(m_button, MouseEventSet::AllButClick);
    QObject::connect(m_button, &QPushButton::clicked, receiver(), [this] { raise(ObjectEvent::Click); });
}

void AuStandardButton::showBlock() {
    const StandardButtonBlock& b = block();
    m_button->setCaption(b.Caption, b.WordWrap);
    applyFont(m_button, b.Font);
    // The default button shows its frame; the keys are handled by WindowKeys.
    m_button->setDefault(b.Default);
    applyTabStop(m_button, b.TabStop);
}

// Clicking goes round unchecked, checked and, when allowed, grayed, as the
// platform's check box does.
class AuCheckBox::Box final : public CaptionButton<QCheckBox> {
  public:
    bool allowGrayed = false;

  protected:
    void nextCheckState() override {
        Qt::CheckState next = Qt::Unchecked;
        if (checkState() == Qt::Unchecked)
            next = Qt::Checked;
        else if (checkState() == Qt::Checked && allowGrayed)
            next = Qt::PartiallyChecked;
        setCheckState(next);
        // Tristate stays on while grayed is allowed or shown; e.g. a grayed box that may not be
        // grayed goes to unchecked and drops tristate.
        setTristate(allowGrayed || next == Qt::PartiallyChecked);
    }
};

static Qt::LayoutDirection captionSide(uint8_t alignment) {
    // RightToLeft puts the caption left of the indicator for taLeftJustify.
    return alignment == CheckAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight;
}

AuCheckBox::AuCheckBox(TAuObject& object, FormContext& form) : InputControl(object, form) {
    m_box = new Box;
    setWidget(m_box);
    relayMouse(m_box, MouseEventSet::AllButClick);
    QObject::connect(m_box, &QCheckBox::clicked, receiver(), [this] { raise(ObjectEvent::Click); });
    QObject::connect(m_box, &QCheckBox::stateChanged, receiver(), [this](int state) {
        // Changes made by showBlock itself must not be written back.
        if (applying()) return;
        CheckBoxBlock& b = block();
        b.State = state == Qt::PartiallyChecked ? CheckBoxBlock::cbGrayed
                  : state == Qt::Checked        ? CheckBoxBlock::cbChecked
                                                : CheckBoxBlock::cbUnchecked;
        // A grayed box counts as not checked.
        b.Checked = b.State == CheckBoxBlock::cbChecked;
    });
}

QCheckBox* AuCheckBox::checkBox() const {
    return m_box;
}

void AuCheckBox::showBlock() {
    const CheckBoxBlock& b = block();
    m_box->setCaption(b.Caption, b.WordWrap);
    applyFont(m_box, b.Font);
    m_box->setLayoutDirection(captionSide(b.Alignment));
    // Overridden below by setCheckState, which follows State.
    m_box->setChecked(b.Checked);
    applyBackground(m_box, b.Color);
    applyTabStop(m_box, b.TabStop);
    m_box->allowGrayed = b.AllowGrayed;
    // The state decides over Checked; a grayed box is grayed even when the
    // user may not make it so.
    const Qt::CheckState state = b.State == CheckBoxBlock::cbGrayed    ? Qt::PartiallyChecked
                                 : b.State == CheckBoxBlock::cbChecked ? Qt::Checked
                                                                       : Qt::Unchecked;
    // Tristate is set before the state, so the grayed state is accepted.
    m_box->setTristate(b.AllowGrayed || state == Qt::PartiallyChecked);
    m_box->setCheckState(state);
}

AuRadioButton::AuRadioButton(TAuObject& object, FormContext& form) : InputControl(object, form) {
    m_button = new CaptionButton<QRadioButton>;
    setWidget(m_button);
    relayMouse(m_button, MouseEventSet::AllButClick);
    QObject::connect(m_button, &QRadioButton::clicked, receiver(), [this] { raise(ObjectEvent::Click); });
    // Checking a button unchecks its siblings: each writes its own state.
    QObject::connect(m_button, &QRadioButton::toggled, receiver(), [this](bool on) {
        // Each button writes only its own Checked; the siblings that exclusivity unchecks clear
        // theirs through their own signal.
        if (!applying()) block().Checked = on;
    });
}

void AuRadioButton::showBlock() {
    const RadioButtonBlock& b = block();
    m_button->setCaption(b.Caption, b.WordWrap);
    applyFont(m_button, b.Font);
    m_button->setLayoutDirection(captionSide(b.Alignment));
    if (b.Checked) {
        m_button->setChecked(true);
    } else {
        // The checked button of a group refuses to be unchecked while exclusive.
        m_button->setAutoExclusive(false);
        m_button->setChecked(false);
        // Exclusivity comes back so the user's clicks keep the group's behaviour.
        m_button->setAutoExclusive(true);
    }
    applyBackground(m_button, b.Color);
    applyTabStop(m_button, b.TabStop);
}

} // namespace dovetrel
