// The action editor's table as data: one row per action and one per header
// of a nested list ("Then Actions"), each with its indent. A nested list's
// header and its actions sit one indent deeper than the action that owns
// them, so a row's subtree is the row and every following row indented
// deeper. The dialog shows these rows; every edit goes through here, and the
// list is rebuilt from the rows when the dialog is confirmed.
#pragma once

#include "designer/ActionCommands.h"

#include <optional>
#include <vector>

namespace dovetrel {

struct ActionTableRow {
    int indent = 0;
    // An action row's own copy. Its nested lists are kept empty while the
    // rows below show them; a command whose lists the editor does not show
    // (a web page's message box) keeps them here unchanged.
    std::optional<TAuAction> action;
    // A header row: which nested list it opens (0 or 1) and its texts.
    int list = 0;
    const char* type = "";
    const char* word = "";

    bool isHeader() const { return !action; }
};

class ActionTable {
  public:
    explicit ActionTable(bool web) : m_web(web) {}

    bool web() const { return m_web; }
    const std::vector<ActionTableRow>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool isAction(int row) const { return row >= 0 && row < size() && !m_rows[size_t(row)].isHeader(); }
    const TAuAction* action(int row) const { return isAction(row) ? &*m_rows[size_t(row)].action : nullptr; }
    TAuAction* action(int row) { return isAction(row) ? &*m_rows[size_t(row)].action : nullptr; }

    // Appends the list's rows at the indent (0: the top level); returns the
    // index of the last row appended, -1 when the list is empty.
    int append(const TAuActions& list, int indent = 0);
    void clear() { m_rows.clear(); }
    // The list the rows stand for.
    TAuActions list() const;
    // The action of an action row with its nested lists as the rows show them.
    TAuAction actionWithLists(int row) const;

    // One past the last row of the row's subtree.
    int subtreeEnd(int row) const;
    // Inserts after the selected row's subtree at its indent, so inside the
    // same nested list; with no row selected (-1), appends at the top level.
    // Returns the new row.
    int insert(int selected, const TAuAction& action);
    // Removes an action row with its subtree; false for a header row.
    bool remove(int row);
    // Swaps an action with its neighbour in the same list; returns the
    // row's new index, or -1 when it cannot move that way.
    int moveUp(int row);
    int moveDown(int row);
    // Drops an action row with its subtree on the target row: right after a
    // header (first in that list), before an action that lies above the
    // source or when copying, otherwise after the target's subtree; the
    // rows take the target's indent. Moving removes the source. Returns the
    // last row inserted, or -1 when refused (a header as source, or a target
    // inside the source's own subtree).
    int drop(int source, int target, bool copy);
    // Re-initialises the action with another command: its nested rows go,
    // the new command's headers come.
    void setCommand(int row, TCommandType command);

    // The "Action Type" and "Settings" columns.
    QString typeText(int row) const;
    QString settingsText(int row) const;

  private:
    // Adds the action's rows at `at`; returns one past the last added.
    int insertAction(int at, const TAuAction& action, int indent);
    int readList(int row, int indent, TAuActions& out) const;

    bool m_web;
    std::vector<ActionTableRow> m_rows;
};

} // namespace dovetrel
