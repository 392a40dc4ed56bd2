// Every message box of the program goes through a sink that the work is
// given: Qt message boxes in the GUI roles, stderr lines in non-interactive
// runs, a recorder in tests. Storage code finds it in its stream or takes it
// as a parameter; a run carries the sink of its forms.
#pragma once

#include <QString>

namespace dovetrel {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon,
                               MessageButtons buttons, MessageAnswer defaultAnswer) = 0;
    // Whether the storage and runtime error boxes show: they do in the
    // designer and in desktop applications, not in a web application.
    virtual bool showsErrorBoxes() const { return true; }
};

// The boxes of a web application: its error boxes are left out, every other
// box goes to the sink it wraps.
class WebMessageSink final : public MessageSink {
  public:
    explicit WebMessageSink(MessageSink& boxes) : m_boxes(boxes) {}
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override {
        return m_boxes.show(caption, text, icon, buttons, defaultAnswer);
    }
    bool showsErrorBoxes() const override { return false; }

  private:
    MessageSink& m_boxes;
};

// Prints "caption: text" on stderr and answers with the default button.
class StderrMessageSink final : public MessageSink {
  public:
    MessageAnswer show(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultAnswer) override;
};

// Shows nothing and answers with the default button: for work whose failures
// are expected and handled (a hint that may not hold packed actions).
class QuietMessageSink final : public MessageSink {
  public:
    MessageAnswer show(const QString&, const QString&, MessageIcon, MessageButtons,
                       MessageAnswer defaultAnswer) override {
        return defaultAnswer;
    }
};

// True when DOVETREL_MESSAGES=stderr asks for non-interactive messages.
bool messagesToStderr();

MessageAnswer showMessage(MessageSink& sink, const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageAnswer defaultAnswer = MessageAnswer::Ok);

// The storage and runtime error boxes, shown where the sink shows them.
void ShowErrorBox(MessageSink& sink, const QString& text);
// The system's text for an errno-style code.
QString osErrorText(int code);
void ShowStreamError(MessageSink& sink, int code, int routine);
void ShowFileError(MessageSink& sink, int number, const QString& fileName, int code);
void ShowDataError(MessageSink& sink);
// "Unknown object type, maybe file version has problem."
void ShowUnknownKindError(MessageSink& sink);

} // namespace dovetrel
