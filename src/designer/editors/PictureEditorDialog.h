// "Image Editor": shows a picture row's picture and loads, saves or clears
// it. Loading keeps the file's own bytes and format (the formats the runtime
// decodes); icon rows take icons only. OK gives the picture only when it
// differs from the one the dialog started with.
#pragma once

#include "model/Records.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace dovetrel {

class MessageSink;

class PictureEditorDialog final : public QDialog {
    Q_OBJECT

  public:
    PictureEditorDialog(const TPicture& picture, bool iconOnly, MessageSink& messages,
                        QWidget* parent = nullptr);

    static std::optional<TPicture> EditImage(const TPicture& picture, bool iconOnly, MessageSink& messages,
                                             QWidget* parent = nullptr);

    // The format and size line: "PngImage  [16 X 16]", or "[None]".
    QString formatText() const;
    const TPicture& picture() const { return m_picture; }
    QLabel* box() const { return m_box; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* clearButton() const { return m_clear; }
    // Loads a picture file; a file that is no picture of a known format, or
    // no icon for an icon row, leaves the picture and says so.
    bool loadFile(const QString& file);
    bool saveFile(const QString& file) const;
    void clear();
    std::optional<TPicture> result() const;

  private:
    void showPicture();

    TPicture m_initial;
    TPicture m_picture;
    bool m_iconOnly;
    MessageSink& m_messages;
    QLabel* m_box = nullptr;
    QLabel* m_format = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace dovetrel
