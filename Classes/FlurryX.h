#pragma once

// Flurry ads in the host, by ad space.
class FlurryX {
public:
    static void initializeAds();
    static void fetchAdsForSpace(const char* space);
    static void displayAdsForSpace(const char* space);
};
