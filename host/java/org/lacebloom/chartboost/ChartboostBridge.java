package org.lacebloom.chartboost;

import org.lacebloom.host.HostCalls;

/** The Chartboost bridge component, as a recording stand-in. */
public final class ChartboostBridge {
    private ChartboostBridge() {}

    public static void setAppId(String appId) { HostCalls.record("ChartboostBridge.setAppId", appId); }
    public static void setAppSignature(String signature) {
        HostCalls.record("ChartboostBridge.setAppSignature", signature);
    }
    public static void startSession() { HostCalls.record("ChartboostBridge.startSession"); }
    public static void cacheInterstitial(String location) {
        HostCalls.record("ChartboostBridge.cacheInterstitial", location);
    }
    public static void showInterstitial(String location) {
        HostCalls.record("ChartboostBridge.showInterstitial", location);
    }
    public static void cacheMoreApps() { HostCalls.record("ChartboostBridge.cacheMoreApps"); }
    public static void showMoreApps() { HostCalls.record("ChartboostBridge.showMoreApps"); }
}
