/*
 * Manages the columns of a grid block. Free functions do the work that needs no window: entry
 * text, appending columns from field names, moving a column, and planning and performing an add.
 * `DBGridColumnsForm` edits `m_block` in place. Every widget change passes through `edit()`, which
 * writes into the current column and calls `columnsChanged()` to set the changed flag and call the
 * context's callback. `m_loading` is raised while the form fills its own widgets so their signals
 * are not written back. Structural changes rebuild the list with `fillList`, and `showColumn`
 * reloads the editors.
 */
#include "data/dialogs/DBGridColumnsDialog.h"

#include "actions/ActionValue.h"
#include "data/dialogs/DefinitionDialogs.h"
#include "data/dialogs/SelectFieldsDialog.h"
#include "objects/QtMapping.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace dovetrel {

namespace {

// Title of the questions asked while adding.
const QString kInformation = QStringLiteral("Information");

// Yes gives one empty column, No gives nothing; neither plan carries a dataset.
GridAddPlan askManual(MessageSink& messages, const QString& question) {
    return {data::confirmed(messages, kInformation, question) ? GridAddKind::EmptyColumn
                                                              : GridAddKind::Nothing,
            nullptr};
}

// A column drawn as a title cell above a body; a column bound to a field is
// filled, an empty one only outlined.
QIcon columnIcon(bool bound) {
    // Bound: blue outline, white body, filled title and three lines. Unbound: grey outline,
    // transparent body and a light grey title.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor ink = bound ? QColor(0x1F, 0x4E, 0x9A) : QColor(0x80, 0x80, 0x80);
    p.setPen(ink);
    p.setBrush(bound ? QColor(0xFF, 0xFF, 0xFF) : Qt::transparent);
    p.drawRect(3, 1, 9, 13);
    p.fillRect(4, 2, 8, 3, bound ? ink : QColor(0xC0, 0xC0, 0xC0));
    // Draws body lines at y = 7, 10 and 13.
    if (bound)
        for (int y = 7; y < 14; y += 3)
            p.drawLine(5, y, 10, y);
    return QIcon(pixmap);
}

// The pick list's text editor: applied only when the text was changed.
class PickListEditor final : public QDialog {
  public:
    // Shows the lines joined with newlines; `lines()` splits the text back.
    PickListEditor(const QStringList& lines, QWidget* parent) : QDialog(parent) {
        setWindowTitle(QStringLiteral("Text Editor"));
        m_text = new QPlainTextEdit(this);
        m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_text->setPlainText(lines.join(u'\n'));
        auto* buttons = new QHBoxLayout;
        data::addOkCancel(*this, buttons);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_text);
        layout->addLayout(buttons);
        resize(360, 280);
    }

    QStringList lines() const { return SplitLines(m_text->toPlainText()); }

  private:
    QPlainTextEdit* m_text;
};

// The item index is the stored alignment value and is cast straight to `uint8_t` when edited.
QComboBox* alignmentBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // In the order of the stored alignment values.
    box->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    return box;
}

QPushButton* button(const QString& text, QWidget* parent, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// ---- without the window ---------------------------------------------------

QString gridColumnEntryText(const DBGridColumnBlock& column, int index) {
    // An unnamed column is shown by its zero-based position, e.g. the third becomes "[Column2]".
    return column.FieldName.isEmpty() ? QStringLiteral("[Column%1]").arg(index) : column.FieldName;
}

// Appends one column per name, an empty name included. Fonts and the title color come from the
// grid. A web project gets `clNone` as the body color instead of the grid's color.
void appendGridColumns(DBGridBlock& block, const QStringList& fieldNames, bool webProject) {
    for (const QString& name : fieldNames) {
        DBGridColumnBlock column;
        column.FieldName = name;
        column.Color = webProject ? clNone : block.Color;
        column.Font = block.Font;
        column.TitleColor = block.FixedColor;
        column.TitleFont = block.TitleFont;
        block.Columns.push_back(std::move(column));
    }
}

// Returns the new index, or `index` unchanged when either position is out of range. For A B C D,
// index 1 with delta 2 rotates B past C and D, giving A C D B. Index 2 with delta −1 rotates [B,
// C] to give A C B D.
int moveGridColumn(DBGridBlock& block, int index, int delta) {
    const int count = int(block.Columns.size());
    const int target = index + delta;
    if (index < 0 || index >= count || target < 0 || target >= count) return index;
    auto from = block.Columns.begin() + index;
    auto to = block.Columns.begin() + target;
    if (delta > 0)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    return target;
}

// Decides how to add columns: manually when the dataset name is missing, not found or not a
// dataset; by picking fields once the dataset is active. Refusing to open the dataset, or a failed
// open, returns an empty plan without offering a manual add.
GridAddPlan planGridColumnAdd(const DBGridBlock& block, const GridColumnsContext& context) {
    // `context.messages` must be set; it is dereferenced without a check.
    MessageSink& messages = *context.messages;
    const QString& path = block.DataSetName;
    if (path.isEmpty())
        return askManual(messages, QStringLiteral("The DataSet property is missing. Add column manually?"));
    const QString quoted = u'"' + path + u'"';
    // Without `findDataset`, the empty lookup leads to the "can not be found" question.
    const GridDatasetLookup found = context.findDataset ? context.findDataset(path) : GridDatasetLookup{};
    if (!found.dataset)
        return askManual(
            messages,
            found.otherKind
                ? QStringLiteral("The Object %1 is not a DataSet object. Add column manually?").arg(quoted)
                : QStringLiteral("The DataSet %1 can not be found. Add column manually?").arg(quoted));
    data::Dataset& dataset = found.dataset->dataset();
    if (!dataset.active()) {
        if (!data::confirmed(messages, kInformation,
                             QStringLiteral("The DataSet %1 is not active. Open it?").arg(quoted)))
            return {};
        // `kRaise` lets a failed open surface so `RunShowingFailure` can report it.
        if (!data::RunShowingFailure(messages, [&] { data::DoActive(*found.dataset, true, data::kRaise); }))
            return {};
    }
    // Checked again because the open may not have left the dataset active; the user is then
    // offered a manual column.
    if (dataset.active()) return {GridAddKind::SelectFields, found.dataset};
    return askManual(messages,
                     QStringLiteral("The DataSet %1 is not active. Add column manually?").arg(quoted));
}

// Returns the index of the first appended column, or −1 when nothing was added. With 3 columns and
// 2 fields chosen, it returns 3 and the new columns are 3 and 4.
int addGridColumns(DBGridBlock& block, const GridColumnsContext& context, const GridFieldSelector& select) {
    const GridAddPlan plan = planGridColumnAdd(block, context);
    QStringList names;
    switch (plan.kind) {
    case GridAddKind::Nothing:
        return -1;
    case GridAddKind::EmptyColumn:
        names << QString();
        break;
    case GridAddKind::SelectFields:
        // A cancelled or empty field selection adds nothing.
        if (!select(plan.dataset->dataset(), names) || names.isEmpty()) return -1;
        break;
    }
    const int first = int(block.Columns.size());
    appendGridColumns(block, names, context.webProject);
    return first;
}

// ---- the window -----------------------------------------------------------

DBGridColumnsForm::DBGridColumnsForm(DBGridBlock& block, GridColumnsContext context, QWidget* parent)
    : QDialog(parent), m_block(block), m_context(std::move(context)), m_fieldIcon(columnIcon(true)),
      m_emptyIcon(columnIcon(false)) {
    // The two column icons are drawn once per form, in the initializer list.
    setWindowTitle(QStringLiteral("DBGrid Columns"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("columns"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* addButton = button(QStringLiteral("Add"), this, "add");
    m_delete = button(QStringLiteral("Delete"), this, "delete");
    auto* clearButton = button(QStringLiteral("Clear"), this, "clear");
    m_up = button(QStringLiteral("Up"), this, "up");
    m_down = button(QStringLiteral("Down"), this, "down");
    auto* close = button(QStringLiteral("Close"), this, "close");

    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {addButton, m_delete, clearButton, m_up, m_down})
        listButtons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(m_list);
    left->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(buildGeneral());
    right->addWidget(buildTitle());
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);

    // A web page links a column's cells instead of offering a pick list.
    m_clickLinkLabel->setVisible(m_context.webProject);
    m_clickLink->setVisible(m_context.webProject);
    m_pickList->setVisible(!m_context.webProject);
    m_dropDownRowsLabel->setVisible(!m_context.webProject);
    m_dropDownRows->setVisible(!m_context.webProject);

    // A row change reloads the editors for that column.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showColumn(); });
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { remove(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The name combos are filled before the list, so `showColumn` sets its text in filled boxes;
    // the first column is then selected.
    fillFieldNames();
    fillList(0);
}

QWidget* DBGridColumnsForm::buildGeneral() {
    m_general = new QGroupBox(QStringLiteral("General"), this);
    m_general->setObjectName(QStringLiteral("general"));
    m_fieldName = new QComboBox(m_general);
    m_fieldName->setObjectName(QStringLiteral("fieldName"));
    m_fieldName->setEditable(true);
    m_alignment = alignmentBox(m_general, "alignment");
    m_width = new QSpinBox(m_general);
    m_width->setObjectName(QStringLiteral("width"));
    // `QSpinBox` clamps a stored width outside 1–9999 when it is shown. The clamp is not written
    // back, because `showColumn` sets the value under `m_loading`.
    m_width->setRange(1, 9999);
    m_readOnly = new QCheckBox(QStringLiteral("Read Only"), m_general);
    m_readOnly->setObjectName(QStringLiteral("readOnly"));
    m_dropDownRows = new QSpinBox(m_general);
    m_dropDownRows->setObjectName(QStringLiteral("dropDownRows"));
    // Same clamping for drop-down rows, 1–99.
    m_dropDownRows->setRange(1, 99);
    m_dropDownRowsLabel = new QLabel(QStringLiteral("DropDownRows:"), m_general);
    m_dropDownRowsLabel->setBuddy(m_dropDownRows);
    m_pickList = button(QStringLiteral("Pick List..."), m_general, "pickList");
    m_clickLink = new QComboBox(m_general);
    m_clickLink->setObjectName(QStringLiteral("clickLinkField"));
    m_clickLink->setEditable(true);
    m_clickLinkLabel = new QLabel(QStringLiteral("Click Link Field:"), m_general);
    m_clickLinkLabel->setBuddy(m_clickLink);

    auto* grid = new QGridLayout(m_general);
    auto labelled = [&](int row, const QString& text, QWidget* editor) {
        auto* label = new QLabel(text, m_general);
        label->setBuddy(editor);
        grid->addWidget(label, row, 0);
        grid->addWidget(editor, row, 1);
    };
    labelled(0, QStringLiteral("Field Name:"), m_fieldName);
    labelled(1, QStringLiteral("Alignment:"), m_alignment);
    labelled(2, QStringLiteral("Width:"), m_width);
    grid->addWidget(m_readOnly, 3, 1);
    grid->addWidget(m_dropDownRowsLabel, 4, 0);
    grid->addWidget(m_dropDownRows, 4, 1);
    grid->addWidget(m_pickList, 5, 1);
    grid->addWidget(m_clickLinkLabel, 6, 0);
    grid->addWidget(m_clickLink, 6, 1);
    // Body row: the `Font` member, the color inside `Font`, and the column's back color `Color`.
    grid->addLayout(fontButtons(
                        m_general, {"font", "fontColor", "backColor"}, &DBGridColumnBlock::Font,
                        [](DBGridColumnBlock& c) -> TColor& { return c.Font.Color; },
                        [](DBGridColumnBlock& c) -> TColor& { return c.Color; }),
                    7, 0, 1, 2);

    // The entry is refreshed too, so the list shows the new name and icon as it is typed.
    connect(m_fieldName, &QComboBox::editTextChanged, this, [this](const QString& text) {
        edit([&](DBGridColumnBlock& c) { c.FieldName = text; });
        updateEntry(current());
    });
    connect(m_alignment, &QComboBox::currentIndexChanged, this,
            [this](int index) { edit([&](DBGridColumnBlock& c) { c.Alignment = uint8_t(index); }); });
    connect(m_width, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](DBGridColumnBlock& c) { c.Width = value; }); });
    connect(m_readOnly, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](DBGridColumnBlock& c) { c.ReadOnly = on; }); });
    connect(m_dropDownRows, &QSpinBox::valueChanged, this,
            [this](int value) { edit([&](DBGridColumnBlock& c) { c.DropDownRows = value; }); });
    connect(m_pickList, &QPushButton::clicked, this, [this] { editPickList(); });
    // The web page reads the click link field from the pick list's first line.
    connect(m_clickLink, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // The whole pick list is replaced by the lines of this text.
        edit([&](DBGridColumnBlock& c) { c.PickList = SplitLines(text); });
    });
    return m_general;
}

QWidget* DBGridColumnsForm::buildTitle() {
    m_title = new QGroupBox(QStringLiteral("Title"), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_titleCaption = new QLineEdit(m_title);
    m_titleCaption->setObjectName(QStringLiteral("titleCaption"));
    m_titleAlignment = alignmentBox(m_title, "titleAlignment");

    auto* grid = new QGridLayout(m_title);
    auto* caption = new QLabel(QStringLiteral("Caption:"), m_title);
    caption->setBuddy(m_titleCaption);
    auto* alignment = new QLabel(QStringLiteral("Alignment:"), m_title);
    alignment->setBuddy(m_titleAlignment);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_titleCaption, 0, 1);
    grid->addWidget(alignment, 1, 0);
    grid->addWidget(m_titleAlignment, 1, 1);
    // Title row: `TitleFont`, its color, and `TitleColor`.
    grid->addLayout(fontButtons(
                        m_title, {"titleFont", "titleFontColor", "titleBackColor"},
                        &DBGridColumnBlock::TitleFont,
                        [](DBGridColumnBlock& c) -> TColor& { return c.TitleFont.Color; },
                        [](DBGridColumnBlock& c) -> TColor& { return c.TitleColor; }),
                    2, 0, 1, 2);

    connect(m_titleCaption, &QLineEdit::textChanged, this,
            [this](const QString& text) { edit([&](DBGridColumnBlock& c) { c.TitleCaption = text; }); });
    connect(m_titleAlignment, &QComboBox::currentIndexChanged, this,
            [this](int index) { edit([&](DBGridColumnBlock& c) { c.TitleAlignment = uint8_t(index); }); });
    return m_title;
}

// The member pointer chooses which font a button edits; each `ColorOf` returns a reference that
// `pickColor` writes through.
QLayout* DBGridColumnsForm::fontButtons(QWidget* group, const FontButtonNames& names,
                                        TFontData DBGridColumnBlock::*font, ColorOf fontColor,
                                        ColorOf backColor) {
    auto* row = new QHBoxLayout;
    auto* fontButton = button(QStringLiteral("Font..."), group, names.font);
    auto* fontColorButton = button(QStringLiteral("Font Color..."), group, names.fontColor);
    auto* backColorButton = button(QStringLiteral("Back Color..."), group, names.backColor);
    row->addWidget(fontButton);
    row->addWidget(fontColorButton);
    row->addWidget(backColorButton);
    // The font member and the color accessors are captured by value; the slots outlive this call.
    connect(fontButton, &QPushButton::clicked, this, [this, font] { pickFont(font); });
    connect(fontColorButton, &QPushButton::clicked, this, [this, fontColor] { pickColor(fontColor); });
    connect(backColorButton, &QPushButton::clicked, this, [this, backColor] { pickColor(backColor); });
    return row;
}

int DBGridColumnsForm::current() const {
    const int row = m_list->currentRow();
    // Yields −1 when there is no current row or the row lies past the columns.
    return row >= 0 && row < int(m_block.Columns.size()) ? row : -1;
}

void DBGridColumnsForm::fillFieldNames() {
    QStringList names;
    // Names come only from an active dataset; otherwise the boxes lose all their items.
    if (!m_block.DataSetName.isEmpty() && m_context.findDataset) {
        const GridDatasetLookup found = m_context.findDataset(m_block.DataSetName);
        if (found.dataset && found.dataset->dataset().active()) names = found.dataset->dataset().fieldNames();
    }
    // Clearing and refilling changes the edit text, which would otherwise reach `edit()`.
    m_loading = true;
    for (QComboBox* box : {m_fieldName, m_clickLink}) {
        // Each box keeps its typed text across the refill.
        const QString text = box->currentText();
        box->clear();
        box->addItems(names);
        box->setEditText(text);
    }
    m_loading = false;
}

void DBGridColumnsForm::fillList(int select) {
    // Under `m_loading`, row changes during the rebuild write nothing.
    m_loading = true;
    m_list->clear();
    for (int i = 0; i < int(m_block.Columns.size()); ++i) {
        m_list->addItem(QString());
        updateEntry(i);
    }
    m_loading = false;
    // The requested row is bounded to the list: `fillList(5)` with 3 columns selects 2, and an
    // empty list gives −1.
    m_list->setCurrentRow(m_list->count() ? qBound(0, select, m_list->count() - 1) : -1);
    // Called explicitly because `setCurrentRow` may not emit when the row number stays the same.
    showColumn();
}

void DBGridColumnsForm::updateEntry(int index) {
    QListWidgetItem* item = m_list->item(index);
    if (!item) return;
    const DBGridColumnBlock& column = m_block.Columns[size_t(index)];
    item->setText(gridColumnEntryText(column, index));
    item->setIcon(column.FieldName.isEmpty() ? m_emptyIcon : m_fieldIcon);
}

void DBGridColumnsForm::showColumn() {
    const int index = current();
    m_general->setEnabled(index >= 0);
    m_title->setEnabled(index >= 0);
    m_delete->setEnabled(index >= 0);
    m_up->setEnabled(index > 0);
    m_down->setEnabled(index >= 0 && index + 1 < int(m_block.Columns.size()));
    // A copy of the column, or a default one with no selection, so every editor is reset.
    const DBGridColumnBlock column = index >= 0 ? m_block.Columns[size_t(index)] : DBGridColumnBlock();
    m_loading = true;
    m_fieldName->setEditText(index >= 0 ? column.FieldName : QString());
    m_alignment->setCurrentIndex(column.Alignment);
    m_width->setValue(column.Width);
    m_readOnly->setChecked(column.ReadOnly);
    m_dropDownRows->setValue(column.DropDownRows);
    // The click link shows the first pick list line; `value(0)` gives an empty string for an empty
    // list.
    m_clickLink->setEditText(column.PickList.value(0));
    m_titleCaption->setText(column.TitleCaption);
    m_titleAlignment->setCurrentIndex(column.TitleAlignment);
    m_loading = false;
}

// Ignored while the form fills its widgets or when no column is current.
void DBGridColumnsForm::edit(const std::function<void(DBGridColumnBlock&)>& change) {
    const int index = current();
    if (m_loading || index < 0) return;
    change(m_block.Columns[size_t(index)]);
    columnsChanged();
}

void DBGridColumnsForm::columnsChanged() {
    m_changed = true;
    // The context's callback is optional.
    if (m_context.changed) m_context.changed();
}

void DBGridColumnsForm::add() {
    // The field picker runs only when the plan is to select fields.
    const int first = addGridColumns(m_block, m_context, [this](data::Dataset& dataset, QStringList& chosen) {
        return SelectFields(dataset, chosen, this);
    });
    // The questions may have opened the dataset.
    fillFieldNames();
    // Field names are refilled even when nothing was added.
    if (first < 0) return;
    fillList(first);
    columnsChanged();
}

void DBGridColumnsForm::remove() {
    const int index = current();
    if (index < 0) return;
    m_block.Columns.erase(m_block.Columns.begin() + index);
    // Keeps the same position: deleting index 2 of 3 selects index 1.
    fillList(index);
    columnsChanged();
}

void DBGridColumnsForm::clear() {
    if (m_block.Columns.empty()) return;
    // Asks only when there are columns to delete.
    if (!data::confirmed(*m_context.messages, QStringLiteral("Confirm"),
                         QStringLiteral("Are you sure you want to delete all the columns?")))
        return;
    m_block.Columns.clear();
    fillList(0);
    columnsChanged();
}

void DBGridColumnsForm::move(int delta) {
    const int index = current();
    const int moved = moveGridColumn(m_block, index, delta);
    // An unchanged index means no column was current or the target was out of range; nothing is
    // recorded.
    if (moved == index) return;
    fillList(moved);
    columnsChanged();
}

void DBGridColumnsForm::pickFont(TFontData DBGridColumnBlock::*font) {
    const int index = current();
    if (index < 0) return;
    // The current font is copied before the dialog opens.
    const TFontData old = m_block.Columns[size_t(index)].*font;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, toQFont(old), this);
    if (!ok) return;
    const TFontData picked = fromQFont(chosen, old);
    // Choosing the same font records no change.
    if (picked == old) return;
    edit([&](DBGridColumnBlock& c) { c.*font = picked; });
}

void DBGridColumnsForm::pickColor(ColorOf color) {
    const int index = current();
    if (index < 0) return;
    const TColor old = color(m_block.Columns[size_t(index)]);
    const QColor chosen = QColorDialog::getColor(toQColor(old), this);
    // An invalid color means the dialog was cancelled.
    if (!chosen.isValid()) return;
    const TColor picked = fromQColor(chosen);
    if (picked == old) return;
    edit([&](DBGridColumnBlock& c) { color(c) = picked; });
}

void DBGridColumnsForm::editPickList() {
    const int index = current();
    if (index < 0) return;
    PickListEditor editor(m_block.Columns[size_t(index)].PickList, this);
    if (editor.exec() != QDialog::Accepted) return;
    const QStringList lines = editor.lines();
    // Unchanged text records no change.
    if (lines == m_block.Columns[size_t(index)].PickList) return;
    edit([&](DBGridColumnBlock& c) { c.PickList = lines; });
}

// Edits are written into `block` while the form is open; the result tells whether any happened.
bool EditDBGridColumns(DBGridBlock& block, const GridColumnsContext& context, QWidget* parent) {
    DBGridColumnsForm form(block, context, parent);
    form.exec();
    return form.changed();
}

} // namespace dovetrel
