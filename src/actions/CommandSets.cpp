/*
 * Answers whether a web page runs a command by searching a fixed list of command codes; any other
 * int gives false, including values outside the command set.
 */
#include "actions/CommandSets.h"

#include "model/Records.h"

#include <algorithm>
#include <iterator>

namespace dovetrel {

namespace {

// The order of entries has no effect, since each lookup scans all twenty.
constexpr TCommandType kWebCommands[] = {
    ctDataSet,          ctDataSetLocate, ctExecuteSQL, ctDBGridNextPage,  ctDBGridPriorPage,
    ctCloseForm,        ctExit,          ctShowForm,   ctShowFormModal,   ctMessage,
    ctSetPropertyValue, ctIfThenElse,    ctLoop,       ctDoCustomActions, ctSetFocus,
    ctVisitWebsite,     ctString,        ctColor,      ctDateTime,        ctArithmetic};

} // namespace

bool WebPageRunsCommand(int command) {
    return std::find(std::begin(kWebCommands), std::end(kWebCommands), command) != std::end(kWebCommands);
}

} // namespace dovetrel
