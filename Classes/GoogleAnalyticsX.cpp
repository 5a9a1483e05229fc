/*
 * Forwards analytics calls to void methods of the host's AdsHandler class; each signature constant
 * must match the number of strings passed, one or three, and no result comes back.
 */
#include "GoogleAnalyticsX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void GoogleAnalyticsX::GA_initServices(const char* trackingId) {
    lb::host::callVoid(kAdsHandlerClass, "GAStartServices", kSigString, {trackingId});
}

void GoogleAnalyticsX::GA_sendScreenMeasurement(const char* screenName) {
    lb::host::callVoid(kAdsHandlerClass, "GASendScreenMeasure", kSigString, {screenName});
}

void GoogleAnalyticsX::GA_sendEvent(const char* category, const char* action, const char* label) {
    lb::host::callVoid(kAdsHandlerClass, "GASendEvent", kSigThreeStrings,
                       {category, action, label});
}
