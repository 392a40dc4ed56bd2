// "Field Formats": the entries of a query or table, the field names an open
// dataset offers, and what "&OK" and "&Cancel" leave in the object.
#include "data/dialogs/FieldFormatsDialog.h"
#include "data/dialogs/DefinitionFormFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// Every case builds its datasets through the shared fixture and drives the dialog with real mouse
// clicks and key strokes.
class FieldFormatsDialog : public test::DefinitionForm {
  protected:
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST_F(FieldFormatsDialog, EntriesAndEditors) {
    DatasetObject& orders = table("DBTable1", "orders");
    // One entry is set before the dialog is built, so the dialog shows it as its first row.
    orders.fieldFormats() = {{"amount", "0.00"}};
    FieldFormatsForm f(orders.object(), sink);
    EXPECT_EQ(f.windowTitle(), "Field Formats");
    EXPECT_EQ(f.list()->columnWidth(0), 150);
    EXPECT_EQ(f.list()->columnWidth(1), 300);
    EXPECT_EQ(f.list()->topLevelItem(0)->text(1), "0.00");
    EXPECT_FALSE(f.formatEdit()->isEnabled());
    EXPECT_FALSE(f.fieldNameBox()->isEnabled());
    EXPECT_EQ(f.fieldNameBox()->count(), 0) << "a closed dataset offers no names";
    // The note label has no accessor, so every label of the dialog is searched for the exact
    // sample text.
    bool noteFound = false;
    for (const QLabel* l : f.findChildren<QLabel*>())
        noteFound |= l->text() ==
                     "Samples:  integer and float: #,##0.##; DateTime: mm/dd/yyy hh:nn:ss; others: "
                     "The value is: ~ (The ~ will be replaced by the value)";
    EXPECT_TRUE(noteFound);

    // Add appends a row with the default name "FielName" and the format "#,##0.##", selects it and
    // enables the editors.
    click(f.addButton());
    ASSERT_EQ(f.list()->topLevelItemCount(), 2);
    EXPECT_EQ(f.list()->topLevelItem(1)->text(0), "FielName");
    EXPECT_EQ(f.formatEdit()->text(), "#,##0.##");
    EXPECT_TRUE(f.formatEdit()->isEnabled());
    // Typing into the format edit rewrites the selected row at once, as the next check shows. The
    // object itself changes only on OK.
    f.fieldNameBox()->setEditText("customer_id");
    f.formatEdit()->selectAll();
    QTest::keyClicks(f.formatEdit(), "No. ~");
    EXPECT_EQ(f.list()->topLevelItem(1)->text(1), "No. ~");
    // OK writes the rows back in their list order, so the added entry becomes the object's second
    // format.
    click(f.okButton());
    ASSERT_EQ(orders.fieldFormats().size(), 2u);
    EXPECT_EQ(orders.fieldFormats()[1].FieldName, "customer_id");
    EXPECT_EQ(orders.fieldFormats()[1].Format, "No. ~");
}

TEST_F(FieldFormatsDialog, OpenDatasetOffersItsFieldsDeleteAndClear) {
    DatasetObject& orders = table("DBTable1", "orders");
    // Opening the table is what lets the name box list its three columns, in the CREATE TABLE
    // order id, customer_id, amount.
    ASSERT_TRUE(DoActive(orders, true, kRaise));
    orders.fieldFormats() = {{"amount", "0.00"}, {"id", "#"}};
    {
        FieldFormatsForm f(orders.object(), sink);
        EXPECT_EQ(f.fieldNameBox()->count(), 3);
        EXPECT_EQ(f.fieldNameBox()->itemText(2), "amount");
        f.list()->setCurrentItem(f.list()->topLevelItem(0));
        // Delete removes the selected first entry without a question, which is why the sink stays
        // empty.
        click(f.deleteButton());
        EXPECT_TRUE(sink.messages.isEmpty());
        ASSERT_EQ(f.formats().size(), 1u);
        EXPECT_EQ(f.formats()[0].FieldName, "id");
        click(f.cancelButton());
        EXPECT_EQ(orders.fieldFormats().size(), 2u);
    }
    FieldFormatsForm f(orders.object(), sink);
    // The answers are used in order. The first Clear gets No and keeps both rows, the second gets
    // Yes and empties the list, and the third finds nothing to clear and asks nothing, so only two
    // questions are recorded.
    sink.answers = {MessageAnswer::No, MessageAnswer::Yes};
    click(f.clearButton());
    EXPECT_EQ(f.formats().size(), 2u);
    click(f.clearButton());
    click(f.clearButton());
    EXPECT_EQ(sink.messages, QStringList(2, "Clear: Delete all the items, continue?"));
    click(f.okButton());
    EXPECT_TRUE(orders.fieldFormats().empty());
}

TEST_F(FieldFormatsDialog, OnlyDatasetKinds) {
    // A plain edit object has no dataset behind it, so EditFieldFormats returns false without
    // showing anything.
    EXPECT_FALSE(EditFieldFormats(plain("Edit1", otEdit), sink, nullptr));
}

} // namespace
