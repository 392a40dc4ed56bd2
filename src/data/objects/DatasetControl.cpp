/*
 * Builds the control of a dataset object: an empty widget carrying the object's hint, with the
 * object's live dataset held by the control itself. EnsureDatasetControl installs one only when
 * the object has no dataset yet.
 */
#include "data/objects/DatasetControl.h"

namespace dovetrel::data {

namespace {

constexpr int kPlaceholderSize = 24;

} // namespace

DatasetControl::DatasetControl(TAuObject& object, FormContext& form, DataContext context)
    : ObjectControl(object, form), LiveDataSet(object, std::move(context)) {
    auto* w = new QWidget;
    w->setToolTip(object.Hint);
    setWidget(w);
}

DatasetObject& EnsureDatasetControl(TAuObject& object, FormContext& form, const DataContext& context) {
    // An object that already has a dataset keeps it, so a second call never replaces the live
    // dataset.
    if (DatasetObject* existing = datasetObjectOf(object)) return *existing;
    QWidget* parent = nullptr;
    if (ObjectControl* old = controlOf(object); old && old->widget()) parent = old->widget()->parentWidget();
    auto control = std::make_unique<DatasetControl>(object, form, context);
    // Taken before the move below, which empties control.
    DatasetObject& result = control->datasetObject();
    QWidget* w = control->widget();
    w->setParent(parent);
    w->setGeometry(object.Left, object.Top, kPlaceholderSize, kPlaceholderSize);
    // Shown only while designing, at the object's position as a 24-pixel square.
    w->setVisible(form.designing());
    object.Control = std::move(control);
    return result;
}

} // namespace dovetrel::data
