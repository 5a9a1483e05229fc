#pragma once

// Vungle video ads in the host.
class VungleX {
public:
    static void initialize(const char* appId);
    static void playVideoAd();
    static void playIncentivizedVungleAd();
};
