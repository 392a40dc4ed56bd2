// Times the start of built applications, as whole processes under the
// offscreen platform, against plain Qt Widgets programs doing the same by
// hand, in the same run (the two alternate, so drift hits both):
//
// form500 = a built application whose main form holds 500 objects of the
//           sample project's kinds (its first form's objects, repeated) and
//           whose OnShow list exits
// widgets = bench_startup_plain creating the natural Qt widget of each of
//           those objects in one window and closing it as the built form
//           does: from a 10 ms timer started when it is shown
// empty   = a built application whose main form has no objects and exits in
//           its OnShow list
// bare    = bench_startup_plain showing one empty window
#include "build/Compile.h"
#include "model/ProjectFile.h"
#include "model/json/ProjectJson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace dovetrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kObjects = 500;
constexpr int kRuns = 10;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_startup: %s\n", what);
    std::exit(1);
}

int objectCount(const QJsonObject& object) {
    int count = 1;
    for (const QJsonValue& child : object[QStringLiteral("objects")].toArray())
        count += objectCount(child.toObject());
    return count;
}

QJsonObject renamed(QJsonObject object, const QString& suffix) {
    object[QStringLiteral("ObjectName")] = object[QStringLiteral("ObjectName")].toString() + suffix;
    QJsonArray children;
    for (const QJsonValue& child : object[QStringLiteral("objects")].toArray())
        children.append(renamed(child.toObject(), suffix));
    object[QStringLiteral("objects")] = children;
    return object;
}

// The sample form's top-level objects with their subtrees, copied under new
// names until `target` objects are placed; a subtree that would overshoot
// is left out in favour of smaller ones.
QJsonArray repeatedObjects(const QJsonArray& sample, int target) {
    QJsonArray result;
    int placed = 0;
    for (int copy = 0; placed < target; ++copy) {
        const int before = placed;
        const QString suffix = copy == 0 ? QString() : QStringLiteral("_%1").arg(copy);
        for (const QJsonValue& value : sample) {
            const int count = objectCount(value.toObject());
            if (placed + count > target) continue;
            result.append(renamed(value.toObject(), suffix));
            placed += count;
        }
        if (placed == before) break;
    }
    return result;
}

QJsonObject exitAction() {
    return QJsonObject{{QStringLiteral("Command"), QStringLiteral("ctExit")},
                       {QStringLiteral("Param1"), QString()},
                       {QStringLiteral("Param2"), QString()},
                       {QStringLiteral("Param3"), QString()},
                       {QStringLiteral("Param4"), QString()},
                       {QStringLiteral("OptionBool"), false},
                       {QStringLiteral("OptionInt"), 0},
                       {QStringLiteral("Actions1"), QJsonArray()},
                       {QStringLiteral("Actions2"), QJsonArray()}};
}

// Writes the plain program's description of the same window: its size,
// then one line per object with the line of its parent.
void describeObjects(const QJsonArray& objects, int parent, QTextStream& out, int& line) {
    for (const QJsonValue& value : objects) {
        const QJsonObject o = value.toObject();
        const int self = line++;
        out << o[QStringLiteral("ObjectType")].toString() << ' ' << parent << ' '
            << o[QStringLiteral("Left")].toInt() << ' ' << o[QStringLiteral("Top")].toInt() << ' '
            << o[QStringLiteral("Width")].toInt() << ' ' << o[QStringLiteral("Height")].toInt() << ' '
            << o[QStringLiteral("ObjectName")].toString() << '\n';
        describeObjects(o[QStringLiteral("objects")].toArray(), self, out, line);
    }
}

QString writeDescription(const QString& file, const QJsonObject& form) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        fail("cannot write the plain program's description");
    QTextStream text(&out);
    text << form[QStringLiteral("Width")].toInt() << ' ' << form[QStringLiteral("Height")].toInt() << '\n';
    int line = 0;
    describeObjects(form[QStringLiteral("root")][QStringLiteral("objects")].toArray(), -1, text, line);
    return file;
}

// Builds an application of the sample project with `form` as its only form.
QString buildApplication(const QString& program, const QTemporaryDir& dir, QJsonObject sample,
                         const QJsonObject& form, const QString& name) {
    sample[QStringLiteral("forms")] = QJsonArray{form};
    TAutoRunProject project;
    StderrMessageSink messages;
    QString error;
    if (!ProjectFromJson(project, QJsonDocument(sample).toJson(), error)) fail(qPrintable(error));
    const QString projectFile = dir.filePath(name + QStringLiteral(".qmkprj"));
    if (!SaveProjectToFile(project, projectFile, QString(), messages) ||
        !LoadProjectFile(project, projectFile, messages))
        fail("cannot save the project");
    BuildOptions options;
    options.projectFile = projectFile;
    options.outputFile = dir.filePath(name);
    options.templateExecutable = program;
    BuildHost headless;
    if (!Compile(project, options, headless, messages)) fail("cannot build the application");
    return options.outputFile;
}

struct Run {
    double wallMs = 0;
    double cpuMs = 0; // user and system time of the process
};

double ms(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One run with its output dropped.
Run run(const QStringList& command) {
    std::vector<QByteArray> args;
    for (const QString& a : command)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
        fail("cannot start a program");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run result;
    result.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    posix_spawn_file_actions_destroy(&files);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(qPrintable(command.first() + " failed"));
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the two alternately after one warm-up each and prints the medians of
// their wall and processor times. On a busy machine the processor time is
// the steadier figure: the wall time also holds the waits for a processor.
void compare(const char* nameA, const QStringList& a, const char* nameB, const QStringList& b,
             double target) {
    run(a);
    run(b);
    std::vector<double> wallA, wallB, cpuA, cpuB;
    for (int i = 0; i < kRuns; ++i) {
        const Run ra = run(a);
        const Run rb = run(b);
        wallA.push_back(ra.wallMs);
        wallB.push_back(rb.wallMs);
        cpuA.push_back(ra.cpuMs);
        cpuB.push_back(rb.cpuMs);
    }
    const double wa = median(wallA), wb = median(wallB), ca = median(cpuA), cb = median(cpuB);
    std::printf("%-8s wall %7.1f ms   cpu %7.1f ms\n", nameA, wa, ca);
    std::printf("%-8s wall %7.1f ms   cpu %7.1f ms\n", nameB, wb, cb);
    std::printf("ratio    wall %7.2fx      cpu %7.2fx     (target %.1fx)\n\n", wa / wb, ca / cb, target);
}

} // namespace

// bench_startup [PROGRAM]: PROGRAM is the quellmaker that builds the
// applications, by default the one built with this benchmark.
int main(int argc, char** argv) {
    QFile file(QStringLiteral(DOVETREL_SAMPLE_JSON));
    if (!file.open(QIODevice::ReadOnly)) fail("cannot read the sample project");
    const QJsonObject sample = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray forms = sample[QStringLiteral("forms")].toArray();
    if (forms.isEmpty()) fail("the sample project has no form");

    QJsonObject full = forms.first().toObject();
    full[QStringLiteral("FormName")] = QStringLiteral("Form1");
    full[QStringLiteral("OnShowActions")] = QJsonArray{exitAction()};
    QJsonObject root = full[QStringLiteral("root")].toObject();
    QJsonObject empty = full;
    root[QStringLiteral("objects")] = repeatedObjects(root[QStringLiteral("objects")].toArray(), kObjects);
    full[QStringLiteral("root")] = root;
    root[QStringLiteral("objects")] = QJsonArray();
    empty[QStringLiteral("root")] = root;

    QTemporaryDir dir;
    const QString program = argc > 1 ? QFile::decodeName(argv[1]) : QStringLiteral(QUELLMAKER_BIN);
    const QString fullApp = buildApplication(program, dir, sample, full, QStringLiteral("form500"));
    const QString emptyApp = buildApplication(program, dir, sample, empty, QStringLiteral("empty"));
    const QString plain = QStringLiteral(PLAIN_BIN);
    const QString widgets = writeDescription(dir.filePath(QStringLiteral("widgets.txt")), full);
    const QString bare = writeDescription(dir.filePath(QStringLiteral("bare.txt")), empty);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DOVETREL_MESSAGES", "stderr");
    std::printf("median of %d runs each, whole processes, QT_QPA_PLATFORM=offscreen\n", kRuns);
    QProcess counter;
    counter.start(plain, {QStringLiteral("--count"), widgets});
    counter.waitForFinished();
    std::printf("form500: %d objects in the built form; widgets: %s widgets in the plain window\n\n",
                objectCount(full[QStringLiteral("root")].toObject()) - 1,
                counter.readAllStandardOutput().trimmed().constData());
    compare("form500", {fullApp}, "widgets", {plain, widgets}, 1.3);
    compare("empty", {emptyApp}, "bare", {plain, bare}, 1.0);
    return 0;
}
