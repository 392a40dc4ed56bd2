// "SQL Parameters" driven as a user drives it: entries added, edited,
// deleted and cleared with their questions, the object and field choices,
// and what "&OK" and "&Cancel" leave in the query.
#include "data/dialogs/SQLParamsDialog.h"
#include "data/dialogs/DefinitionDialogs.h"
#include "data/dialogs/DefinitionFormFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Every case starts with a query that has two parameters: "[Param1]" from the edit box and
// "[Param3]" from the amount field of DBTable1. The button object is there to be left out of the
// object list.
class SQLParamsDialog : public test::DefinitionForm {
  protected:
    void SetUp() override {
        DefinitionForm::SetUp();
        plain("Edit1", otEdit);
        plain("Button1", otStandardButton);
        orders = &table("DBTable1", "orders");
        q = &query("DBQuery1", "SELECT * FROM customers WHERE name = '[Param1]'");
        // The numbers skip 2, so Add can be checked to take the smallest free number rather than
        // one past the count.
        q->queryBlock()->Params = {{"[Param1]", "Edit1", ""}, {"[Param3]", "DBTable1", "amount"}};
    }

    // Reads the name, object and field columns of one row.
    static QStringList row(const SQLParamsForm& f, int i) {
        const QTreeWidgetItem* item = f.list()->topLevelItem(i);
        return {item->text(0), item->text(1), item->text(2)};
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    DatasetObject* orders = nullptr;
    DatasetObject* q = nullptr;
};

TEST_F(SQLParamsDialog, ShowsCopiesWithTheFirstSelected) {
    SQLParamsForm f(*q);
    EXPECT_EQ(f.windowTitle(), "SQL Parameters");
    ASSERT_EQ(f.list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(f, 1), (QStringList{"[Param3]", "DBTable1", "amount"}));
    EXPECT_EQ(f.list()->columnWidth(0), 70);
    EXPECT_EQ(f.list()->columnWidth(1), 200);
    EXPECT_EQ(f.list()->columnWidth(2), 60);
    EXPECT_EQ(f.list()->headerItem()->text(1), "Object");
    // The first entry is selected when the dialog opens, so its editors are filled and enabled.
    EXPECT_TRUE(f.list()->topLevelItem(0)->isSelected());
    EXPECT_EQ(f.nameEdit()->text(), "[Param1]");
    EXPECT_EQ(f.objectBox()->currentText(), "Edit1");
    EXPECT_TRUE(f.nameEdit()->isEnabled());
    EXPECT_FALSE(f.fieldBox()->isEnabled()) << "an edit box has no fields";
    EXPECT_FALSE(f.fieldLabel()->isEnabled());
    // Only objects that can serve as parameters are offered.
    QStringList objects;
    for (int i = 0; i < f.objectBox()->count(); ++i)
        objects << f.objectBox()->itemText(i);
    // The button is left out. The edit box and both datasets, the query itself included, are
    // offered.
    EXPECT_EQ(objects, (QStringList{"Edit1", "DBTable1", "DBQuery1"}));

    // "[Param3]" names a dataset, so selecting it enables the field box and its label and shows
    // the stored field.
    f.list()->setCurrentItem(f.list()->topLevelItem(1));
    EXPECT_EQ(f.fieldBox()->currentText(), "amount");
    EXPECT_TRUE(f.fieldBox()->isEnabled());
    EXPECT_TRUE(f.fieldLabel()->isEnabled());

    // Nothing selected: no editor.
    f.list()->clearSelection();
    EXPECT_FALSE(f.nameEdit()->isEnabled());
    EXPECT_FALSE(f.objectBox()->isEnabled());
    EXPECT_FALSE(f.fieldBox()->isEnabled());
    EXPECT_EQ(f.nameEdit()->text(), "");

    // A dialog built with no parameters has nothing to select, so its editors start disabled.
    q->queryBlock()->Params.clear();
    SQLParamsForm none(*q);
    EXPECT_FALSE(none.nameEdit()->isEnabled());
}

TEST_F(SQLParamsDialog, EditsUpdateTheEntryAndItsRow) {
    SQLParamsForm f(*q);
    click(f.addButton());
    // Numbers 1 and 3 are in use, so Add names the new entry "[Param2]" and selects it.
    EXPECT_EQ(row(f, 2), (QStringList{"[Param2]", "", ""})) << "the smallest free number";
    EXPECT_TRUE(f.list()->topLevelItem(2)->isSelected());
    f.nameEdit()->selectAll();
    QTest::keyClicks(f.nameEdit(), "[Id]");
    EXPECT_EQ(row(f, 2)[0], "[Id]");
    // `params()` holds the dialog's working copies, which follow each edit as it is typed.
    EXPECT_EQ(f.params()[2].Name, "[Id]");

    // Choosing a dataset as the object enables the field box, so a field name can be typed.
    f.objectBox()->setCurrentIndex(f.objectBox()->findText("DBTable1"));
    EXPECT_TRUE(f.fieldBox()->isEnabled());
    f.fieldBox()->setEditText("customer_id");
    EXPECT_EQ(row(f, 2), (QStringList{"[Id]", "DBTable1", "customer_id"}));
    // Another object clears the field.
    f.objectBox()->setCurrentIndex(f.objectBox()->findText("Edit1"));
    EXPECT_EQ(row(f, 2), (QStringList{"[Id]", "Edit1", ""}));
    EXPECT_EQ(f.fieldBox()->currentText(), "");
    EXPECT_FALSE(f.fieldBox()->isEnabled());
    EXPECT_EQ(q->queryBlock()->Params.size(), 2u) << "the query keeps its list until OK";

    click(f.okButton());
    // OK accepts the dialog and replaces the query's list with the three copies.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(q->queryBlock()->Params.size(), 3u);
    EXPECT_EQ(q->queryBlock()->Params[2].Name, "[Id]");
    EXPECT_EQ(q->queryBlock()->Params[2].ObjectName, "Edit1");
    EXPECT_TRUE(f.changed());
}

TEST_F(SQLParamsDialog, DeleteAndClearAsk) {
    {
        SQLParamsForm f(*q);
        // No keeps the entry, and the refused delete does not count as a change.
        sink.answers = {MessageAnswer::No};
        click(f.deleteButton());
        // The question names the first entry because that entry is selected on opening.
        EXPECT_EQ(sink.messages, QStringList{"Delete parameter: Delete parameter \"[Param1]\", continue?"});
        EXPECT_EQ(f.params().size(), 2u);
        EXPECT_FALSE(f.changed());
        sink.answers = {MessageAnswer::Yes};
        click(f.deleteButton());
        ASSERT_EQ(f.params().size(), 1u);
        // After the delete, the remaining "[Param3]" moves up to the first row.
        EXPECT_EQ(row(f, 0)[0], "[Param3]");
        click(f.cancelButton());
        EXPECT_EQ(q->queryBlock()->Params.size(), 2u) << "Cancel discards the copies";
    }
    // Clearing the messages lets the second dialog's questions be counted on their own.
    sink.messages.clear();
    SQLParamsForm f(*q);
    // The first Clear gets No and keeps both entries. The second gets Yes and empties the list and
    // disables the editors. The third finds the list empty and asks nothing.
    sink.answers = {MessageAnswer::No};
    click(f.clearButton());
    EXPECT_EQ(f.params().size(), 2u);
    sink.answers = {MessageAnswer::Yes};
    click(f.clearButton());
    EXPECT_EQ(f.list()->topLevelItemCount(), 0);
    EXPECT_FALSE(f.nameEdit()->isEnabled());
    click(f.clearButton());
    EXPECT_EQ(sink.messages, (QStringList{"Clear parameters: Delete all the parameters, continue?",
                                          "Clear parameters: Delete all the parameters, continue?"}))
        << "an empty list is not asked about";
    click(f.okButton());
    EXPECT_TRUE(q->queryBlock()->Params.empty());
}

TEST_F(SQLParamsDialog, FieldListOfTheChosenDataset) {
    // DBTable2 sits on the closed connection. The third parameter, "[P]", names it, so listing its
    // fields needs an open.
    table("DBTable2", "customers", "Closed");
    q->queryBlock()->Params.push_back({"[P]", "DBTable2", ""});
    SQLParamsForm f(*q);
    f.show();
    // The second row is "[Param3]" on DBTable1, whose connection is open, so its fields are listed
    // without a question.
    f.list()->setCurrentItem(f.list()->topLevelItem(1));
    f.fieldBox()->showPopup();
    QStringList items;
    for (int i = 0; i < f.fieldBox()->count(); ++i)
        items << f.fieldBox()->itemText(i);
    EXPECT_EQ(items, (QStringList{"id", "customer_id", "amount"}));
    EXPECT_EQ(f.fieldBox()->currentText(), "amount") << "filling the list keeps the text";
    f.fieldBox()->hidePopup();
    EXPECT_FALSE(f.changed());

    // A closed connection is asked about in the dialog's own words.
    f.list()->setCurrentItem(f.list()->topLevelItem(2));
    // No leaves the field list empty. The next popup asks again, and Yes opens the connection and
    // lists the three customer columns.
    sink.answers = {MessageAnswer::No};
    f.fieldBox()->showPopup();
    EXPECT_EQ(f.fieldBox()->count(), 0);
    sink.answers = {MessageAnswer::Yes};
    f.fieldBox()->showPopup();
    EXPECT_EQ(f.fieldBox()->count(), 3);
    f.fieldBox()->hidePopup();
    EXPECT_EQ(sink.messages,
              (QStringList(2, "Information: The database connection \"Closed\" is not connected. "
                              "Open it?")));
    // The Yes answer opened the fixture's own "Closed" connection, not a copy.
    EXPECT_TRUE(connection("Closed").connected());
}

TEST_F(SQLParamsDialog, ATableHasNoParameters) {
    // A table has no SQL parameters, so EditSQLParams returns false without opening a dialog.
    EXPECT_FALSE(EditSQLParams(*orders, nullptr));
}

} // namespace
