/*
 * Provides the single RoleState, built on the first call to roleState().
 */
#include "model/RoleState.h"

namespace dovetrel {

RoleState& roleState() {
    static RoleState state;
    return state;
}

} // namespace dovetrel
