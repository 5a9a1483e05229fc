/*
 * Sends the host's ads handler two separate argument-free requests, one to initialise the
 * interstitial and one to show it.
 */
#include "AppNextX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void AppNextX::AN_initInterstial() {
    lb::host::callVoid(kAdsHandlerClass, "initAppNextInterstitial", kSigVoid);
}

void AppNextX::AN_presentInterstial() {
    lb::host::callVoid(kAdsHandlerClass, "showAppNextInterstitial", kSigVoid);
}
