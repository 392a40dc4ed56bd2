// "Mask": a mask edit's edit mask, typed or taken from a sample. OK gives
// the mask only when it differs from the one the dialog started with.
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;

namespace dovetrel {

class MaskEditorDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit MaskEditorDialog(const QString& mask, QWidget* parent = nullptr);

    QLineEdit* maskEdit() const { return m_mask; }
    QListWidget* samples() const { return m_samples; }
    std::optional<QString> result() const;

  private:
    QString m_initial;
    QLineEdit* m_mask = nullptr;
    QListWidget* m_samples = nullptr;
};

} // namespace dovetrel
