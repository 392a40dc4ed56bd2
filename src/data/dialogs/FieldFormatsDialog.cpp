#include "data/dialogs/FieldFormatsDialog.h"

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DefinitionLists.h"
#include "data/engine/LiveDataSet.h"
#include "model/Messages.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace dovetrel::data {

namespace {

std::vector<TFieldFormat>& formatsOf(TAuObject& object) {
    if (auto* query = dynamic_cast<DBQueryBlock*>(object.Block.get())) return query->FieldFormats;
    return dynamic_cast<DBTableBlock&>(*object.Block).FieldFormats;
}

} // namespace

FieldFormatsForm::FieldFormatsForm(TAuObject& object, QWidget* parent)
    : QDialog(parent), m_target(formatsOf(object)), m_formats(m_target) {
    setWindowTitle(QStringLiteral("Field Formats"));
    auto* layout = new QVBoxLayout(this);

    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Format")});
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 300);
    layout->addWidget(m_list);

    auto* editors = new QGridLayout;
    m_fieldNameLabel = new QLabel(QStringLiteral("Field Name:"));
    m_fieldName = new QComboBox;
    m_fieldName->setEditable(true);
    m_fieldName->setInsertPolicy(QComboBox::NoInsert);
    // Only an open dataset offers its fields: the formats are for what it shows.
    if (DatasetObject* dataset = datasetObjectOf(object); dataset && dataset->dataset().active())
        m_fieldName->addItems(dataset->dataset().fieldNames());
    m_formatLabel = new QLabel(QStringLiteral("Display Format:"));
    m_format = new QLineEdit;
    editors->addWidget(m_fieldNameLabel, 0, 0);
    editors->addWidget(m_fieldName, 0, 1);
    editors->addWidget(m_formatLabel, 1, 0);
    editors->addWidget(m_format, 1, 1);
    layout->addLayout(editors);
    auto* note =
        new QLabel(QStringLiteral("Samples:  integer and float: #,##0.##; DateTime: mm/dd/yyy hh:nn:ss; "
                                  "others: The value is: ~ (The ~ will be replaced by the value)"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    m_add = data::addButton(buttons, QStringLiteral("&Add"), [this] { add(); });
    m_delete = data::addButton(buttons, QStringLiteral("&Delete"), [this] { remove(); });
    m_clear = data::addButton(buttons, QStringLiteral("C&lear..."), [this] { clearAll(); });
    buttons->addStretch();
    m_ok = data::addButton(buttons, QStringLiteral("&OK"), [this] { accept(); });
    m_cancel = data::addButton(buttons, QStringLiteral("&Cancel"), [this] { reject(); });
    static_cast<QPushButton*>(m_ok)->setDefault(true);
    layout->addLayout(buttons);

    for (size_t i = 0; i < m_formats.size(); ++i) {
        new QTreeWidgetItem(m_list);
        showRow(int(i));
    }
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { showEntry(); });
    connect(m_fieldName, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        const int index = current();
        if (index < 0) return;
        m_formats[size_t(index)].FieldName = text;
        showRow(index);
        m_changed = true;
    });
    connect(m_format, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int index = current();
        if (index < 0) return;
        m_formats[size_t(index)].Format = text;
        showRow(index);
        m_changed = true;
    });
    showEntry();
}

int FieldFormatsForm::current() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

void FieldFormatsForm::select(int index) {
    m_list->clearSelection();
    if (index < 0) return;
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

void FieldFormatsForm::showEntry() {
    const int index = current();
    const TFieldFormat entry = index >= 0 ? m_formats[size_t(index)] : TFieldFormat{};
    setComboText(m_fieldName, entry.FieldName);
    {
        const QSignalBlocker blocker(m_format);
        m_format->setText(entry.Format);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_fieldNameLabel, m_fieldName, m_formatLabel, m_format})
        w->setEnabled(index >= 0);
}

void FieldFormatsForm::showRow(int index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    item->setText(0, m_formats[size_t(index)].FieldName);
    item->setText(1, m_formats[size_t(index)].Format);
}

void FieldFormatsForm::add() {
    m_formats.push_back(NewFieldFormat());
    new QTreeWidgetItem(m_list);
    showRow(int(m_formats.size()) - 1);
    m_changed = true;
    select(int(m_formats.size()) - 1);
}

void FieldFormatsForm::remove() {
    const int index = current();
    if (index < 0) return;
    m_formats.erase(m_formats.begin() + index);
    m_changed = true;
    delete m_list->takeTopLevelItem(index);
    showEntry();
}

void FieldFormatsForm::clearAll() {
    if (m_formats.empty()) return;
    const MessageAnswer answer =
        showMessage(QStringLiteral("Clear"), QStringLiteral("Delete all the items, continue?"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return;
    m_formats.clear();
    m_list->clear();
    m_changed = true;
    showEntry();
}

void FieldFormatsForm::accept() {
    if (m_changed) m_target = m_formats;
    QDialog::accept();
}

bool EditFieldFormats(TAuObject& object, QWidget* parent) {
    if ((object.ObjectType != otDBQuery && object.ObjectType != otDBTable) || !object.Block) return false;
    FieldFormatsForm form(object, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
