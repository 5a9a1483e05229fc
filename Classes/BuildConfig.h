#pragma once

// Per-build settings of the game, read once from the resource file "BuildConfig.json" (found
// through the file utilities, so under Images/ first). Nothing else in the game writes these
// values into code.
//
// Keys (all top-level members of the JSON object):
//
//   analyticsTrackingId        string  web-property id, "UA-" + 8 digits + "-" + 2 digits
//   gameKey                    string  the game's implementation key on the server (UUID 8-4-4-4-12)
//   serverBaseUrl              string  scheme://host[:port] of the game-services server, no trailing
//                                      slash; the environment variable LACEBLOOM_SERVER_URL overrides it
//   adMobBannerUnitId          string  15 lowercase hex characters
//   leadboltSectionId          string  9 decimal digits
//   inMobiAppId                string  32 lowercase hex characters
//   inMobiInterstitialSlotId   int     9 digits
//   inMobiBannerSlotLarge      int     9 digits
//   inMobiBannerSlotMedium     int     9 digits
//   inMobiBannerSlotSmall      int     9 digits
//   chartboostAppId            string  24 lowercase hex characters
//   chartboostAppSignature     string  40 lowercase hex characters          (secret)
//   adColonyAppId              string  15 characters
//   vungleAppId                string  16 characters
//   heyzapOption               int     9 digits
//   playHavenToken             string  32 lowercase hex characters          (secret)
//   playHavenSecret            string  32 lowercase hex characters          (secret)
//   shareText                  string  the three-line share message
//   privacyPolicyAddress       string  the privacy page as shown in the privacy text
//   privacyPolicyLink          string  the same page as a full web address
//   supportEmail               string  support address shown in the privacy text
//   builtInGames               array   the built-in promoted games, in order; each an object with
//                                      "name", "icon" (asset path under "CrossPromoX/"),
//                                      "marketUrl" ("market://details?id=" + package name) and
//                                      "packageName"
//
// Values of secret keys (isSecretKey) must never reach the log; this class logs key names only.

#include <mutex>
#include <string>
#include <vector>

class BuildConfig {
public:
    // One promoted game of the built-in list.
    struct PromotedGame {
        std::string name;
        std::string icon;
        std::string marketUrl;
        std::string packageName;
    };

    // The process-wide settings; the file is read on the first getter call.
    static BuildConfig& shared();

    // Text value of key, or defaultValue when the key is absent or not a string.
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // Integer value of key (a decimal string is accepted too), or defaultValue.
    int getInt(const std::string& key, int defaultValue = 0) const;
    bool getBool(const std::string& key, bool defaultValue = false) const;
    bool hasKey(const std::string& key) const;

    // The server's base address: $LACEBLOOM_SERVER_URL when set and not empty, else the
    // "serverBaseUrl" setting; trailing slashes removed. getString("serverBaseUrl") gives the same.
    std::string getServerUrl() const;

    // The "builtInGames" list, in file order (empty when absent); entries without a name are
    // skipped.
    std::vector<PromotedGame> getBuiltInGames() const;

    // Whether the key holds a secret (tokens, signatures, secrets) that must not be logged.
    static bool isSecretKey(const std::string& key);

    // Replaces the settings with the given JSON text (tests, tools); false when it is not a JSON
    // object, in which case the settings become empty.
    bool loadFromString(const std::string& json);
    // Reads "BuildConfig.json" again through the file utilities.
    bool reload();

private:
    BuildConfig() = default;
    ~BuildConfig();
    BuildConfig(const BuildConfig&) = delete;
    BuildConfig& operator=(const BuildConfig&) = delete;

    void ensureLoaded() const;
    bool parse(const std::string& json, const char* origin) const;
    void clear() const;

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    // The resource folder the settings were read from ("" when given as text): read again when
    // the folder changes, so settings asked for before the folder was set are not kept.
    mutable std::string loadedFrom_;
    mutable bool fromText_ = false;
    mutable void* root_ = nullptr;  // json_t*, kept out of the header
};
