#pragma once

// The games-service account, as the host's games-service class knows it.
class GameCenter {
public:
    static bool isSignedIn();
    // The account's e-mail address; " " (one blank) when the host has none. The text belongs to
    // this operation and stays valid until it runs again.
    static const char* getUserEmailAddress();
    // The account's access token, with the same buffer rule. Never log it.
    static const char* getUserGPAuthToken();
};
