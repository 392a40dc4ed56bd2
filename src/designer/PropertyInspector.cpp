/*
 * Keeps a vector of Row entries whose closures read and write the live record, and builds the grid
 * from it: buildRows takes the rows of whichever object, form or project is shown and adds a name
 * item and a value item for each. ValueDelegate opens a line edit, a combo box or an ellipsis
 * button for a value cell according to the row's Editor. Typed or chosen text goes to apply, which
 * parses, clamps and checks it, then writes it through changeRow. changeRow reports a project row
 * with undo and redo closures built from keep and put, and any other row through the
 * editStarting/edited pair. After every change refreshValues rereads all value cells.
 */
#include "designer/PropertyInspector.h"

#include "designer/DesignerSettings.h"
#include "designer/InspectorValues.h"
#include "designer/editors/ColourDialog.h"
#include "designer/editors/DateTimeDialog.h"
#include "designer/editors/PictureEditorDialog.h"
#include "designer/editors/TextEditorDialog.h"
#include "model/Messages.h"
#include "model/ObjectRecord.h"
#include "model/Records.h"
#include "objects/ObjectControl.h"
#include "objects/QtMapping.h"
#include "platform/ProjectPaths.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace dovetrel {

namespace {

// The grey of a disabled row's value cell (16119285).
const QColor kDisabledFill(0xF5, 0xF5, 0xF5);

// "Icons (*.ico)|*.ico" as Qt's file dialog writes a filter.
QString qtFilter(const QString& filter) {
    // Parts come in description/pattern pairs. The loop condition skips a trailing unpaired part.
    // Each description is cut at its first '(' and ';' in the pattern becomes a space, so "Icons
    // (*.ico)|*.ico" gives "Icons (*.ico)".
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(),
                                                 QString(parts[i + 1]).replace(u';', u' '));
    // Qt separates several filters with ";;".
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// Opens the editor of a value cell by its row's kind and hands the result
// to the inspector, which writes the record and rereads the cell. Draws the
// value cells that show more than their text.
class ValueDelegate final : public QStyledItemDelegate {
  public:
    // The delegate is parented to the inspector, so Qt deletes it with the grid. Being a friend,
    // it reads the inspector's rows directly.
    explicit ValueDelegate(PropertyInspector& inspector)
        : QStyledItemDelegate(&inspector), m_inspector(inspector) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // Grid rows and m_rows share indexes because buildRows creates the items in m_rows order.
        const PropertyInspector::Row& row = m_inspector.m_rows[size_t(index.row())];
        using Editor = PropertyInspector::Editor;
        // No editor opens for a disabled row, so editValue returns nullptr for it.
        if (row.editor == Editor::Disabled) return nullptr;
        if (row.editor == Editor::Picked) {
            // The value is only shown; the ellipsis at the cell's right end changes it.
            auto* ellipsis = new QToolButton(parent);
            ellipsis->setText(QStringLiteral("..."));
            ellipsis->setAutoFillBackground(true);
            // The lambda captures the row index, not the Row, and pickValue checks the index and
            // the row's kind again before running its dialog.
            connect(ellipsis, &QToolButton::clicked, this,
                    [this, row = index.row()] { m_inspector.pickValue(row); });
            return ellipsis;
        }
        // Text, Integer and Real rows all type into a line edit. Numbers are parsed only later, in
        // apply.
        if (row.editor != Editor::Choice && row.editor != Editor::TypedChoice) return new QLineEdit(parent);
        auto* box = new QComboBox(parent);
        box->addItems(row.choices);
        // An editable box lets free text through. apply checks text against the list only for
        // Choice rows, so a TypedChoice row takes any word.
        box->setEditable(row.editor == Editor::TypedChoice);
        // A choice is applied as soon as it is made.
        connect(box, &QComboBox::activated, this,
                [this, box] { emit const_cast<ValueDelegate*>(this)->commitData(box); });
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor starts from the record's current value, not from the item's text.
        const QString value = m_inspector.valueText(index.row());
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(value);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(value);
    }

    // The model is bypassed: apply writes the record and rereads every cell. A refused value puts
    // the kept value back itself.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            m_inspector.apply(index.row(), box->currentText());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_inspector.apply(index.row(), line->text());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        // Line edits and boxes fill the cell. The button is a square as tall as the cell at its
        // right end: a cell from x=100 to 299, 20 high, gives a button from 280 to 299.
        if (!qobject_cast<QToolButton*>(editor)) {
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        const QRect cell = option.rect;
        editor->setGeometry(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const size_t at = size_t(index.row());
        // A row index past m_rows gets the default painting.
        if (at >= m_inspector.m_rows.size()) return QStyledItemDelegate::paint(painter, option, index);
        const PropertyInspector::Row& row = m_inspector.m_rows[at];
        // A disabled row ignores its reader and always shows a bold silver "Disabled" on the grey
        // fill.
        if (row.editor == PropertyInspector::Editor::Disabled) {
            painter->fillRect(option.rect, kDisabledFill);
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(QColor(0xC0, 0xC0, 0xC0));
            painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("Disabled"));
            return;
        }
        if (row.swatch) {
            // A 14-pixel swatch with a frame, 2 pixels inside the cell, then the name.
            QStyleOptionViewItem plain = option;
            // The default paint still draws the background and selection. Text and icon are
            // cleared because showValue also sets the colour as the item's decoration, and it
            // would otherwise be drawn twice.
            initStyleOption(&plain, index);
            plain.icon = QIcon();
            plain.features &= ~QStyleOptionViewItem::HasDecoration;
            plain.text.clear();
            QStyledItemDelegate::paint(painter, plain, index);
            const QRect cell = option.rect;
            // The box spans x+2 to x+15 and the text starts at x+20, leaving a gap after the
            // frame.
            const QRect box(cell.left() + 2, cell.top() + 2, 14, cell.height() - 4);
            painter->fillRect(box, row.swatch());
            painter->setPen(Qt::black);
            // The frame is shrunk by one pixel so that it stays on the filled box.
            painter->drawRect(box.adjusted(0, 0, -1, -1));
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(cell.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, row.read());
            return;
        }
        if (row.font) {
            // The face name in its own font and colour at the grid's size, on
            // a silver box when that colour would vanish into the grid.
            QStyleOptionViewItem plain = option;
            initStyleOption(&plain, index);
            plain.text.clear();
            QStyledItemDelegate::paint(painter, plain, index);
            auto [face, colour] = row.font();
            // The face keeps the grid's point size, so a large font still fits the row.
            face.setPointSizeF(option.font.pointSizeF());
            const QRect cell = option.rect;
            // Only the RGB values are compared; alpha is ignored.
            if (colour.rgb() == m_inspector.palette().color(QPalette::Base).rgb())
                painter->fillRect(cell.adjusted(1, 1, -1, -1), QColor(0xC0, 0xC0, 0xC0));
            painter->setFont(face);
            painter->setPen(colour);
            painter->drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, row.read());
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

  private:
    PropertyInspector& m_inspector;
};

// Two columns: the name column is 101 pixels wide and the value column takes the rest.
// AllEditTriggers opens a value's editor on a click or a keystroke. Only column 1 gets the
// delegate, so names are drawn and edited by default.
PropertyInspector::PropertyInspector(MessageSink& messages, ColourMemory& colours, QWidget* parent)
    : QTableWidget(0, 2, parent), m_messages(messages), m_colours(colours) {
    setObjectName(QStringLiteral("ValueEdit"));
    setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    verticalHeader()->hide();
    horizontalHeader()->resizeSection(0, 101);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegateForColumn(1, new ValueDelegate(*this));

    // Each dialog default opens a real dialog parented to the grid. Tests may swap any of them.
    dialogs.colour = [this](TColor current) { return ColourDialog::SelectColor(current, m_colours, this); };
    dialogs.font = [this](const TFontData& current) -> std::optional<TFontData> {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, toQFont(current), this);
        if (!ok) return std::nullopt;
        const TFontData font = fromQFont(chosen, current);
        // OK with the same font counts as no change, as InspectorDialogs requires.
        if (font == current) return std::nullopt;
        return font;
    };
    dialogs.picture = [this](const TPicture& current, bool iconOnly) {
        return PictureEditorDialog::EditImage(current, iconOnly, m_messages, this);
    };
    dialogs.lines = [this](const QStringList& current) { return TextEditorDialog::EditText(current, this); };
    dialogs.dateTime = [this](int mode, double current) {
        return DateTimeDialog::SelectDateTime(DateTimeDialog::Mode(mode), current, this);
    };
    dialogs.date = [this](double current) { return DateDialog::SelectDate(current, this); };
    // The file and folder dialogs both start in the project folder.
    dialogs.file = [this](const QString& filter) {
        return QFileDialog::getOpenFileName(this, QString(), GetProjectFolder(nullptr), qtFilter(filter));
    };
    dialogs.run = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    dialogs.folder = [this] {
        return QFileDialog::getExistingDirectory(this, QString(), GetProjectFolder(nullptr));
    };
}

// Showing a different object, or nullptr, clears all four sources first, so buildRows sees only
// the new one. nullptr leaves an empty grid.
void PropertyInspector::showObject(TAuObject* object) {
    if (object && object == m_object) {
        refreshValues();
        return;
    }
    clearRows();
    m_object = object;
    buildRows();
}

void PropertyInspector::showForm(TAutoRunForm* form, TFormData* record) {
    // The record must match too; the same form with another record is rebuilt.
    if (form && form == m_form && record == m_formRecord) {
        refreshValues();
        return;
    }
    clearRows();
    m_form = form;
    m_formRecord = record;
    buildRows();
}

void PropertyInspector::showProject(TAutoRunProject* project) {
    if (project && project == m_project) {
        refreshValues();
        return;
    }
    clearRows();
    m_project = project;
    buildRows();
}

void PropertyInspector::clearRows() {
    // Rows and editors go before the rows that they read are rebuilt.
    setRowCount(0);
    // The items and open editors have already been destroyed by this point, so no editor can call
    // into a row's closures after they are gone.
    m_rows.clear();
    m_object = nullptr;
    m_form = nullptr;
    m_formRecord = nullptr;
    m_project = nullptr;
}

// This is a linear search; with duplicate captions the first row wins.
int PropertyInspector::rowOf(const QString& caption) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].caption == caption) return int(i);
    return -1;
}

QString PropertyInspector::valueText(int row) const {
    if (row < 0 || size_t(row) >= m_rows.size()) return {};
    // A disabled row never calls its reader.
    return m_rows[size_t(row)].editor == Editor::Disabled ? QStringLiteral("Disabled")
                                                          : m_rows[size_t(row)].read();
}

QStringList PropertyInspector::choices(int row) const {
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].choices : QStringList();
}

bool PropertyInspector::rowDisabled(int row) const {
    return row >= 0 && size_t(row) < m_rows.size() && m_rows[size_t(row)].editor == Editor::Disabled;
}

QWidget* PropertyInspector::editValue(int row) {
    const QModelIndex cell = model()->index(row, 1);
    // Making the cell current opens its editor, unless it is open already.
    setCurrentIndex(cell);
    // Calling edit only when no editor exists keeps an open editor's text as typed. indexWidget is
    // still nullptr when createEditor declined.
    if (!indexWidget(cell)) edit(cell);
    return indexWidget(cell);
}

void PropertyInspector::pickValue(int index) {
    // An index out of range, a row that is not Picked, or a row without a dialog does nothing.
    if (index < 0 || size_t(index) >= m_rows.size()) return;
    const Row& row = m_rows[size_t(index)];
    if (row.editor != Editor::Picked || !row.pick) return;
    // The dialog changes the record itself inside changeRow, so the change is reported like a
    // typed one. The cells are then reread so that a swatch or face updates.
    changeRow(row, row.pick);
    refreshValues();
}

void PropertyInspector::buildRows() {
    // Only the first non-null source gives rows. clearRows normally leaves just one of them set.
    if (m_object)
        addKindRows();
    else if (m_form)
        addFormRows();
    else if (m_project)
        addProjectRows();
    setRowCount(int(m_rows.size()));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        auto* name = new QTableWidgetItem(m_rows[i].caption);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(int(i), 0, name);
        auto* value = new QTableWidgetItem;
        // A disabled value cell is not editable, so the edit triggers never reach createEditor for
        // it.
        value->setFlags(m_rows[i].editor == Editor::Disabled
                            ? Qt::ItemIsEnabled
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(int(i), 1, value);
        showValue(int(i));
    }
}

void PropertyInspector::refreshValues() {
    // One write can change what other rows read, so every row is reread, not only the edited one.
    for (size_t i = 0; i < m_rows.size(); ++i)
        showValue(int(i));
}

void PropertyInspector::showValue(int row) {
    QTableWidgetItem* value = item(row, 1);
    // There is no item while the grid has fewer rows than m_rows.
    if (!value) return;
    value->setText(valueText(row));
    const Row& shown = m_rows[size_t(row)];
    // The swatch colour is also given as the item's decoration, for any view that draws it.
    if (shown.swatch) value->setData(Qt::DecorationRole, shown.swatch());
}

bool PropertyInspector::commitPending() {
    const QModelIndex cell = currentIndex();
    QWidget* editor = cell.isValid() ? indexWidget(cell) : nullptr;
    // Only a line edit or a combo box can hold unapplied text. An ellipsis button or no editor
    // means nothing is pending, so the command may run.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return apply(cell.row(), line->text());
    if (auto* box = qobject_cast<QComboBox*>(editor)) return apply(cell.row(), box->currentText());
    return true;
}

bool PropertyInspector::apply(int index, const QString& typed) {
    // An index out of range, a disabled row and a dialog row are not refused; they simply take no
    // typed text.
    if (index < 0 || size_t(index) >= m_rows.size()) return true;
    const Row& row = m_rows[size_t(index)];
    if (row.editor == Editor::Disabled || row.editor == Editor::Picked) return true;
    // refuse shows the message, restores the kept value in the open line edit, rereads the grid
    // and gives false, so the caller's command stops.
    const auto refuse = [&](const QString& title, const QString& text) {
        showMessage(m_messages, title, text, MessageIcon::Information);
        // The cell being typed in shows the value kept.
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(model()->index(index, 1))))
            line->setText(row.read());
        refreshValues();
        return false;
    };
    QString text = typed;
    if (row.editor == Editor::Integer) {
        const std::optional<int64_t> number = parseInteger(text);
        if (!number)
            return refuse(QStringLiteral("Information"),
                          QStringLiteral("\"%1\" is not a valid value.").arg(typed));
        // Out-of-range numbers are clamped, never refused.
        text = QString::number(std::clamp<int64_t>(*number, row.min, row.max));
    } else if (row.editor == Editor::Real) {
        const std::optional<double> number = parseReal(text);
        if (!number)
            return refuse(QStringLiteral("Information"),
                          QStringLiteral("\"%1\" is not a float value.").arg(typed));
        // The result keeps up to 15 significant digits, so a clamped real is written back without
        // visible rounding.
        text = QString::number(std::clamp(*number, double(row.min), double(row.max)), 'g', 15);
    }
    if (row.check)
        if (const auto refusal = row.check(text)) return refuse(refusal->first, refusal->second);
    // Only the listed words change a value.
    const bool listed = row.editor != Editor::Choice || row.choices.contains(text);
    // An unlisted choice and an unchanged value write nothing and emit nothing, yet still return
    // true.
    if (listed && text != row.read())
        changeRow(row, [&] {
            row.write(text);
            return true;
        });
    refreshValues();
    return true;
}

void PropertyInspector::changeRow(const Row& row, const std::function<bool()>& change) {
    // The caption and put are copied out of the row, so the emitted text and the undo and redo
    // closures do not depend on the grid's rows, which a later rebuild replaces.
    const QString caption = row.caption;
    // Project rows snapshot the whole value before and after the change. They emit no
    // editStarting, and a change that gives false emits nothing.
    if (row.keep) {
        const QVariant before = row.keep();
        if (!change()) return;
        const QVariant after = row.keep();
        emit projectEdited(
            caption, [put = row.put, before] { put(before); }, [put = row.put, after] { put(after); });
        return;
    }
    emit editStarting();
    if (!change()) return;
    if (m_object)
        if (ObjectControl* control = controlOf(*m_object)) control->modelChanged();
    emit edited(caption);
}

// The path chosen in a dialog is passed with m_messages, which gives the call a place to report to
// the user.
QString PropertyInspector::storedPath(const QString& chosen) {
    // Inside the project folder the path is kept relative to it.
    return MakeProjectRelativePath(chosen, true, m_messages);
}

} // namespace dovetrel
