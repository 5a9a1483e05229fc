#pragma once

// Airpush smart ads in the host.
class Airpush {
public:
    static void startAirpushSmartAds();
};
