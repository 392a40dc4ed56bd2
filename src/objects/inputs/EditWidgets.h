// The edit, mask edit and spin edit controls.
#pragma once

#include "objects/inputs/EditBlocks.h"
#include "objects/inputs/InputWidgets.h"

#include <QLineEdit>
#include <QSpinBox>
#include <vector>

namespace dovetrel {

// An edit mask of the platform's form — "mask;save literals;blank" — read
// for Qt's input masks. The mask characters of both agree once renamed
// (L→A, l→a, A→N, a→n, C→X, c→x, 0→9, 9→0, # stays, <> → !); the date and
// time separators become '/' and ':', '_' a space, and leading-blank
// trimming ('!') has no counterpart and is dropped.
struct EditMask {
    QString qtMask; // empty: no mask (none given, or one Qt cannot express)
    bool saveLiterals = true;
    QChar blank = u'_';
    // Per shown position: a literal character rather than an input place.
    std::vector<bool> literal;

    static EditMask parse(const QString& mask);
    // The stored text of a shown text: blanks become spaces, literals stay
    // only when they are saved.
    QString storedText(const QString& shown) const;
};

class AuEdit final : public InputControl<EditBlock> {
  public:
    AuEdit(TAuObject& object, FormContext& form);
    QLineEdit* lineEdit() const { return m_edit; }
    QVariant changeValue() const override { return m_edit->text(); }

  protected:
    void showBlock() override;

  private:
    QLineEdit* m_edit;
};

class AuMaskEdit final : public InputControl<MaskEditBlock> {
  public:
    AuMaskEdit(TAuObject& object, FormContext& form);
    QLineEdit* lineEdit() const { return m_edit; }
    QVariant changeValue() const override { return m_edit->text(); }

  protected:
    void showBlock() override;

  private:
    QLineEdit* m_edit;
    EditMask m_mask;
};

class AuSpinEdit final : public InputControl<SpinEditBlock> {
  public:
    AuSpinEdit(TAuObject& object, FormContext& form);
    QSpinBox* spinBox() const;
    QVariant changeValue() const override;

  protected:
    void showBlock() override;

  private:
    class Spin;
    Spin* m_spin;
};

} // namespace dovetrel
