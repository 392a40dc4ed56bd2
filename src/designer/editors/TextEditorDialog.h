// "Text Editor": the lines of a text row (texts, item lists, SQL, hints).
// OK gives the lines only when they differ from the ones it was given.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QPlainTextEdit;

namespace dovetrel {

class TextEditorDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit TextEditorDialog(const QStringList& lines, QWidget* parent = nullptr);

    static std::optional<QStringList> EditText(const QStringList& lines, QWidget* parent = nullptr);

    QPlainTextEdit* memo() const { return m_memo; }
    // The lines when they changed.
    std::optional<QStringList> result() const;
    // Replaces the text with a text file's lines; false when it cannot be read.
    bool loadFile(const QString& file);
    bool saveFile(const QString& file) const;

  private:
    QStringList m_initial;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace dovetrel
