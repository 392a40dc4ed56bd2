// Pieces the four definition dialogs of a dataset object share.
#pragma once

#include <QComboBox>
#include <functional>

class QAbstractButton;
class QBoxLayout;

namespace dovetrel::data {

// A drop-down whose list is built each time it is about to open, as the
// designer builds its field lists: reading them may ask to open a connection.
// The text typed or chosen stays as it was.
class OnDemandComboBox final : public QComboBox {
  public:
    // Fills the names; false (after its message) leaves the list empty and closed.
    using Fill = std::function<bool(QStringList& names)>;

    OnDemandComboBox(Fill fill, QWidget* parent = nullptr);
    void showPopup() override;

  private:
    Fill m_fill;
};

// A push button added to a layout, running `clicked`.
QAbstractButton* addButton(QBoxLayout* layout, const QString& text, std::function<void()> clicked);

// Sets a combo box's text (the item of that text in a fixed list) without
// raising its change signals.
void setComboText(QComboBox* box, const QString& text);

} // namespace dovetrel::data
