// "Field Formats": the display format of each field of a query or table.
#pragma once

#include "data/dialogs/DefinitionDialogs.h"
#include "data/objects/DatasetBlocks.h"
#include "model/Records.h"

class QLineEdit;

namespace dovetrel::data {

class FieldFormatsForm final : public EntryTableForm<TFieldFormat> {
  public:
    // `object` is an otDBQuery or otDBTable object; the questions go to `messages`.
    FieldFormatsForm(TAuObject& object, MessageSink& messages, QWidget* parent = nullptr);

    const std::vector<TFieldFormat>& formats() const { return entries(); }

    QComboBox* fieldNameBox() const { return m_fieldName; }
    QLineEdit* formatEdit() const { return m_format; }

  private:
    void showOwnEntry(const TFieldFormat& entry, bool selected) override;

    QComboBox* m_fieldName;
    QLineEdit* m_format;
};

// Edits the display formats of a query or table object; true when it was
// left with "&OK" and something changed. Any other kind: false at once.
bool EditFieldFormats(TAuObject& object, MessageSink& messages, QWidget* parent);

} // namespace dovetrel::data
