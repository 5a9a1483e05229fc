#pragma once

// Heyzap interstitials and incentivised ads in the host.
class HeyZapX {
public:
    static void HZ_InitInterstitial(const char* tag, int option);
    static void HZ_ShowInterstitial(const char* tag);
    static void HZ_InitIncentiveAd();
    static void HZ_ShowIncentiveAd();
};
