/*
 * Edits a vector of PanelEntry held in m_entries. showEntries rebuilds the list rows from it and
 * selects one. showSelected copies the selected entry into the fields below, and store copies the
 * fields back into the entry and its row. m_showing keeps those two from setting each other off
 * while widgets are filled. result compares the entries with the copy taken at construction.
 */
#include "designer/editors/PanelListDialog.h"

#include "designer/editors/EditorButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dovetrel {

namespace {

// The words in the order offered, and the stored alignment of each.
const QStringList kWords = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
// kStored[i] is the stored alignment of kWords[i], so Center stores 2 and Right stores 1.
constexpr uint8_t kStored[] = {0, 2, 1};

// Stored 2 gives "Center"; a stored value found nowhere falls back to "Left".
QString alignmentWord(uint8_t stored) {
    for (size_t i = 0; i < std::size(kStored); ++i)
        if (kStored[i] == stored) return kWords[qsizetype(i)];
    return kWords[0];
}

} // namespace

// m_initial is declared before m_entries, so it copies entries before m_entries moves from them.
PanelListDialog::PanelListDialog(Kind kind, std::vector<PanelEntry> entries, QWidget* parent)
    : QDialog(parent),
      m_newCaption(kind == StatusPanels ? QStringLiteral("New Panel") : QStringLiteral("New Column")),
      m_initial(entries), m_entries(std::move(entries)) {
    setWindowTitle(kind == StatusPanels ? QStringLiteral("Status Bar Panels Editor")
                                        : QStringLiteral("ListView Column Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Caption"), QStringLiteral("Alignment"), QStringLiteral("Width")});
    top->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_clear = new QPushButton(QStringLiteral("C&lear"), this);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_clear);
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);

    auto* fields = new QFormLayout;
    m_caption = new QLineEdit(this);
    m_alignment = new QComboBox(this);
    m_alignment->addItems(kWords);
    m_width = new QSpinBox(this);
    m_width->setRange(1, 9999);
    fields->addRow(QStringLiteral("Caption:"), m_caption);
    fields->addRow(QStringLiteral("Alignment:"), m_alignment);
    fields->addRow(QStringLiteral("Width:"), m_width);
    layout->addLayout(fields);
    layout->addWidget(okCancelButtons(this));

    connect(m_add, &QPushButton::clicked, this, [this] {
        // New entries are left-aligned, 100 wide, and become the selection.
        m_entries.push_back({m_newCaption, 0, 100});
        showEntries(int(m_entries.size()) - 1);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const int at = m_list->indexOfTopLevelItem(m_list->currentItem());
        if (at < 0) return;
        m_entries.erase(m_entries.begin() + at);
        // Keeps the same position selected, or the new last one. Deleting row 2 of 3 selects row
        // 1; deleting the only entry gives -1, no selection.
        showEntries(std::min(at, int(m_entries.size()) - 1));
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_entries.clear();
        showEntries(-1);
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &PanelListDialog::showSelected);
    connect(m_caption, &QLineEdit::textEdited, this, &PanelListDialog::store);
    connect(m_alignment, &QComboBox::activated, this, &PanelListDialog::store);
    connect(m_width, &QSpinBox::valueChanged, this, &PanelListDialog::store);
    showEntries(m_entries.empty() ? -1 : 0);
    resize(420, 360);
}

// Compares by value, so entries edited back to their starting state give nothing.
std::optional<std::vector<PanelEntry>> PanelListDialog::result() const {
    if (m_entries == m_initial) return std::nullopt;
    return m_entries;
}

// m_showing is set while rows are rebuilt, so selection changes from clear() don't reach
// showSelected. The explicit call afterwards covers a selection that didn't change, which emits no
// signal.
void PanelListDialog::showEntries(int select) {
    m_showing = true;
    m_list->clear();
    for (const PanelEntry& e : m_entries)
        new QTreeWidgetItem(m_list, {e.caption, alignmentWord(e.alignment), QString::number(e.width)});
    m_showing = false;
    m_list->setCurrentItem(select >= 0 ? m_list->topLevelItem(select) : nullptr);
    showSelected();
}

void PanelListDialog::showSelected() {
    if (m_showing) return;
    const int at = m_list->indexOfTopLevelItem(m_list->currentItem());
    const bool any = at >= 0;
    // The fields edit the selected entry only.
    for (QWidget* w : std::initializer_list<QWidget*>{m_caption, m_alignment, m_width, m_delete})
        w->setEnabled(any);
    m_clear->setEnabled(!m_entries.empty());
    // m_showing again guards the setters below, whose change signals are connected to store.
    m_showing = true;
    if (any) {
        const PanelEntry& e = m_entries[size_t(at)];
        m_caption->setText(e.caption);
        m_alignment->setCurrentText(alignmentWord(e.alignment));
        m_width->setValue(e.width);
    } else {
        m_caption->clear();
    }
    m_showing = false;
}

void PanelListDialog::store() {
    if (m_showing) return;
    QTreeWidgetItem* item = m_list->currentItem();
    const int at = m_list->indexOfTopLevelItem(item);
    if (at < 0) return;
    PanelEntry& e = m_entries[size_t(at)];
    e.caption = m_caption->text();
    // The combo index maps back through kStored: index 1, Center, stores 2. max turns an index of
    // -1 into 0.
    e.alignment = kStored[size_t(std::max(0, m_alignment->currentIndex()))];
    e.width = m_width->value();
    // The row is updated in place rather than rebuilt, so the selection stays where it is.
    item->setText(0, e.caption);
    item->setText(1, alignmentWord(e.alignment));
    item->setText(2, QString::number(e.width));
}

} // namespace dovetrel
