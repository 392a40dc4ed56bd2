// The list box, combo box and colour box controls.
#pragma once

#include "objects/inputs/InputWidgets.h"
#include "objects/inputs/ListBlocks.h"

#include <QComboBox>
#include <QListWidget>

namespace dovetrel {

// The name that a colour box gives `color` among the standard, extended and
// system colours, "None" and "Default": "clSkyBlue", or "Sky Blue" with
// pretty names. Empty for any other colour.
QString colorBoxName(TColor color, bool pretty);

class AuListBox final : public InputControl<ListBoxBlock> {
  public:
    AuListBox(TAuObject& object, FormContext& form);
    QListWidget* list() const { return m_list; }

  protected:
    void showBlock() override;

  private:
    QListWidget* m_list;
};

class AuComboBox final : public InputControl<ComboBoxBlock> {
  public:
    AuComboBox(TAuObject& object, FormContext& form);
    QComboBox* comboBox() const { return m_box; }

  protected:
    void showBlock() override;

  private:
    QComboBox* m_box;
};

// Fills a combo box with the colour box entries of `style` (ColorBoxBlock
// flags): each item's data is its colour; with cbCustomColor the first item
// is "Custom...", whose colour setColorBoxCustom changes.
void addColorBoxItems(QComboBox& box, uint8_t style);
void setColorBoxCustom(QComboBox& box, TColor color);

// A drop-down list of colours, each with its swatch and name. With the custom
// colour style the first entry, "Custom...", asks for any colour at run time.
class AuColorBox final : public InputControl<ColorBoxBlock> {
  public:
    AuColorBox(TAuObject& object, FormContext& form);
    QComboBox* comboBox() const { return m_box; }
    // The colour of an entry.
    TColor colorAt(int index) const;
    QVariant changeValue() const override;

  protected:
    void showBlock() override;

  private:
    void fill(uint8_t style);
    int entryOf(TColor color);
    void choose(int index);

    QComboBox* m_box;
    class RowHeight;
    RowHeight* m_rowHeight;
    uint8_t m_filledStyle = 0;
    bool m_filled = false;
};

} // namespace dovetrel
