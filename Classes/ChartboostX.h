#pragma once

// The Chartboost bridge component: interstitials by location and the more-apps page, driven by
// the host's Chartboost SDK. Nothing comes back; the host reports a failed interstitial
// through the ad reports with network id 6.
class ChartboostX {
public:
    static ChartboostX* sharedChartboostX();

    void setAppID(const char* appId);
    // The signature is a secret: it goes to the host and nowhere else (never to the log).
    void setAppSignature(const char* signature);
    // Starts the session with the app id and signature given before.
    void startSession();
    void cacheInterstitial(const char* location);
    void showInterstitial(const char* location);
    void cacheMoreApps();
    void showMoreApps();

private:
    ChartboostX() = default;
};
