// "Lookup Fields": definitions added, edited and cleared, the type chosen
// by name, and the field lists of this and the lookup dataset.
#include "data/dialogs/LookupFieldsDialog.h"
#include "data/dialogs/DefinitionDialogs.h"
#include "data/dialogs/DefinitionFormFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

// The two tables are set up so that "DBTable1" (orders) sits on the open connection and "DBTable2"
// (customers) on the closed one. Lookups into DBTable2 therefore have to ask before listing
// fields.
class LookupFieldsDialog : public test::DefinitionForm {
  protected:
    void SetUp() override {
        DefinitionForm::SetUp();
        orders = &table("DBTable1", "orders");
        table("DBTable2", "customers", "Closed");
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Collects a combo box's entries in their order for comparison.
    static QStringList items(const QComboBox* box) {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }

    DatasetObject* orders = nullptr;
};

TEST_F(LookupFieldsDialog, AddEditAndOk) {
    TTableField existing;
    existing.FieldName = "LookupField1";
    existing.KeyFields = "customer_id";
    orders->lookupFields().push_back(existing);
    // The form works on copies of the lookup entries. The dataset keeps its own list until OK.
    DBTableFieldsForm f(*orders);
    EXPECT_EQ(f.windowTitle(), "Lookup Fields");
    EXPECT_EQ(f.list()->count(), 1);
    EXPECT_FALSE(f.properties()->isEnabled()) << "nothing is selected at the start";
    // The type box holds 51 names. Some names appear twice, as the later selection by index shows.
    EXPECT_EQ(items(f.dataTypeBox()).size(), 51);
    // Every dataset object on the form is offered as a lookup source, including the table being
    // edited.
    EXPECT_EQ(items(f.lookupDataSetBox()), (QStringList{"DBTable1", "DBTable2"}));

    // The new name takes the next number after the existing "LookupField1". The defaults are
    // WideString and size 20, and the size box allows 1 to 99999.
    click(f.addButton());
    ASSERT_EQ(f.list()->count(), 2);
    EXPECT_EQ(f.list()->item(1)->text(), "LookupField2");
    EXPECT_TRUE(f.properties()->isEnabled());
    EXPECT_EQ(f.fieldNameEdit()->text(), "LookupField2");
    EXPECT_EQ(f.dataTypeBox()->currentText(), "WideString");
    EXPECT_EQ(f.fieldSizeEdit()->value(), 20);
    EXPECT_EQ(f.fieldSizeEdit()->minimum(), 1);
    EXPECT_EQ(f.fieldSizeEdit()->maximum(), 99999);

    f.fieldNameEdit()->selectAll();
    QTest::keyClicks(f.fieldNameEdit(), "CustomerName");
    // Typing the name renames the list row at once.
    EXPECT_EQ(f.list()->item(1)->text(), "CustomerName");
    // The second "String" in the list still means ordinal 1.
    f.dataTypeBox()->setCurrentIndex(37);
    EXPECT_EQ(f.fields()[1].FieldType, ftString);
    f.fieldSizeEdit()->setValue(40);
    f.keyFieldsBox()->setEditText("customer_id");
    f.lookupDataSetBox()->setEditText("DBTable2");
    f.lookupKeyFieldsBox()->setEditText("id");
    f.lookupResultFieldBox()->setEditText("name");

    // Selecting the first shows its own values.
    f.list()->setCurrentRow(0);
    // The first entry shows its own key field and its empty lookup dataset. This proves the edits
    // went into the second entry only.
    EXPECT_EQ(f.keyFieldsBox()->currentText(), "customer_id");
    EXPECT_EQ(f.lookupDataSetBox()->currentText(), "");
    EXPECT_EQ(orders->lookupFields().size(), 1u);

    // OK appends the edited copy, so the dataset now holds the old entry followed by the new one.
    click(f.okButton());
    ASSERT_EQ(orders->lookupFields().size(), 2u);
    const TTableField& added = orders->lookupFields()[1];
    EXPECT_EQ(added.FieldName, "CustomerName");
    EXPECT_EQ(added.FieldType, ftString);
    EXPECT_EQ(added.FieldSize, 40);
    EXPECT_EQ(added.KeyFields, "customer_id");
    EXPECT_EQ(added.LookupDataSet, "DBTable2");
    EXPECT_EQ(added.LookupKeyFields, "id");
    EXPECT_EQ(added.LookupResultField, "name");
}

TEST_F(LookupFieldsDialog, DeleteWithoutAskingClearWithConfirmation) {
    // Two default-constructed entries, enough to see a single delete and a full clear.
    orders->lookupFields().resize(2);
    {
        DBTableFieldsForm f(*orders);
        // The dialog starts with no selection, so the first Delete has nothing to act on.
        click(f.deleteButton());
        EXPECT_EQ(f.fields().size(), 2u) << "nothing selected, nothing deleted";
        f.list()->setCurrentRow(0);
        click(f.deleteButton());
        EXPECT_EQ(f.fields().size(), 1u);
        EXPECT_TRUE(sink.messages.isEmpty());
        click(f.cancelButton());
        EXPECT_EQ(orders->lookupFields().size(), 2u);
    }
    DBTableFieldsForm f(*orders);
    // The first Clear gets No and keeps both entries. The second gets Yes and empties the list.
    // The third finds the list empty and asks nothing, so only two questions are recorded.
    sink.answers = {MessageAnswer::No, MessageAnswer::Yes};
    click(f.clearButton());
    EXPECT_EQ(f.fields().size(), 2u);
    click(f.clearButton());
    EXPECT_EQ(f.list()->count(), 0);
    click(f.clearButton());
    EXPECT_EQ(sink.messages, QStringList(2, "Confirm: Are you sure you want to delete all the fields?"));
    click(f.okButton());
    EXPECT_TRUE(orders->lookupFields().empty());
    // `changed()` is true after the clear and OK, even though the result is an empty list.
    EXPECT_TRUE(f.changed());
}

TEST_F(LookupFieldsDialog, FieldListsOfBothDatasets) {
    DBTableFieldsForm f(*orders);
    // The dialog is shown because the combo boxes fill their lists only when their popups open.
    f.show();
    click(f.addButton());
    // The key fields come from the edited table. Its connection is open, so the list fills with
    // the three columns and no question is asked.
    f.keyFieldsBox()->showPopup();
    EXPECT_EQ(items(f.keyFieldsBox()), (QStringList{"id", "customer_id", "amount"}));
    f.keyFieldsBox()->hidePopup();

    // With no lookup dataset named yet, opening the lookup key box only reports that the property
    // is missing.
    f.lookupKeyFieldsBox()->showPopup();
    // The name is written with spaces around it. The message quotes "DBTable9" without them, so
    // the name is trimmed before the lookup.
    f.lookupDataSetBox()->setEditText("  DBTable9 ");
    f.lookupResultFieldBox()->showPopup();
    EXPECT_EQ(sink.messages, (QStringList{"Information: Lookup DataSet property is missing.",
                                          "Information: DataSet \"DBTable9\" can not be found."}));
    sink.messages.clear();
    // After trimming, this name is found. Its connection "Closed" is not open, so the dialog asks,
    // and the scripted Yes opens it and fills the result list.
    f.lookupDataSetBox()->setEditText(" DBTable2");
    sink.answers = {MessageAnswer::Yes};
    f.lookupResultFieldBox()->showPopup();
    EXPECT_EQ(items(f.lookupResultFieldBox()), (QStringList{"id", "name", "city"}));
    f.lookupResultFieldBox()->hidePopup();
    EXPECT_EQ(sink.messages,
              QStringList{"Information: The database connection \"Closed\" (Database property of "
                          "the DataSet) is not connected. Open it?"});
}

TEST_F(LookupFieldsDialog, AFailedOpenIsShownAsAnError) {
    // This table sits on "Broken", whose file lies in a folder that does not exist, so the open
    // that the Yes answer asks for fails.
    DatasetObject& broken = table("DBTable3", "customers", "Broken");
    // The failed open is reported with the application title as its caption. The title is set to a
    // known word here and cleared at the end of the test.
    roleState().ApplicationTitle = "Shop";
    DBTableFieldsForm f(broken);
    f.show();
    click(f.addButton());
    sink.answers = {MessageAnswer::Yes};
    f.keyFieldsBox()->showPopup();
    // The first message is the question about opening the connection. The second is the error from
    // the failed open.
    ASSERT_EQ(sink.messages.size(), 2);
    EXPECT_TRUE(sink.messages[1].startsWith("Shop: ")) << sink.messages[1].toStdString();
    // After the failed open, the key field list stays empty.
    EXPECT_EQ(f.keyFieldsBox()->count(), 0);
    roleState().ApplicationTitle.clear();
}

} // namespace
