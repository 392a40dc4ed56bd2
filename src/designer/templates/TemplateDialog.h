// "Form Templates": the custom form templates, then the shipped ones, as
// large icons. In load mode "&OK" gives the selected template's file; in edit
// mode the dialog only adds ("&Add...", the current form) and deletes
// ("&Delete...", custom templates only) and closes with "&Close".
#pragma once

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

namespace dovetrel {

class MessageSink;

class TemplateDialog final : public QDialog {
    Q_OBJECT

  public:
    // `addForm` writes the current form to the file given; nullptr when no
    // form can be added (nothing selected in the project tree).
    TemplateDialog(bool edit, MessageSink& messages, std::function<bool(const QString& file)> addForm,
                   QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    void refresh();
    // The selected template's file; empty without one.
    QString selectedFile() const;
    void addCurrentForm();
    void deleteSelected();

  private:
    MessageSink& m_messages;
    std::function<bool(const QString&)> m_addForm;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace dovetrel
