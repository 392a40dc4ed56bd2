// "Select Fields": picks some of a dataset's field names, as when columns
// are added for fields.
#pragma once

#include "data/engine/Dataset.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace dovetrel {

class SelectFieldsForm final : public QDialog {
  public:
    SelectFieldsForm(const QStringList& fieldNames, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    // The selected names, in list order.
    QStringList chosen() const;

    // Closes the dialog only when at least one line is selected.
    void accept() override;

  private:
    QListWidget* m_list;
    QPushButton* m_ok;
};

// True, with the chosen names in list order, when the user accepted a selection.
bool SelectFields(data::Dataset& dataset, QStringList& chosen, QWidget* parent);

} // namespace dovetrel
