/*
 * Gives the data-bound controls their shared binding to a dataset. bind registers the control as
 * an observer of its dataset and, when it is a different object, its list dataset, then redraws
 * both. Events from those datasets go to showList or follow. writeText and writeValue put the
 * dataset into its edit state and set the field; while they run, m_writing makes the control skip
 * the dataset's own notifications about that change. The file also holds the helpers for error and
 * delete boxes and for field alignment, and fills in the data-bound kinds' entries of the widget
 * kind table.
 */
#include "data/widgets/DataControls.h"

#include "actions/Dispatcher.h"
#include "data/widgets/DBCheckWidgets.h"
#include "data/widgets/DBGridWidget.h"
#include "data/widgets/DBListWidgets.h"
#include "data/widgets/DBNavigatorWidget.h"
#include "data/widgets/DBRichTextImageWidgets.h"
#include "data/widgets/DBTextWidgets.h"
#include "model/Messages.h"
#include "model/RoleState.h"

namespace dovetrel {

using data::Dataset;
using data::DatasetEvent;
using data::DatasetState;
using data::Field;

// ---- the shared binding -------------------------------------------------

DataControl::~DataControl() {
    // The list dataset is skipped when it is the bound dataset itself, so the one registration is
    // not removed twice.
    if (m_dataset) m_dataset->removeObserver(this);
    if (m_listDataset && m_listDataset != m_dataset) m_listDataset->removeObserver(this);
}

// The old observers are removed before the pointers change. A null pointer leaves that side
// unbound. When both arguments are the same dataset, the control is added only once.
void DataControl::bind(Dataset* dataset, Dataset* listDataset) {
    if (m_dataset) m_dataset->removeObserver(this);
    if (m_listDataset && m_listDataset != m_dataset) m_listDataset->removeObserver(this);
    m_dataset = dataset;
    m_listDataset = listDataset;
    if (m_dataset) m_dataset->addObserver(this);
    if (m_listDataset && m_listDataset != m_dataset) m_listDataset->addObserver(this);
    quietly([this] {
        // The list is refreshed before the data, so a lookup kind has its choices read before
        // showData shows the current value.
        showList();
        showData();
    });
}

void DataControl::datasetEvent(Dataset& dataset, DatasetEvent event) {
    // Only the bound dataset's echo of the control's own write is dropped; events from a separate
    // list dataset still arrive during a write.
    if (m_writing && &dataset == m_dataset) return;
    quietly([&] {
        // Scrolling and state changes leave the list as it is. When one dataset is both bound and
        // list dataset, a single event can refresh the list and also reach follow.
        if (&dataset == m_listDataset && event != DatasetEvent::Scrolled &&
            event != DatasetEvent::StateChanged)
            showList();
        if (&dataset == m_dataset) follow(event);
    });
}

// Clears whichever pointers match, both when one dataset filled both roles, then shows the unbound
// state. removeObserver is not called here.
void DataControl::datasetGone(Dataset& dataset) {
    if (&dataset == m_dataset) m_dataset = nullptr;
    if (&dataset == m_listDataset) m_listDataset = nullptr;
    quietly([&] {
        showList();
        showData();
    });
}

Field* DataControl::field(const QString& name) const {
    // An empty name, a missing dataset or a closed dataset all give nullptr without asking the
    // dataset.
    if (!m_dataset || !m_dataset->active() || name.isEmpty()) return nullptr;
    return m_dataset->findField(name);
}

bool DataControl::readOnlyField(const QString& fieldName, bool blockReadOnly) const {
    const Field* f = field(fieldName);
    // m_dataset is only dereferenced when f was found, and field() finds one only while a dataset
    // is bound.
    return blockReadOnly || !f || f->readOnly() || m_dataset->readOnly();
}

bool DataControl::startEdit(Field* f) {
    if (!f) return false;
    const DatasetState state = m_dataset->state();
    // A record already in Edit or Insert stays in that state; edit() is only called from other
    // states.
    if (state == DatasetState::Edit || state == DatasetState::Insert) return true;
    return m_dataset->edit();
}

bool DataControl::writeText(const QString& fieldName, const QString& text) {
    Field* f = field(fieldName);
    // The flag covers both the edit start and the field write, because both can notify the
    // observers. With no field, the result is false and nothing is written.
    m_writing = true;
    const bool ok = startEdit(f) && f->setText(text);
    m_writing = false;
    return ok;
}

bool DataControl::writeValue(const QString& fieldName, const QVariant& value) {
    Field* f = field(fieldName);
    m_writing = true;
    const bool ok = startEdit(f) && f->setValue(value);
    m_writing = false;
    return ok;
}

bool DataControl::editDataset(Refusal refusal) {
    // An unbound control counts as success. A refusal either throws ActionError carrying the
    // dataset's lastError text, or shows that text in a box and returns false.
    if (!m_dataset || m_dataset->edit()) return true;
    if (refusal == Refusal::Raise) throw ActionError{m_dataset->lastError()};
    ShowDatasetError(form().messages(), *m_dataset);
    return false;
}

void ShowDatasetError(MessageSink& messages, const data::Dataset& dataset) {
    showMessage(messages, roleState().ApplicationTitle, dataset.lastError(), MessageIcon::Warning);
}

Qt::Alignment fieldAlignment(uint8_t alignment) {
    switch (alignment) {
    case data::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case data::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        // taLeftJustify and any unknown value align left.
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool ConfirmRecordDelete(MessageSink& messages) {
    // Cancel is the default answer, so only an explicit Ok lets the delete go on.
    return showMessage(messages, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                       MessageIcon::Question, MessageButtons::OkCancel,
                       MessageAnswer::Cancel) == MessageAnswer::Ok;
}

bool bindDataControl(ObjectControl& control, Dataset* dataset, Dataset* listDataset) {
    // Controls that are not DataControl are left untouched.
    auto* data = dynamic_cast<DataControl*>(&control);
    if (!data) return false;
    data->bind(dataset, listDataset);
    return true;
}

void registerDataControls(WidgetKindTable& table) {
    table.add(otDBNavigator, {.control = makeDBNavigatorControl});
    table.add(otDBGrid, {.control = makeDBGridControl});
    table.add(otDBText, {.control = makeDBTextControl});
    table.add(otDBEdit, {.control = makeDBEditControl});
    table.add(otDBMemo, {.control = makeDBMemoControl});
    table.add(otDBCheckBox, {.control = makeDBCheckBoxControl});
    table.add(otDBListBox, {.control = makeDBListBoxControl});
    table.add(otDBComboBox, {.control = makeDBComboBoxControl});
    table.add(otDBRadioGroup, {.control = makeDBRadioGroupControl});
    table.add(otDBLookupListBox, {.control = makeDBLookupListBoxControl});
    table.add(otDBLookupComboBox, {.control = makeDBLookupComboBoxControl});
    // The rich text and image kinds use makeControl, which constructs the class directly instead
    // of calling a named factory.
    table.add(otDBRichText, {.control = makeControl<AuDBRichText>});
    table.add(otDBImage, {.control = makeControl<AuDBImage>});
}

} // namespace dovetrel
