#include "actions/ActionHost.h"

namespace dovetrel {

namespace {

ActionHost* g_applicationHost = nullptr;

} // namespace

void setApplicationHost(ActionHost* host) {
    g_applicationHost = host;
}

ActionHost* applicationHost() {
    return g_applicationHost;
}

} // namespace dovetrel
