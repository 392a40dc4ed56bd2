/*
 * Shows a dataset in a table view through a model that holds the column fields and a count of
 * loaded rows. The control hands the model its dataset, sets widths and view options from the grid
 * block, and keeps the view's current row and the dataset's current record together both ways:
 * moving in the view moves the record, posting any edit first, and dataset events rebuild the
 * model, take in newly loaded rows or follow the record. Rows are read in batches of kFetchRows as
 * the view asks for more or as the record moves past them. Cell edits go through the dataset's
 * edit state, and refusals are told to the message sink.
 */
#include "data/widgets/DBGridWidget.h"

#include "data/widgets/DataControls.h"
#include "data/widgets/PickListDelegate.h"
#include "objects/QtMapping.h"
#include "objects/inputs/ViewDelegateWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace dovetrel {

using namespace inputs;

using data::Dataset;
using data::DatasetEvent;
using data::Field;

namespace {

bool hasOption(const DBGridBlock& block, data::TDBGridOption option) {
    // Options is a bit set indexed by the option's ordinal: option 3 is the bit of value 8.
    return block.Options & (1 << option);
}

} // namespace

// ---- the model ------------------------------------------------------------

void DBGridModel::setDataset(Dataset* dataset) {
    m_dataset = dataset;
    reset();
}

void DBGridModel::reset() {
    // Columns and rows are rebuilt between the reset calls, so views drop every index they held; a
    // closed or absent dataset leaves the grid with no rows and no columns.
    beginResetModel();
    m_fields.clear();
    m_rows = 0;
    if (m_dataset && m_dataset->active()) {
        if (m_block.Columns.empty()) {
            for (int i = 0; i < m_dataset->fieldCount(); ++i)
                m_fields.push_back(m_dataset->field(i));
        } else {
            // A column whose field is missing stays, empty.
            for (const DBGridColumnBlock& c : m_block.Columns)
                m_fields.push_back(m_dataset->findField(c.FieldName));
        }
        // Only rows already loaded count; more come through fetchMore or reach.
        m_rows = m_dataset->loadedRowCount();
    }
    endResetModel();
}

void DBGridModel::catchUp() {
    if (!m_dataset || !m_dataset->active()) return;
    const qint64 loaded = m_dataset->loadedRowCount();
    // New rows are appended as an insertion: with 256 shown and 512 loaded, rows 256 to 511 are
    // inserted. Fewer loaded rows than shown means the dataset was read anew, so the whole model
    // is reset.
    if (loaded > m_rows) {
        beginInsertRows({}, int(m_rows), int(loaded - 1));
        m_rows = loaded;
        endInsertRows();
    } else if (loaded < m_rows) {
        reset();
    }
}

void DBGridModel::reach(qint64 rows) {
    if (!m_dataset || !m_dataset->active()) return;
    // Stops once the first `rows` rows are loaded or a fetch adds none, so asking past the
    // dataset's end still ends. With full batches, rows 600 from 256 loaded reads to 512, then
    // 768, and stops.
    for (qint64 before = -1; m_dataset->loadedRowCount() < rows && m_dataset->loadedRowCount() > before;) {
        before = m_dataset->loadedRowCount();
        m_dataset->fetchMore(kFetchRows);
    }
    catchUp();
}

Field* DBGridModel::columnField(int column) const {
    // Out-of-range columns and columns whose field is missing both give nullptr.
    return column >= 0 && size_t(column) < m_fields.size() ? m_fields[size_t(column)] : nullptr;
}

const DBGridColumnBlock* DBGridModel::column(int column) const {
    return column >= 0 && size_t(column) < m_block.Columns.size() ? &m_block.Columns[size_t(column)]
                                                                  : nullptr;
}

int DBGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows);
}

int DBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_dataset || !m_dataset->active()) return {};
    const DBGridColumnBlock* c = column(index.column());
    Field* f = columnField(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return f ? m_dataset->displayTextAt(index.row(), *f) : QString();
    case Qt::EditRole:
        if (!f) return QString();
        // Record numbers start at 1, rows at 0. The current record's editor opens on its field's
        // text, which may hold an unposted change; other rows give their display text.
        if (m_dataset->recNo() == index.row() + 1) return f->text();
        return m_dataset->displayTextAt(index.row(), *f);
    case Qt::TextAlignmentRole:
        if (c) return QVariant::fromValue(fieldAlignment(c->Alignment));
        // Without a customised column, numeric fields are right-aligned and others left-aligned.
        return QVariant::fromValue(f && f->isNumeric() ? fieldAlignment(data::taRightJustify)
                                                       : fieldAlignment(data::taLeftJustify));
    case Qt::BackgroundRole:
        return toQColor(c ? c->Color : m_block.Color);
    case Qt::ForegroundRole:
        return toQColor(c ? c->Font.Color : m_block.Font.Color);
    case Qt::FontRole:
        return toQFont(c ? c->Font : m_block.Font);
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers carry no text.
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const DBGridColumnBlock* c = column(section);
    switch (role) {
    case Qt::DisplayRole: {
        if (c && !c->TitleCaption.isEmpty()) return c->TitleCaption;
        const Field* f = columnField(section);
        // The title caption first, then the field's name, then the column's FieldName when its
        // field is missing.
        return f ? f->fieldName() : c ? c->FieldName : QString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(fieldAlignment(c ? c->TitleAlignment : uint8_t(data::taLeftJustify)));
    case Qt::BackgroundRole:
        return toQColor(c ? c->TitleColor : m_block.FixedColor);
    case Qt::ForegroundRole:
        return toQColor(c ? c->TitleFont.Color : m_block.TitleFont.Color);
    case Qt::FontRole:
        return toQFont(c ? c->TitleFont : m_block.TitleFont);
    default:
        return {};
    }
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Field* f = columnField(index.column());
    const DBGridColumnBlock* c = column(index.column());
    // Editable only when the field, the column, the grid block and the dataset all allow it and
    // the dgEditing option is set.
    const bool editable = f && !f->readOnly() && !(c && c->ReadOnly) && !m_block.ReadOnly &&
                          hasOption(m_block, data::dgEditing) && m_dataset && !m_dataset->readOnly();
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool DBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Field* f = columnField(index.column());
    if (role != Qt::EditRole || !f || !(flags(index) & Qt::ItemIsEditable)) return false;
    // Writing goes to the current record, so the dataset first moves to the edited row; a refused
    // move rejects the edit.
    if (m_dataset->recNo() != index.row() + 1 && !m_dataset->setRecNo(index.row() + 1)) return false;
    // Unchanged text succeeds without putting the dataset into edit state.
    if (value.toString() == f->text()) return true;
    const data::DatasetState state = m_dataset->state();
    // Edit state is entered only when the dataset is neither editing nor inserting already.
    if (state != data::DatasetState::Edit && state != data::DatasetState::Insert && !m_dataset->edit())
        return false;
    if (!f->setText(value.toString())) {
        ShowDatasetError(m_messages, *m_dataset);
        return false;
    }
    return true;
}

bool DBGridModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !m_dataset || !m_dataset->active()) return false;
    const std::optional<qint64> known = m_dataset->knownRecordCount();
    // While the record count is unknown, more rows are always offered; once known, only while it
    // exceeds the rows shown.
    return !known || *known > m_rows;
}

void DBGridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    m_dataset->fetchMore(kFetchRows);
    catchUp();
}

// ---- the control ----------------------------------------------------------

AuDBGrid::AuDBGrid(TAuObject& object, FormContext& form)
    : DataControl(object, form), m_model(block(), form.messages()) {
    m_view = new QTableView;
    // The grid sees the keys first: Ctrl+Delete deletes the record.
    watchKeys(m_view, [this](const QKeyEvent& event) { return deleteOnKey(event); });
    m_view->setModel(&m_model);
    m_view->setItemDelegate(new PickListDelegate(m_model, m_view));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    setWidget(m_view);
    relayMouse(m_view, MouseEventSet::All);
    // The view has a selection model only after setModel, so this connection has to follow it.
    QObject::connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, receiver(),
                     [this](const QModelIndex& current) {
                         if (applying() || !current.isValid() || !dataset() || !dataset()->active()) return;
                         // Also true when showCurrent moved the view to the record itself, so
                         // following the dataset does not move the record again.
                         if (dataset()->recNo() == current.row() + 1) return;
                         const data::DatasetState state = dataset()->state();
                         // Leaving an edited row posts it, as the platform's grid does.
                         if ((state == data::DatasetState::Edit || state == data::DatasetState::Insert) &&
                             !dataset()->post()) {
                             ShowDatasetError(this->form().messages(), *dataset());
                             // Puts the view back on the record that could not be posted.
                             showCurrent();
                             return;
                         }
                         // View row 4 is record 5.
                         dataset()->setRecNo(current.row() + 1);
                     });
}

void AuDBGrid::showBlock() {
    const DBGridBlock& b = block();
    m_view->setFrameShape(b.BorderStyle == data::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    applyColor(m_view, b.Color, QPalette::Base);
    applyFont(m_view, b.Font);
    m_view->horizontalHeader()->setVisible(hasOption(b, data::dgTitles));
    m_view->verticalHeader()->setVisible(hasOption(b, data::dgIndicator));
    m_view->horizontalHeader()->setSectionResizeMode(
        hasOption(b, data::dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_view->setShowGrid(hasOption(b, data::dgColLines) || hasOption(b, data::dgRowLines));
    m_view->setTabKeyNavigation(hasOption(b, data::dgTabs));
    m_view->setSelectionBehavior(hasOption(b, data::dgRowSelect) ? QAbstractItemView::SelectRows
                                                                 : QAbstractItemView::SelectItems);
    m_view->setSelectionMode(hasOption(b, data::dgMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                               : QAbstractItemView::SingleSelection);
    // With editing off or the block read-only nothing opens an editor; dgAlwaysShowEditor opens
    // one on every trigger, moving to a cell included; otherwise double-click, the edit key or
    // typing opens one.
    m_view->setEditTriggers(!hasOption(b, data::dgEditing) || b.ReadOnly ? QAbstractItemView::NoEditTriggers
                            : hasOption(b, data::dgAlwaysShowEditor)
                                ? QAbstractItemView::AllEditTriggers
                                : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    m_view->horizontalHeader()->setSectionsClickable(hasOption(b, data::dgTitleClick));
    m_view->horizontalHeader()->setHighlightSections(hasOption(b, data::dgTitleHotTrack));
    applyTabStop(m_view, b.TabStop);
    m_columnsShown = false;
    showData();
}

void AuDBGrid::showData() {
    // setDataset resets the model, so columns and rows are rebuilt before the widths are set.
    m_model.setDataset(dataset());
    for (int i = 0; i < m_model.columnCount(); ++i) {
        const Field* f = m_model.columnField(i);
        // Customised columns take their stored width; a field column takes the field's display
        // width in average characters plus 4 pixels, so 10 characters at 7 pixels give 74.
        if (i < int(block().Columns.size()))
            m_view->setColumnWidth(i, block().Columns[size_t(i)].Width);
        else if (f && f->displayWidth() > 0)
            m_view->setColumnWidth(i, f->displayWidth() * m_view->fontMetrics().averageCharWidth() + 4);
    }
    showCurrent();
}

void AuDBGrid::follow(DatasetEvent event) {
    // Opening, closing or new data rebuild the model; a record or state change repaints only the
    // current row; scrolling reads up to the record and selects it.
    switch (event) {
    case DatasetEvent::Opened:
    case DatasetEvent::Closed:
    case DatasetEvent::DataChanged:
        showData();
        break;
    case DatasetEvent::RecordChanged:
    case DatasetEvent::StateChanged:
        m_model.catchUp();
        // The current record's row is repainted from column 0 to the last column, when that row is
        // loaded.
        if (const qint64 row = dataset()->recNo() - 1; row >= 0 && row < m_model.rowCount())
            emit m_model.dataChanged(m_model.index(int(row), 0),
                                     m_model.index(int(row), qMax(0, m_model.columnCount() - 1)));
        break;
    case DatasetEvent::Scrolled:
        // The record may lie past the loaded rows: at record 700 with 512 loaded, rows are read
        // until 700 are in.
        m_model.reach(dataset()->recNo());
        showCurrent();
        break;
    }
}

bool AuDBGrid::deleteOnKey(const QKeyEvent& event) {
    // Only Delete with Ctrl alone is taken; other keys go on to the view.
    if (event.key() != Qt::Key_Delete || event.modifiers() != Qt::ControlModifier) return false;
    Dataset* ds = dataset();
    const DBGridBlock& b = block();
    // A refused deletion still consumes the key, so Ctrl+Delete never reaches the view.
    if (!ds || !ds->active() || ds->isEmpty() || ds->readOnly() || b.ReadOnly ||
        !hasOption(b, data::dgEditing))
        return true;
    if (hasOption(b, data::dgConfirmDelete) && !ConfirmRecordDelete(form().messages())) return true;
    if (!ds->remove()) ShowDatasetError(form().messages(), *ds);
    return true;
}

void AuDBGrid::showCurrent() {
    Dataset* ds = dataset();
    // -1 when there is no open dataset, which clears the view's current cell.
    const qint64 row = ds && ds->active() ? ds->recNo() - 1 : -1;
    if (row < 0 || row >= m_model.rowCount()) {
        m_view->selectionModel()->clearCurrentIndex();
        return;
    }
    // Keeps the column the user was in, or column 0 when there was none.
    const int column = qMax(0, m_view->currentIndex().column());
    const QModelIndex index = m_model.index(int(row), column);
    // With dgRowSelect the whole row is selected, otherwise only the current cell.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         (hasOption(block(), data::dgRowSelect)
                                                              ? QItemSelectionModel::Rows
                                                              : QItemSelectionModel::NoUpdate));
    m_view->scrollTo(index);
}

ControlPtr makeDBGridControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBGrid>(object, form);
}

} // namespace dovetrel
