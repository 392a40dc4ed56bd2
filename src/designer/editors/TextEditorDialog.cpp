/*
 * Edits a list of lines in a plain-text box without wrapping. The constructor joins the given
 * lines with line feeds, and result() splits the box's text back with linesOf, so a loaded file
 * and a saved file pass through the same line splitting. Load and Save As go through file pickers
 * limited to .txt. The static EditText runs the dialog modally and yields lines only on OK with a
 * changed text.
 */
#include "designer/editors/TextEditorDialog.h"

#include "designer/editors/EditorButtons.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

const QString kTextFilter = QStringLiteral("Text file (*.txt)");

// Splits on line feeds and strips one trailing carriage return per line, so Windows and Unix
// breaks both work: "a\r\nb\n" splits to "a\r", "b", "" and ends as ["a", "b"]; an empty text
// gives an empty list.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    // A final line break starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

TextEditorDialog::TextEditorDialog(const QStringList& lines, QWidget* parent)
    : QDialog(parent), m_initial(lines) {
    setWindowTitle(QStringLiteral("Text Editor"));
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setPlainText(lines.join(u'\n'));
    layout->addWidget(m_memo);
    auto* row = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    connect(clear, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    auto* load = new QPushButton(QStringLiteral("&Load..."), this);
    connect(load, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), kTextFilter);
        if (!file.isEmpty()) loadFile(file);
    });
    auto* save = new QPushButton(QStringLiteral("&Save As..."), this);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QString(), QString(), kTextFilter);
        if (!file.isEmpty()) saveFile(file);
    });
    row->addWidget(clear);
    row->addWidget(load);
    row->addWidget(save);
    row->addStretch();
    row->addWidget(okCancelButtons(this));
    layout->addLayout(row);
    resize(480, 360);
}

std::optional<QStringList> TextEditorDialog::EditText(const QStringList& lines, QWidget* parent) {
    TextEditorDialog dialog(lines, parent);
    // Cancel gives no value, and so does an unchanged text, through result().
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

std::optional<QStringList> TextEditorDialog::result() const {
    // The text is compared as split lines, so a text that differs only in its kind of line break
    // or in a final break still counts as unchanged.
    const QStringList lines = linesOf(m_memo->toPlainText());
    if (lines == m_initial) return std::nullopt;
    return lines;
}

bool TextEditorDialog::loadFile(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
    m_memo->setPlainText(QString::fromUtf8(in.readAll()));
    return true;
}

bool TextEditorDialog::saveFile(const QString& file) const {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Lines are joined with CRLF and no break follows the last one; the result is true only when
    // the write reports no error.
    return out.write(linesOf(m_memo->toPlainText()).join(QStringLiteral("\r\n")).toUtf8()) >= 0;
}

} // namespace dovetrel
