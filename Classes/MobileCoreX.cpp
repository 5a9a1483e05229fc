/*
 * Passes each call straight to the host and returns nothing.
 */
#include "MobileCoreX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void MobileCoreX::MC_presentInterstial() {
    lb::host::callVoid(kAdsHandlerClass, "showMobileCoreInterstitial", kSigVoid);
}
