// Message boxes of the GUI roles, shown with QMessageBox.
#pragma once

#include "model/Messages.h"

namespace dovetrel {

class QtMessageSink final : public MessageSink {
  public:
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;
};

// The sink of a GUI role: message boxes, or stderr lines answered with their
// default button when DOVETREL_MESSAGES=stderr asks for a non-interactive run.
class GuiMessageSink final : public MessageSink {
  public:
    GuiMessageSink();
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;

  private:
    QtMessageSink m_boxes;
    StderrMessageSink m_lines;
    MessageSink* m_sink;
};

} // namespace dovetrel
