#include "data/dialogs/SQLParamsDialog.h"

#include "data/dialogs/DefinitionDialogs.h"
#include "data/engine/DefinitionLists.h"
#include "model/Messages.h"
#include "objects/ObjectRecord.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace dovetrel::data {

SQLParamsForm::SQLParamsForm(DatasetObject& query, QWidget* parent)
    : QDialog(parent), m_query(query), m_params(query.queryBlock()->Params) {
    setWindowTitle(QStringLiteral("SQL Parameters"));
    auto* layout = new QVBoxLayout(this);

    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Object"), QStringLiteral("Field")});
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 70);
    m_list->setColumnWidth(1, 200);
    m_list->setColumnWidth(2, 60);
    layout->addWidget(m_list);

    auto* editors = new QGridLayout;
    m_nameLabel = new QLabel(QStringLiteral("Name:"));
    m_name = new QLineEdit;
    m_objectLabel = new QLabel(QStringLiteral("Object:"));
    m_objectBox = new QComboBox;
    m_objectBox->addItems(GetSQLParamObjectNames(query.object()));
    m_fieldLabel = new QLabel(QStringLiteral("Field Name:"));
    m_fieldBox = new OnDemandComboBox([this](QStringList& names) { return fieldNames(names); });
    editors->addWidget(m_nameLabel, 0, 0);
    editors->addWidget(m_name, 0, 1);
    editors->addWidget(m_objectLabel, 1, 0);
    editors->addWidget(m_objectBox, 1, 1);
    editors->addWidget(m_fieldLabel, 2, 0);
    editors->addWidget(m_fieldBox, 2, 1);
    layout->addLayout(editors);

    auto* buttons = new QHBoxLayout;
    m_add = data::addButton(buttons, QStringLiteral("Add"), [this] { add(); });
    m_delete = data::addButton(buttons, QStringLiteral("Delete"), [this] { remove(); });
    m_clear = data::addButton(buttons, QStringLiteral("Clear"), [this] { clearAll(); });
    buttons->addStretch();
    m_ok = data::addButton(buttons, QStringLiteral("&OK"), [this] { accept(); });
    m_cancel = data::addButton(buttons, QStringLiteral("&Cancel"), [this] { reject(); });
    static_cast<QPushButton*>(m_ok)->setDefault(true);
    layout->addLayout(buttons);

    for (size_t i = 0; i < m_params.size(); ++i) {
        new QTreeWidgetItem(m_list);
        showRow(int(i));
    }
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { showEntry(); });
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_params[size_t(current())].Name = text;
        edited();
    });
    connect(m_objectBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        TSQLParam& p = m_params[size_t(current())];
        p.ObjectName = text;
        p.FieldName.clear();
        setComboText(m_fieldBox, QString());
        const bool dataset = objectIsDataset(text);
        m_fieldLabel->setEnabled(dataset);
        m_fieldBox->setEnabled(dataset);
        edited();
    });
    connect(m_fieldBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_params[size_t(current())].FieldName = text;
        edited();
    });
    select(m_params.empty() ? -1 : 0);
    showEntry();
}

int SQLParamsForm::current() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

void SQLParamsForm::select(int index) {
    m_list->clearSelection();
    if (index < 0) return;
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    m_list->setCurrentItem(item);
    item->setSelected(true);
}

void SQLParamsForm::showEntry() {
    const int index = current();
    const bool selected = index >= 0;
    const TSQLParam entry = selected ? m_params[size_t(index)] : TSQLParam{};
    {
        const QSignalBlocker name(m_name);
        m_name->setText(entry.Name);
    }
    setComboText(m_objectBox, entry.ObjectName);
    setComboText(m_fieldBox, entry.FieldName);
    for (QWidget* w : std::initializer_list<QWidget*>{m_nameLabel, m_name, m_objectLabel, m_objectBox})
        w->setEnabled(selected);
    const bool dataset = selected && objectIsDataset(entry.ObjectName);
    m_fieldLabel->setEnabled(dataset);
    m_fieldBox->setEnabled(dataset);
}

void SQLParamsForm::showRow(int index) {
    const TSQLParam& p = m_params[size_t(index)];
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    item->setText(0, p.Name);
    item->setText(1, p.ObjectName);
    item->setText(2, p.FieldName);
}

void SQLParamsForm::edited() {
    showRow(current());
    m_changed = true;
}

bool SQLParamsForm::objectIsDataset(const QString& path) const {
    TAuObject* root = FormRootOf(m_query.object());
    const TAuObject* object = root && !path.isEmpty() ? GetAuObjectFromName(*root, path) : nullptr;
    return object && (object->ObjectType == otDBQuery || object->ObjectType == otDBTable);
}

bool SQLParamsForm::fieldNames(QStringList& names) {
    const int index = current();
    if (index < 0) return false;
    const QString& path = m_params[size_t(index)].ObjectName;
    DatasetObject* source = m_query.context().findDataset ? m_query.context().findDataset(path) : nullptr;
    return source && GetDatasetFieldNames(*source, FieldListMessages::SQLParams, names);
}

void SQLParamsForm::add() {
    m_params.push_back(NewSQLParam(m_params));
    new QTreeWidgetItem(m_list);
    showRow(int(m_params.size()) - 1);
    m_changed = true;
    select(int(m_params.size()) - 1);
}

void SQLParamsForm::remove() {
    const int index = current();
    if (index < 0) return;
    const MessageAnswer answer =
        showMessage(QStringLiteral("Delete parameter"),
                    QStringLiteral("Delete parameter \"%1\", continue?").arg(m_params[size_t(index)].Name),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return;
    m_params.erase(m_params.begin() + index);
    delete m_list->takeTopLevelItem(index);
    m_changed = true;
    select(std::min(index, int(m_params.size()) - 1));
}

void SQLParamsForm::clearAll() {
    if (m_params.empty()) return;
    const MessageAnswer answer = showMessage(
        QStringLiteral("Clear parameters"), QStringLiteral("Delete all the parameters, continue?"),
        MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes);
    if (answer != MessageAnswer::Yes) return;
    m_params.clear();
    m_list->clear();
    m_changed = true;
    showEntry();
}

void SQLParamsForm::accept() {
    if (m_changed) m_query.queryBlock()->Params = m_params;
    QDialog::accept();
}

bool EditSQLParams(DatasetObject& query, QWidget* parent) {
    if (!query.isQuery()) return false;
    SQLParamsForm form(query, parent);
    return form.exec() == QDialog::Accepted && form.changed();
}

} // namespace dovetrel::data
