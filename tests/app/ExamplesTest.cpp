// The sample projects kept as JSON stay in step with the project format:
// the build turns them into project files, and converting those back gives
// the same JSON.
#include "app/ProcessSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovetrel::test;

namespace {

QString example(const char* name) {
    return QStringLiteral(DOVETREL_TEST_DATA "/../../examples/") + name;
}

} // namespace

TEST(Examples, SampleProjectConvertsBothWaysUnchanged) {
    QTemporaryDir dir;
    const QString json = example("sample.json");
    const QString project = dir.filePath("sample.qmkprj");
    const QString back = dir.filePath("sample.json");
    const QString bin = quellmakerBinary();
    ASSERT_EQ(runProgram(bin, {"convert", json, project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    EXPECT_EQ(readWholeFile(back), readWholeFile(json));
    const RunResult info = runProgram(bin, {"info", project}, dir.path());
    EXPECT_TRUE(info.out.contains("Form1: 32 objects")) << info.out.toStdString();
}

TEST(Examples, OrdersProjectShowsCustomersAndTheirOrders) {
    QTemporaryDir dir;
    const QString project = dir.filePath("orders.qmkprj");
    const QString back = dir.filePath("orders.json");
    const QString image = dir.filePath("orders.png");
    const QString bin = quellmakerBinary();
    ASSERT_TRUE(QFile::copy(example("orders.db"), dir.filePath("orders.db")));
    ASSERT_EQ(runProgram(bin, {"convert", example("orders.json"), project}, dir.path()).exitCode, 0);
    ASSERT_EQ(runProgram(bin, {"convert", project, back}, dir.path()).exitCode, 0);
    EXPECT_EQ(readWholeFile(back), readWholeFile(example("orders.json")));
    // The form opens its database relative to the project and renders without a message.
    const RunResult render = runProgram(bin, {"render", project, "-o", image}, dir.path());
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.errLines().isEmpty()) << render.err.toStdString();
    EXPECT_FALSE(QImage(image).isNull());
}
