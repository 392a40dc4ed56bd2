// Every message box of the program goes through one sink: Qt message boxes in
// the GUI roles, stderr lines in non-interactive runs, a recorder in tests.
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

// Installs a sink (not owned); nullptr restores the stderr sink.
void setMessageSink(MessageSink* sink);
// The calling thread's sink while a ThreadMessageSink lives on it, else the installed one.
MessageSink& messageSink();

// Takes the calling thread's boxes while it lives, leaving other threads'
// boxes to the installed sink (quiet work in one thread silences no other).
class ThreadMessageSink {
  public:
    explicit ThreadMessageSink(MessageSink& sink);
    ~ThreadMessageSink();
    ThreadMessageSink(const ThreadMessageSink&) = delete;
    ThreadMessageSink& operator=(const ThreadMessageSink&) = delete;

  private:
    MessageSink* m_previous;
};

// True when DOVETREL_MESSAGES=stderr asks for non-interactive messages.
bool messagesToStderr();

MessageAnswer showMessage(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok,
                          MessageAnswer defaultAnswer = MessageAnswer::Ok);

// The storage and runtime error boxes, shown where the sink shows them.
bool errorBoxesShown();
void ShowErrorBox(const QString& text);
// The system's text for an errno-style code.
QString osErrorText(int code);
void ShowStreamError(int code, int routine);
void ShowFileError(int number, const QString& fileName, int code);
void ShowDataError();
// "Unknown object type, maybe file version has problem."
void ShowUnknownKindError();

} // namespace dovetrel
