/*
 * Reads a JSON settings object on first use and answers typed lookups from it. Each getter that
 * needs the tree takes `mutex_`, calls `ensureLoaded`, then reads `root_`, which stays null when
 * no valid object was found, so callers get their defaults. `ensureLoaded`, `parse` and `clear` do
 * not lock; their callers must hold the mutex while the object is in use. Text given by
 * `loadFromString` stays in force until `reload`, while file settings are read again when the
 * resource folder changes.
 */
#include "BuildConfig.h"

#include <jansson.h>

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

const char* const kFileName = "BuildConfig.json";
// Also found before start-up has named the resource folder.
const char* const kFileInResourceFolder = "Images/BuildConfig.json";
const char* const kServerUrlKey = "serverBaseUrl";
const char* const kServerUrlEnv = "LACEBLOOM_SERVER_URL";

std::string stripTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Jansson returns null for a missing key, a value that is not a string and an object that is not
// one, so all three end up as "".
std::string memberString(json_t* object, const char* key) {
    const char* text = json_string_value(json_object_get(object, key));
    return text ? text : "";
}

}  // namespace

BuildConfig& BuildConfig::shared() {
    static BuildConfig instance;
    return instance;
}

BuildConfig::~BuildConfig() { clear(); }

// Resetting the pointer keeps a second call from releasing the same tree twice. It is const, like
// `parse`, because the const getters load on demand.
void BuildConfig::clear() const {
    if (root_) json_decref(static_cast<json_t*>(root_));
    root_ = nullptr;
}

bool BuildConfig::parse(const std::string& json, const char* origin) const {
    // The old tree goes first, so text that fails to parse leaves empty settings, not the previous
    // ones.
    clear();
    // Set before the outcome is known, so that broken text is not parsed again on every lookup.
    loaded_ = true;
    json_error_t error;
    json_t* root = json_loadb(json.data(), json.size(), 0, &error);
    if (!root || !json_is_object(root)) {
        // Only the position is reported: the text may hold secrets.
        lb::log("BuildConfig: %s is not a JSON object (line %d)", origin, error.line);
        // Valid JSON with another top level, such as an array, still gave us a reference that has
        // to be released.
        if (root) json_decref(root);
        return false;
    }
    root_ = root;
    return true;
}

void BuildConfig::ensureLoaded() const {
    const lb::FileUtils& files = lb::FileUtils::shared();
    // The newline keeps the two parts apart: "a" with "bc" and "ab" with "c" would otherwise give
    // the same key.
    const std::string folder = files.getResourceRoot() + "\n" + files.getResourceDirectory();
    if (loaded_ && (fromText_ || folder == loadedFrom_)) return;
    clear();
    loaded_ = false;
    loadedFrom_ = folder;
    std::string text = lb::FileUtils::shared().getStringFromFile(kFileName);
    if (text.empty()) text = lb::FileUtils::shared().getStringFromFile(kFileInResourceFolder);
    if (text.empty()) {
        lb::log("BuildConfig: %s not found, using defaults", kFileName);
        // A missing file counts as loaded, so it is searched for again only after a folder change
        // or `reload`.
        loaded_ = true;
        return;
    }
    parse(text, kFileName);
}

bool BuildConfig::loadFromString(const std::string& json) {
    std::lock_guard<std::mutex> lock(mutex_);
    fromText_ = true;
    return parse(json, "settings text");
}

bool BuildConfig::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    clear();
    loaded_ = false;
    fromText_ = false;
    ensureLoaded();
    return root_ != nullptr;
}

bool BuildConfig::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    return root_ && json_object_get(static_cast<json_t*>(root_), key.c_str()) != nullptr;
}

std::string BuildConfig::getString(const std::string& key, const std::string& defaultValue) const {
    // Must come before the lock: `getServerUrl` takes the same mutex, which is not recursive.
    // `defaultValue` plays no part for this key.
    if (key == kServerUrlKey) return getServerUrl();
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (!root_) return defaultValue;
    const char* text = json_string_value(json_object_get(static_cast<json_t*>(root_), key.c_str()));
    // The text belongs to the tree, so it is copied into the result while the lock is still held.
    return text ? text : defaultValue;
}

int BuildConfig::getInt(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (!root_) return defaultValue;
    json_t* value = json_object_get(static_cast<json_t*>(root_), key.c_str());
    if (json_is_integer(value)) return static_cast<int>(json_integer_value(value));
    if (json_is_string(value)) {
        const char* text = json_string_value(value);
        char* end = nullptr;
        long parsed = std::strtol(text, &end, 10);
        // The whole string has to be a number: "12" gives 12, while "12px" stops at the p and ""
        // has no digits, so both give the default.
        if (end != text && *end == '\0') return static_cast<int>(parsed);
    }
    return defaultValue;
}

bool BuildConfig::getBool(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (!root_) return defaultValue;
    json_t* value = json_object_get(static_cast<json_t*>(root_), key.c_str());
    if (json_is_boolean(value)) return json_is_true(value);
    // Integers count too: 0 is false and 2 is true, but the string "true" gives the default.
    if (json_is_integer(value)) return json_integer_value(value) != 0;
    return defaultValue;
}

std::string BuildConfig::getServerUrl() const {
    const char* overrideUrl = std::getenv(kServerUrlEnv);
    // A set variable wins without the file being read; "host//" becomes "host".
    if (overrideUrl && *overrideUrl) return stripTrailingSlashes(overrideUrl);
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (!root_) return "";
    return stripTrailingSlashes(memberString(static_cast<json_t*>(root_), kServerUrlKey));
}

std::vector<BuildConfig::PromotedGame> BuildConfig::getBuiltInGames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    std::vector<PromotedGame> games;
    if (!root_) return games;
    json_t* list = json_object_get(static_cast<json_t*>(root_), "builtInGames");
    // A missing or non-array list has size 0 in Jansson, so the loop is simply skipped.
    for (size_t i = 0; i < json_array_size(list); ++i) {
        json_t* entry = json_array_get(list, i);
        PromotedGame game{memberString(entry, "name"), memberString(entry, "icon"),
                          memberString(entry, "marketUrl"), memberString(entry, "packageName")};
        if (game.name.empty()) continue;
        if (game.marketUrl.empty() && !game.packageName.empty())
            game.marketUrl = "market://details?id=" + game.packageName;
        games.push_back(std::move(game));
    }
    return games;
}

bool BuildConfig::isSecretKey(const std::string& key) {
    // Compared exactly, including case; a new secret setting has to be added here as well.
    static const char* const kSecretKeys[] = {"chartboostAppSignature", "playHavenToken",
                                              "playHavenSecret"};
    for (const char* secret : kSecretKeys)
        if (key == secret) return true;
    return false;
}
