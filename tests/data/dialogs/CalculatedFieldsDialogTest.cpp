// "Calculated Fields": definitions and their operands, the type rule of the
// operand panel, the "Result:" formula, and what "&OK" leaves in the object.
#include "data/dialogs/CalculatedFieldsDialog.h"
#include "data/dialogs/DefinitionDialogs.h"
#include "data/dialogs/DefinitionFormFixture.h"
#include "data/engine/DefinitionLists.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

using namespace dovetrel;
using namespace dovetrel::data;

namespace {

class CalculatedFieldsDialog : public test::DefinitionForm {
  protected:
    void SetUp() override {
        DefinitionForm::SetUp();
        // SetUp runs the base fixture's SetUp first, so that `table` can be called. `orders` keeps
        // the address of the object it returns, which is the dataset object every test edits.
        orders = &table("DBTable1", "orders");
    }

    // A real mouse click goes through Qt's event handling, so a disabled button ignores it.
    // TypesNotOfferedAndDeletion relies on this when it clicks Delete on a disabled operand panel.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    DatasetObject* orders = nullptr;
};

TEST_F(CalculatedFieldsDialog, OperandsAndFormula) {
    // The form is given the dataset object, but its edits reach `orders` only through OK. Cancel
    // leaves `orders` as it was, which the second test checks.
    DBTableCalFieldsForm f(*orders);
    EXPECT_EQ(f.windowTitle(), "Calculated Fields");
    // There is no definition to select yet, so the property editors stay disabled until Add
    // creates one.
    EXPECT_FALSE(f.properties()->isEnabled());
    QStringList types;
    for (int i = 0; i < f.dataTypeBox()->count(); ++i)
        types << f.dataTypeBox()->itemText(i);
    // The type box must offer exactly CalculatedFieldTypeNames(), in the same order. Types outside
    // that list get no index, as the second test shows.
    EXPECT_EQ(types, CalculatedFieldTypeNames());

    click(f.addButton());
    EXPECT_EQ(f.list()->item(0)->text(), "CalculatedField1");
    EXPECT_EQ(f.dataTypeBox()->currentText(), "Currency");
    EXPECT_EQ(f.fieldSizeEdit()->value(), 20);
    EXPECT_TRUE(f.operandPanel()->isEnabled());
    // A new definition has no operands, so its formula equals the formula of a default-constructed
    // TTableCalField. The tooltip repeats the full text, which may be too long for the label.
    EXPECT_EQ(f.result()->text(), CalFieldFormulaText(TTableCalField{}));
    EXPECT_EQ(f.result()->toolTip(), f.result()->text());

    CalFieldOperandsBox* plus = f.plusFields();
    EXPECT_FALSE(plus->multiplyBox()->isEnabled()) << "no operand selected";
    click(plus->addButton());
    // A new operand row shows its terms as "multiply * field / divide", and each term starts as
    // "1".
    EXPECT_EQ(plus->list()->item(0)->text(), "1 * 1 / 1");
    EXPECT_TRUE(plus->fieldNameBox()->isEnabled());
    plus->fieldNameBox()->setEditText("amount");
    plus->divideBox()->setEditText("2");
    // Setting the edit text of the term boxes rewrites the row at once, with no separate apply
    // step.
    EXPECT_EQ(plus->list()->item(0)->text(), "1 * amount / 2");
    click(f.minusFields()->addButton());
    // Each group is wrapped in parentheses and then joined by " - ". For example, plus "(1 *
    // amount / 2)" and minus "(1 * 1 / 1)" become "((1 * amount / 2)) - ((1 * 1 / 1))".
    EXPECT_EQ(f.result()->text(), "((1 * amount / 2)) - ((1 * 1 / 1))");
    EXPECT_EQ(f.result()->toolTip(), "((1 * amount / 2)) - ((1 * 1 / 1))");
    click(f.minusFields()->clearButton());
    // With the minus group empty, only the plus group remains and no outer pair of parentheses is
    // added.
    EXPECT_EQ(f.result()->text(), "(1 * amount / 2)");
    EXPECT_TRUE(sink.messages.isEmpty()) << "operands are deleted without questions";

    // Boolean takes no operands.
    f.dataTypeBox()->setCurrentText("Boolean");
    EXPECT_FALSE(f.operandPanel()->isEnabled());
    f.dataTypeBox()->setCurrentText("Integer");
    EXPECT_TRUE(f.operandPanel()->isEnabled());

    // A second definition has its own operands; the first keeps its own.
    click(f.addButton());
    EXPECT_EQ(f.list()->item(1)->text(), "CalculatedField2");
    // The operand panel always shows the current definition's operands, and a fresh definition has
    // none.
    EXPECT_EQ(plus->list()->count(), 0);
    f.list()->setCurrentRow(0);
    // Going back to row 0 reloads the one operand of the first definition and its Integer type.
    EXPECT_EQ(plus->list()->count(), 1);
    EXPECT_EQ(f.dataTypeBox()->currentText(), "Integer");

    click(f.okButton());
    ASSERT_EQ(orders->calFields().size(), 2u);
    const TTableCalField& first = orders->calFields()[0];
    // The Integer choice and the cleared minus group both reach `orders` through OK.
    EXPECT_EQ(first.FieldType, ftInteger);
    ASSERT_EQ(first.PlusFields.size(), 1u);
    EXPECT_EQ(first.PlusFields[0].FieldName, "amount");
    EXPECT_EQ(first.PlusFields[0].Divide, "2");
    EXPECT_TRUE(first.MinusFields.empty());
}

TEST_F(CalculatedFieldsDialog, TypesNotOfferedAndDeletion) {
    // ftLargeint is not among the offered type names. Its two plus operands are given as multiply,
    // field and divide terms.
    TTableCalField wide;
    wide.FieldName = "Big";
    wide.FieldType = ftLargeint;
    wide.PlusFields = {{"1", "amount", "1"}, {"2", "id", "1"}};
    // NewCalculatedField is given the existing list. It names the new definition
    // "CalculatedField1", which the check after deleting row 0 confirms.
    orders->calFields() = {wide, NewCalculatedField({wide})};
    {
        DBTableCalFieldsForm f(*orders);
        f.list()->setCurrentRow(0);
        // An unoffered type leaves the box with no current item and keeps the operand panel
        // disabled.
        EXPECT_EQ(f.dataTypeBox()->currentIndex(), -1) << "LargeInt is not in the list";
        EXPECT_FALSE(f.operandPanel()->isEnabled());
        f.plusFields()->list()->setCurrentRow(1);
        click(f.plusFields()->deleteButton());
        // The Delete button sits inside the disabled panel, so the click removes nothing.
        EXPECT_EQ(f.fields()[0].PlusFields.size(), 2u) << "the panel is disabled";
        // Choosing Float re-enables the panel while row 1 stays selected. The next Delete
        // therefore removes "id" and keeps "amount".
        f.dataTypeBox()->setCurrentText("Float");
        EXPECT_EQ(f.fields()[0].FieldType, ftFloat);
        click(f.plusFields()->deleteButton());
        ASSERT_EQ(f.fields()[0].PlusFields.size(), 1u);
        EXPECT_EQ(f.fields()[0].PlusFields[0].FieldName, "amount");
        click(f.deleteButton());
        ASSERT_EQ(f.fields().size(), 1u);
        EXPECT_EQ(f.fields()[0].FieldName, "CalculatedField1");
        // Cancel throws away the deletions above: `orders` still has two definitions, and the
        // first still has both of its operands.
        click(f.cancelButton());
        EXPECT_EQ(orders->calFields().size(), 2u);
        EXPECT_EQ(orders->calFields()[0].PlusFields.size(), 2u) << "the dialog edits deep copies";
    }
    DBTableCalFieldsForm f(*orders);
    // The scripted sink answers Yes to the one confirmation that Clear asks.
    sink.answers = {MessageAnswer::Yes};
    click(f.clearButton());
    EXPECT_EQ(sink.messages, QStringList{"Confirm: Are you sure you want to delete all the fields?"});
    EXPECT_EQ(f.list()->count(), 0);
    // With no definitions left, the property editors are disabled again.
    EXPECT_FALSE(f.properties()->isEnabled());
    click(f.okButton());
    EXPECT_TRUE(orders->calFields().empty());
}

TEST_F(CalculatedFieldsDialog, TermListsAreTheDatasetsFields) {
    DBTableCalFieldsForm f(*orders);
    // The form is shown so that the term box's popup can really open.
    f.show();
    click(f.addButton());
    click(f.minusFields()->addButton());
    // Its items are read after showPopup, the point at which this box fills its list.
    OnDemandComboBox* term = f.minusFields()->multiplyBox();
    term->showPopup();
    QStringList names;
    for (int i = 0; i < term->count(); ++i)
        names << term->itemText(i);
    term->hidePopup();
    // The items are the field names of `orders`, in the dataset's own order.
    EXPECT_EQ(names, (QStringList{"id", "customer_id", "amount"}));
    EXPECT_EQ(term->currentText(), "1");
    // Listing the field names did not leave the dataset active.
    EXPECT_FALSE(orders->dataset().active());
}

} // namespace
