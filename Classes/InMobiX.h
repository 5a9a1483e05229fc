#pragma once

#include <cstdint>

// InMobi interstitials and banners in the host. Slot ids are 32-bit here and 64-bit (long) in
// the host; they are widened on the way.
class InMobiX {
public:
    static void IM_initInterstitial(const char* appId, int32_t slot);
    static void IM_initBanenr(const char* appId, int32_t slot);
};
