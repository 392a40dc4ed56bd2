/*
 * Keeps an action list as a flat vector of rows and converts between the two forms. insertAction
 * flattens an action into its own row, then each nested list's header followed by that list's
 * actions one indent deeper. readList and actionWithLists rebuild the list by indent, so every
 * edit must leave the indents consistent. The edit methods work on whole subtrees, found by
 * subtreeEnd; they move them with rotate or copy them with an indent shift.
 */
#include "designer/ActionTable.h"

#include <algorithm>

namespace dovetrel {

int ActionTable::insertAction(int at, const TAuAction& action, int indent) {
    const std::vector<NestedHeader> headers = nestedHeaders(action.Command, m_web);
    ActionTableRow row;
    row.indent = indent;
    row.action = action;
    // The lists the rows show are rebuilt from them; the others stay in the action.
    if (!headers.empty()) row.action->Actions1.clear();
    if (headers.size() > 1) row.action->Actions2.clear();
    // Example: a command with two headers, whose first list holds one action and whose second is
    // empty, adds four rows and returns at + 4: the action, header 0, the nested action, header 1.
    m_rows.insert(m_rows.begin() + at++, std::move(row));
    for (size_t i = 0; i < headers.size(); ++i) {
        ActionTableRow header;
        header.indent = indent + 1;
        header.list = int(i);
        header.type = headers[i].type;
        header.word = headers[i].word;
        m_rows.insert(m_rows.begin() + at++, header);
        // The nested actions come from the caller's action, not from the cleared copy.
        for (const TAuAction& nested : i == 0 ? action.Actions1 : action.Actions2)
            at = insertAction(at, nested, indent + 1);
    }
    return at;
}

int ActionTable::append(const TAuActions& list, int indent) {
    int last = -1;
    for (const TAuAction& a : list) {
        // The index of the last action's own row, not the end of its subtree.
        last = size();
        insertAction(size(), a, indent);
    }
    return last;
}

int ActionTable::readList(int row, int indent, TAuActions& out) const {
    // Stops at a header, at a shallower row that ends the list, or at the end of the table; each
    // action's subtree is skipped whole.
    while (row < size() && m_rows[size_t(row)].indent == indent && !m_rows[size_t(row)].isHeader()) {
        const int end = subtreeEnd(row);
        out.push_back(actionWithLists(row));
        row = end;
    }
    return row;
}

TAuAction ActionTable::actionWithLists(int row) const {
    TAuAction a = *m_rows[size_t(row)].action;
    const int indent = m_rows[size_t(row)].indent;
    const int end = subtreeEnd(row);
    for (int r = row + 1; r < end;) {
        const ActionTableRow& header = m_rows[size_t(r)];
        // Only this action's own headers, one indent deeper, start a list; other rows are stepped
        // over.
        if (!header.isHeader() || header.indent != indent + 1) {
            ++r;
            continue;
        }
        TAuActions& nested = header.list == 0 ? a.Actions1 : a.Actions2;
        // Replaces the list emptied at insertion; a command without headers keeps its stored lists
        // untouched.
        nested.clear();
        r = readList(r + 1, indent + 1, nested);
    }
    return a;
}

TAuActions ActionTable::list() const {
    TAuActions out;
    readList(0, 0, out);
    return out;
}

int ActionTable::subtreeEnd(int row) const {
    // Out of range gives size(), which callers can treat as an empty subtree at the end.
    if (row < 0 || row >= size()) return size();
    const int indent = m_rows[size_t(row)].indent;
    int end = row + 1;
    // Example: with indents 0, 1, 1, 0, subtreeEnd(0) is 3.
    while (end < size() && m_rows[size_t(end)].indent > indent)
        ++end;
    return end;
}

int ActionTable::insert(int selected, const TAuAction& action) {
    if (selected < 0 || selected >= size()) {
        const int at = size();
        insertAction(at, action, 0);
        return at;
    }
    // A header's actions share its indent, so a selected header's subtree is the header alone and
    // the new action goes first in that header's list.
    const int at = subtreeEnd(selected);
    insertAction(at, action, m_rows[size_t(selected)].indent);
    return at;
}

bool ActionTable::remove(int row) {
    if (!isAction(row)) return false;
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + subtreeEnd(row));
    return true;
}

int ActionTable::moveUp(int row) {
    if (!isAction(row)) return -1;
    const int indent = m_rows[size_t(row)].indent;
    int previous = row - 1;
    // Steps back over deeper rows to the previous row at or above this indent.
    while (previous >= 0 && m_rows[size_t(previous)].indent > indent)
        --previous;
    // Refused when that row is shallower (the action is first in its list) or is a header.
    if (previous < 0 || m_rows[size_t(previous)].indent != indent || m_rows[size_t(previous)].isHeader())
        return -1;
    // Example: a sibling at 2 whose subtree is 2 to 3, and this row at 4 whose subtree is 4 to 6;
    // the rotate puts this subtree at rows 2 to 4 and returns 2.
    std::rotate(m_rows.begin() + previous, m_rows.begin() + row, m_rows.begin() + subtreeEnd(row));
    return previous;
}

int ActionTable::moveDown(int row) {
    if (!isAction(row)) return -1;
    const int next = subtreeEnd(row);
    if (next >= size() || m_rows[size_t(next)].indent != m_rows[size_t(row)].indent ||
        m_rows[size_t(next)].isHeader())
        return -1;
    const int nextEnd = subtreeEnd(next);
    std::rotate(m_rows.begin() + row, m_rows.begin() + next, m_rows.begin() + nextEnd);
    // The row moves down by the size of the next sibling's subtree.
    return row + (nextEnd - next);
}

int ActionTable::drop(int source, int target, bool copy) {
    const int end = subtreeEnd(source);
    // For an invalid source, subtreeEnd returns size() and the isAction check refuses anyway. A
    // target inside the source's own subtree is refused too.
    if (!isAction(source) || target < 0 || target >= size() || (target >= source && target < end)) return -1;
    const ActionTableRow& at = m_rows[size_t(target)];
    // The position is taken from the rows as they stand before insertion.
    int position = at.isHeader() ? target + 1 : target < source || copy ? target : subtreeEnd(target);
    std::vector<ActionTableRow> rows(m_rows.begin() + source, m_rows.begin() + end);
    // The moved rows take the target's indent, and each keeps its depth below the source.
    const int shift = at.indent - m_rows[size_t(source)].indent;
    for (ActionTableRow& row : rows)
        row.indent += shift;
    const int count = int(rows.size());
    m_rows.insert(m_rows.begin() + position, rows.begin(), rows.end());
    if (!copy) {
        // Insertion shifted the source by count only when the source lay at or after the position.
        const int from = source < position ? source : source + count;
        m_rows.erase(m_rows.begin() + from, m_rows.begin() + from + count);
        if (source < position) position -= count;
    }
    // Example: source 1 with one child (count 2) dropped on a sibling at 4 whose subtree ends at
    // 5. The rows go in at 5, the source is erased, the position becomes 3, and 4 is returned.
    return position + count - 1;
}

void ActionTable::setCommand(int row, TCommandType command) {
    if (!isAction(row)) return;
    const int indent = m_rows[size_t(row)].indent;
    // The old parameters and nested lists are discarded; the new command's defaults and headers
    // replace them.
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + subtreeEnd(row));
    insertAction(row, commandDefaults(command), indent);
}

QString ActionTable::typeText(int row) const {
    if (row < 0 || row >= size()) return {};
    const ActionTableRow& r = m_rows[size_t(row)];
    return r.isHeader() ? QLatin1String(r.type) : commandName(r.action->Command);
}

QString ActionTable::settingsText(int row) const {
    if (row < 0 || row >= size()) return {};
    const ActionTableRow& r = m_rows[size_t(row)];
    // Two spaces per level, so an indent of 2 gives a prefix of four spaces.
    const QString indent(r.indent * 2, u' ');
    return indent + (r.isHeader() ? QString(QLatin1String(r.word)) : actionSettingsText(*r.action));
}

} // namespace dovetrel
