#include "objects/inputs/EditWidgets.h"

#include <QProxyStyle>
#include <QValidator>
#include <climits>

namespace dovetrel {

using namespace inputs;

EditMask EditMask::parse(const QString& mask) {
    EditMask m;
    QList<qsizetype> separators;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\')
            ++i;
        else if (mask[i] == u';')
            separators << i;
    }
    const QString field = separators.isEmpty() ? mask : mask.left(separators[0]);
    if (!separators.isEmpty()) {
        const qsizetype end = separators.size() > 1 ? separators[1] : mask.size();
        const QString save = mask.mid(separators[0] + 1, end - separators[0] - 1);
        if (!save.isEmpty()) m.saveLiterals = save[0] != u'0';
    }
    if (separators.size() > 1 && separators[1] + 1 < mask.size()) m.blank = mask[separators[1] + 1];
    if (field.isEmpty()) return m;

    QString qt;
    bool expressible = true;
    const auto input = [&](char16_t c) {
        qt += QChar(c);
        m.literal.push_back(false);
    };
    const auto literal = [&](QChar c) {
        // Qt ends the mask at its first ';', whatever precedes it.
        if (c == u';') expressible = false;
        if (QStringLiteral("AaNnXx90DdHhBb#<>!\\[]{}").contains(c)) qt += u'\\';
        qt += c;
        m.literal.push_back(true);
    };
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const QChar next = i + 1 < field.size() ? field[i + 1] : QChar();
        switch (c.unicode()) {
        case u'\\':
            if (!next.isNull()) literal(field[++i]);
            break;
        case u'>':
        case u'<':
            if ((c == u'>' && next == u'<') || (c == u'<' && next == u'>')) {
                qt += u'!';
                ++i;
            } else {
                qt += c;
            }
            break;
        case u'!':
            break;
        case u'L':
            input(u'A');
            break;
        case u'l':
            input(u'a');
            break;
        case u'A':
            input(u'N');
            break;
        case u'a':
            input(u'n');
            break;
        case u'C':
            input(u'X');
            break;
        case u'c':
            input(u'x');
            break;
        case u'0':
            input(u'9');
            break;
        case u'9':
            input(u'0');
            break;
        case u'#':
            input(u'#');
            break;
        case u'_':
            literal(u' ');
            break;
        default:
            literal(c);
            break;
        }
    }
    if (!expressible) {
        m.literal.clear();
        return m;
    }
    m.qtMask = qt + u';' + m.blank;
    return m;
}

QString EditMask::storedText(const QString& shown) const {
    QString text;
    for (qsizetype i = 0; i < shown.size() && size_t(i) < literal.size(); ++i) {
        if (literal[size_t(i)]) {
            if (saveLiterals) text += shown[i];
        } else {
            text += shown[i] == blank ? QChar(u' ') : shown[i];
        }
    }
    return text;
}

namespace {

// Upper or lower case as the text is typed or set.
class CaseValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    uint8_t charCase = InputCharCase::ecNormal;

    State validate(QString& input, int&) const override {
        if (charCase == InputCharCase::ecUpperCase)
            input = input.toUpper();
        else if (charCase == InputCharCase::ecLowerCase)
            input = input.toLower();
        return Acceptable;
    }
};

// Qt asks the style for the character that hides a password.
class PasswordStyle final : public QProxyStyle {
  public:
    QChar character;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return character.unicode();
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

void showPasswordChar(QLineEdit* edit, int16_t passwordChar) {
    auto* style = edit->findChild<PasswordStyle*>(QString(), Qt::FindDirectChildrenOnly);
    const QChar character{char16_t(passwordChar)};
    // The edit reads the character from its style when the style is set, so
    // another character takes another style. Only edits that hide their text
    // pay for a style of their own.
    if (passwordChar != 0 && (!style || style->character != character)) {
        auto* replacement = new PasswordStyle;
        replacement->character = character;
        replacement->setParent(edit);
        edit->setStyle(replacement);
        delete style;
    }
    edit->setEchoMode(passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal);
}

// The platform's edit fits its height to the font when it sizes itself.
void showAutoSize(QWidget* edit, bool autoSize) {
    if (autoSize) {
        edit->setFixedHeight(edit->sizeHint().height());
    } else {
        edit->setMinimumHeight(0);
        edit->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// Upper or lower case applies to text set from now on.
void showCharCase(QLineEdit* edit, uint8_t charCase) {
    if (auto* validator = edit->findChild<CaseValidator*>(QString(), Qt::FindDirectChildrenOnly))
        validator->charCase = charCase;
}

// The fields after Text and CharCase that the edit kinds share, in stream order.
void showEditBox(QLineEdit* edit, const EditBoxFields& f) {
    applyFont(edit, f.Font);
    showAutoSize(edit, f.AutoSize);
    showPasswordChar(edit, f.PasswordChar);
    edit->setMaxLength(f.MaxLength > 0 ? f.MaxLength : 32767);
    applyColor(edit, f.Color, QPalette::Base);
    edit->setFrame(f.BorderStyle == InputBorder::bsSingle);
    applyTabStop(edit, f.TabStop);
}

QLineEdit* newLineEdit() {
    auto* edit = new QLineEdit;
    edit->setValidator(new CaseValidator(edit));
    return edit;
}

} // namespace

AuEdit::AuEdit(TAuObject& object, FormContext& form) : InputControl(object, form), m_edit(newLineEdit()) {
    setWidget(m_edit);
    relayMouse(m_edit, MouseEventSet::All);
    QObject::connect(m_edit, &QLineEdit::textChanged, receiver(), [this](const QString& text) {
        if (applying()) return;
        block().Text = text;
        raise(ObjectEvent::Change);
    });
}

void AuEdit::showBlock() {
    const EditBlock& b = block();
    // The case is set first, so that the text shows converted.
    showCharCase(m_edit, b.CharCase);
    m_edit->setText(b.Text);
    showEditBox(m_edit, b);
}

AuMaskEdit::AuMaskEdit(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_edit(newLineEdit()) {
    setWidget(m_edit);
    relayMouse(m_edit, MouseEventSet::All);
    QObject::connect(m_edit, &QLineEdit::textChanged, receiver(), [this](const QString& text) {
        if (applying()) return;
        block().Text = m_mask.qtMask.isEmpty() ? text : m_mask.storedText(m_edit->displayText());
        raise(ObjectEvent::Change);
    });
}

void AuMaskEdit::showBlock() {
    const MaskEditBlock& b = block();
    m_mask = EditMask::parse(b.EditMask);
    m_edit->setInputMask(m_mask.qtMask);
    showCharCase(m_edit, b.CharCase);
    m_edit->setText(b.Text);
    showEditBox(m_edit, b);
}

class AuSpinEdit::Spin final : public QSpinBox {
  public:
    using QSpinBox::lineEdit;
};

AuSpinEdit::AuSpinEdit(TAuObject& object, FormContext& form) : InputControl(object, form), m_spin(new Spin) {
    setWidget(m_spin);
    relayMouse(m_spin, MouseEventSet::All);
    // Qt reports text that reads as a number; the value follows it.
    QObject::connect(m_spin, &QSpinBox::textChanged, receiver(), [this](const QString& text) {
        if (applying()) return;
        SpinEditBlock& b = block();
        b.Text = text;
        b.Value = m_spin->value();
        raise(ObjectEvent::Change);
    });
}

QSpinBox* AuSpinEdit::spinBox() const {
    return m_spin;
}

QVariant AuSpinEdit::changeValue() const {
    return m_spin->value();
}

void AuSpinEdit::showBlock() {
    const SpinEditBlock& b = block();
    // Value shows the text; the case of digits needs no converting.
    QLineEdit* edit = m_spin->lineEdit();
    applyFont(m_spin, b.Font);
    showAutoSize(m_spin, b.AutoSize);
    showPasswordChar(edit, b.PasswordChar);
    edit->setMaxLength(b.MaxLength > 0 ? b.MaxLength : 32767);
    applyColor(m_spin, b.Color, QPalette::Base);
    m_spin->setFrame(b.BorderStyle == InputBorder::bsSingle);
    applyTabStop(m_spin, b.TabStop);
    // Equal limits set none. The limits are set without checking the value
    // against them again, so the range still takes in a value outside them.
    int lowest = b.MinValue, highest = b.MaxValue;
    if (lowest == highest) {
        lowest = INT_MIN;
        highest = INT_MAX;
    }
    m_spin->setRange(std::min(lowest, b.Value), std::max(highest, b.Value));
    m_spin->setValue(b.Value);
}

} // namespace dovetrel
