#pragma once

// MobileCore interstitials in the host.
class MobileCoreX {
public:
    static void MC_presentInterstial();
};
