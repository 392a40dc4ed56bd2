// The kinds' own rows of the property inspector. Each row names a stored
// field of the kind's block by its field-list path, so the editor, the shown
// value and the stored value all come from the one field list. Each kind
// family registers its rows from its folder; the families are listed once,
// in designer/InspectorKinds.cpp. The table is built on first use and
// read-only afterwards.
#pragma once

#include "model/ObjectType.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <vector>

class QDialog;
class QWidget;

namespace dovetrel {

struct TAuObject;

// Shows an editor dialog modally: true for OK. Tests answer in its place.
using DialogRunner = std::function<bool(QDialog& dialog)>;

// What a row does with its field beyond showing and editing its value.
enum class RowUse : uint8_t {
    Value,
    FontColour, // the colour of a font field
    File,       // a path chosen with the file picker
    Folder,     // a path chosen with the folder picker
    Icon,       // a picture field that takes icons only
    Date,       // a date-time field of which only the date is chosen
};

struct InspectorRow {
    const char* caption; // the row's name in the grid
    const char* field;   // the block's field-list path ("PanelBack.Caption")
    // The words an enumeration offers, in the order of its values; without
    // them the field's own member names are offered.
    std::vector<const char*> choices = {};
    // Numbers outside these limits are clamped when the row is left.
    int64_t min = std::numeric_limits<int32_t>::min();
    int64_t max = std::numeric_limits<int32_t>::max();
    RowUse use = RowUse::Value;
    // What a text list or a dialog row shows while it holds something
    // ("[Items]"); "[None]" otherwise.
    const char* marker = nullptr;
    // The file picker's filter of a file row.
    const char* filter = "All files (*.*)|*.*";
    // A row of a structure that no single field holds (list columns, items):
    // what its cell shows, and the editor that changes it, true when it did.
    std::function<QString(TAuObject& object)> show = {};
    std::function<bool(TAuObject& object, const DialogRunner& run, QWidget* parent)> edit = {};

    InspectorRow atLeast(int64_t lo) const {
        InspectorRow r = *this;
        r.min = lo;
        return r;
    }
    InspectorRow range(int64_t lo, int64_t hi) const {
        InspectorRow r = *this;
        r.min = lo;
        r.max = hi;
        return r;
    }
    InspectorRow shows(const char* text) const {
        InspectorRow r = *this;
        r.marker = text;
        return r;
    }
    InspectorRow as(RowUse how, const char* fileFilter = nullptr) const {
        InspectorRow r = *this;
        r.use = how;
        if (fileFilter) r.filter = fileFilter;
        return r;
    }
};

class InspectorTable {
  public:
    // The kind's rows in grid order; a second call for a kind replaces them.
    void add(TObjectType kind, std::initializer_list<InspectorRow> rows);
    void add(TObjectType kind, std::vector<InspectorRow> rows);
    // The kind's rows; empty for a kind without any.
    const std::vector<InspectorRow>& rows(TObjectType kind) const;

    // The rows a web page cannot show for the kind: shown as "Disabled" in a
    // web project. Captions of the common sections count too ("PopupMenu").
    void disableOnWeb(TObjectType kind, std::initializer_list<const char*> captions);
    bool disabledOnWeb(TObjectType kind, const QString& caption) const;

  private:
    std::map<TObjectType, std::vector<InspectorRow>> m_rows;
    std::map<TObjectType, QStringList> m_webDisabled;
};

// The rows followed by more rows (a kind's rows and a shared section).
std::vector<InspectorRow> operator+(std::vector<InspectorRow> rows, const std::vector<InspectorRow>& more);

// Fills the table with every family's rows; defined in InspectorKinds.cpp.
void registerInspectorKinds(InspectorTable& table);

const InspectorTable& inspectorTable();

} // namespace dovetrel
