// `cmake --install` puts a program that runs and opens project files, its
// desktop entry, icon and file type, and the samples into the prefix.
#include "app/ProcessSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel::test;

TEST(Install, ThePrefixHoldsTheProgramItsDesktopFilesAndTheSamples) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("usr");
    const RunResult install =
        runProgram(QStringLiteral(CMAKE_PROGRAM),
                   {"--install", DOVETREL_BUILD_DIR, "--prefix", prefix, "--strip"}, dir.path());
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    const QString program = prefix + "/bin/quellmaker";
    for (const QString& file :
         {program, prefix + "/share/applications/quellmaker.desktop",
          prefix + "/share/icons/hicolor/scalable/apps/quellmaker.svg",
          prefix + "/share/mime/packages/quellmaker.xml", prefix + "/share/quellmaker/examples/orders.qmkprj",
          prefix + "/share/quellmaker/examples/orders.db",
          prefix + "/share/quellmaker/examples/sample.qmkprj", prefix + "/share/doc/quellmaker/README.md"})
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    // Stripped, the program is a fraction of the one with debug information.
    EXPECT_LT(QFileInfo(program).size(), QFileInfo(quellmakerBinary()).size() / 2);

    // The stripped program keeps its version block and reads the samples.
    const RunResult version = runProgram(program, {"--version"}, dir.path());
    EXPECT_EQ(version.out, QStringLiteral("Dovetrel 1.0.0.0\nCopyright (C) Velkora\n"));
    const RunResult info =
        runProgram(program, {"info", prefix + "/share/quellmaker/examples/orders.qmkprj"}, dir.path());
    EXPECT_TRUE(info.out.contains("Title: Customers and Orders")) << info.err.toStdString();

    // A file manager opens project files with the designer.
    const QByteArray entry = readWholeFile(prefix + "/share/applications/quellmaker.desktop");
    EXPECT_TRUE(entry.contains("\nExec=quellmaker %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-dovetrel-project;\n"));
    EXPECT_TRUE(readWholeFile(prefix + "/share/mime/packages/quellmaker.xml")
                    .contains("<glob pattern=\"*.qmkprj\"/>"));
}
