// "DBGrid Columns": edits a grid's customised columns in place. Each change
// goes straight into the block's Columns and is announced at once, so the
// designer (or a live grid) shows it while the dialog is still open.
#pragma once

#include "data/engine/DatasetObject.h"
#include "data/objects/DBGridBlock.h"

#include <QDialog>
#include <QIcon>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace dovetrel {

// What an object path of the form leads to.
struct GridDatasetLookup {
    data::DatasetObject* dataset = nullptr;
    // The path names an object, but not a dataset object.
    bool otherKind = false;
};

// What the designer gives the dialog.
struct GridColumnsContext {
    // Where the dialog's questions and errors go.
    MessageSink* messages = nullptr;
    bool webProject = false;
    std::function<GridDatasetLookup(const QString& path)> findDataset;
    // Runs after every change of the columns: the designer repaints, a live
    // grid reads its columns again.
    std::function<void()> changed;
};

// The list entry of the column at `index`: its field name, or "[Column<index>]"
// for a column without one.
QString gridColumnEntryText(const DBGridColumnBlock& column, int index);

// Appends one column per name (an empty name gives an empty column) with the
// grid's colours and fonts; in a web project the columns have no colour.
void appendGridColumns(DBGridBlock& block, const QStringList& fieldNames, bool webProject);

// Moves the column at `index` one place per step of `delta`; returns its new
// index, the old one when it can not move.
int moveGridColumn(DBGridBlock& block, int index, int delta);

enum class GridAddKind { Nothing, EmptyColumn, SelectFields };
struct GridAddPlan {
    GridAddKind kind = GridAddKind::Nothing;
    data::DatasetObject* dataset = nullptr; // open, for SelectFields
};

// The questions "Add" asks about the grid's dataset, opening a closed one
// when the user agrees. A failure to open it is shown and ends the command.
GridAddPlan planGridColumnAdd(const DBGridBlock& block, const GridColumnsContext& context);

// Picks some of the dataset's field names; false when the user cancelled.
using GridFieldSelector = std::function<bool(data::Dataset& dataset, QStringList& chosen)>;

// "Add" without the window: the questions, then the field selection. Returns
// the index of the first new column, -1 when none was added.
int addGridColumns(DBGridBlock& block, const GridColumnsContext& context, const GridFieldSelector& select);

class DBGridColumnsForm final : public QDialog {
  public:
    DBGridColumnsForm(DBGridBlock& block, GridColumnsContext context, QWidget* parent = nullptr);

    bool changed() const { return m_changed; }
    QListWidget* list() const { return m_list; }
    // The selected column, -1 when none is.
    int current() const;

  private:
    QWidget* buildGeneral();
    QWidget* buildTitle();
    // The field names of the grid's dataset while it is open.
    void fillFieldNames();
    void fillList(int select);
    void showColumn();
    void updateEntry(int index);
    // Applies a change to the selected column.
    void edit(const std::function<void(DBGridColumnBlock&)>& change);
    void columnsChanged();

    void add();
    void remove();
    void clear();
    void move(int delta);
    void pickFont(TFontData DBGridColumnBlock::*font);
    // Which colour of a column a colour button sets.
    using ColorOf = TColor& (*)(DBGridColumnBlock&);
    void pickColor(ColorOf color);
    // Object names of the three buttons below.
    struct FontButtonNames {
        const char* font;
        const char* fontColor;
        const char* backColor;
    };
    // "Font...", "Font Color..." and "Back Color..." of a column's cells or of its title.
    QLayout* fontButtons(QWidget* group, const FontButtonNames& names, TFontData DBGridColumnBlock::*font,
                         ColorOf fontColor, ColorOf backColor);
    void editPickList();

    DBGridBlock& m_block;
    GridColumnsContext m_context;
    bool m_changed = false;
    // Set while the editors are filled from the column: no change to apply.
    bool m_loading = false;
    QIcon m_fieldIcon;
    QIcon m_emptyIcon;

    QListWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QGroupBox* m_general = nullptr;
    QGroupBox* m_title = nullptr;
    QComboBox* m_fieldName = nullptr;
    QComboBox* m_alignment = nullptr;
    QSpinBox* m_width = nullptr;
    QCheckBox* m_readOnly = nullptr;
    QLabel* m_dropDownRowsLabel = nullptr;
    QSpinBox* m_dropDownRows = nullptr;
    QPushButton* m_pickList = nullptr;
    QLabel* m_clickLinkLabel = nullptr;
    QComboBox* m_clickLink = nullptr;
    QLineEdit* m_titleCaption = nullptr;
    QComboBox* m_titleAlignment = nullptr;
};

// True when the columns were changed.
bool EditDBGridColumns(DBGridBlock& block, const GridColumnsContext& context, QWidget* parent);

} // namespace dovetrel
