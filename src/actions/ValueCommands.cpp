/*
 * Registers the variable, file and shell command families into one table.
 */
#include "actions/ValueCommands.h"

namespace dovetrel {

void registerValueCommands(CommandTable& table) {
    registerVariableCommands(table);
    registerFileCommands(table);
    registerShellCommands(table);
}

} // namespace dovetrel
