// The new-project type question: a desktop or a web application.
#pragma once

#include "model/Records.h"

#include <QDialog>
#include <optional>

class QListWidget;

namespace dovetrel {

class NewProjectDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit NewProjectDialog(QWidget* parent = nullptr);
    // The chosen type, or nothing on Cancel.
    static std::optional<TApplicationType> ask(QWidget* parent);

    QListWidget* list() const { return m_list; }
    TApplicationType chosen() const;

  private:
    QListWidget* m_list;
};

} // namespace dovetrel
