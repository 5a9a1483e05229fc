#pragma once

// AppNext interstitials in the host.
class AppNextX {
public:
    static void AN_initInterstial();
    static void AN_presentInterstial();
};
