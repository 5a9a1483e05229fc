#pragma once

// The host's view of the network.
class VelkoReachabilityX {
public:
    // The status the host reports: 2 means the network is reachable; 0 without a host.
    static int ReturnNetworkStatus();
};
