// The memo and rich text controls.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/MemoBlocks.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace dovetrel {

class AuMemo final : public InputControl<MemoBlock> {
  public:
    AuMemo(TAuObject& object, FormContext& form);
    QPlainTextEdit* edit() const { return m_edit; }
    QVariant changeValue() const override;

  protected:
    void showBlock() override;

  private:
    QPlainTextEdit* m_edit;
};

// Shows the stored document, which stays byte for byte as it is until the
// text is edited; an edit stores the text again, as rich text (as plain
// text once PlainText is set). Read-only unless made editable.
class AuRichText final : public InputControl<RichTextBlock> {
  public:
    AuRichText(TAuObject& object, FormContext& form);
    QTextEdit* edit() const { return m_edit; }

  protected:
    void showBlock() override;

  private:
    QTextEdit* m_edit;
    // The document shown, so that showing the block again after a change of
    // another field keeps the view where it is.
    QByteArray m_shownDocument;
    bool m_shown = false;
};

} // namespace dovetrel
