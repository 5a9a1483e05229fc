/*
 * Forwards each call to the host's Chartboost class through the bridge and keeps no state of its
 * own. Callers give the app id and signature before `startSession`.
 */
#include "ChartboostX.h"

#include "HostClasses.h"
#include "engine/HostBridge.h"

ChartboostX* ChartboostX::sharedChartboostX() {
    static ChartboostX instance;
    return &instance;
}

void ChartboostX::setAppID(const char* appId) {
    // The method is looked up by its text name, so the compiler cannot catch a mismatch with the
    // host. `kSigString` goes with one text argument, `kSigVoid` with none.
    lb::host::callVoid(kChartboostBridgeClass, "setAppId", kSigString, {appId});
}

void ChartboostX::setAppSignature(const char* signature) {
    lb::host::callVoid(kChartboostBridgeClass, "setAppSignature", kSigString, {signature});
}

void ChartboostX::startSession() {
    lb::host::callVoid(kChartboostBridgeClass, "startSession", kSigVoid);
}

void ChartboostX::cacheInterstitial(const char* location) {
    lb::host::callVoid(kChartboostBridgeClass, "cacheInterstitial", kSigString, {location});
}

void ChartboostX::showInterstitial(const char* location) {
    lb::host::callVoid(kChartboostBridgeClass, "showInterstitial", kSigString, {location});
}

void ChartboostX::cacheMoreApps() {
    lb::host::callVoid(kChartboostBridgeClass, "cacheMoreApps", kSigVoid);
}

void ChartboostX::showMoreApps() { lb::host::callVoid(kChartboostBridgeClass, "showMoreApps", kSigVoid); }
