/*
 * Implements the message sink in two ways. QtMessageSink maps the neutral icon, button set and
 * default answer onto a modal QMessageBox on the active window, then maps the pressed button back.
 * GuiMessageSink chooses, once at construction, between that box sink and the stderr sink, and
 * passes every call to the one it chose. Each helper switch translates one enum in one direction,
 * and closedAnswer covers a box closed without one of its buttons.
 */
#include "platform/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace dovetrel {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // MessageIcon::None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A value outside the enum falls back to a single OK button.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton boxButton(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    // An unknown answer makes OK the default button, even when the box has no OK button.
    return QMessageBox::Ok;
}

// Closing a box with Escape or the title bar gives the button that stands
// for "no action": Cancel where there is one, else No, else OK.
MessageAnswer closedAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Cancel;
}

} // namespace

MessageAnswer QtMessageSink::show(const QString& caption, const QString& text, MessageIcon icon,
                                  MessageButtons buttons, MessageAnswer defaultAnswer) {
    // activeWindow() is null when no window of this application is active, and the box then has no
    // parent.
    QMessageBox box(boxIcon(icon), caption, text, boxButtons(buttons), QApplication::activeWindow());
    box.setDefaultButton(boxButton(defaultAnswer));
    // exec() blocks in a local event loop until the box closes. It returns the standard button
    // that was pressed, and any other result counts as closing without a choice.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return closedAnswer(buttons);
    }
}

GuiMessageSink::GuiMessageSink()
    : m_sink(messagesToStderr() ? static_cast<MessageSink*>(&m_lines) : &m_boxes) {}

MessageAnswer GuiMessageSink::show(const QString& caption, const QString& text, MessageIcon icon,
                                   MessageButtons buttons, MessageAnswer defaultAnswer) {
    return m_sink->show(caption, text, icon, buttons, defaultAnswer);
}

} // namespace dovetrel
