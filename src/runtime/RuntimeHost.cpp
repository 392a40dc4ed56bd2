/*
 * Gives the desktop runtime's action host, created on first use.
 */
#include "runtime/RuntimeHost.h"

#include "platform/DesktopHost.h"

namespace dovetrel {

ActionHost& runtimeActionHost() {
    static DesktopHost host;
    return host;
}

} // namespace dovetrel
