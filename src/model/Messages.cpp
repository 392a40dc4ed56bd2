/*
 * Routes user messages through a MessageSink and builds the error texts for stream, file, data and
 * unknown-kind failures. Every error helper checks showsErrorBoxes before showing anything.
 * StderrMessageSink prints the caption and text as one UTF-8 line and answers at once.
 */
#include "model/Messages.h"

#include <cstdio>
#include <cstring>

namespace dovetrel {

MessageAnswer StderrMessageSink::show(const QString& caption, const QString& text, MessageIcon,
                                      MessageButtons, MessageAnswer defaultAnswer) {
    const QByteArray line = (caption + QStringLiteral(": ") + text).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    // Returns the caller's default, so code that asks a question goes on as if its default button
    // had been pressed.
    return defaultAnswer;
}

bool messagesToStderr() {
    // Only the exact value "stderr" turns this on.
    return qgetenv("DOVETREL_MESSAGES") == "stderr";
}

MessageAnswer showMessage(MessageSink& sink, const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultAnswer) {
    return sink.show(caption, text, icon, buttons, defaultAnswer);
}

void ShowErrorBox(MessageSink& sink, const QString& text) {
    if (sink.showsErrorBoxes()) showMessage(sink, QStringLiteral("Error"), text, MessageIcon::Error);
}

QString osErrorText(int code) {
    // The system's text for the errno value, decoded from the local encoding.
    return QString::fromLocal8Bit(std::strerror(code));
}

void ShowStreamError(MessageSink& sink, int code, int routine) {
    // Example: on glibc, code 2 with routine 7 gives "No such file or directory (Error Code:
    // 2/7).".
    ShowErrorBox(sink,
                 QStringLiteral("%1 (Error Code: %2/%3).").arg(osErrorText(code)).arg(code).arg(routine));
}

void ShowFileError(MessageSink& sink, int number, const QString& fileName, int code) {
    // The two-string arg fills %1 and %2 in one pass. Code 2 with number 5 gives "\"a.dat\", No
    // such file or directory (Error Code: 2/5).".
    ShowErrorBox(sink, QStringLiteral("\"%1\", %2 (Error Code: %3/%4).")
                           .arg(fileName, osErrorText(code))
                           .arg(code)
                           .arg(number));
}

void ShowDataError(MessageSink& sink) {
    // Data errors carry a fixed text with no code, as do unknown-kind errors.
    if (sink.showsErrorBoxes())
        showMessage(sink, QStringLiteral("Data Error"),
                    QStringLiteral("Invalid data, maybe software version problem."),
                    MessageIcon::Information);
}

void ShowUnknownKindError(MessageSink& sink) {
    if (sink.showsErrorBoxes())
        showMessage(sink, QStringLiteral("Error"),
                    QStringLiteral("Unknown object type, maybe file version has problem."),
                    MessageIcon::Error);
}

} // namespace dovetrel
