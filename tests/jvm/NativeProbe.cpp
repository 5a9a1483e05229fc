// Test natives for the JVM host test (class org.lacebloom.test.NativeProbe): they run the
// game's host wrappers by name from Java, and show Java what the game logged and displayed.
// Linked against liblacebloom.so only, so they act on the very library the VM loaded.
#include <jni.h>

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AdColonyX.h"
#include "AdMobX.h"
#include "Airpush.h"
#include "AppNextX.h"
#include "ChartboostX.h"
#include "FlurryX.h"
#include "GameCenter.h"
#include "GoogleAnalyticsX.h"
#include "HeyZapX.h"
#include "InMobiX.h"
#include "LeadboltX.h"
#include "MobileCoreX.h"
#include "PlayHavenX.h"
#include "RateX.h"
#include "ScreenshotX.h"
#include "StartAppX.h"
#include "VelkoAdServiceX.h"
#include "VelkoNotificationsX.h"
#include "VelkoReachabilityX.h"
#include "ViralX.h"
#include "VungleX.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/JniHost.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"

namespace {

// Arguments from Java, with "\xNN" escapes turned into raw bytes (so a test can hand the game
// invalid UTF-8) and null elements kept as null.
struct Args {
    // `texts` and `nulls` run in parallel, one entry each for an argument. A null argument has an
    // entry in `texts` too, so only `nulls` can tell it from an empty text.
    std::vector<std::string> texts;
    std::vector<bool> nulls;
    // The pointer leads into `texts` and is good only as long as this Args is alive and unchanged.
    // at() throws for an argument Java did not pass, where [] would read past the end.
    const char* s(size_t i) const { return nulls.at(i) ? nullptr : texts.at(i).c_str(); }
    // Numbers travel from Java as decimal text; std::stoi throws if the text does not begin with
    // one.
    int n(size_t i) const { return std::stoi(texts.at(i)); }
};

// For the six characters a\xffb the result is three bytes: 'a', 0xff, 'b'. A backslash that does
// not begin a full escape is copied as it is, and a literal backslash before an 'x' can be passed
// as \x5c.
std::string unescape(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        // An escape takes four characters, so i + 3 must still be inside the text. A cut-off "\xf"
        // at the end fails this and is copied unchanged.
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            // The two digits give 0 to 255, and the cast keeps that byte even where char is
            // signed. This is how bytes such as 0xff, which no UTF-8 text contains, get through.
            out += static_cast<char>(std::stoi(in.substr(i + 2, 2), nullptr, 16));
            // Skips three of the four characters; the loop's own ++i skips the last.
            i += 3;
        } else {
            out += in[i];
        }
    }
    return out;
}

std::string yesNo(bool b) { return b ? "true" : "false"; }

using Result = std::optional<std::string>;  // nothing for void wrappers
using Wrapper = std::function<Result(const Args&)>;
// An empty optional. Returning it gives the lambdas of void wrappers the return type Result, while
// those with a value return a plain string that std::function converts to a Result.
const Result kVoid;

// Built on the first call and kept until the process ends, so references and iterators into it
// stay valid. The keys are the exact names Java passes, odd spellings included. Where classes
// share a method name, as AdColonyX and VungleX do with initialize, the key carries the class as
// well.
const std::map<std::string, Wrapper>& wrappers() {
    // An entry takes its arguments by position, as text with s() or as a number with n(), so the
    // highest index it uses tells how many Java must pass: "saveScreenshotToGallery" needs three.
    // Results become text here: numbers through std::to_string, booleans as "true" or "false", and
    // C strings by copying, so a later call that reuses the buffer cannot change them.
    static const std::map<std::string, Wrapper> table = {
        {"GA_initServices", [](const Args& a) { GoogleAnalyticsX::GA_initServices(a.s(0)); return kVoid; }},
        {"GA_sendScreenMeasurement", [](const Args& a) { GoogleAnalyticsX::GA_sendScreenMeasurement(a.s(0)); return kVoid; }},
        {"GA_sendEvent", [](const Args& a) { GoogleAnalyticsX::GA_sendEvent(a.s(0), a.s(1), a.s(2)); return kVoid; }},
        {"saveScreenshotToGallery", [](const Args& a) { ScreenshotX::saveScreenshotToGallery(a.s(0), a.n(1), a.n(2)); return kVoid; }},
        {"viralShare", [](const Args& a) { ViralX::viralShare(a.s(0), a.s(1), a.s(2)); return kVoid; }},
        {"viralNewsletter", [](const Args&) { ViralX::viralNewsletter(); return kVoid; }},
        {"rateApp", [](const Args& a) { RateX::rateApp(a.s(0)); return kVoid; }},
        {"VN_setupLocalNotifications", [](const Args& a) { VelkoNotificationsX::VN_setupLocalNotifications(a.s(0), a.s(1), a.n(2)); return kVoid; }},
        {"ReturnNetworkStatus", [](const Args&) { return std::to_string(VelkoReachabilityX::ReturnNetworkStatus()); }},
        {"isSignedIn", [](const Args&) { return yesNo(GameCenter::isSignedIn()); }},
        {"getUserEmailAddress", [](const Args&) { return std::string(GameCenter::getUserEmailAddress()); }},
        {"getUserGPAuthToken", [](const Args&) { return std::string(GameCenter::getUserGPAuthToken()); }},
        {"openURL", [](const Args& a) { lb::host::openURL(a.s(0)); return kVoid; }},
        {"AdColonyX::initialize", [](const Args& a) { AdColonyX::initialize(a.s(0), a.s(1)); return kVoid; }},
        {"AM_presentInterstial", [](const Args&) { AdMobX::AM_presentInterstial(); return kVoid; }},
        {"AM_initBanner", [](const Args& a) { AdMobX::AM_initBanner(a.s(0), a.n(1)); return kVoid; }},
        {"AM_hideBanner", [](const Args&) { AdMobX::AM_hideBanner(); return kVoid; }},
        {"startAirpushSmartAds", [](const Args&) { Airpush::startAirpushSmartAds(); return kVoid; }},
        {"AN_initInterstial", [](const Args&) { AppNextX::AN_initInterstial(); return kVoid; }},
        {"AN_presentInterstial", [](const Args&) { AppNextX::AN_presentInterstial(); return kVoid; }},
        {"FlurryX::initializeAds", [](const Args&) { FlurryX::initializeAds(); return kVoid; }},
        {"FlurryX::fetchAdsForSpace", [](const Args& a) { FlurryX::fetchAdsForSpace(a.s(0)); return kVoid; }},
        {"FlurryX::displayAdsForSpace", [](const Args& a) { FlurryX::displayAdsForSpace(a.s(0)); return kVoid; }},
        {"HZ_InitInterstitial", [](const Args& a) { HeyZapX::HZ_InitInterstitial(a.s(0), a.n(1)); return kVoid; }},
        {"HZ_ShowInterstitial", [](const Args& a) { HeyZapX::HZ_ShowInterstitial(a.s(0)); return kVoid; }},
        {"HZ_InitIncentiveAd", [](const Args&) { HeyZapX::HZ_InitIncentiveAd(); return kVoid; }},
        {"HZ_ShowIncentiveAd", [](const Args&) { HeyZapX::HZ_ShowIncentiveAd(); return kVoid; }},
        {"IM_initInterstitial", [](const Args& a) { InMobiX::IM_initInterstitial(a.s(0), a.n(1)); return kVoid; }},
        {"IM_initBanenr", [](const Args& a) { InMobiX::IM_initBanenr(a.s(0), a.n(1)); return kVoid; }},
        {"LeadboltX::startAds", [](const Args& a) { LeadboltX::sharedLeadboltX()->startAds(a.s(0)); return kVoid; }},
        {"LeadboltX::hideBannerAds", [](const Args&) { LeadboltX::sharedLeadboltX()->hideBannerAds(); return kVoid; }},
        {"MC_presentInterstial", [](const Args&) { MobileCoreX::MC_presentInterstial(); return kVoid; }},
        {"PH_Initalize", [](const Args& a) { PlayHavenX::PH_Initalize(a.s(0), a.s(1), a.s(2)); return kVoid; }},
        {"SA_initInterstial", [](const Args&) { StartAppX::SA_initInterstial(); return kVoid; }},
        {"SA_presentInterstial", [](const Args&) { StartAppX::SA_presentInterstial(); return kVoid; }},
        {"VungleX::initialize", [](const Args& a) { VungleX::initialize(a.s(0)); return kVoid; }},
        {"VungleX::playVideoAd", [](const Args&) { VungleX::playVideoAd(); return kVoid; }},
        {"VungleX::playIncentivizedVungleAd", [](const Args&) { VungleX::playIncentivizedVungleAd(); return kVoid; }},
        {"CB::setAppID", [](const Args& a) { ChartboostX::sharedChartboostX()->setAppID(a.s(0)); return kVoid; }},
        {"CB::setAppSignature", [](const Args& a) { ChartboostX::sharedChartboostX()->setAppSignature(a.s(0)); return kVoid; }},
        {"CB::startSession", [](const Args&) { ChartboostX::sharedChartboostX()->startSession(); return kVoid; }},
        {"CB::cacheInterstitial", [](const Args& a) { ChartboostX::sharedChartboostX()->cacheInterstitial(a.s(0)); return kVoid; }},
        {"CB::showInterstitial", [](const Args& a) { ChartboostX::sharedChartboostX()->showInterstitial(a.s(0)); return kVoid; }},
        {"CB::cacheMoreApps", [](const Args&) { ChartboostX::sharedChartboostX()->cacheMoreApps(); return kVoid; }},
        {"CB::showMoreApps", [](const Args&) { ChartboostX::sharedChartboostX()->showMoreApps(); return kVoid; }},
        {"VAS_isApplicationInstalled", [](const Args& a) { return yesNo(VelkoAdServiceX::VAS_isApplicationInstalled(a.s(0))); }},
        {"VAS_Initialize", [](const Args&) { VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_Initialize(); return kVoid; }},
        {"positionForPlacement", [](const Args& a) { return std::to_string(VelkoAdServiceX::sharedVelkoAdServiceX()->positionForPlacement(a.s(0))); }},
        {"getBannerPosition", [](const Args&) { return std::to_string(VelkoAdServiceX::sharedVelkoAdServiceX()->getBannerPosition()); }},
    };
    return table;
}

// Guards gLog, which the log sink fills on whichever thread logs, while takeLog empties it on the
// thread Java calls from.
std::mutex gLogMutex;
std::vector<std::string> gLog;

// Returns a local reference that becomes the result of the native method. An empty list gives an
// array of length 0, not null.
jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& items) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        jstring item = lb::jni::newString(env, items[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), item);
        // The array holds its own reference to the string by now. Without this line a long log
        // would keep one local reference for each line until the native method returns.
        env->DeleteLocalRef(item);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

}  // namespace

extern "C" {

// Runs one wrapper; returns its result as text (null for void wrappers and unknown names).
JNIEXPORT jstring JNICALL Java_org_lacebloom_test_NativeProbe_call(JNIEnv* env, jclass,
                                                                   jstring name,
                                                                   jobjectArray args) {
    const auto& table = wrappers();
    auto it = table.find(lb::jni::toUtf8(env, name));
    if (it == table.end()) return nullptr;
    Args decoded;
    // A null array counts as no arguments, so Java may pass null for wrappers that take none.
    const jsize count = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto arg = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        // Both vectors grow by one for each argument, null or not. If one of them skipped an
        // entry, the indices used in the table would point at the wrong argument.
        decoded.nulls.push_back(arg == nullptr);
        decoded.texts.push_back(unescape(lb::jni::toUtf8(env, arg)));
        // Deleted in each round, so that in `repeat` the probe's own references do not pile up
        // among those it is meant to expose.
        if (arg) env->DeleteLocalRef(arg);
    }
    // `decoded` has to live through this call, because the wrapper receives pointers into its
    // strings.
    const Result result = it->second(decoded);
    // This tests whether there is a result, not whether it has any text: a wrapper that returns an
    // empty string still goes through newString.
    return result ? lb::jni::newString(env, *result) : nullptr;
}

// Runs one wrapper many times inside this one native call, so that any local reference the
// bridge forgot to delete piles up where the JNI checker sees it.
JNIEXPORT void JNICALL Java_org_lacebloom_test_NativeProbe_repeat(JNIEnv* env, jclass clazz,
                                                                  jstring name, jobjectArray args,
                                                                  jint times) {
    // Zero or a negative number of times runs nothing.
    for (jint i = 0; i < times; ++i) {
        // An ordinary C++ call and not one through the VM, so no native frame ends between the
        // rounds and the local references of all rounds add up. The result is the only reference
        // `call` leaves behind on purpose, and it is deleted here.
        jstring result = Java_org_lacebloom_test_NativeProbe_call(env, clazz, name, args);
        if (result) env->DeleteLocalRef(result);
    }
}

// True when the string wrapper hands back the same buffer on two calls in a row.
JNIEXPORT jboolean JNICALL Java_org_lacebloom_test_NativeProbe_sameBufferTwice(JNIEnv*, jclass,
                                                                               jboolean token) {
    // `token` chooses the wrapper: true for the auth token, false for the e-mail address. The same
    // one is called both times.
    const char* first = token ? GameCenter::getUserGPAuthToken() : GameCenter::getUserEmailAddress();
    const char* second = token ? GameCenter::getUserGPAuthToken() : GameCenter::getUserEmailAddress();
    // Compares the addresses and not the texts, so equal texts in two different buffers give
    // false.
    return first == second ? JNI_TRUE : JNI_FALSE;
}

// Has to be called before takeLog can return anything, as lines logged earlier never reach this
// sink. The lambda captures nothing and uses only globals, so it stays valid after this method
// returns. Lines already collected and not yet taken are kept.
JNIEXPORT void JNICALL Java_org_lacebloom_test_NativeProbe_captureLog(JNIEnv*, jclass) {
    lb::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(gLogMutex);
        gLog.push_back(line);
    });
}

// The log lines since the last call.
JNIEXPORT jobjectArray JNICALL Java_org_lacebloom_test_NativeProbe_takeLog(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        // The swap empties gLog and takes its lines in one step under the lock, so no line is lost
        // or returned twice. The Java strings are made after the lock is released: logging threads
        // need not wait for that, and a line logged during it could not block on the mutex this
        // thread would still hold.
        lines.swap(gLog);
    }
    return toJavaArray(env, lines);
}

// The message boxes shown since the last call, each as "title|message".
JNIEXPORT jobjectArray JNICALL Java_org_lacebloom_test_NativeProbe_takeMessages(JNIEnv* env,
                                                                                jclass) {
    std::vector<std::string> shown;
    // The texts are copied before the list is cleared on the next line. Nothing is escaped, so the
    // first bar marks the end of the title only if the title has none itself.
    for (const lb::ShownMessage& m : lb::shownMessages()) shown.push_back(m.title + "|" + m.message);
    lb::clearShownMessages();
    return toJavaArray(env, shown);
}

// The director as the host's calls left it: "seconds|frames|paused|has view|content scale".
JNIEXPORT jstring JNICALL Java_org_lacebloom_test_NativeProbe_directorState(JNIEnv* env, jclass) {
    lb::Director& director = lb::Director::shared();
    char text[128];
    // Reads the state without changing it. After 90 frames in 1.5 seconds, running, with a view
    // and a scale of 2, the text would be "1.500000|90|0|1|2.0000". snprintf never writes past the
    // buffer and would cut a longer text short.
    std::snprintf(text, sizeof text, "%.6f|%lu|%d|%d|%.4f", director.getTotalTime(),
                  director.getFrameCount(), director.isPaused() ? 1 : 0, director.hasView() ? 1 : 0,
                  director.getContentScaleFactor());
    return lb::jni::newString(env, text);
}

}  // extern "C"
