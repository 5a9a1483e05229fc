/*
 * Passes interstitial and incentivised ad calls on to the host's AdsHandler class; each JNI
 * signature must match its argument list, so tag and option travel as a String and an int.
 */
#include "HeyZapX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

void HeyZapX::HZ_InitInterstitial(const char* tag, int option) {
    lb::host::callVoid(kAdsHandlerClass, "initHZInterstitial", "(Ljava/lang/String;I)V",
                       {tag, option});
}

void HeyZapX::HZ_ShowInterstitial(const char* tag) {
    lb::host::callVoid(kAdsHandlerClass, "showHZInterstitial", kSigString, {tag});
}

void HeyZapX::HZ_InitIncentiveAd() {
    lb::host::callVoid(kAdsHandlerClass, "initHZIncentivizedAd", kSigVoid);
}

void HeyZapX::HZ_ShowIncentiveAd() {
    lb::host::callVoid(kAdsHandlerClass, "showHZIncentivizedAd", kSigVoid);
}
