/*
 * Answers the game's host calls through a JavaScript object on the page and brings that object's
 * reports back. A handler registered for each table row sends its arguments as JSON and converts
 * the JSON answer by the return type in the row's signature. Reports are taken from the page after
 * a host call and after a drawn frame, then queued on the director, which later runs deliverReport
 * to pass them to the mediation service. Handlers and the after-draw hook share a list of
 * screenshot names: handlers fill it, the hook empties it. Without Emscripten the page functions
 * are stubs and calls get default answers.
 */
#include "WebHost.h"

#include <jansson.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HostClasses.h"
#include "VelkoAdServiceX.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/HostRegistry.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace web {

namespace {

using lb::host::HostArg;
using lb::host::HostRegistry;
using lb::host::HostResult;

constexpr const char* kAdsHandler = kAdsHandlerClass;
constexpr const char* kGameCenter = kGameCenterClass;
constexpr const char* kChartboost = kChartboostBridgeClass;
constexpr const char* kActivity = lb::host::kEngineActivityClass;
constexpr const char* kSigThree = kSigThreeStrings;

// One row is a whole registration: the three texts are the key given to the registry and are also
// sent to the page. The pointers must outlive the handlers, which keep a copy of the row; string
// constants do.
struct Method {
    const char* classPath;
    const char* method;
    // Also decides the result type: resultFor reads what follows the closing parenthesis, so a
    // wrong return type here changes how the page's answer is converted.
    const char* signature;
};

// Every host method the game calls, each answered by window.lacebloomHost.
constexpr Method kMethods[] = {
    {kAdsHandler, "GAStartServices", kSigString},
    {kAdsHandler, "GASendScreenMeasure", kSigString},
    {kAdsHandler, "GASendEvent", kSigThree},
    {kAdsHandler, "saveScreenshotToGallery", kSigString},
    {kAdsHandler, "viralShare", kSigThree},
    {kAdsHandler, "viralNewsletter", kSigVoid},
    {kAdsHandler, "rateApp", kSigString},
    {kAdsHandler, "VN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V"},
    {kAdsHandler, "NetworkIsPresent", "()I"},
    {kAdsHandler, "isApplicationInstalled", "(Ljava/lang/String;)Z"},
    {kGameCenter, "isSignedIn", "()Z"},
    {kGameCenter, "getUserEmailAddress", "()Ljava/lang/String;"},
    {kGameCenter, "getUserGPAuthToken", "()Ljava/lang/String;"},
    {kActivity, "openURL", kSigString},
    {kAdsHandler, "adcolonyInitialize", kSigString},
    {kAdsHandler, "adMobPresentInterstaial", kSigVoid},
    {kAdsHandler, "adMobInitializeBanner", kSigString},
    {kAdsHandler, "adMobHideBanner", kSigVoid},
    {kAdsHandler, "startAirPushSmartAds", kSigVoid},
    {kAdsHandler, "initAppNextInterstitial", kSigVoid},
    {kAdsHandler, "showAppNextInterstitial", kSigVoid},
    {kAdsHandler, "flurryAdsInitializeAds", kSigVoid},
    {kAdsHandler, "flurryAdsFetchAdsForSpace", kSigString},
    {kAdsHandler, "flurryAdsDisplayAdsForSpace", kSigString},
    {kAdsHandler, "initHZInterstitial", "(Ljava/lang/String;I)V"},
    {kAdsHandler, "showHZInterstitial", kSigString},
    {kAdsHandler, "initHZIncentivizedAd", kSigVoid},
    {kAdsHandler, "showHZIncentivizedAd", kSigVoid},
    {kAdsHandler, "IM_InitInterstitial", "(Ljava/lang/String;J)V"},
    {kAdsHandler, "IM_InitBanner", "(Ljava/lang/String;J)V"},
    {kAdsHandler, "startLeadBoltServices", kSigString},
    {kAdsHandler, "hideLeadBoltBannerAd", kSigVoid},
    {kAdsHandler, "showMobileCoreInterstitial", kSigVoid},
    {kAdsHandler, "initializePHInterstial", kSigString},
    {kAdsHandler, "initStartAppInterstitial", kSigVoid},
    {kAdsHandler, "showStartAppInterstitial", kSigVoid},
    {kAdsHandler, "initializeVungle", kSigString},
    {kAdsHandler, "playVungleAd", kSigVoid},
    {kAdsHandler, "playIncentivizedVungleAd", kSigVoid},
    {kChartboost, "setAppId", kSigString},
    {kChartboost, "setAppSignature", kSigString},
    {kChartboost, "startSession", kSigVoid},
    {kChartboost, "cacheInterstitial", kSigString},
    {kChartboost, "showInterstitial", kSigString},
    {kChartboost, "cacheMoreApps", kSigVoid},
    {kChartboost, "showMoreApps", kSigVoid},
};

using JsonPtr = std::unique_ptr<json_t, decltype(&json_decref)>;

// JSON_ENCODE_ANY lets a bare value be written as well as an array or object. json_dumps returns a
// malloc'd text, hence the free deleter, or null on failure, which becomes the valid JSON text
// "null".
std::string dump(json_t* value) {
    std::unique_ptr<char, decltype(&std::free)> text(
        json_dumps(value, JSON_COMPACT | JSON_ENCODE_ANY), std::free);
    return text ? text.get() : "null";
}

// The arguments as a JSON array: texts as strings (null for a null text), numbers as numbers.
std::string argsJson(const std::vector<HostArg>& args) {
    JsonPtr array(json_array(), json_decref);
    for (const HostArg& arg : args) {
        json_t* value = nullptr;
        if (arg.kind() == HostArg::Kind::String) {
            // The length is passed along because the text need not end at its first zero byte.
            // json_stringn gives null for text that is not valid UTF-8, and the append below then
            // puts a JSON null in its place.
            value = arg.isNull() ? json_null() : json_stringn(arg.text().data(), arg.text().size());
        } else if (arg.kind() == HostArg::Kind::Bool) {
            value = json_boolean(arg.boolean());
        } else {
            value = json_integer(static_cast<json_int_t>(arg.integer()));
        }
        // The array takes over the reference, so value must not be released here. An argument that
        // could not be converted still fills its slot, which keeps the later arguments at their
        // positions.
        json_array_append_new(array.get(), value ? value : json_null());
    }
    return dump(array.get());
}

// The JavaScript answer (a JSON text) as what the signature returns; anything unexpected gives
// the silent default of a host that has no answer.
HostResult resultFor(const std::string& signature, const std::string& answer) {
    // For "(Ljava/lang/String;)Z" this leaves "Z"; for "()Ljava/lang/String;" it leaves the class
    // name, which matches none of the single letters below and so is handled as a string.
    const std::string returns = signature.substr(signature.rfind(')') + 1);
    if (returns == "V") return HostResult::none();
    // Answers are usually bare values such as true or 5, which the parser refuses without
    // JSON_DECODE_ANY. Text that does not parse leaves v null, and every branch below checks for
    // that.
    JsonPtr value(json_loads(answer.c_str(), JSON_DECODE_ANY, nullptr), json_decref);
    json_t* v = value.get();
    if (returns == "Z") return HostResult::ofBool(v && json_is_true(v));
    if (returns == "I") {
        const json_int_t n = v && json_is_integer(v) ? json_integer_value(v) : 0;
        // JSON integers are 64 bits wide; one outside the int range gives 0 instead of a truncated
        // number, so 4294967297 does not turn into 1.
        return HostResult::ofInt(n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : 0);
    }
    if (returns == "J") return HostResult::ofLong(v && json_is_integer(v) ? json_integer_value(v) : 0);
    if (v && json_is_string(v)) return HostResult::ofString(json_string_value(v));
    return HostResult::nullString();
}

// Succeeds only for a JSON integer that fits an int; a missing field, a string or a real such as
// 3.0 fails. On failure out keeps its old value, so callers must look at the result first.
bool intField(json_t* report, const char* key, int& out) {
    json_t* v = json_object_get(report, key);
    if (!json_is_integer(v)) return false;
    const json_int_t n = json_integer_value(v);
    if (n < INT_MIN || n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

// A text field: true with the text, true with null for a JSON null or a missing field, false for
// anything else.
bool textField(json_t* report, const char* key, std::string& text, bool& present) {
    // The value is borrowed from report, so the text is copied out. present tells an empty string
    // from a null or missing one, which deliverReport passes on as a null pointer.
    json_t* v = json_object_get(report, key);
    present = v && json_is_string(v);
    if (present) text = json_string_value(v);
    return !v || json_is_null(v) || present;
}

// Hands one report of the page's host to the mediation service, as a phone host's exported
// report functions do. Reports the service cannot take are logged and dropped.
void deliverReport(const std::string& text) {
    // With no flags the parser takes only an object or an array. An array has no "report" key, so
    // it ends in the same rejection as text that does not parse.
    JsonPtr parsed(json_loads(text.c_str(), 0, nullptr), json_decref);
    json_t* report = parsed.get();
    json_t* kind = report ? json_object_get(report, "report") : nullptr;
    if (!json_is_string(kind)) {
        lb::log("web host: a report that is not one: %.200s", text.c_str());
        return;
    }
    const std::string name = json_string_value(kind);
    VelkoAdServiceX* service = VelkoAdServiceX::sharedVelkoAdServiceX();
    int number = 0;
    std::string first, second;
    bool hasFirst = false, hasSecond = false;
    // The field checks are part of each condition, so a known name with a bad field falls through
    // to the final log line. For example, {"report":"bannerLoaded","network":3} calls
    // VAS_BannerLoaded(3), while "network":"3" is logged and dropped.
    if (name == "signInStatus" && intField(report, "status", number)) {
        service->VAS_signInStatus(number);
    } else if (name == "checkApplicationInstalled" && intField(report, "installed", number)) {
        service->VAS_checkApplicationInstalled(number);
    } else if (name == "rewardUser") {
        service->VAS_RewardUser();
    } else if (name == "showNativeMessageBox" && textField(report, "title", first, hasFirst) &&
               textField(report, "message", second, hasSecond)) {
        service->VAS_showNativeMessageBox(hasFirst ? first.c_str() : nullptr,
                                          hasSecond ? second.c_str() : nullptr);
    } else if (name == "bannerFailedToLoad" && intField(report, "network", number)) {
        service->VAS_BannerFailedToLoad(number);
    } else if (name == "bannerLoaded" && intField(report, "network", number)) {
        service->VAS_BannerLoaded(number);
    } else if (name == "interstitialFailedToLoad" && intField(report, "network", number) &&
               textField(report, "placement", first, hasFirst)) {
        service->VAS_InterstitialFailedToLoad(number, hasFirst ? first.c_str() : nullptr);
    } else if (name == "cloudDataReceived") {
        // Cloud save data is not used by this game.
    } else {
        lb::log("web host: report not understood: %.200s", text.c_str());
    }
}

#ifdef __EMSCRIPTEN__

// The page's host object; -1 when there is none (the game then gets the answers of a host
// without the method). Its answer waits in hostPending until fetched with lb_web_take.
EM_JS(int, lb_web_call, (const char* classPath, const char* method, const char* signature,
                         const char* args), {
    var host = typeof window !== "undefined" ? window.lacebloomHost : undefined;
    if (!host || typeof host.answer !== "function") return -1;
    var text;
    try {
        // The arguments arrive as JSON text and are parsed here, so the page's host receives a
        // real array.
        text = host.answer(UTF8ToString(classPath), UTF8ToString(method), UTF8ToString(signature),
                           JSON.parse(UTF8ToString(args)));
    } catch (e) {
        console.error("lacebloom host: " + UTF8ToString(method) + " failed: " + e);
        // An exception from the page must not unwind into the game's code, so it counts as no
        // answer. A host that returns something other than a string did answer, and its result is
        // read as "null"; the screenshot handler depends on that difference.
        return -1;
    }
    if (typeof text !== "string") text = "null";
    host.pendingText = text;
    return lengthBytesUTF8(text);
});

// The next report the page's host made, or -1 when there is none; fetched with lb_web_take.
EM_JS(int, lb_web_next_report, (), {
    var host = typeof window !== "undefined" ? window.lacebloomHost : undefined;
    if (!host || typeof host.takeReport !== "function") return -1;
    var text = host.takeReport();
    if (typeof text !== "string") return -1;
    host.pendingText = text;
    return lengthBytesUTF8(text);
});

// Copies the one pending text into the caller's buffer and clears it. There is a single slot
// shared by answers and reports, so each text has to be taken before the next call or report is
// asked for. size includes the terminating zero.
EM_JS(void, lb_web_take, (char* buffer, int size), {
    var host = window.lacebloomHost;
    stringToUTF8(host.pendingText || "", buffer, size);
    host.pendingText = null;
});

EM_JS(void, lb_web_attach, (int offline), {
    var host = typeof window !== "undefined" ? window.lacebloomHost : undefined;
    if (host && typeof host.attach === "function") host.attach({offline: !!offline});
    else console.error("lacebloom host: host.js is not loaded; host services are off");
});

// slice copies the bytes out of the program's memory, so the page may keep the picture after the
// C++ vector is freed.
EM_JS(void, lb_web_screenshot, (const char* name, const unsigned char* png, int length), {
    var host = window.lacebloomHost;
    if (host && typeof host.screenshotTaken === "function")
        host.screenshotTaken(UTF8ToString(name), HEAPU8.slice(png, png + length));
});

EM_JS(void, lb_web_first_frame, (), {
    var host = window.lacebloomHost;
    if (host && typeof host.firstFrame === "function") host.firstFrame();
});

// Completes the two-step fetch: the page first gives the length in UTF-8 bytes, then fills a
// buffer of that size. A negative length means there is nothing to fetch and leaves text
// untouched; 0 is a valid empty text.
bool takeText(int length, std::string& text) {
    if (length < 0) return false;
    // One byte more than the text, since stringToUTF8 writes a terminating zero. A 5-byte answer
    // gets a 6-byte buffer, and the resize below drops the extra byte again.
    text.assign(static_cast<size_t>(length) + 1, '\0');
    lb_web_take(&text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return true;
}

// The temporary JSON text lives until the whole expression ends, so its pointer stays valid
// throughout the call into JavaScript.
bool askPage(const Method& m, const std::vector<HostArg>& args, std::string& answer) {
    return takeText(lb_web_call(m.classPath, m.method, m.signature, argsJson(args).c_str()), answer);
}

bool nextReport(std::string& text) { return takeText(lb_web_next_report(), text); }

void attachPage(bool offline) { lb_web_attach(offline ? 1 : 0); }

void tellFirstFrame() { lb_web_first_frame(); }

void handPicture(const std::string& name, const std::vector<unsigned char>& png) {
    lb_web_screenshot(name.c_str(), png.data(), static_cast<int>(png.size()));
}

#else

// Built outside a browser (a check of the code on the desktop compiler): no page answers.
bool askPage(const Method&, const std::vector<HostArg>&, std::string&) { return false; }
bool nextReport(std::string&) { return false; }
void attachPage(bool) {}
void tellFirstFrame() {}
void handPicture(const std::string&, const std::vector<unsigned char>&) {}

#endif

// Reports made so far go to the game at the start of the next frame, in the order made.
void collectReports() {
    std::string text;
    // The limit keeps a page that produces reports endlessly from hanging the frame. Reports
    // beyond 1000 stay with the page until the next collection.
    for (int n = 0; n < 1000 && nextReport(text); ++n) {
        // The text is captured by value because the loop reuses the variable before the queued
        // task runs. Queuing also keeps the game from being called back in the middle of its own
        // host call.
        lb::Director::shared().runOnMainThread([text] { deliverReport(text); });
    }
}

// Encodes the frame just drawn as a PNG and hands it to the page.
void takeScreenshot(const std::string& name) {
    lb::Renderer* renderer = lb::Director::shared().getRenderer();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // A failure here or further down logs and drops this request; it is not tried again on a later
    // frame.
    if (!renderer || !renderer->readPixels(width, height, rgba) || width <= 0 || height <= 0) {
        lb::log("web host: no frame to save as a screenshot");
        return;
    }
    lb::Ref<lb::Image> image(lb::Image::create());
    // The PNG is written to the in-memory /tmp (never to the persistent folder) and read back.
    const std::string path = "/tmp/lacebloom-screenshot.png";
    if (!image || !image->initWithRawData(rgba.data(), width, height) || !image->saveToFile(path)) {
        lb::log("web host: could not encode the screenshot");
        return;
    }
    std::vector<unsigned char> png;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[65536];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) png.insert(png.end(), chunk, chunk + got);
        std::fclose(file);
    }
    // The file is removed whether or not it could be read, so a later screenshot cannot pick up
    // this picture's bytes.
    std::remove(path.c_str());
    if (png.empty()) {
        lb::log("web host: could not read the encoded screenshot back");
        return;
    }
    handPicture(name, png);
}

}  // namespace

// Call it once the director can be used, and before the game makes its first host call. The order
// inside matters too: the handlers and the hook are in place before the page is attached, so
// reports it makes while attaching have something to collect them.
void registerWebHost(const WebHostOptions& options) {
    HostRegistry& registry = HostRegistry::shared();
    // Owned jointly by the handlers and the after-draw hook, since both outlive this function.
    auto waiting = std::make_shared<std::vector<std::string>>();
    for (const Method& m : kMethods) {
        const bool screenshot = std::string(m.method) == "saveScreenshotToGallery";
        // m is captured by copy, as the loop's reference must not be relied on after registration.
        registry.add(m.classPath, m.method, m.signature, [m, screenshot, waiting](const auto& args) {
            std::string answer;
            const bool answered = askPage(m, args, answer);
            // The picture is taken after the next frame is drawn, as a phone takes it: the frame
            // then shows what the game changed before asking (buttons hidden for the photo).
            if (screenshot && answered && !args.empty()) waiting->push_back(args[0].text());
            // Reports made while answering, such as an ad request's failure, are queued right away
            // instead of waiting for the after-draw hook.
            collectReports();
            return answered ? resultFor(m.signature, answer) : resultFor(m.signature, "null");
        });
    }
    // Shared state, so that copies of the hook agree on whether the first frame has already been
    // announced.
    auto drawn = std::make_shared<bool>(false);
    lb::Director::shared().setAfterDrawHook([waiting, drawn] {
        if (!*drawn) {
            *drawn = true;
            tellFirstFrame();
        }
        // The list is emptied before any picture is taken, so a name added meanwhile waits for the
        // next frame. The clear is needed because a moved-from vector has no guaranteed content.
        // Several names in one frame each get a picture of that same frame.
        const std::vector<std::string> names = std::move(*waiting);
        waiting->clear();
        for (const std::string& name : names) takeScreenshot(name);
        collectReports();
    });
    attachPage(options.offline);
}

}  // namespace web
