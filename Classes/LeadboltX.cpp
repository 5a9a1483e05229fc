/*
 * Passes banner start and hide calls to the host's AdsHandler class; the shared object is a
 * function-local static, built on first use.
 */
#include "LeadboltX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

LeadboltX* LeadboltX::sharedLeadboltX() {
    static LeadboltX instance;
    return &instance;
}

void LeadboltX::startAds(const char* sectionId) {
    lb::host::callVoid(kAdsHandlerClass, "startLeadBoltServices", kSigString, {sectionId});
}

void LeadboltX::hideBannerAds() {
    lb::host::callVoid(kAdsHandlerClass, "hideLeadBoltBannerAd", kSigVoid);
}
