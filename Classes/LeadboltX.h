#pragma once

// Leadbolt banner ads in the host.
class LeadboltX {
public:
    // The accessor the mediation service calls before each operation; it holds nothing.
    static LeadboltX* sharedLeadboltX();
    static void startAds(const char* sectionId);
    static void hideBannerAds();
};
