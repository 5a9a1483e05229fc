/*
 * Answers the game's host calls on a desktop by registering one handler per class path, method and
 * signature in the shared HostRegistry. registerDesktopHost does this once the options are known,
 * and the handlers then keep copies or shared pointers of what they need. Analytics calls go
 * straight to a file, while screenshot calls only queue a name that the director's after-draw hook
 * saves later. Link calls pass through webLink, which decides what may reach the opener. Calls
 * with nothing to do on a desktop are logged or given a fixed answer.
 */
#include "DesktopHost.h"

#include <SDL.h>
#include <jansson.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"

namespace desktop {

namespace {

using lb::host::HostArg;
using lb::host::HostRegistry;
using lb::host::HostResult;

// Slash-separated class paths, used as registry keys. The log labels take the part after the last
// slash, here "AdsHandler".
constexpr const char* kAdsHandler = "com/velkoapps/AdNetworks/AdsHandler";
constexpr const char* kGameCenter = "com/android/googleplayservices/GameCenter";
constexpr const char* kChartboost = "org/lacebloom/chartboost/ChartboostBridge";
constexpr const char* kActivity = "org/lacebloom/engine/EngineActivity";
// What a phone's host opens for "rate this game" and for the publisher's other games.
constexpr const char* kRateLink = "market://details?id=com.kippettogames.lacebloombride";
// The space stays raw here: webLink sends store links through encodeQuery, which writes it as
// "%20".
constexpr const char* kMoreGamesLink = "market://search?q=pub:Kippetto Games";
// In bytes, and checked on the link as given: 2048 passes, 2049 does not. Encoding may make the
// final address longer.
constexpr size_t kLongestLink = 2048;

// Only the text is lowered, so the prefix must be written in lower case or it can never match.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A store query ("id=x&q=pub:Some Name") with every value percent-encoded.
std::string encodeQuery(const std::string& query) {
    // Indexed by the two halves of a byte: a space is 0x20, so it gives hex[2] and hex[0], "%20".
    // The loop reads unsigned chars because a negative value would index outside the digits.
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : query) {
        // The characters ':', '=' and '&' stay as they are because the whole query comes in at
        // once, with its names and separators. A '%' is encoded too, so the query is expected in
        // plain, unencoded form.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':' || c == '=' || c == '&') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The time is in UTC, to which the closing "Z" in the format refers. With a four-digit year the
// text takes 20 characters, well within the buffer.
std::string isoTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Formats call arguments for the log, such as "abc", 5, null. A null string has no quotes, which
// tells it from a string holding the word null.
std::string describe(const std::vector<HostArg>& args) {
    std::string out;
    for (const HostArg& arg : args) {
        // Testing for empty output is enough to place the commas, since even an empty string
        // argument has already written its two quotes.
        if (!out.empty()) out += ", ";
        if (arg.kind() != HostArg::Kind::String) {
            out += std::to_string(arg.integer());
        } else if (arg.isNull()) {
            out += "null";
        } else {
            out += "\"" + arg.text() + "\"";
        }
    }
    return out;
}

// Appends one analytics record {"time", "type", fields...} as a line of JSON.
class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string path) : path_(std::move(path)) {}

    // Opens and closes the file for each record, so a finished record does not wait in a buffer
    // for later ones. A failure is logged and the record dropped; the caller is not told.
    void append(const char* type, const std::vector<std::pair<const char*, const HostArg*>>& fields) {
        // The record owns its values: json_object_set_new takes over each reference, so the one
        // json_decref at the end frees them all.
        std::unique_ptr<json_t, decltype(&json_decref)> record(json_object(), json_decref);
        json_object_set_new(record.get(), "time", json_string(isoTimeNow().c_str()));
        json_object_set_new(record.get(), "type", json_string(type));
        for (const auto& [key, value] : fields) {
            json_object_set_new(record.get(), key,
                                value->isNull() ? json_null() : json_string(value->text().c_str()));
        }
        // Compact output escapes line breaks inside strings, so a record stays on one line.
        // Keeping the order puts time and type first. The text comes from malloc by default, hence
        // std::free.
        std::unique_ptr<char, decltype(&std::free)> line(
            json_dumps(record.get(), JSON_COMPACT | JSON_PRESERVE_ORDER), std::free);
        // A record that could not be turned into text skips the open and ends in the same error
        // branch as a file that would not open.
        std::FILE* file = line ? std::fopen(path_.c_str(), "a") : nullptr;
        if (!file) {
            lb::logProblem("desktop host: cannot append to %s", path_.c_str());
            return;
        }
        std::fprintf(file, "%s\n", line.get());
        std::fclose(file);
    }

private:
    std::string path_;
};

// True for a folder or other entry of that name too, not just a file. A stat that fails for
// whatever reason counts as absent.
bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Saves the frame just drawn; a name in use gets "-2", "-3", ... before the extension.
void saveScreenshot(const std::string& folder, const std::string& name) {
    lb::Renderer* renderer = lb::Director::shared().getRenderer();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Reading the pixels can fail, and an empty frame is refused as well, so the image below gets
    // a real size.
    if (!renderer || !renderer->readPixels(width, height, rgba) || width <= 0 || height <= 0) {
        lb::log("desktop host: no frame to save as a screenshot");
        return;
    }
    lb::Ref<lb::Image> image(lb::Image::create());
    if (!image || !image->initWithRawData(rgba.data(), width, height)) return;
    if (!lb::FileUtils::createDirectories(folder)) {
        lb::logProblem("desktop host: cannot create %s", folder.c_str());
        return;
    }
    const std::string file = screenshotFileName(name);
    // Cutting four characters removes ".png", which screenshotFileName guarantees at the end.
    const std::string stem = file.substr(0, file.size() - 4);
    std::string path = folder + "/" + file;
    // With "photo.png" and "photo-2.png" present, n stops at 3 and the path ends in "photo-3.png".
    for (int n = 2; exists(path); ++n) path = folder + "/" + stem + "-" + std::to_string(n) + ".png";
    if (image->saveToFile(path)) {
        lb::log("desktop host: screenshot saved to %s", path.c_str());
    } else {
        lb::logProblem("desktop host: could not save the screenshot to %s", path.c_str());
    }
}

// Registers a method that only writes the call to the log.
void logOnly(const char* classPath, const char* method, const char* signature) {
    // Class name and method, such as "AdsHandler.viralShare". A path without a slash is kept
    // whole, because npos + 1 wraps to 0. The handler copies the label, as it outlives this call.
    const std::string label = std::string(classPath).substr(std::string(classPath).rfind('/') + 1) +
                              "." + method;
    HostRegistry::shared().add(classPath, method, signature, [label](const auto& args) {
        lb::log("desktop host: %s(%s)", label.c_str(), describe(args).c_str());
        return HostResult::none();
    });
}

}  // namespace

// The order of the tests matters. Length and control characters are checked for all links, then
// store links are rewritten, and only then is a space refused, since a store search may hold one
// that encodeQuery turns into "%20". An empty result means the link must not be opened.
std::string webLink(const std::string& link) {
    if (link.empty() || link.size() > kLongestLink) return std::string();
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not count as control characters.
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7f) return std::string();
    // The numbers given to substr here and below are the lengths of the prefixes, 17 and 16, and
    // must change with them.
    if (startsWithNoCase(link, "market://details?"))
        return "https://play.google.com/store/apps/details?" + encodeQuery(link.substr(17));
    if (startsWithNoCase(link, "market://search?"))
        return "https://play.google.com/store/search?" + encodeQuery(link.substr(16));
    if (link.find(' ') != std::string::npos) return std::string();
    const bool web = startsWithNoCase(link, "https://") || startsWithNoCase(link, "http://");
    // Index of the first character after "//", 8 for an https address. Without "//" the sum wraps
    // to 1, which does no harm because web is then false and is tested first.
    const size_t host = link.find("//") + 2;
    return web && host < link.size() && link[host] != '/' ? link : std::string();
}

std::string defaultPicturesFolder() {
    std::string base;
    // A variable that is set but empty is treated like one that is unset, so the path does not
    // start at the root by accident.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/Pictures";
    } else {
        base = ".";
    }
    return base + "/Lacebloom";
}

// Replacing comes before stripping dots: "../a b" becomes ".._a_b", then "_a_b", then "_a_b.png".
// With slashes replaced, the result stays a single name inside the folder it is joined to.
std::string screenshotFileName(const std::string& name) {
    std::string file;
    for (char c : name) {
        const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        file += keep ? c : '_';
    }
    while (!file.empty() && file.front() == '.') file.erase(0, 1);
    // Also reached by a name made only of dots, such as "...", not just by an empty one.
    if (file.empty()) file = "screenshot";
    const std::string ext = ".png";
    // The match is exact in case, so "a.PNG" becomes "a.PNG.png". saveScreenshot relies on the
    // lower-case ending when it cuts the stem.
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) {
        file += ext;
    }
    return file;
}

// The options may be the temporary default argument, gone after this call, so handlers must
// capture copies and never a reference to them.
void registerDesktopHost(const DesktopHostOptions& options) {
    HostRegistry& registry = HostRegistry::shared();
    // Settled once here; a later change of the writable folder does not move the log.
    const std::string analyticsPath =
        options.analyticsPath.empty() ? lb::FileUtils::shared().getWritablePath() + "analytics.jsonl"
                                      : options.analyticsPath;
    // Shared by the three analytics handlers, which keep it alive after this function returns.
    auto analytics = std::make_shared<AnalyticsLog>(analyticsPath);
    const char* sigString = "(Ljava/lang/String;)V";
    const char* sigThree = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    registry.add(kAdsHandler, "GAStartServices", sigString, [analytics](const auto& a) {
        analytics->append("start", {{"trackingId", &a[0]}});
        return HostResult::none();
    });
    registry.add(kAdsHandler, "GASendScreenMeasure", sigString, [analytics](const auto& a) {
        analytics->append("screen", {{"name", &a[0]}});
        return HostResult::none();
    });
    // The three strings of sigThree arrive in order as category, action and label; signature and
    // indexes have to change together.
    registry.add(kAdsHandler, "GASendEvent", sigThree, [analytics](const auto& a) {
        analytics->append("event", {{"category", &a[0]}, {"action", &a[1]}, {"label", &a[2]}});
        return HostResult::none();
    });

    const std::string pictures =
        options.picturesFolder.empty() ? defaultPicturesFolder() : options.picturesFolder;
    // The picture is taken right after the next frame is drawn, as a phone takes it: the frame
    // then shows what the game changed before asking (buttons hidden for the photo), and a
    // window's frame can only be read before it is shown.
    auto waiting = std::make_shared<std::vector<std::string>>();
    // Takes the whole queue before saving, so each request is tried once and a failed one is not
    // repeated at the next frame. Asking for "photo" twice before a draw saves the same frame as
    // "photo.png" and "photo-2.png" if both names are free.
    lb::Director::shared().setAfterDrawHook([pictures, waiting] {
        const std::vector<std::string> names = std::move(*waiting);
        waiting->clear();
        for (const std::string& name : names) saveScreenshot(pictures, name);
    });
    registry.add(kAdsHandler, "saveScreenshotToGallery", sigString, [waiting](const auto& a) {
        // Without a renderer the request is logged and dropped instead of waiting in the queue.
        // The renderer is looked up at each call, so it need not exist yet at registration.
        if (!lb::Director::shared().getRenderer())
            lb::log("desktop host: no frame to save as a screenshot");
        else
            waiting->push_back(a[0].text());
        return HostResult::none();
    });

    const int status = options.offline ? 0 : 2;
    registry.add(kAdsHandler, "NetworkIsPresent", "()I",
                 [status](const auto&) { return HostResult::ofInt(status); });
    registry.add(kAdsHandler, "isApplicationInstalled", "(Ljava/lang/String;)Z",
                 [](const auto&) { return HostResult::ofBool(false); });
    registry.add(kGameCenter, "isSignedIn", "()Z",
                 [](const auto&) { return HostResult::ofBool(false); });
    registry.add(kGameCenter, "getUserEmailAddress", "()Ljava/lang/String;",
                 [](const auto&) { return HostResult::nullString(); });
    registry.add(kGameCenter, "getUserGPAuthToken", "()Ljava/lang/String;",
                 [](const auto&) { return HostResult::nullString(); });

    // Links: logged as every host call is, then opened in the browser when a person is there.
    std::function<bool(const std::string&)> opener = options.linkOpener;
    // SDL_OpenURL returns 0 on success, so the result is turned into the true that openLink
    // expects.
    if (!opener) opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    // Checks the address before the switch, so a run with links off still logs the exact address
    // it would have opened. A refused link can be of any length, so its log line is cut at 200
    // characters.
    auto openLink = [opener, enabled = options.openLinks](const std::string& link) {
        const std::string url = webLink(link);
        if (url.empty()) {
            lb::log("desktop host: not opened, not a web or store address: %.200s", link.c_str());
        } else if (!enabled) {
            lb::log("desktop host: would open %s in the browser", url.c_str());
        } else if (opener(url)) {
            lb::log("desktop host: opened %s in the browser", url.c_str());
        } else {
            lb::logProblem("desktop host: the browser could not be started for %s (%s)", url.c_str(), SDL_GetError());
        }
    };
    // Registers a method that logs its call and then opens the link that linkOf picks from the
    // arguments. The registry reference is used only while registering; the stored handler holds
    // its own copies.
    auto linkMethod = [&registry, openLink](const char* classPath, const char* method, const char* signature,
                                             std::function<std::string(const std::vector<HostArg>&)> linkOf) {
        const std::string label = std::string(classPath).substr(std::string(classPath).rfind('/') + 1) + "." + method;
        registry.add(classPath, method, signature, [label, openLink, linkOf](const auto& args) {
            lb::log("desktop host: %s(%s)", label.c_str(), describe(args).c_str());
            openLink(linkOf(args));
            return HostResult::none();
        });
    };
    // A missing or null argument becomes an empty link, which webLink refuses, so the call ends in
    // a log line.
    linkMethod(kActivity, "openURL", sigString,
               [](const std::vector<HostArg>& a) { return a.empty() || a[0].isNull() ? std::string() : a[0].text(); });
    // Ignores the argument and uses the fixed store link, which still goes through webLink and the
    // openLinks switch.
    linkMethod(kAdsHandler, "rateApp", sigString, [](const std::vector<HostArg>&) { return std::string(kRateLink); });
    linkMethod(kChartboost, "showMoreApps", "()V",
               [](const std::vector<HostArg>&) { return std::string(kMoreGamesLink); });

    // Calls that need no answer. The handlers from logOnly return HostResult::none(), so a method
    // whose caller expects a value needs its own registration, as NetworkIsPresent has.
    const struct {
        const char* classPath;
        const char* method;
        const char* signature;
    } logged[] = {
        {kAdsHandler, "viralShare", sigThree},
        {kAdsHandler, "viralNewsletter", "()V"},
        {kAdsHandler, "VN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V"},
        {kAdsHandler, "adcolonyInitialize", sigString},
        {kAdsHandler, "adMobPresentInterstaial", "()V"},
        {kAdsHandler, "adMobInitializeBanner", sigString},
        {kAdsHandler, "adMobHideBanner", "()V"},
        {kAdsHandler, "startAirPushSmartAds", "()V"},
        {kAdsHandler, "initAppNextInterstitial", "()V"},
        {kAdsHandler, "showAppNextInterstitial", "()V"},
        {kAdsHandler, "flurryAdsInitializeAds", "()V"},
        {kAdsHandler, "flurryAdsFetchAdsForSpace", sigString},
        {kAdsHandler, "flurryAdsDisplayAdsForSpace", sigString},
        {kAdsHandler, "initHZInterstitial", "(Ljava/lang/String;I)V"},
        {kAdsHandler, "showHZInterstitial", sigString},
        {kAdsHandler, "initHZIncentivizedAd", "()V"},
        {kAdsHandler, "showHZIncentivizedAd", "()V"},
        {kAdsHandler, "IM_InitInterstitial", "(Ljava/lang/String;J)V"},
        {kAdsHandler, "IM_InitBanner", "(Ljava/lang/String;J)V"},
        {kAdsHandler, "startLeadBoltServices", sigString},
        {kAdsHandler, "hideLeadBoltBannerAd", "()V"},
        {kAdsHandler, "showMobileCoreInterstitial", "()V"},
        {kAdsHandler, "initializePHInterstial", sigString},
        {kAdsHandler, "initStartAppInterstitial", "()V"},
        {kAdsHandler, "showStartAppInterstitial", "()V"},
        {kAdsHandler, "initializeVungle", sigString},
        {kAdsHandler, "playVungleAd", "()V"},
        {kAdsHandler, "playIncentivizedVungleAd", "()V"},
        {kChartboost, "setAppId", sigString},
        {kChartboost, "startSession", "()V"},
        {kChartboost, "cacheInterstitial", sigString},
        {kChartboost, "showInterstitial", sigString},
        {kChartboost, "cacheMoreApps", "()V"},
    };
    for (const auto& m : logged) logOnly(m.classPath, m.method, m.signature);
    // The app signature is a secret: acknowledged without its value.
    registry.add(kChartboost, "setAppSignature", sigString, [](const auto&) {
        lb::log("desktop host: ChartboostBridge.setAppSignature(<hidden>)");
        return HostResult::none();
    });
}

}  // namespace desktop
