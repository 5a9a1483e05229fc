/*
 * Hands Vungle's set-up and its two kinds of video playback to the host; the app id is forwarded
 * without being kept here.
 */
#include "VungleX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void VungleX::initialize(const char* appId) {
    lb::host::callVoid(kAdsHandlerClass, "initializeVungle", kSigString, {appId});
}

void VungleX::playVideoAd() { lb::host::callVoid(kAdsHandlerClass, "playVungleAd", kSigVoid); }

void VungleX::playIncentivizedVungleAd() {
    lb::host::callVoid(kAdsHandlerClass, "playIncentivizedVungleAd", kSigVoid);
}
