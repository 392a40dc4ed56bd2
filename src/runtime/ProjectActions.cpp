#include "runtime/ProjectActions.h"

#include "model/RoleState.h"

namespace dovetrel {

void DoProjectAction(const TAuAction& action) {
    switch (action.Command) {
    case ctExit:
        // Ends the start list here; a running application closes its main
        // window in reaction.
        roleState().Stop = true;
        break;
    default:
        break;
    }
}

void RunStartActions(const TAuActions& list) {
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size() && !roleState().Stop; ++i)
        DoProjectAction(list[i]);
}

} // namespace dovetrel
