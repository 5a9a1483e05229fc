/*
 * Passes the caller's text on to the host's ads handler.
 */
#include "RateX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void RateX::rateApp(const char* text) {
    lb::host::callVoid(kAdsHandlerClass, "rateApp", kSigString, {text});
}
