#pragma once

// AdColony video ads in the host.
class AdColonyX {
public:
    // The zone is accepted for the callers' sake; the host only needs the app id.
    static void initialize(const char* appId, const char* zone);
};
