/*
 * Returns the host's network status unchanged, asking again on every call.
 */
#include "VelkoReachabilityX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

int VelkoReachabilityX::ReturnNetworkStatus() {
    return lb::host::callInt(kAdsHandlerClass, "NetworkIsPresent", "()I");
}
