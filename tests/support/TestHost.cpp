/*
 * TestHost stands in for the host in tests. Each call appends one line to calls, and answers come
 * from queues and maps the test fills beforehand. When nothing is queued, it gives the caller's
 * default or an empty answer. File and folder dialogs share fileAnswers, so their answers are used
 * in call order across both. Report calls run the job to count its pages.
 */
#include "support/TestHost.h"

#include "reports/engine/ReportJob.h"

namespace dovetrel::test {

namespace {

// Takes the front answer. An empty queue, or a queued empty optional, gives an empty optional.
template <class T> std::optional<T> next(std::deque<std::optional<T>>& queue) {
    std::optional<T> answer;
    if (!queue.empty()) {
        answer.swap(queue.front());
        queue.pop_front();
    }
    return answer;
}

} // namespace

// Each box is logged both as a text line and as a record with its icon and buttons. The answer
// comes from boxAnswers first, then from defaultAnswer.
MessageAnswer TestHost::messageBox(const QString& caption, const QString& text, MessageIcon icon,
                                   MessageButtons buttons, MessageAnswer defaultAnswer) {
    calls << QStringLiteral("box ") + caption + QStringLiteral(": ") + text;
    boxes.push_back({caption, text, icon, buttons});
    if (boxAnswers.empty()) return defaultAnswer;
    const MessageAnswer answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

void TestHost::showError(const QString& message) {
    calls << QStringLiteral("error ") + message;
    errors << message;
}

std::optional<QString> TestHost::fileDialog(FileDialogKind kind, const QString& filter, const QString& folder,
                                            const QString& fileName) {
    calls << (kind == FileDialogKind::Open ? QStringLiteral("open dialog ")
                                           : QStringLiteral("save dialog ")) +
                 filter + u'|' + folder + u'|' + fileName;
    return next(fileAnswers);
}

std::optional<QString> TestHost::folderDialog(const QString& folder, bool allowNewFolder) {
    calls << QStringLiteral("folder dialog ") + folder +
                 (allowNewFolder ? QStringLiteral("|new") : QString());
    return next(fileAnswers);
}

std::optional<TFontData> TestHost::fontDialog(const TFontData& font) {
    calls << QStringLiteral("font dialog ") + font.Name;
    return next(fontAnswers);
}

std::optional<TColor> TestHost::colorDialog(TColor color) {
    // Logged as eight uppercase hex digits, e.g. colour 0xFF gives "000000FF".
    calls << QStringLiteral("color dialog ") +
                 QStringLiteral("%1").arg(uint32_t(color), 8, 16, QChar(u'0')).toUpper();
    return next(colorAnswers);
}

bool TestHost::openUrl(const QUrl& url, ShellVerb verb) {
    // Any verb other than Open or Print is logged as "explore".
    const char* name = verb == ShellVerb::Open ? "open " : verb == ShellVerb::Print ? "print " : "explore ";
    calls << QLatin1String(name) + url.toString();
    return urlsOpen;
}

ProgramRun TestHost::runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                                bool wait) {
    calls << QStringLiteral("run ") + program + u'|' + arguments.join(u',') + u'|' + folder + u'|' +
                 (wait ? QStringLiteral("wait") : QStringLiteral("nowait"));
    // exitCode is given only when the program started and the caller waited; otherwise 0.
    return {programsStart, programsStart && wait ? exitCode : 0};
}

QString TestHost::associatedProgram(const QString& file) {
    calls << QStringLiteral("associated ") + file;
    // A file with no association gives an empty string.
    return associations.value(file);
}

int32_t TestHost::findWindow(const QString& title) {
    calls << QStringLiteral("find window ") + title;
    // An unknown title gives handle 0.
    return windows.value(title, 0);
}

void TestHost::raiseWindow(int32_t handle) {
    calls << QStringLiteral("raise %1").arg(handle);
}

void TestHost::playSound(int channel, const QString& file, bool loop) {
    // For example, channel 2, "a.wav" and looping give "play sound 2|a.wav|loop".
    calls << QStringLiteral("play sound %1|%2|%3").arg(channel).arg(file, loop ? "loop" : "once");
}

void TestHost::stopSound(int channel) {
    calls << QStringLiteral("stop sound %1").arg(channel);
}

void TestHost::minimizeApplication() {
    calls << QStringLiteral("minimize");
}

void TestHost::restoreApplication() {
    calls << QStringLiteral("restore");
}

namespace {

// The callback keeps no page; the count comes from run's return value, e.g. "Report1: 3 pages".
QString pagesOf(ReportJob& job) {
    const int pages = job.run([](ReportPage&&) { return true; });
    return job.report().ObjectName + QStringLiteral(": %1 pages").arg(pages);
}

} // namespace

void TestHost::previewReport(ReportJob& job) {
    calls << QStringLiteral("preview ") + pagesOf(job);
}

bool TestHost::printReport(ReportJob& job) {
    calls << QStringLiteral("print ") + pagesOf(job);
    // Always reports success.
    return true;
}

void TestHost::printerSetup(ReportJob& job) {
    // Printer setup only logs the report's name and does not run the job.
    calls << QStringLiteral("printer setup ") + job.report().ObjectName;
}

} // namespace dovetrel::test
