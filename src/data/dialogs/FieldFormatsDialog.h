// "Field Formats": the display format of each field of a query or table.
#pragma once

#include "data/objects/DatasetBlocks.h"
#include "model/Records.h"

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace dovetrel::data {

class FieldFormatsForm final : public QDialog {
  public:
    // `object` is an otDBQuery or otDBTable object.
    FieldFormatsForm(TAuObject& object, QWidget* parent = nullptr);

    const std::vector<TFieldFormat>& formats() const { return m_formats; }
    bool changed() const { return m_changed; }
    // "&OK": with changes, the object's formats become the entries in list order.
    void accept() override;

    QTreeWidget* list() const { return m_list; }
    QComboBox* fieldNameBox() const { return m_fieldName; }
    QLineEdit* formatEdit() const { return m_format; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

  private:
    int current() const;
    void select(int index);
    void showEntry();
    void showRow(int index);
    void add();
    void remove();
    void clearAll();

    std::vector<TFieldFormat>& m_target;
    std::vector<TFieldFormat> m_formats;
    bool m_changed = false;
    QTreeWidget* m_list;
    QLabel* m_fieldNameLabel;
    QComboBox* m_fieldName;
    QLabel* m_formatLabel;
    QLineEdit* m_format;
    QAbstractButton* m_add;
    QAbstractButton* m_delete;
    QAbstractButton* m_clear;
    QAbstractButton* m_ok;
    QAbstractButton* m_cancel;
};

// Edits the display formats of a query or table object; true when it was
// left with "&OK" and something changed. Any other kind: false at once.
bool EditFieldFormats(TAuObject& object, QWidget* parent);

} // namespace dovetrel::data
