/*
 * Edits a menu as a QTreeWidget whose nodes map, through m_items, to each item's own record, name
 * and action list. load fills both from the incoming tree. showSelected copies the current node's
 * record into the property widgets, and store writes it back. build walks the tree in display
 * order to assemble the nested result. Children live only as tree nodes, so a record's own Items
 * list stays empty until build refills it. Any edit, add, delete, move or OnClick change sets
 * m_changed, which alone decides whether result gives a menu.
 */
#include "designer/editors/MenuEditorDialog.h"

#include "designer/editors/EditorButtons.h"
#include "model/StreamPrimitives.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace dovetrel {

namespace {

// The stored shortcut: the key's virtual code with the modifier bits.
constexpr int16_t kShift = 0x2000, kCtrl = 0x4000;
// kAlt is an int because 0x8000 doesn't fit int16_t; combined codes are narrowed only in code.
constexpr int kAlt = 0x8000;

// Packs key and modifiers into 16 bits through uint16_t, so the Alt bit becomes the sign bit. 'A'
// (0x41) with Ctrl gives 0x4041, and with Ctrl and Alt 0xC041, a negative int16_t.
int16_t code(int key, int modifiers) {
    return int16_t(uint16_t(key | modifiers));
}

// Captions of the flag check boxes. Their order must match flagMember's table, since index i in
// one is member i in the other.
const char* const kFlagNames[] = {"Enabled", "Visible", "Checked", "AutoCheck", "Default", "RadioItem"};

// Returns the TMenuItemData bool that flag box i shows; i must be below six.
bool TMenuItemData::*flagMember(size_t i) {
    static bool TMenuItemData::*const members[] = {&TMenuItemData::Enabled, &TMenuItemData::Visible,
                                                   &TMenuItemData::Checked, &TMenuItemData::AutoCheck,
                                                   &TMenuItemData::Default, &TMenuItemData::RadioItem};
    return members[i];
}

} // namespace

// Built once, on the first call. It holds "(None)" with code 0, Ctrl+A to Z, Ctrl+Alt+A to Z, F1
// to F12 under each of four prefixes, then the Ins, Del and BkSp entries: 109 in all, in combo box
// order.
const std::vector<std::pair<QString, int16_t>>& menuShortcuts() {
    static const std::vector<std::pair<QString, int16_t>> list = [] {
        std::vector<std::pair<QString, int16_t>> l{{QStringLiteral("(None)"), 0}};
        for (char c = 'A'; c <= 'Z'; ++c)
            l.push_back({QStringLiteral("Ctrl+%1").arg(QLatin1Char(c)), code(c, kCtrl)});
        for (char c = 'A'; c <= 'Z'; ++c)
            l.push_back({QStringLiteral("Ctrl+Alt+%1").arg(QLatin1Char(c)), code(c, kCtrl | kAlt)});
        // F keys are coded as 0x6F + f, so f = 1, labelled "F1", stores 0x70, and "Shift+F1"
        // stores 0x2070.
        const std::pair<const char*, int> prefixes[] = {
            {"", 0}, {"Ctrl+", kCtrl}, {"Shift+", kShift}, {"Shift+Ctrl+", kShift | kCtrl}};
        for (const auto& [prefix, modifiers] : prefixes)
            for (int f = 1; f <= 12; ++f)
                l.push_back(
                    {QStringLiteral("%1F%2").arg(QLatin1String(prefix)).arg(f), code(0x6F + f, modifiers)});
        const std::pair<const char*, int16_t> rest[] = {{"Ins", code(0x2D, 0)},
                                                        {"Shift+Ins", code(0x2D, kShift)},
                                                        {"Ctrl+Ins", code(0x2D, kCtrl)},
                                                        {"Del", code(0x2E, 0)},
                                                        {"Shift+Del", code(0x2E, kShift)},
                                                        {"Ctrl+Del", code(0x2E, kCtrl)},
                                                        {"Alt+BkSp", code(0x08, kAlt)},
                                                        {"Shift+Alt+BkSp", code(0x08, kShift | kAlt)}};
        for (const auto& [name, value] : rest)
            l.push_back({QLatin1String(name), value});
        return l;
    }();
    return list;
}

MenuEditorDialog::MenuEditorDialog(const std::vector<TMenuItemData>& menu, MessageSink& messages,
                                   QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setWindowTitle(QStringLiteral("Menu Editor"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    // Items are moved by dragging them onto other items.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    left->addWidget(m_tree);
    auto* buttons = new QHBoxLayout;
    auto* root = new QPushButton(QStringLiteral("Add Root Item"), this);
    auto* sub = new QPushButton(QStringLiteral("Add Sub Item"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete Item"), this);
    connect(root, &QPushButton::clicked, this, &MenuEditorDialog::addRootItem);
    connect(sub, &QPushButton::clicked, this, &MenuEditorDialog::addSubItem);
    connect(remove, &QPushButton::clicked, this, &MenuEditorDialog::deleteItem);
    buttons->addWidget(root);
    buttons->addWidget(sub);
    buttons->addWidget(remove);
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_properties = new QGroupBox(QStringLiteral("Menu Item Properties"), this);
    auto* form = new QFormLayout(m_properties);
    m_caption = new QLineEdit(m_properties);
    form->addRow(QStringLiteral("Caption:"), m_caption);
    m_shortcut = new QComboBox(m_properties);
    // Each entry's code is the combo item's data, which showSelected looks up and store reads
    // back.
    for (const auto& [name, value] : menuShortcuts())
        m_shortcut->addItem(name, value);
    form->addRow(QStringLiteral("Shot Cut:"), m_shortcut);
    auto* flags = new QGridLayout;
    for (size_t i = 0; i < std::size(kFlagNames); ++i) {
        auto* box = new QCheckBox(QLatin1String(kFlagNames[i]), m_properties);
        // The six boxes fill a two-column grid: box i goes to row i / 2, column i % 2.
        flags->addWidget(box, int(i / 2), int(i % 2));
        m_flags.push_back(box);
        connect(box, &QCheckBox::toggled, this, &MenuEditorDialog::store);
    }
    form->addRow(flags);
    m_group = new QSpinBox(m_properties);
    m_group->setRange(0, 255);
    form->addRow(QStringLiteral("GroupIndex:"), m_group);
    m_onClick = new QLabel(m_properties);
    m_onClickButton = new QPushButton(QStringLiteral("..."), m_properties);
    // Three widths of "M" wide.
    m_onClickButton->setFixedWidth(m_onClickButton->fontMetrics().horizontalAdvance(u'M') * 3);
    connect(m_onClickButton, &QPushButton::clicked, this, &MenuEditorDialog::editOnClick);
    auto* onClick = new QHBoxLayout;
    onClick->addWidget(m_onClick, 1);
    onClick->addWidget(m_onClickButton);
    form->addRow(QStringLiteral("OnClick:"), onClick);
    right->addWidget(m_properties);
    right->addStretch();
    right->addWidget(okCancelButtons(this));
    layout->addLayout(right);

    connect(m_caption, &QLineEdit::textEdited, this, &MenuEditorDialog::store);
    connect(m_shortcut, &QComboBox::activated, this, &MenuEditorDialog::store);
    connect(m_group, &QSpinBox::valueChanged, this, &MenuEditorDialog::store);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MenuEditorDialog::showSelected);
    // A drag move changes only tree order, which no record holds, so the move marks the menu
    // changed here.
    connect(m_tree->model(), &QAbstractItemModel::rowsMoved, this, [this] { changed(); });

    // showSelected then shows whichever node is current, or disables the properties box when none
    // is.
    load(nullptr, menu);
    m_tree->expandAll();
    showSelected();
    resize(560, 400);
}

// Recursive. Each record gets a node under parent (or at top level) and takes its packed name and
// actions from the hint. Its child list is cleared and its "&" removed before its children load
// under the new node. Unpacking problems go to the message sink.
void MenuEditorDialog::load(QTreeWidgetItem* parent, const std::vector<TMenuItemData>& items) {
    for (const TMenuItemData& data : items) {
        QTreeWidgetItem* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        Item item{data, GetPackedName(data.Hint), {}};
        UnpackActions(data.Hint, item.actions, m_messages);
        item.data.Items.clear();
        item.data.Caption.remove(u'&');
        node->setText(0, item.data.Caption);
        m_items[node] = std::move(item);
        load(node, data.Items);
    }
}

// Names the new item MenuItem<n> for the smallest n no item uses: with MenuItem1 and MenuItem3
// present it picks MenuItem2. The map entry is stored before setCurrentItem, so showSelected,
// reached through currentItemChanged, finds the new node.
QTreeWidgetItem* MenuEditorDialog::addItem(QTreeWidgetItem* parent) {
    std::set<QString> used;
    for (const auto& [node, item] : m_items)
        used.insert(item.name);
    int n = 1;
    while (used.count(QStringLiteral("MenuItem%1").arg(n)))
        ++n;
    const QString name = QStringLiteral("MenuItem%1").arg(n);
    QTreeWidgetItem* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    Item item;
    item.name = name;
    item.data.Caption = name;
    node->setText(0, name);
    m_items[node] = std::move(item);
    if (parent) parent->setExpanded(true);
    m_tree->setCurrentItem(node);
    changed();
    return node;
}

void MenuEditorDialog::addRootItem() {
    addItem(nullptr);
}

// Does nothing without a selected item, since a sub item needs a parent.
void MenuEditorDialog::addSubItem() {
    if (QTreeWidgetItem* parent = m_tree->currentItem()) addItem(parent);
}

void MenuEditorDialog::deleteItem() {
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node) return;
    // The item goes with its children.
    std::vector<QTreeWidgetItem*> gone{node};
    // Breadth-first: gone grows while it is walked, collecting every descendant so that their map
    // entries are erased before the nodes are freed.
    for (size_t i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone[i]->childCount(); ++c)
            gone.push_back(gone[i]->child(c));
    for (QTreeWidgetItem* g : gone)
        m_items.erase(g);
    // Deleting a QTreeWidgetItem also deletes its children. showSelected then reflects whichever
    // node is current afterwards.
    delete node;
    changed();
    showSelected();
}

// Empty for a node the dialog holds no record of.
QString MenuEditorDialog::itemName(QTreeWidgetItem* node) const {
    const auto found = m_items.find(node);
    return found == m_items.end() ? QString() : found->second.name;
}

// Matched by box text, which is the kFlagNames caption, e.g. "Checked"; any other caption gives
// null.
QCheckBox* MenuEditorDialog::flag(const QString& caption) const {
    for (QCheckBox* box : m_flags)
        if (box->text() == caption) return box;
    return nullptr;
}

// Walks parent's children (or the top level) in tree order. Each item's name and actions are
// packed into its hint, and its children are built recursively. at() relies on every tree node
// having a map entry.
std::vector<TMenuItemData> MenuEditorDialog::build(QTreeWidgetItem* parent) const {
    std::vector<TMenuItemData> items;
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* node = parent ? parent->child(i) : m_tree->topLevelItem(i);
        const Item& item = m_items.at(node);
        TMenuItemData data = item.data;
        PackActions(item.name, item.actions, data.Hint, m_messages);
        data.Items = build(node);
        items.push_back(std::move(data));
    }
    return items;
}

// Goes by m_changed, not by comparison, so an edit undone by hand still gives a menu, with its
// captions lacking "&".
std::optional<std::vector<TMenuItemData>> MenuEditorDialog::result() const {
    if (!m_changed) return std::nullopt;
    return build(nullptr);
}

// m_showing is set while the widgets are filled, because setChecked and setValue emit signals
// connected to store. Without it, store would rewrite the record and mark the menu changed. A
// shortcut code not in the list shows as "(None)", at index 0.
void MenuEditorDialog::showSelected() {
    const auto found = m_items.find(m_tree->currentItem());
    m_properties->setEnabled(found != m_items.end());
    if (found == m_items.end()) return;
    const TMenuItemData& data = found->second.data;
    m_showing = true;
    m_caption->setText(data.Caption);
    const int shortcut = m_shortcut->findData(data.ShortCut);
    m_shortcut->setCurrentIndex(std::max(0, shortcut));
    for (size_t i = 0; i < m_flags.size(); ++i)
        m_flags[i]->setChecked(data.*flagMember(i));
    m_group->setValue(data.GroupIndex);
    m_onClick->setText(found->second.actions.empty() ? QStringLiteral("[None]")
                                                     : QStringLiteral("[Actions]"));
    m_showing = false;
}

// Works on a copy, so a cancelled edit, or an editor returning false, leaves the item's actions
// untouched. Without an actionEditor the button does nothing.
void MenuEditorDialog::editOnClick() {
    const auto found = m_items.find(m_tree->currentItem());
    if (found == m_items.end() || !actionEditor) return;
    TAuActions copy = found->second.actions;
    if (!actionEditor(copy, QStringLiteral("Actions (OnClick)"))) return;
    found->second.actions = std::move(copy);
    changed();
    showSelected();
}

// Writes every widget back into the current node's record, not just the one edited. A shortcut
// that showSelected displayed as "(None)" is therefore stored as 0 once any field of that item
// changes. The group index fits uint8_t because the spin box range is 0 to 255.
void MenuEditorDialog::store() {
    if (m_showing) return;
    const auto found = m_items.find(m_tree->currentItem());
    if (found == m_items.end()) return;
    TMenuItemData& data = found->second.data;
    data.Caption = m_caption->text();
    data.ShortCut = int16_t(m_shortcut->currentData().toInt());
    for (size_t i = 0; i < m_flags.size(); ++i)
        data.*flagMember(i) = m_flags[i]->isChecked();
    data.GroupIndex = uint8_t(m_group->value());
    found->first->setText(0, data.Caption);
    changed();
}

} // namespace dovetrel
