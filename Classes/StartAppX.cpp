/*
 * Forwards interstitial init and show requests to argument-free methods of the host's ads handler
 * class.
 */
#include "StartAppX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void StartAppX::SA_initInterstial() {
    lb::host::callVoid(kAdsHandlerClass, "initStartAppInterstitial", kSigVoid);
}

void StartAppX::SA_presentInterstial() {
    lb::host::callVoid(kAdsHandlerClass, "showStartAppInterstitial", kSigVoid);
}
