/*
 * Renders seven input kinds as HTML form controls and applies the values a page posts back to the
 * objects' blocks. Each kind registers a render function that appends its markup to out, an input
 * function that parses one posted string into the block and returns whether it was accepted, and
 * the event the page reports for it. Every control is named o followed by its tag, so a posted
 * value can be routed back to its object. Helpers that add an attribute return it with a leading
 * space, or an empty string, so they can be appended directly.
 */
#include "objects/inputs/InputWeb.h"

#include "objects/inputs/ButtonBlocks.h"
#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/ListBlocks.h"
#include "objects/inputs/MemoBlocks.h"
#include "web/WebKindTable.h"
#include "web/WebMarkup.h"

namespace dovetrel::web {

namespace {

// The cast assumes the object's block is of the given type; each render and input function below
// is registered only for the kind whose block it names.
template <class Block> const Block& block(const TAuObject& object) {
    return static_cast<const Block&>(*object.Block);
}
template <class Block> Block& block(TAuObject& object) {
    return static_cast<Block&>(*object.Block);
}

// The attribute comes from clickEvent(object). WebEvent::None gives an empty string, and the final
// return also covers any value the switch does not name.
QString eventAttribute(const TAuObject& object) {
    switch (clickEvent(object)) {
    case WebEvent::Click:
        return QStringLiteral(" data-ev=\"click\"");
    case WebEvent::Change:
        return QStringLiteral(" data-ev=\"change\"");
    case WebEvent::None:
        break;
    }
    return {};
}

QString disabled(const TAuObject& object) {
    return object.Enable ? QString() : QStringLiteral(" disabled");
}

// When cssColor yields nothing, no background declaration is written at all, so the page's default
// background stays.
QString background(TColor color) {
    const QString css = cssColor(color);
    return css.isEmpty() ? QString() : QStringLiteral("background-color:%1;").arg(css);
}

// The single-argument arg fills %1 with the tag; the multi-argument arg then fills %2 to %7 in
// order. A tag of 5 gives name="o5". The caption goes through html() before it is placed in the
// markup.
void renderButton(QString& out, const TAuObject& object, int tag) {
    const auto& b = block<StandardButtonBlock>(object);
    out += QStringLiteral("<button type=\"button\" name=\"o%1\"%2%3%4 style=\"%5%6\">%7</button>")
               .arg(tag)
               .arg(controlAttributes(object, tag), eventAttribute(object), disabled(object),
                    boxStyle(object), cssFont(b.Font), html(b.Caption));
}

// A maxlength attribute is written only when MaxLength is above 0, so 0 means no limit. A nonzero
// PasswordChar makes the input a password field.
void renderEdit(QString& out, const TAuObject& object, int tag) {
    const auto& b = block<EditBlock>(object);
    QString attributes = controlAttributes(object, tag) + disabled(object);
    if (b.MaxLength > 0) attributes += QStringLiteral(" maxlength=\"%1\"").arg(b.MaxLength);
    out += QStringLiteral("<input type=\"%1\" name=\"o%2\" value=\"%3\"%4 style=\"%5%6%7\">")
               .arg(b.PasswordChar ? QStringLiteral("password") : QStringLiteral("text"))
               .arg(tag)
               .arg(html(b.Text), attributes, boxStyle(object), cssFont(b.Font), background(b.Color));
}

// Posted text is cut to MaxLength when a limit is set: with MaxLength 3, "abcdef" is stored as
// "abc". Any text is accepted.
bool inputEdit(TAuObject& object, const QString& value) {
    auto& b = block<EditBlock>(object);
    b.Text = b.MaxLength > 0 ? value.left(b.MaxLength) : value;
    return true;
}

// The block type must have Font, Checked and Caption fields. The caption follows the input inside
// the label, so clicking the text also toggles the control.
template <class Block> void renderCheck(QString& out, const TAuObject& object, int tag, const char* type) {
    const auto& b = block<Block>(object);
    out += QStringLiteral("<label%1 style=\"%2%3\"><input type=\"%4\" name=\"o%5\"%6%7%8> %9</label>")
               .arg(controlAttributes(object, tag), boxStyle(object), cssFont(b.Font), QLatin1String(type))
               .arg(tag)
               .arg(b.Checked ? QStringLiteral(" checked") : QString(), eventAttribute(object),
                    disabled(object), html(b.Caption));
}

// Only the exact strings "1" and "0" count. Anything else, including an empty string, gives
// nullopt, and the caller rejects the value.
std::optional<bool> checkValue(const QString& value) {
    if (value == u'1') return true;
    if (value == u'0') return false;
    return std::nullopt;
}

// Both Checked and State are set, and State only ever becomes cbChecked or cbUnchecked here.
bool inputCheckBox(TAuObject& object, const QString& value) {
    const std::optional<bool> checked = checkValue(value);
    if (!checked) return false;
    auto& b = block<CheckBoxBlock>(object);
    b.Checked = *checked;
    b.State = *checked ? CheckBoxBlock::cbChecked : CheckBoxBlock::cbUnchecked;
    return true;
}

// The radio buttons of one parent form one group: checking one unchecks the others.
bool inputRadioButton(TAuObject& object, const QString& value) {
    // Unchecking a radio button ("0") leaves its siblings alone, and a button without a parent
    // only changes itself. Only siblings of kind otRadioButton are cleared; the pointer comparison
    // skips the button being set.
    const std::optional<bool> checked = checkValue(value);
    if (!checked) return false;
    if (*checked && object.Parent)
        for (const auto& sibling : object.Parent->Objects)
            if (sibling.get() != &object && sibling->ObjectType == otRadioButton)
                block<RadioButtonBlock>(*sibling).Checked = false;
    block<RadioButtonBlock>(object).Checked = *checked;
    return true;
}

// Each option's value is the item's position, not its text, so the page posts indices that
// inputListIndex reads. For items {"a","b"} with selected 1, only the second option is marked
// selected; -1 marks none.
QString options(const QStringList& items, int32_t selected) {
    QString out;
    for (int i = 0; i < items.size(); ++i)
        out += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                   .arg(i)
                   .arg(i == selected ? QStringLiteral(" selected") : QString(), html(items[i]));
    return out;
}

void renderListBox(QString& out, const TAuObject& object, int tag) {
    const auto& b = block<ListBoxBlock>(object);
    // A size above 1 makes the browser draw a list box rather than a drop-down.
    out += QStringLiteral("<select size=\"2\" name=\"o%1\"%2%3%4 style=\"%5%6%7\">%8</select>")
               .arg(tag)
               .arg(controlAttributes(object, tag), eventAttribute(object), disabled(object),
                    boxStyle(object), cssFont(b.Font), background(b.Color), options(b.Items, b.ItemIndex));
}

void renderComboBox(QString& out, const TAuObject& object, int tag) {
    const auto& b = block<ComboBoxBlock>(object);
    // Without a selection the box shows an empty entry, as the desktop's does.
    const QString empty =
        b.ItemIndex < 0 ? QStringLiteral("<option value=\"-1\" selected></option>") : QString();
    // The empty entry, when there is one, is placed before the items. Its value of -1 posts back
    // as -1, which inputListIndex accepts as no selection.
    out +=
        QStringLiteral("<select name=\"o%1\"%2%3%4 style=\"%5%6%7\">%8%9</select>")
            .arg(tag)
            .arg(controlAttributes(object, tag), eventAttribute(object), disabled(object), boxStyle(object),
                 cssFont(b.Font), background(b.Color), empty, options(b.Items, b.ItemIndex));
}

// An index the list has, or -1 for none.
template <class Block> bool inputListIndex(TAuObject& object, const QString& value) {
    // The block must have Items and ItemIndex. With three items, values -1 to 2 are accepted; 3,
    // -2 or a non-number are rejected and the index keeps its old value.
    bool ok = false;
    const int index = value.toInt(&ok);
    auto& b = block<Block>(object);
    if (!ok || index < -1 || index >= b.Items.size()) return false;
    b.ItemIndex = index;
    return true;
}

void renderMemo(QString& out, const TAuObject& object, int tag) {
    const auto& b = block<MemoBlock>(object);
    QString style = boxStyle(object) + cssFont(b.Font) + background(b.Color);
    // The border is removed only for bsNone; any other style keeps the browser's textarea border.
    if (b.BorderStyle == InputBorder::bsNone) style += QLatin1String("border:none;");
    // The two-word values are CSS overflow-x then overflow-y: index 1 scrolls only horizontally
    // and index 2 only vertically. ScrollBars values of 4 or more fall back to index 0, which
    // hides both scroll bars.
    static const char* const overflow[] = {"hidden", "scroll hidden", "hidden scroll", "scroll"};
    const QString scroll =
        QStringLiteral("overflow:%1;").arg(QLatin1String(overflow[b.ScrollBars < 4 ? b.ScrollBars : 0]));
    out += QStringLiteral("<textarea name=\"o%1\"%2%3%4 style=\"%5%6\">%7</textarea>")
               .arg(tag)
               .arg(controlAttributes(object, tag), disabled(object),
                    b.ReadOnly ? QStringLiteral(" readonly") : QString(), style, scroll,
                    html(b.Lines.join(u'\n')));
}

bool inputMemo(TAuObject& object, const QString& value) {
    QString text = value;
    // CRLF is turned into LF first, so the split leaves no stray carriage returns: "a\r\nb"
    // becomes the lines "a" and "b". An empty value gives one empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    block<MemoBlock>(object).Lines = text.split(u'\n');
    return true;
}

} // namespace

void registerInputWeb(WebKindTable& table) {
    // The button has no input function, so nothing posted for it is applied. The edit and memo
    // report no event and are only read when some other control's event sends the form.
    table.add(otStandardButton, {renderButton, nullptr, WebEvent::Click});
    table.add(otEdit, {renderEdit, inputEdit, WebEvent::None});
    table.add(otCheckBox, {[](QString& out, const TAuObject& object, int tag) {
                               renderCheck<CheckBoxBlock>(out, object, tag, "checkbox");
                           },
                           inputCheckBox, WebEvent::Click});
    table.add(otRadioButton, {[](QString& out, const TAuObject& object, int tag) {
                                  renderCheck<RadioButtonBlock>(out, object, tag, "radio");
                              },
                              inputRadioButton, WebEvent::Click});
    table.add(otListBox, {renderListBox, inputListIndex<ListBoxBlock>, WebEvent::Change});
    table.add(otComboBox, {renderComboBox, inputListIndex<ComboBoxBlock>, WebEvent::Change});
    table.add(otMemo, {renderMemo, inputMemo, WebEvent::None});
}

} // namespace dovetrel::web
