package com.velkoapps.AdNetworks;

import java.util.HashSet;
import java.util.Set;
import org.lacebloom.host.HostCalls;

/**
 * The host's ad networks and device services, as a recording stand-in: every static method the
 * game calls is recorded with its arguments, and the answers can be set. The natives are the
 * host's reports into the game.
 */
public final class AdsHandler {
    /** What NetworkIsPresent answers (2: reachable). */
    public static volatile int networkStatus = 2;
    /** Packages isApplicationInstalled reports as installed. */
    public static final Set<String> installedPackages = new HashSet<>();

    private AdsHandler() {}

    private static void record(String method, Object... args) {
        HostCalls.record("AdsHandler." + method, args);
    }

    // --- reports into the game ---
    public static native void signInStatus(int status);
    public static native void checkApplicationInstalled(int installed);
    public static native void rewardUser();
    public static native void showNativeMessageBox(String title, String message);
    public static native void bannerFailedToLoad(int network);
    public static native void bannerLoaded(int network);
    public static native void interstitialFailedToLoad(int network, String placement);

    // --- device services ---
    public static void GAStartServices(String trackingId) { record("GAStartServices", trackingId); }
    public static void GASendScreenMeasure(String screen) { record("GASendScreenMeasure", screen); }
    public static void GASendEvent(String category, String action, String label) {
        record("GASendEvent", category, action, label);
    }
    public static void saveScreenshotToGallery(String name) { record("saveScreenshotToGallery", name); }
    public static void viralShare(String title, String message, String image) {
        record("viralShare", title, message, image);
    }
    public static void viralNewsletter() { record("viralNewsletter"); }
    public static void rateApp(String text) { record("rateApp", text); }
    public static void VN_setupLocalNotifications(String title, String message, int delaySeconds) {
        record("VN_setupLocalNotifications", title, message, delaySeconds);
    }
    public static int NetworkIsPresent() {
        record("NetworkIsPresent");
        return networkStatus;
    }
    public static boolean isApplicationInstalled(String packageName) {
        record("isApplicationInstalled", packageName);
        synchronized (installedPackages) {
            return installedPackages.contains(packageName);
        }
    }

    // --- ad networks ---
    public static void adcolonyInitialize(String appId) { record("adcolonyInitialize", appId); }
    public static void adMobPresentInterstaial() { record("adMobPresentInterstaial"); }
    public static void adMobInitializeBanner(String unitId) { record("adMobInitializeBanner", unitId); }
    public static void adMobHideBanner() { record("adMobHideBanner"); }
    public static void startAirPushSmartAds() { record("startAirPushSmartAds"); }
    public static void initAppNextInterstitial() { record("initAppNextInterstitial"); }
    public static void showAppNextInterstitial() { record("showAppNextInterstitial"); }
    public static void flurryAdsInitializeAds() { record("flurryAdsInitializeAds"); }
    public static void flurryAdsFetchAdsForSpace(String space) { record("flurryAdsFetchAdsForSpace", space); }
    public static void flurryAdsDisplayAdsForSpace(String space) {
        record("flurryAdsDisplayAdsForSpace", space);
    }
    public static void initHZInterstitial(String tag, int option) { record("initHZInterstitial", tag, option); }
    public static void showHZInterstitial(String tag) { record("showHZInterstitial", tag); }
    public static void initHZIncentivizedAd() { record("initHZIncentivizedAd"); }
    public static void showHZIncentivizedAd() { record("showHZIncentivizedAd"); }
    public static void IM_InitInterstitial(String appId, long slot) { record("IM_InitInterstitial", appId, slot); }
    public static void IM_InitBanner(String appId, long slot) { record("IM_InitBanner", appId, slot); }
    public static void startLeadBoltServices(String sectionId) { record("startLeadBoltServices", sectionId); }
    public static void hideLeadBoltBannerAd() { record("hideLeadBoltBannerAd"); }
    public static void showMobileCoreInterstitial() { record("showMobileCoreInterstitial"); }
    public static void initializePHInterstial(String placement) { record("initializePHInterstial", placement); }
    public static void initStartAppInterstitial() { record("initStartAppInterstitial"); }
    public static void showStartAppInterstitial() { record("showStartAppInterstitial"); }
    public static void initializeVungle(String appId) { record("initializeVungle", appId); }
    public static void playVungleAd() { record("playVungleAd"); }
    public static void playIncentivizedVungleAd() { record("playIncentivizedVungleAd"); }
}
