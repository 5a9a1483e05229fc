#pragma once

// StartApp interstitials in the host.
class StartAppX {
public:
    static void SA_initInterstial();
    static void SA_presentInterstial();
};
