// The field selection: several lines at once, names in list order, and no
// acceptance without a selected line.
#include "data/dialogs/SelectFieldsDialog.h"
#include "data/EngineTestSupport.h"
#include "data/dialogs/GridDialogTestSupport.h"
#include "support/GuiApp.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace dovetrel;

namespace {

// The form is shown and waited on in SetUp, because the cases check visibility and click at
// positions inside the list.
class SelectFieldsDialog : public test::WithGuiApp, public ::testing::Test {
  protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Selects one more row without clearing the others, which the extended selection mode allows.
    void select(int row) { form.list()->item(row)->setSelected(true); }

    // Four field names in a fixed order, so the order of `chosen()` can be compared with the list
    // order.
    SelectFieldsForm form{{"id", "name", "city", "born"}};
};

TEST_F(SelectFieldsDialog, RefusesOkWithNothingSelected) {
    EXPECT_EQ(form.windowTitle(), "Select Fields");
    EXPECT_EQ(form.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // OK with nothing selected leaves the dialog open. Even calling accept() directly is refused,
    // so the result is never Accepted.
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(SelectFieldsDialog, ChosenNamesComeInListOrder) {
    // The rows are selected out of order, yet `chosen()` returns them in the list's order: id,
    // city, born.
    select(3);
    select(0);
    select(2);
    EXPECT_EQ(form.chosen(), QStringList({"id", "city", "born"}));
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SelectFieldsDialog, DoubleClickAccepts) {
    QListWidget* list = form.list();
    const QRect line = list->visualItemRect(list->item(1));
    // The first click selects the second row and the double click on the same point accepts the
    // dialog with that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.chosen(), QStringList({"name"}));
}

TEST_F(SelectFieldsDialog, ListsTheFieldsOfAnOpenDataset) {
    // A real table on a temporary SQLite file gives SelectFields a dataset whose three columns it
    // can list.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = test::openSqlite(dir.filePath("data.db"));
    test::execAll(*db, {"CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, city TEXT)"});
    data::Dataset dataset;
    dataset.setConnection(db.get());
    dataset.setTableName("people");
    ASSERT_TRUE(dataset.open()) << dataset.lastError().toStdString();

    // One pass accepts the dialog and one rejects it, to compare the return value and the caller's
    // list.
    for (bool ok : {true, false}) {
        QStringList shown;
        // The list is filled in advance, so the reject pass can show that the caller's list is
        // left as it was.
        QStringList chosen{"left alone"};
        // SelectFields runs the dialog with exec(), so the answer is queued to act once the modal
        // loop is running. Rows 2 and 0 are selected, which come out in list order as id, city.
        gridtest::whenModal<SelectFieldsForm>([&](SelectFieldsForm& f) {
            for (int row = 0; row < f.list()->count(); ++row)
                shown << f.list()->item(row)->text();
            f.list()->item(2)->setSelected(true);
            f.list()->item(0)->setSelected(true);
            ok ? f.accept() : f.reject();
        });
        EXPECT_EQ(SelectFields(dataset, chosen, nullptr), ok);
        EXPECT_EQ(shown, QStringList({"id", "name", "city"}));
        EXPECT_EQ(chosen, ok ? QStringList({"id", "city"}) : QStringList({"left alone"}));
    }
}

} // namespace
