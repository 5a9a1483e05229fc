#pragma once

// AdMob interstitials and banners in the host.
class AdMobX {
public:
    static void AM_presentInterstial();
    // The integer is accepted for the callers' sake; only the unit id goes to the host.
    static void AM_initBanner(const char* unitId, int option);
    static void AM_hideBanner();
};
