// The host's reports into the game: exported natives of the host's AdsHandler and GameCenter
// classes. Each converts its Java strings to UTF-8, hands everything to the mediation service
// at once on the calling thread, and releases the texts when the service returns.
#ifdef LACEBLOOM_HAVE_JNI

#include <jni.h>

#include <string>

#include "VelkoAdServiceX.h"
#include "engine/JniHost.h"

namespace {

// A Java string argument held as UTF-8 for the length of one report; a null string stays null.
class ReportText {
public:
    ReportText(JNIEnv* env, jstring text) : null_(text == nullptr), utf8_(lb::jni::toUtf8(env, text)) {}
    const char* get() const { return null_ ? nullptr : utf8_.c_str(); }

private:
    bool null_;
    std::string utf8_;
};

VelkoAdServiceX* service() { return VelkoAdServiceX::sharedVelkoAdServiceX(); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass,
                                                                             jint status) {
    service()->VAS_signInStatus(status);
}

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_checkApplicationInstalled(
    JNIEnv*, jclass, jint installed) {
    service()->VAS_checkApplicationInstalled(installed);
}

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass) {
    service()->VAS_RewardUser();
}

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_showNativeMessageBox(
    JNIEnv* env, jclass, jstring title, jstring message) {
    const ReportText titleText(env, title);
    const ReportText messageText(env, message);
    service()->VAS_showNativeMessageBox(titleText.get(), messageText.get());
}

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*,
                                                                                   jclass,
                                                                                   jint network) {
    service()->VAS_BannerFailedToLoad(network);
}

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass,
                                                                             jint network) {
    service()->VAS_BannerLoaded(network);
}

JNIEXPORT void JNICALL Java_com_velkoapps_AdNetworks_AdsHandler_interstitialFailedToLoad(
    JNIEnv* env, jclass, jint network, jstring placement) {
    const ReportText placementText(env, placement);
    service()->VAS_InterstitialFailedToLoad(network, placementText.get());
}

// Cloud save data is not used by this game: the text is read and dropped.
JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(
    JNIEnv* env, jclass, jint key, jstring data) {
    (void)key;
    const ReportText text(env, data);
    (void)text;
}

}  // extern "C"

#endif
