/*
 * Starts the ads with one argument-free call to the host.
 */
#include "Airpush.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void Airpush::startAirpushSmartAds() {
    lb::host::callVoid(kAdsHandlerClass, "startAirPushSmartAds", kSigVoid);
}
