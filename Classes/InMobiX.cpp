/*
 * Starts InMobi interstitials and banners through the host's AdsHandler class; both calls share
 * one JNI signature, whose J is a 64-bit long, hence the cast of slot.
 */
#include "InMobiX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

namespace {
constexpr const char* kSigAppIdSlot = "(Ljava/lang/String;J)V";
}

void InMobiX::IM_initInterstitial(const char* appId, int32_t slot) {
    lb::host::callVoid(kAdsHandlerClass, "IM_InitInterstitial", kSigAppIdSlot,
                       {appId, static_cast<long long>(slot)});
}

void InMobiX::IM_initBanenr(const char* appId, int32_t slot) {
    lb::host::callVoid(kAdsHandlerClass, "IM_InitBanner", kSigAppIdSlot,
                       {appId, static_cast<long long>(slot)});
}
