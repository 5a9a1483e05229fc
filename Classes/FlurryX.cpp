/*
 * Passes each ad request straight to the host class, keeping no state; the signature must match
 * the arguments, none or one string.
 */
#include "FlurryX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void FlurryX::initializeAds() {
    lb::host::callVoid(kAdsHandlerClass, "flurryAdsInitializeAds", kSigVoid);
}

void FlurryX::fetchAdsForSpace(const char* space) {
    lb::host::callVoid(kAdsHandlerClass, "flurryAdsFetchAdsForSpace", kSigString, {space});
}

void FlurryX::displayAdsForSpace(const char* space) {
    lb::host::callVoid(kAdsHandlerClass, "flurryAdsDisplayAdsForSpace", kSigString, {space});
}
