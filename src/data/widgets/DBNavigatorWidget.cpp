/*
 * Builds the navigator control as a row of tool buttons laid edge to edge in one bar widget, one
 * button per navigator action from index 0 to data::nbRefresh. showBlock applies the block's
 * visible-button mask, hints and tab stop, then calls showData, which enables each button from the
 * dataset's activity, cursor position, read-only flag and state. A click reaches press with its
 * button index. For the moving buttons, press first posts a modified record that is being edited
 * or inserted. It then runs the matching dataset call and shows the dataset's error if that call
 * fails.
 */
#include "data/widgets/DBNavigatorWidget.h"

#include "data/objects/DBControlBlocks.h"
#include "data/widgets/DataControls.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace dovetrel {

using data::Dataset;
using data::DatasetState;

namespace {

class AuDBNavigator final : public DataControl {
  public:
    AuDBNavigator(TAuObject& object, FormContext& form) : DataControl(object, form) {
        auto* bar = new QWidget;
        auto* layout = new QHBoxLayout(bar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // press receives the loop index i, so entry i of both tables must be the button whose
        // data::nb value is i.
        static const char* const kNames[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                                             "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
        static const char16_t* const kGlyphs[] = {u"|\u25C0", u"\u25C0", u"\u25B6", u"\u25B6|", u"+",
                                                  u"\u2212",  u"\u25B2", u"\u2713", u"\u2717",  u"\u21BB"};
        for (int i = 0; i < kButtons; ++i) {
            auto* button = new QToolButton(bar);
            button->setObjectName(QLatin1String(kNames[i]));
            button->setText(QString::fromUtf16(kGlyphs[i]));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(button);
            // The lambda captures the index, so each click calls press with its own button number;
            // receiver() as the context object drops the connection when that object goes away.
            QObject::connect(button, &QToolButton::clicked, receiver(), [this, i] { press(i); });
            m_buttons[i] = button;
        }
        setWidget(bar);
    }

  private:
    // Sizes m_buttons and every loop over the buttons, which are indexed 0 through
    // data::nbRefresh.
    static constexpr int kButtons = data::nbRefresh + 1;
    DBNavigatorBlock& block() const { return static_cast<DBNavigatorBlock&>(*object().Block); }

    void showBlock() override {
        for (int i = 0; i < kButtons; ++i) {
            // Bit i of VisibleButtons shows button i; for example a mask of 5 (bits 0 and 2) shows
            // buttons 0 and 2 and hides the rest.
            m_buttons[i]->setVisible(block().VisibleButtons & (1 << i));
            // When Hints is shorter than the button count, the remaining buttons get no tooltip.
            m_buttons[i]->setToolTip(i < block().Hints.size() ? block().Hints[i] : QString());
        }
        widget()->setFocusPolicy(block().TabStop ? Qt::StrongFocus : Qt::NoFocus);
        showData();
    }

    void showData() override {
        Dataset* ds = dataset();
        const bool active = ds && ds->active();
        // A missing or inactive dataset counts as Inactive, so active, writable and editing are
        // all false and every button ends up disabled.
        const DatasetState state = active ? ds->state() : DatasetState::Inactive;
        const bool editing = state == DatasetState::Edit || state == DatasetState::Insert;
        const bool writable = active && !ds->readOnly();
        // Entries are in button order, matching kNames.
        const bool enabled[kButtons] = {active && !ds->bof(),
                                        active && !ds->bof(),
                                        active && !ds->eof(),
                                        active && !ds->eof(),
                                        writable,
                                        writable && !ds->isEmpty(),
                                        writable && !editing,
                                        editing,
                                        editing,
                                        active};
        for (int i = 0; i < kButtons; ++i)
            m_buttons[i]->setEnabled(enabled[i]);
    }

    void press(int button) {
        Dataset* ds = dataset();
        if (!ds || !ds->active()) return;
        // Moving posts the record being edited first; when the post fails
        // the cursor stays on it.
        const bool moves = button <= data::nbLast;
        const DatasetState state = ds->state();
        // Only a modified record is posted here; an unmodified record in edit or insert goes
        // straight to the move.
        if (moves && (state == DatasetState::Edit || state == DatasetState::Insert) && ds->modified() &&
            !ds->post()) {
            ShowDatasetError(form().messages(), *ds);
            return;
        }
        // Moves and cancel report no result, so they count as succeeded.
        bool ok = true;
        switch (button) {
        case data::nbFirst:
            ds->first();
            break;
        case data::nbPrior:
            ds->prior();
            break;
        case data::nbNext:
            ds->next();
            break;
        case data::nbLast:
            ds->last();
            break;
        case data::nbInsert:
            ok = ds->insert();
            break;
        case data::nbDelete:
            // If ConfirmDelete is set and the user declines, ok stays true and nothing is removed
            // or reported.
            if (!block().ConfirmDelete || ConfirmRecordDelete(form().messages())) ok = ds->remove();
            break;
        case data::nbEdit:
            ok = ds->edit();
            break;
        case data::nbPost:
            ok = ds->post();
            break;
        case data::nbCancel:
            ds->cancel();
            break;
        // Among the buttons built, only nbRefresh reaches this branch.
        default:
            ok = ds->refresh();
            break;
        }
        if (!ok) ShowDatasetError(form().messages(), *ds);
    }

    // The buttons are Qt children of the bar; the array holds pointers so that showBlock and
    // showData can reach them.
    QToolButton* m_buttons[kButtons] = {};
};

} // namespace

ControlPtr makeDBNavigatorControl(TAuObject& object, FormContext& form) {
    return std::make_unique<AuDBNavigator>(object, form);
}

} // namespace dovetrel
