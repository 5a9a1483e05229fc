/*
 * Passes the app id to the host's ads handler as a string.
 */
#include "AdColonyX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void AdColonyX::initialize(const char* appId, const char* zone) {
    (void)zone;
    lb::host::callVoid(kAdsHandlerClass, "adcolonyInitialize", kSigString, {appId});
}
