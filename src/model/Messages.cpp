#include "model/Messages.h"

#include <cstdio>
#include <cstring>

namespace dovetrel {

namespace {
StderrMessageSink g_stderrSink;
MessageSink* g_sink = nullptr;
thread_local MessageSink* t_sink = nullptr;
} // namespace

MessageAnswer StderrMessageSink::show(const QString& caption, const QString& text, MessageIcon,
                                      MessageButtons, MessageAnswer defaultAnswer) {
    const QByteArray line = (caption + QStringLiteral(": ") + text).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    return defaultAnswer;
}

void setMessageSink(MessageSink* sink) {
    g_sink = sink;
}

MessageSink& messageSink() {
    if (t_sink) return *t_sink;
    return g_sink ? *g_sink : g_stderrSink;
}

ThreadMessageSink::ThreadMessageSink(MessageSink& sink) : m_previous(t_sink) {
    t_sink = &sink;
}

ThreadMessageSink::~ThreadMessageSink() {
    t_sink = m_previous;
}

bool messagesToStderr() {
    return qgetenv("DOVETREL_MESSAGES") == "stderr";
}

MessageAnswer showMessage(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageAnswer defaultAnswer) {
    return messageSink().show(caption, text, icon, buttons, defaultAnswer);
}

bool errorBoxesShown() {
    return messageSink().showsErrorBoxes();
}

void ShowErrorBox(const QString& text) {
    if (errorBoxesShown()) showMessage(QStringLiteral("Error"), text, MessageIcon::Error);
}

QString osErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

void ShowStreamError(int code, int routine) {
    ShowErrorBox(QStringLiteral("%1 (Error Code: %2/%3).").arg(osErrorText(code)).arg(code).arg(routine));
}

void ShowFileError(int number, const QString& fileName, int code) {
    ShowErrorBox(QStringLiteral("\"%1\", %2 (Error Code: %3/%4).")
                     .arg(fileName, osErrorText(code))
                     .arg(code)
                     .arg(number));
}

void ShowDataError() {
    if (errorBoxesShown())
        showMessage(QStringLiteral("Data Error"),
                    QStringLiteral("Invalid data, maybe software version problem."),
                    MessageIcon::Information);
}

void ShowUnknownKindError() {
    if (errorBoxesShown())
        showMessage(QStringLiteral("Error"),
                    QStringLiteral("Unknown object type, maybe file version has problem."),
                    MessageIcon::Error);
}

} // namespace dovetrel
