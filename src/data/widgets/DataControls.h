// The data-bound kinds as Qt widgets. Each control follows the dataset it is
// bound to through the dataset's observer list: it shows the current record,
// and a user's change puts the dataset into the edit state on the first
// keystroke and writes the field. Leaving a control keeps the record in its
// edit state: navigation, Post or the program posts it.
#pragma once

#include "actions/ControlViews.h"
#include "data/engine/Dataset.h"
#include "data/objects/DBControlBlocks.h"
#include "objects/inputs/InputWidgets.h"

#include <QImage>

class QAction;
class QIODevice;
class QLabel;
class QMenu;
class QTextEdit;

namespace dovetrel {

// A control of a data-bound kind. Unbound, it shows nothing. The form that
// binds it unbinds it (or destroys it) before it destroys the dataset.
class DataControl : public InputControlBase, public data::DatasetObserver {
  public:
    ~DataControl() override;

    void bind(data::Dataset* dataset, data::Dataset* listDataset);
    data::Dataset* dataset() const { return m_dataset; }
    data::Dataset* listDataset() const { return m_listDataset; }

    void datasetEvent(data::Dataset& dataset, data::DatasetEvent event) final;
    // A dataset that goes before its controls leaves them unbound.
    void datasetGone(data::Dataset& dataset) final;

  protected:
    using InputControlBase::InputControlBase;

    // Shows the dataset's current state (also after binding and unbinding).
    virtual void showData() = 0;
    // Follows one event of the bound dataset; the field kinds show the data again.
    virtual void follow(data::DatasetEvent) { showData(); }
    // The list dataset changed: the lookup kinds read their choices again.
    virtual void showList() {}
    // The bound field: nullptr while unbound, closed or when there is no such field.
    data::Field* field(const QString& name) const;
    // Writes the user's text into the field, starting the edit state first;
    // false when the dataset refuses.
    bool writeText(const QString& fieldName, const QString& text);
    bool writeValue(const QString& fieldName, const QVariant& value);
    // How a dataset's refusal of the edit state reaches the user: the
    // control's own commands show the dataset's error, actions raise it to
    // the action engine.
    enum class Refusal { Show, Raise };
    // Puts the bound dataset (when there is one) into the edit state.
    bool editDataset(Refusal refusal);
    bool readOnlyField(const QString& fieldName, bool blockReadOnly) const;

  private:
    bool startEdit(data::Field* f);

    data::Dataset* m_dataset = nullptr;
    data::Dataset* m_listDataset = nullptr;
    // The control's own change (starting the edit state, setting the field)
    // echoes back from the dataset: not shown again over what the user typed.
    bool m_writing = false;
};

// A control that shows one field of its dataset, named by its block.
template <class Block> class DataFieldControl : public DataControl {
  public:
    Block& block() const { return static_cast<Block&>(*object().Block); }

  protected:
    using DataControl::DataControl;
    data::Field* boundField() const { return field(block().DataField); }
    QString shownText(bool display) const {
        const data::Field* f = boundField();
        if (!f) return {};
        return display ? f->displayText() : f->text();
    }
    // The control's own flag, or a field or dataset that cannot be written.
    bool readOnly() const { return readOnlyField(block().DataField, block().ReadOnly); }
};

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

// The box of a dataset's refusal (a failed post, delete or edit), under the
// application's title.
void ShowDatasetError(const data::Dataset& dataset);
// Asks before a record is deleted; true to go on.
bool ConfirmRecordDelete();

// Binds a control of a data-bound kind to its dataset and, for the lookup
// kinds, its list dataset; nullptr unbinds. False for controls of other kinds.
bool bindDataControl(ObjectControl& control, data::Dataset* dataset, data::Dataset* listDataset);

// The family's entries of the widgets' kind table.
void registerDataControls(WidgetKindTable& table);

} // namespace dovetrel
