/*
 * Builds the memo and rich text controls on Qt's plain and rich text editors. Each constructor
 * hosts its editor, relays its mouse events and connects its textChanged signal. An edit then
 * writes the editor's content back into the block. showBlock runs the other way and pushes every
 * block field onto the editor through the shared helpers for alignment, scroll bars and cursor. A
 * memo edit stores Lines and raises Change. A rich text edit only re-encodes Document and records
 * it as the shown document, so the next showBlock does not reload it.
 */
#include "objects/inputs/MemoWidgets.h"

#include "objects/QtMapping.h"
#include "objects/inputs/RtfReader.h"
#include "objects/inputs/RtfWriter.h"

#include <QScrollBar>

namespace dovetrel {

using namespace inputs;

namespace {

// taLeftJustify and any value not listed here fall to the default, left alignment.
Qt::Alignment textAlignment(uint8_t alignment) {
    switch (alignment) {
    case InputAlignment::taRightJustify:
        return Qt::AlignRight;
    case InputAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void showAlignment(QTextDocument* document, uint8_t alignment) {
    QTextOption option = document->defaultTextOption();
    // The alignment is set as the document's default text option.
    option.setAlignment(textAlignment(alignment));
    document->setDefaultTextOption(option);
}

// The platform shows a scroll bar that is set even while there is nothing to scroll.
void showScrollBars(QAbstractScrollArea* area, uint8_t scrollBars) {
    // ssBoth turns on both bars. Any value other than the four named here leaves both bars off.
    const bool horizontal =
        scrollBars == InputScrollBars::ssHorizontal || scrollBars == InputScrollBars::ssBoth;
    const bool vertical = scrollBars == InputScrollBars::ssVertical || scrollBars == InputScrollBars::ssBoth;
    area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// Both kinds show an arrow over their text unless the object names a cursor.
void showCursor(QAbstractScrollArea* area, const TAuObject& object) {
    // A Cursor of 0 means the object names no cursor.
    area->viewport()->setCursor(object.Cursor != 0 ? toCursorShape(object.Cursor) : Qt::ArrowCursor);
}

} // namespace

AuMemo::AuMemo(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_edit(new QPlainTextEdit) {
    setWidget(m_edit);
    relayMouse(m_edit, MouseEventSet::All);
    QObject::connect(m_edit, &QPlainTextEdit::textChanged, receiver(), [this] {
        // A change made while the block is being applied is not an edit, so it neither writes back
        // nor raises Change.
        if (applying()) return;
        // Splitting at newlines gives "a\nb" as {"a", "b"}, and an empty editor as one empty line.
        block().Lines = m_edit->toPlainText().split(u'\n');
        raise(ObjectEvent::Change);
    });
}

void AuMemo::showBlock() {
    const MemoBlock& b = block();
    m_edit->setReadOnly(b.ReadOnly);
    const QString text = b.Lines.join(u'\n');
    // Text is set only when it differs, because setPlainText clears the editor's undo history and
    // emits textChanged again.
    if (m_edit->toPlainText() != text) m_edit->setPlainText(text);
    applyFont(m_edit, b.Font);
    showAlignment(m_edit->document(), b.Alignment);
    m_edit->setLineWrapMode(b.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    showScrollBars(m_edit, b.ScrollBars);
    applyColor(m_edit, b.Color, QPalette::Base);
    applyBorder(m_edit, b.BorderStyle);
    applyTabStop(m_edit, b.TabStop);
    showCursor(m_edit, object());
}

AuRichText::AuRichText(TAuObject& object, FormContext& form)
    : InputControl(object, form), m_edit(new QTextEdit) {
    setWidget(m_edit);
    m_edit->setReadOnly(true);
    relayMouse(m_edit, MouseEventSet::All);
    // Its change is connected but runs nothing, so none is raised.
    QObject::connect(m_edit, &QTextEdit::textChanged, receiver(), [this] {
        if (applying()) return;
        RichTextBlock& b = block();
        // With PlainText set, an edit stores the text as plain text; otherwise it stores it as
        // RTF.
        b.Document = b.PlainText ? writePlainText(*m_edit->document()) : writeRtf(*m_edit->document());
        // Recording the stored bytes as shown stops the next showBlock from reading back the
        // document the editor already holds.
        m_shownDocument = b.Document;
    });
}

void AuRichText::showBlock() {
    const RichTextBlock& b = block();
    // Fonts and colours first: the document's own formats override them.
    applyFont(m_edit, b.Font);
    // m_shown forces the first read. Without it, an empty Document would match the empty
    // m_shownDocument and never be read.
    if (!m_shown || b.Document != m_shownDocument) {
        readRtf(b.Document, *m_edit->document());
        m_shownDocument = b.Document;
        m_shown = true;
    }
    showAlignment(m_edit->document(), b.Alignment);
    m_edit->setLineWrapMode(b.WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    showScrollBars(m_edit, b.ScrollBars);
    applyColor(m_edit, b.Color, QPalette::Base);
    applyBorder(m_edit, b.BorderStyle);
    applyTabStop(m_edit, b.TabStop);
    showCursor(m_edit, object());
}

// The value reported with a change is the editor's current text, lines joined by newlines.
QVariant AuMemo::changeValue() const {
    return m_edit->toPlainText();
}

} // namespace dovetrel
