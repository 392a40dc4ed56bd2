// "Data Link Properties": composes an OLE DB style connection string for the
// connections dialog.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <utility>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace dovetrel::data {

// "Data Link Properties": a provider (SQLite, PostgreSQL or ODBC through
// MSDASQL) and its settings, composed into an OLE DB style connection string.
// Settings it has no editor for are kept as they were.
class DataLinkPropertiesForm final : public QDialog {
  public:
    DataLinkPropertiesForm(const QString& connectionString, QWidget* parent = nullptr);

    // The string the settings make now.
    QString connectionString() const;

    QComboBox* providerBox() const { return m_provider; }
    QLineEdit* dataSourceEdit() const { return m_dataSource; }
    QLineEdit* portEdit() const { return m_port; }
    QLineEdit* catalogEdit() const { return m_catalog; }
    QLineEdit* userEdit() const { return m_user; }
    QRadioButton* environmentButton() const { return m_fromEnvironment; }
    QRadioButton* typedButton() const { return m_typed; }
    QLineEdit* variableEdit() const { return m_variable; }
    QLineEdit* passwordEdit() const { return m_password; }

  private:
    void showProvider();

    QComboBox* m_provider;
    QLineEdit* m_dataSource;
    QLineEdit* m_port;
    QLineEdit* m_catalog;
    QLineEdit* m_user;
    QButtonGroup* m_passwordKind;
    QRadioButton* m_fromEnvironment;
    QRadioButton* m_typed;
    QLineEdit* m_variable;
    QLineEdit* m_password;
    // The pairs of the starting string that no editor shows, in their order.
    QList<std::pair<QString, QString>> m_others;
};

} // namespace dovetrel::data
