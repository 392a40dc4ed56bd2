/*
 * Implements the recording sinks and byte helpers. RecordingSink logs each box and returns the
 * caller's default. ScriptedSink also logs the icon and buttons, and hands out queued answers only
 * to boxes that offer more than an OK button. stderrMessages returns one static sink that is
 * shared by every caller.
 */
#include "support/TestSupport.h"

namespace dovetrel::test {

MessageAnswer RecordingSink::show(const QString& caption, const QString& text, MessageIcon, MessageButtons,
                                  MessageAnswer defaultAnswer) {
    messages << caption + QStringLiteral(": ") + text;
    return defaultAnswer;
}

MessageAnswer ScriptedSink::show(const QString& caption, const QString& text, MessageIcon icon,
                                 MessageButtons buttons, MessageAnswer defaultAnswer) {
    messages << caption + QStringLiteral(": ") + text;
    icons.push_back(icon);
    buttonSets.push_back(buttons);
    // An OK-only box never consumes a scripted answer, so a script lists answers just for real
    // questions. Once the list runs dry, every question gets its default.
    if (buttons != MessageButtons::Ok && !answers.isEmpty()) return answers.takeFirst();
    return defaultAnswer;
}

MessageSink& stderrMessages() {
    static StderrMessageSink sink;
    return sink;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QString hex(const QByteArray& data) {
    // Each byte becomes two lowercase hex digits with single spaces between them, so bytes({1,
    // 255}) gives "01 ff".
    return QString::fromLatin1(data.toHex(' '));
}

} // namespace dovetrel::test
