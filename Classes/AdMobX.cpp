/*
 * Forwards each banner and interstitial request straight to the host's ads handler and keeps no
 * state; only the banner set-up carries an argument.
 */
#include "AdMobX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void AdMobX::AM_presentInterstial() {
    lb::host::callVoid(kAdsHandlerClass, "adMobPresentInterstaial", kSigVoid);
}

void AdMobX::AM_initBanner(const char* unitId, int option) {
    (void)option;
    lb::host::callVoid(kAdsHandlerClass, "adMobInitializeBanner", kSigString, {unitId});
}

void AdMobX::AM_hideBanner() { lb::host::callVoid(kAdsHandlerClass, "adMobHideBanner", kSigVoid); }
