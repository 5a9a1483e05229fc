#pragma once

// PlayHaven interstitials in the host.
class PlayHavenX {
public:
    // The token and the secret are accepted for the callers' sake and never leave this
    // function: the host keeps its own credentials. Only the placement goes to the host.
    static void PH_Initalize(const char* token, const char* secret, const char* placement);
};
