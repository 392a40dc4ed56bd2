// The commands that put projects under git, run as real processes: convert
// to stdout, diff, merge, and the drivers set up in a real repository.
#include "app/ProcessSupport.h"
#include "model/ProjectFile.h"
#include "support/ProjectDrafts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel;
using namespace dovetrel::test;

namespace {

const QString kForm1 = QStringLiteral("Form1");

// kNewText and kOtherText set the same property of the same object to different values, which
// makes the conflict cases. kMovedLabel and kNewForm2Caption touch other places and merge cleanly
// with either.
const Edit kNewText = [](Draft& d) {
    d.setText(d.object(kForm1, QStringLiteral("Panel1/Edit1")), QStringLiteral("Text"),
              QStringLiteral("Hello"));
};
const Edit kOtherText = [](Draft& d) {
    d.setText(d.object(kForm1, QStringLiteral("Panel1/Edit1")), QStringLiteral("Text"),
              QStringLiteral("Bye"));
};
const Edit kMovedLabel = [](Draft& d) { d.object(kForm1, QStringLiteral("Label1")).Left = 50; };
const Edit kNewForm2Caption = [](Draft& d) {
    d.form(QStringLiteral("Form2")).Settings.Caption = QStringLiteral("Notes");
};

// Each test gets its own temporary folder. path, run, save and json all work inside it, and the
// binary runs with it as its working folder.
class GitCommandsTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    RunResult run(const QStringList& args) const { return runProgram(quellmakerBinary(), args, dir.path()); }
    // Saves the base with the edits as a project file.
    QString save(const QString& name, const std::vector<Edit>& edits = {}) const {
        TAutoRunProject project = draftProject(edits);
        // EXPECT rather than ASSERT, because the function returns a value. A failed save leaves a
        // missing file, which the next command then reports.
        EXPECT_TRUE(SaveProjectToFile(project, path(name), QString(), stderrMessages()));
        return path(name);
    }
    // The binary named name.qmkprj is written first and then converted, so the JSON comes from the
    // same writer as the binary. The helper file stays in the folder.
    QString json(const QString& name, const std::vector<Edit>& edits = {}) const {
        const QString binary = save(name + QStringLiteral(".qmkprj"), edits);
        EXPECT_EQ(run({"convert", binary, path(name)}).exitCode, 0);
        return path(name);
    }
    QTemporaryDir dir;
};

TEST_F(GitCommandsTest, ConvertToStdoutWritesTheJsonForm) {
    const QString file = save(QStringLiteral("orders.qmkprj"));
    ASSERT_EQ(run({"convert", file, path("orders.json")}).exitCode, 0);
    // An output of "-" makes convert write to stdout; those bytes must equal the file converted
    // from the same project.
    const RunResult r = run({"convert", file, "-"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();
    EXPECT_EQ(r.out.toUtf8(), readWholeFile(path("orders.json")));
}

TEST_F(GitCommandsTest, DiffListsChangesByPathWithDiffsExitStatus) {
    const QString base = save(QStringLiteral("base.qmkprj"));
    const QString changed = save(QStringLiteral("changed.qmkprj"), {kNewText, kMovedLabel});
    const QString sameAsJson = json(QStringLiteral("base.json"));

    RunResult r = run({"diff", base, changed});
    // diff exits with 1 when the projects differ and 0 when they are the same. The usage and
    // bad-input checks expect 2 for trouble.
    EXPECT_EQ(r.exitCode, 1);
    // Each change is one line addressed by form and object path. Nested property names are dotted,
    // strings are quoted and numbers are bare, as in Left: 0 -> 50.
    EXPECT_EQ(r.out,
              QStringLiteral("changed object Form1/Panel1/Edit1: properties.Text: \"Edit1\" -> \"Hello\"\n"
                             "changed object Form1/Label1: Left: 0 -> 50\n"));
    EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();

    // Either format; the same project in both is no difference.
    r = run({"diff", sameAsJson, base});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(run({"diff", changed, sameAsJson}).exitCode, 1);

    // Each call has the wrong arguments: diff gets one path, merge lacks -o, or merge lacks
    // theirs. Each must exit with 2 and print the usage line for its own command.
    for (const QStringList& args : {QStringList{"diff", base}, QStringList{"merge", base, base, base},
                                    QStringList{"merge", base, base, "-o", path("out.qmkprj")}}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: quellmaker ") + args.first()));
    }
}

TEST_F(GitCommandsTest, MergeWritesTheProjectBothChangesMakeByHand) {
    const QString base = save(QStringLiteral("base.qmkprj"));
    const QString ours = save(QStringLiteral("ours.qmkprj"), {kMovedLabel, kNewForm2Caption});
    // theirs is JSON while base and ours are binary, so merge must accept mixed formats.
    const QString theirs = json(QStringLiteral("theirs.json"), {kNewText});
    // The project with all three edits, saved directly, is the expected merge result.
    const QByteArray byHand =
        readWholeFile(save(QStringLiteral("hand.qmkprj"), {kMovedLabel, kNewForm2Caption, kNewText}));

    RunResult r = run({"merge", base, ours, theirs, "-o", path("merged.qmkprj")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.errLines().isEmpty()) << r.err.toStdString();
    // Every position and index is the writer's own: the very bytes of the project made by hand.
    EXPECT_EQ(readWholeFile(path("merged.qmkprj")), byHand);

    // The result's name picks its format; without an extension it is ours's.
    EXPECT_EQ(run({"merge", base, ours, theirs, "-o", path("merged.json")}).exitCode, 0);
    // The JSON result is checked with diff, not bytes, because it is in a different format from
    // hand.qmkprj.
    EXPECT_EQ(run({"diff", path("merged.json"), path("hand.qmkprj")}).exitCode, 0);
    // Here the JSON file comes second and takes ours's place, and the output has no extension. The
    // result is therefore JSON, which its leading brace confirms.
    EXPECT_EQ(run({"merge", base, theirs, ours, "-o", path("merged")}).exitCode, 0);
    EXPECT_TRUE(readWholeFile(path("merged")).startsWith("{"));
    EXPECT_EQ(run({"diff", path("merged"), path("hand.qmkprj")}).exitCode, 0);

    // As git's merge driver: the result replaces ours.
    r = run({"merge", base, ours, theirs, "-o", ours});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Writing the result over one of its own inputs must still give the same bytes.
    EXPECT_EQ(readWholeFile(ours), byHand);
}

TEST_F(GitCommandsTest, ConflictsKeepOursAreListedAndStillWritten) {
    const QString base = save(QStringLiteral("base.qmkprj"));
    const QString ours = save(QStringLiteral("ours.qmkprj"), {kNewText});
    const QString theirs = save(QStringLiteral("theirs.qmkprj"), {kOtherText, kMovedLabel});

    const RunResult r = run({"merge", base, ours, theirs, "-o", path("merged.qmkprj")});
    // Exit code 1 reports conflicts, while the merged file is still written.
    EXPECT_EQ(r.exitCode, 1);
    // Each conflict is one stderr line giving all three values and the side that was kept.
    EXPECT_EQ(r.errLines(),
              QStringList{"conflict in object Form1/Panel1/Edit1: properties.Text: ours \"Hello\", "
                          "theirs \"Bye\", base \"Edit1\"; kept ours"});
    // Ours's text wins the conflict, and theirs's moved label, which does not conflict, is still
    // taken.
    EXPECT_EQ(readWholeFile(path("merged.qmkprj")),
              readWholeFile(save(QStringLiteral("hand.qmkprj"), {kNewText, kMovedLabel})));
}

// A file that is not a project, or is damaged, stops diff and merge with its
// own message; merge then writes nothing, not even over ours.
TEST_F(GitCommandsTest, BadInputIsTroubleAndWritesNothing) {
    const QString base = save(QStringLiteral("base.qmkprj"));
    const QString ours = save(QStringLiteral("ours.qmkprj"), {kMovedLabel});
    // These bytes are kept to show that no failing merge touches ours, even when ours is the -o
    // target.
    const QByteArray oursBytes = readWholeFile(ours);
    const QByteArray good = readWholeFile(base);
    TAutoRunProject loaded;
    ASSERT_TRUE(LoadProjectFile(loaded, base, stderrMessages()));
    // Form2's position and length come from loading the intact base, so the damage below lands
    // inside its stream.
    const TFormData& form2 = *loaded.Forms[1];
    // Form2's stream overwritten after its first bytes: the project record is
    // intact. Compared with itself, no comparison decodes the form.
    QByteArray damaged = good;
    // The first 8 bytes stay and the remaining Length minus 8 are overwritten. For example, a
    // 100-byte stream at position 1000 keeps bytes 1000 to 1007 and has 92 bytes replaced.
    damaged.replace(form2.Position + 8, form2.Length - 8, QByteArray(form2.Length - 8, '\xff'));
    ASSERT_TRUE(writeWholeFile(path("damaged.qmkprj"), damaged));
    ASSERT_TRUE(writeWholeFile(path("foreign.qmkprj"), "PK\x03\x04 not a project"));
    // Keeps only the first third of a good project file.
    ASSERT_TRUE(writeWholeFile(path("cut.qmkprj"), good.left(good.size() / 3)));
    QByteArray refused = readWholeFile(json(QStringLiteral("base.json")));
    // The replace matches the exact text the writer produced, spacing included; if it matched
    // nothing, bad.json would be a valid project and the case would fail.
    ASSERT_TRUE(
        writeWholeFile(path("bad.json"), refused.replace("\"AppTitle\": \"Orders\"", "\"AppTitle\": 5")));

    struct Case {
        QString file;
        QString firstMessage;
    };
    // An empty firstMessage means only the final cannot-read line is checked for that file.
    const Case cases[] = {
        {path("foreign.qmkprj"), "File Format: Invalid file format."},
        {path("missing.qmkprj"),
         QStringLiteral("Error: \"%1\", No such file or directory (Error Code: 2/105).")
             .arg(path("missing.qmkprj"))},
        {path("cut.qmkprj"), {}},
        {path("damaged.qmkprj"), {}},
        {path("bad.json"), path("bad.json") + QStringLiteral(": AppTitle: expected a string")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Each bad file is tried in every role: compared with base, compared with itself, as ours
        // in a merge to a new file, and as theirs in a merge that would write over ours.
        for (const QStringList& args :
             {QStringList{"diff", base, c.file}, QStringList{"diff", c.file, c.file},
              QStringList{"merge", base, c.file, ours, "-o", path("out.qmkprj")},
              QStringList{"merge", base, ours, c.file, "-o", ours}}) {
            const RunResult r = run(args);
            EXPECT_FALSE(r.crashed);
            // 2 is kept for trouble, apart from the 1 that reports differences or conflicts.
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            const QStringList messages = r.errLines();
            // At least one message about the file must come before the closing cannot-read line.
            ASSERT_GE(messages.size(), 2) << r.err.toStdString();
            if (!c.firstMessage.isEmpty()) {
                EXPECT_EQ(messages.first(), c.firstMessage);
            }
            EXPECT_EQ(messages.last(), QStringLiteral("quellmaker: cannot read \"%1\"").arg(c.file));
            // No case may create out.qmkprj, so a single creation would also fail every later
            // case.
            EXPECT_FALSE(QFile::exists(path("out.qmkprj")));
            EXPECT_EQ(readWholeFile(ours), oursBytes);
        }
    }
}

// A repository of its own: git reads no user or system settings, and every
// command, the drivers included, runs in the repository's folder.
class GitRepository {
  public:
    // mkpath creates the folder and any missing parents. The environment starts as a copy of the
    // system one, and the values below override it.
    explicit GitRepository(const QString& folder) : m_folder(folder) {
        QDir().mkpath(folder);
        m_env = QProcessEnvironment::systemEnvironment();
        // With the system settings off and the global settings pointed at /dev/null, no user or
        // machine git setting can change the results. The author and committer values let commit
        // succeed without any configured identity.
        m_env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        m_env.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), QStringLiteral("/dev/null"));
        for (const char* name : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME"})
            m_env.insert(QLatin1String(name), QStringLiteral("Ann"));
        for (const char* name : {"GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"})
            m_env.insert(QLatin1String(name), QStringLiteral("ann@example.org"));
        m_env.insert(QStringLiteral("DOVETREL_MESSAGES"), QStringLiteral("stderr"));
        // The offscreen platform lets the binary, when git starts it as a driver, run Qt without a
        // display.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    RunResult run(const QString& program, const QStringList& args) const {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.setWorkingDirectory(m_folder);
        process.start(program, args);
        RunResult r;
        // A timeout of 60 seconds counts as a crash, just as an abnormal exit does. The exit code
        // and output are read in either case.
        r.crashed = !process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit;
        r.exitCode = process.exitCode();
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
    RunResult git(const QStringList& args) const { return run(QStringLiteral("git"), args); }
    // Runs git and expects it to succeed.
    QString ok(const QStringList& args) const {
        const RunResult r = git(args);
        // On failure the message shows the arguments and git's stderr; the output is returned
        // either way.
        EXPECT_EQ(r.exitCode, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
        return r.out;
    }
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

  private:
    QString m_folder;
    QProcessEnvironment m_env;
};

TEST_F(GitCommandsTest, GitDiffsAndMergesProjectsThroughTheDrivers) {
    const GitRepository repo(path("repo"));
    const QString file = repo.path("orders.qmkprj");
    const auto commit = [&](const std::vector<Edit>& edits, const QString& message) {
        TAutoRunProject project = draftProject(edits);
        ASSERT_TRUE(SaveProjectToFile(project, file, QString(), stderrMessages()));
        repo.ok({"add", "-A"});
        repo.ok({"commit", "-q", "-m", message});
    };
    repo.ok({"init", "-q", "-b", "main"});
    // run uses the repository folder as its working folder, so git-setup finds the repository
    // there.
    RunResult r = repo.run(quellmakerBinary(), {"git-setup"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Set up twice, the attributes line is there once.
    ASSERT_EQ(repo.run(quellmakerBinary(), {"git-setup"}).exitCode, 0);
    // Running setup a second time must not add a second attributes line.
    EXPECT_EQ(readWholeFile(repo.path(".gitattributes")),
              QByteArray("*.qmkprj -text diff=qmkprj merge=qmkprj\n"));
    // Git replaces %O, %A and %B with base, ours and theirs. The -o %A part writes the result over
    // ours, as the merge test did by hand.
    EXPECT_TRUE(repo.ok({"config", "merge.qmkprj.driver"}).contains(QStringLiteral(" merge %O %A %B -o %A")));
    commit({}, QStringLiteral("base"));

    // The history is a base commit, a theirs branch with kNewText, and a main commit with the
    // moved label and the new caption.
    repo.ok({"checkout", "-q", "-b", "theirs"});
    commit({kNewText}, QStringLiteral("new text"));
    repo.ok({"checkout", "-q", "main"});
    commit({kMovedLabel, kNewForm2Caption}, QStringLiteral("moved label, new caption"));

    // git diff shows the JSON form's lines.
    const QString shown = repo.ok({"diff", "HEAD~1", "HEAD"});
    // The diff driver converts both sides, so the caption change appears as indented JSON lines.
    EXPECT_TRUE(shown.contains(QStringLiteral("\n-            \"Caption\": \"Form2\",\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\n+            \"Caption\": \"Notes\",\n")))
        << shown.toStdString();

    // The two branches change different things, so the driver merges without conflict, and the
    // file must equal the project made by hand.
    r = repo.git({"merge", "-q", "--no-edit", "theirs"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(readWholeFile(file),
              readWholeFile(save(QStringLiteral("hand.qmkprj"), {kMovedLabel, kNewForm2Caption, kNewText})));

    // A conflict: git stops with the file holding ours and the driver's list.
    repo.ok({"checkout", "-q", "-b", "other", "HEAD~1"});
    // The new branch starts from main's commit before the merge and sets the other text. Merging
    // main brings in the opposite text, so the same property conflicts.
    commit({kMovedLabel, kNewForm2Caption, kOtherText}, QStringLiteral("other text"));
    r = repo.git({"merge", "--no-edit", "main"});
    // Git itself reports CONFLICT on stdout, while the driver's line appears on stderr. Ours and
    // theirs are swapped against the earlier merge test because this branch holds the other text.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("CONFLICT"))) << r.out.toStdString();
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("conflict in object Form1/Panel1/Edit1: properties.Text: ours \"Bye\", "
                                      "theirs \"Hello\", base \"Edit1\"; kept ours")))
        << r.err.toStdString();
    // The working file holds ours as it was committed.
    EXPECT_EQ(readWholeFile(file), readWholeFile(save(QStringLiteral("ours.qmkprj"),
                                                      {kMovedLabel, kNewForm2Caption, kOtherText})));
}

TEST_F(GitCommandsTest, GitSetupOutsideARepositorySaysWhy) {
    // The fixture's temporary folder is expected to lie outside any git repository.
    const RunResult r = run({"git-setup"});
    // Exit code 1 reports that setup failed, and git's own error text is passed through after the
    // prefix.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.startsWith(QStringLiteral("quellmaker: git rev-parse failed: fatal: not a git repository")))
        << r.err.toStdString();
    // Setup that fails writes no attributes file.
    EXPECT_FALSE(QFile::exists(path(".gitattributes")));
}

} // namespace
