// The sample projects kept as JSON stay in step with the project format:
// the build turns them into project files, and converting those back gives
// the same JSON.
#include "app/ProcessSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel::test;

TEST(Examples, SampleProjectConvertsBothWaysUnchanged) {
    QTemporaryDir dir;
    const QString json = QStringLiteral(DOVETREL_TEST_DATA "/../../examples/sample.json");
    const QString project = dir.filePath("sample.qmkprj");
    const QString back = dir.filePath("sample.json");
    const QString bin = quellmakerBinary();
    ASSERT_EQ(runProgram(bin, {"convert", json, project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    EXPECT_EQ(readWholeFile(back), readWholeFile(json));
    const RunResult info = runProgram(bin, {"info", project}, dir.path());
    EXPECT_TRUE(info.out.contains("Form1: 32 objects")) << info.out.toStdString();
}
