#include "data/dialogs/DefinitionDialogs.h"

#include "actions/Dispatcher.h"
#include "model/Messages.h"
#include "model/RoleState.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace dovetrel::data {

OnDemandComboBox::OnDemandComboBox(Fill fill, QWidget* parent) : QComboBox(parent), m_fill(std::move(fill)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void OnDemandComboBox::showPopup() {
    QStringList names;
    bool filled = false;
    // Opening the connection runs in the designer's mode, where a failure
    // reaches the caller; here that is the application's error box.
    try {
        filled = m_fill(names);
    } catch (const ActionError& error) {
        showMessage(roleState().ApplicationTitle, error.message, MessageIcon::Error);
    }
    const QString text = currentText();
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(names);
        setCurrentIndex(-1);
        setEditText(text);
    }
    if (filled) QComboBox::showPopup();
}

QAbstractButton* addButton(QBoxLayout* layout, const QString& text, std::function<void()> clicked) {
    auto* button = new QPushButton(text);
    QObject::connect(button, &QPushButton::clicked, button, [clicked = std::move(clicked)] { clicked(); });
    layout->addWidget(button);
    return button;
}

void setComboText(QComboBox* box, const QString& text) {
    const QSignalBlocker blocker(box);
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace dovetrel::data
