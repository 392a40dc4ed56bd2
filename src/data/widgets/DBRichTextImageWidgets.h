// otDBRichText and otDBImage: a document or a picture of the dataset, each
// with a context menu of its own that loads a file into it.
#pragma once

#include "actions/ControlViews.h"
#include "data/widgets/DataControls.h"

#include <QImage>

class QAction;
class QIODevice;
class QLabel;
class QMenu;
class QTextEdit;

namespace dovetrel {

// otDBRichText: the field's rich text in an editor, with a context menu that
// loads a file into it.
class AuDBRichText final : public DataFieldControl<DBRichTextBlock>, public DBRichTextView {
  public:
    AuDBRichText(TAuObject& object, FormContext& form);

    // Loading puts the bound dataset into the edit state first and ends,
    // after the dataset's error box, when the dataset refuses; the content is
    // read as rich text when it starts as such and as plain text otherwise.
    // Saving writes rich text. None of them looks at the read-only flag.
    bool LoadRichTextFromFile(const QString& fileName);
    bool SaveRichTextToFile(const QString& fileName);
    bool LoadRichTextFromStream(QIODevice& stream);
    bool SaveRichTextToStream(QIODevice& stream);

    // DBRichTextView: the content for actions, which read and write the
    // files themselves; a refused edit state raises ActionError.
    QByteArray richText() const override;
    void assignRichText(const QByteArray& document) override;

    QTextEdit* editor() const { return m_edit; }
    QMenu* popMenu() const { return m_popMenu; }
    // Enables the menu's items for the control's state (run as the menu opens).
    void updateMenu();

  private:
    void showBlock() override;
    void showData() override;
    // Puts the editor's document into the bound field: the bytes of its rich
    // text into a byte field, the same text as a string into a text field.
    bool storeDocument();
    bool loadContent(QIODevice& stream, Refusal refusal);
    void loadFromChosenFile();

    QTextEdit* m_edit;
    QMenu* m_popMenu;
    QAction* m_loadItem;
    // Unbound, the control keeps what was loaded into it; the content is
    // cleared once when it is unbound from a dataset.
    bool m_showsData = false;
};

// otDBImage: the field's picture, with a context menu that loads a picture
// file and moves pictures through the clipboard.
class AuDBImage final : public DataFieldControl<DBImageBlock>, public DBImageView {
  public:
    AuDBImage(TAuObject& object, FormContext& form);

    // A file that is no picture, or an empty one, changes nothing. Otherwise
    // the picture is copied into a new bitmap, the bound dataset is put into
    // the edit state and the bitmap becomes the field's picture; unbound,
    // only the picture shown changes. A dataset that refuses the edit state
    // shows its error and ends the load. The read-only flag is not looked at.
    bool LoadImageFromFile(const QString& fileName);
    // DBImageView: the same for actions; the refusal raises ActionError.
    void loadImageFromFile(const QString& fileName) override;
    // Cut and paste change the field and so need a field that can be written.
    bool CutToClipboard();
    void CopyToClipboard() const;
    bool PasteFromClipboard();

    // The picture shown; null when there is none.
    const QImage& picture() const { return m_picture; }
    QLabel* label() const { return m_label; }
    QMenu* popMenu() const { return m_popMenu; }
    // Enables the menu's items for the control's state (run as the menu opens).
    void updateMenu();

  private:
    void showBlock() override;
    void showData() override;
    void showPicture();
    // Shows the picture and stores it in the bound field (an empty one clears it).
    void setPicture(const QImage& picture);
    // The field can be written and the dataset is in an edit state.
    bool beginChange();
    bool loadFile(const QString& fileName, Refusal refusal);
    void loadFromChosenFile();

    QLabel* m_label;
    QImage m_picture;
    QMenu* m_popMenu;
    QAction* m_loadItem;
    QAction* m_cutItem;
    QAction* m_copyItem;
    QAction* m_pasteItem;
    bool m_showsData = false;
};

} // namespace dovetrel
