/*
 * Decides which ad network serves each interstitial placement and the banner, and passes the work
 * to that network's wrapper. Every placement has an ordered list of network ids and a position in
 * it; the banner has one list and position of its own. VAS_Initialize fills these tables and has
 * to run before any request can find a network. Init and show calls read the network at the
 * current position and go through a dispatch table to the VAS_ methods of that network. Load
 * failures move the position forward, and past the end of a list the house ads id stands in.
 */
#include "VelkoAdServiceX.h"

#include <cstdio>
#include <initializer_list>

#include "AdColonyX.h"
#include "AdMobX.h"
#include "Airpush.h"
#include "AppNextX.h"
#include "BuildConfig.h"
#include "ChartboostX.h"
#include "CrossPromoX.h"
#include "FlurryX.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "HeyZapX.h"
#include "HostClasses.h"
#include "InMobiX.h"
#include "LeadboltX.h"
#include "MobileCoreX.h"
#include "NetworkAdObj.h"
#include "PlayHavenX.h"
#include "StartAppX.h"
#include "VelkoGRPServer.h"
#include "VelkoReachabilityX.h"
#include "VungleX.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Value.h"

namespace {

// Placement names are the keys of both interstitial dictionaries, and a failure report must carry
// the same text to find its list. The built-in tables hold lists for start, end and incentive, a
// supplied dictionary gives start, mid and end; a request for a placement without a list is
// ignored.
constexpr const char* kGameStart = "game_start";
constexpr const char* kGameMid = "game_mid";
constexpr const char* kGameEnd = "game_end";
constexpr const char* kGameIncentive = "game_incentive";

// Keys of the supplied dictionary, kept apart from the placement names: at_launch feeds
// game_start, at_mid feeds game_mid and at_end feeds game_end.
constexpr const char* kAtLaunch = "at_launch";
constexpr const char* kAtMid = "at_mid";
constexpr const char* kAtEnd = "at_end";

constexpr const char* kPlacementTagHeyzapPlayHaven = "main_menu";
constexpr const char* kAdColonyZone = "end_loop";
constexpr const char* kFlurrySpace = "VIDEO_AD_SPACE";

constexpr const char* kInterstitialLine =
    "Velko Ad Services | Ad Type: Interstistial | Method: %s | Network: %s | Placement: %s";
constexpr const char* kBannerLine = "Velko Ad Services | Ad Type: Banner | Method: %s | Network: %s";

// The values double as row positions in the interstitial table, which is indexed by id + 1, so
// they must stay contiguous and in step with its rows. kHouseAds means that a list is used up;
// kNoNetwork stands for a name or entry that could not be turned into an id.
enum Network {
    kHouseAds = -1,
    kNoNetwork = 0,
    kIAd = 1,
    kLeadbolt = 2,
    kPlayHaven = 3,
    kInMobi = 4,
    kHeyzap = 5,
    kChartboost = 6,
    kAdColony = 7,
    kAdMob = 8,
    kVungle = 9,
    kMobiGirl = 10,
    kAirpush = 11,
    kAppLovin = 12,
    kFlurry = 13,
    kStartApp = 14,
    kAppNext = 15,
    kMobileCore = 16,
};

// The names the server uses, in the order they are tried.
struct ServerName {
    const char* name;
    int id;
};
// Names are compared exactly, case included, so "iADS" matches and "IADS" does not. Ids 12 to 16
// have no entry here and therefore cannot come out of a supplied dictionary.
constexpr ServerName kServerNames[] = {
    {"iADS", kIAd},         {"LEADBOLT", kLeadbolt}, {"PLAYHAVEN", kPlayHaven},
    {"INMOBI", kInMobi},    {"HEYZAP", kHeyzap},     {"CHARTBOOST", kChartboost},
    {"ADCOLONY", kAdColony}, {"ADMOB", kAdMob},      {"VUNGLE", kVungle},
    {"MOBIGIRL", kMobiGirl}, {"AIRPUSH", kAirpush},
};

// Name printed in interstitial log lines; only differs from the display name for House Ads.
const char* logNameOf(int id, const char* displayName) {
    return id == kHouseAds ? "VelkoHouseAd" : displayName;
}

// The format must hold exactly one %s: "Banner_Requested_%s" with "AdMob" gives
// "Banner_Requested_AdMob". snprintf cuts longer text at 159 characters and still terminates it.
std::string label(const char* format, const char* networkName) {
    char text[160];
    std::snprintf(text, sizeof text, format, networkName);
    return text;
}

const char* categoryOf(const std::string& placement) {
    return placement == kGameEnd ? "CrossPromotion" : "Monetization";
}

// Caching and showing both derive the location here, so an ad is shown from the location it was
// cached for. Mid and incentive placements share the end location.
const char* chartboostLocationOf(const std::string& placement) {
    return placement == kGameStart ? "cb_rev_loop" : "cb_end_loop";
}

lb::Array* idList(std::initializer_list<int> ids) {
    lb::Array* list = lb::Array::create();
    for (int id : ids) list->addObject(lb::Integer::create(id));
    return list;
}

// The index must be inside the list; both callers compare it with the count first. An element that
// is not an Integer reads as kNoNetwork, whose rows do nothing.
int idAt(lb::Array* list, size_t index) {
    auto* value = dynamic_cast<lb::Integer*>(list->objectAtIndex(index));
    return value ? value->getValue() : kNoNetwork;
}

BuildConfig& settings() { return BuildConfig::shared(); }

}  // namespace

VelkoAdServiceX* VelkoAdServiceX::sharedVelkoAdServiceX() {
    // Lives to the end of the process, like the host's references to it.
    static VelkoAdServiceX* service = new VelkoAdServiceX();
    return service;
}

// --- configuration ---

void VelkoAdServiceX::VAS_Initialize() {
    // Built-in tables, used when no dictionary is supplied. Calling this again replaces the lists
    // and puts all positions back to the start.
    currentInterstitialList = nullptr;
    interstitialLists = lb::Dictionary::create();
    interstitialPositions = lb::Dictionary::create();

    // List order is fallback order: game_start begins with AdMob, goes to Heyzap after one
    // failure, to Chartboost after two and to house ads after three.
    interstitialLists->setObject(idList({kAdMob, kHeyzap, kChartboost}), kGameStart);
    interstitialLists->setObject(idList({kChartboost}), kGameEnd);
    interstitialLists->setObject(idList({kHeyzap}), kGameIncentive);

    for (const char* placement : {kGameStart, kGameMid, kGameEnd, kGameIncentive})
        interstitialPositions->setObject(lb::Integer::create(0), placement);

    // With a single entry, one banner failure moves the position to 1, past the end, and from then
    // on no banner network is in charge until the tables are rebuilt.
    bannerList = idList({kAdMob});
    bannerPosition = 0;
}

// Works in two passes: entries are first sorted into arrays by tag and ad type, then those arrays
// are turned into id lists. Priorities are needed for the ordering and are lost once only ids
// remain, so sorting happens before the conversion.
void VelkoAdServiceX::VAS_Initialize(lb::Dictionary* dictionary) {
    struct TagGroups {
        const char* tag;
        const char* entryLog;
        lb::Ref<lb::Array> interstitial, banner, video;
    };
    TagGroups groups[] = {
        {kAtLaunch, "At_Launch %s", lb::Array::create(), lb::Array::create(), lb::Array::create()},
        {kAtEnd, "AT_End %s", lb::Array::create(), lb::Array::create(), lb::Array::create()},
        {kAtMid, "At_Mid %s", lb::Array::create(), lb::Array::create(), lb::Array::create()},
    };
    // These references depend on the order of the initialisers above: launch, end, mid. Reordering
    // the groups without changing the indexes would feed lists to the wrong placements.
    TagGroups& launch = groups[0];
    TagGroups& end = groups[1];
    TagGroups& mid = groups[2];

    for (TagGroups& group : groups) {
        auto* entries = dictionary ? dynamic_cast<lb::Array*>(dictionary->objectForKey(group.tag))
                                   : nullptr;
        // A null dictionary, an absent tag or a value that is not an array leaves the group empty.
        // Its placement is still stored below, with an empty list at position 0, which puts house
        // ads in charge at once.
        if (!entries) continue;
        if (&group == &end) lb::log("%s", group.tag);
        for (lb::Object* object : *entries) {
            auto* entry = dynamic_cast<NetworkAdObj*>(object);
            if (!entry) continue;
            lb::log(group.entryLog, entry->getAdName().c_str());
            // Types are matched exactly, and an entry of another type is dropped after its name
            // was logged.
            const std::string& type = entry->getAdType();
            if (type == "Interstitial")
                group.interstitial->addObject(entry);
            else if (type == "Banner")
                group.banner->addObject(entry);
            else if (type == "Video")
                group.video->addObject(entry);
        }
    }

    currentInterstitialList = nullptr;
    interstitialLists = lb::Dictionary::create();
    interstitialPositions = lb::Dictionary::create();

    // Entries -> ids, in the group's (possibly sorted) order, each logged with entryLog.
    auto toIds = [this](lb::Array* group, const char* entryLog) {
        // The static cast below relies on the grouping pass, which adds nothing but NetworkAdObj
        // entries. An unknown network name becomes kNoNetwork yet keeps its place, so the ids line
        // up one to one with the entries. A null entryLog turns the logging off.
        lb::Array* ids = lb::Array::create();
        for (lb::Object* object : *group) {
            auto* entry = static_cast<NetworkAdObj*>(object);
            if (entryLog) lb::log(entryLog, entry->getAdName().c_str());
            ids->addObject(lb::Integer::create(IntegerValueforString(entry->getAdName())));
        }
        return ids;
    };
    // List and position are always written together, so a new list starts from its first network
    // and never inherits the position of the list it replaces.
    auto store = [this](lb::Array* ids, const char* placement) {
        interstitialLists->setObject(ids, placement);
        interstitialPositions->setObject(lb::Integer::create(0), placement);
    };

    lb::log("priority List Array Interstitals Start");
    store(toIds(bubble_sort(launch.interstitial), "priority List Array Interstitals Start %s"),
          kGameStart);

    // The mid group is not sorted: its networks are tried in the order in which the dictionary
    // lists them.
    store(toIds(mid.interstitial, nullptr), kGameMid);

    lb::log("priority List Array Interstitals End");
    store(toIds(bubble_sort(end.interstitial), "priority List Array Interstitals End %s"),
          kGameEnd);

    lb::log("priority List Array Banner");
    // Only the launch group supplies banners, because a single rotation serves the whole game.
    bannerList = toIds(bubble_sort(launch.banner), "%s");
    bannerPosition = 0;
}

// Tables come first, since the three requests after them look up their network there. Only the
// start and end interstitials are requested ahead of time; mid and incentive wait for their own
// VAS_InitInterstitial call.
void VelkoAdServiceX::configureDictionary(lb::Dictionary* dictionary) {
    if (dictionary)
        VAS_Initialize(dictionary);
    else
        VAS_Initialize();
    VAS_InitBanner();
    VAS_InitInterstitial(kGameStart);
    VAS_InitInterstitial(kGameEnd);
}

// --- network table ---

const char* VelkoAdServiceX::getNetworkName(int networkId) const {
    // These names are also built into the analytics labels, so changing one splits its events from
    // those already recorded. kNoNetwork has no case and takes the default text.
    switch (networkId) {
        case kHouseAds: return "House Ads";
        case kIAd: return "iAds";
        case kLeadbolt: return "Leadbolt";
        case kPlayHaven: return "PlayHaven";
        case kInMobi: return "InMobi";
        case kHeyzap: return "Heyzap";
        case kChartboost: return "Chartboost";
        case kAdColony: return "AdColony";
        case kAdMob: return "AdMob";
        case kVungle: return "Vungle";
        case kMobiGirl: return "MobiGirl";
        case kAirpush: return "Airpush";
        case kAppLovin: return "AppLovin";
        case kFlurry: return "Flurry";
        case kStartApp: return "StartApp";
        case kAppNext: return "AppNext";
        case kMobileCore: return "MobileCore";
        default: return "No Ad Network found";
    }
}

// The first exact match wins; an empty or unknown name gives kNoNetwork.
int VelkoAdServiceX::IntegerValueforString(const std::string& name) const {
    for (const ServerName& entry : kServerNames)
        if (name == entry.name) return entry.id;
    return kNoNetwork;
}

// Doubles as the test for a used-up list: the lists built here hold ids from 0 up, so kHouseAds is
// not found in them and callers stop.
bool VelkoAdServiceX::isNetworkAvailable(int networkId, lb::Array* list) const {
    return indexOfNetworkInList(networkId, list) >= 0;
}

// Returns the first match, or -1 for a null list or an absent id. Elements that are not Integers
// are skipped but still count towards the index, so the result can be compared directly with a
// stored position.
int VelkoAdServiceX::indexOfNetworkInList(int networkId, lb::Array* list) const {
    if (!list) return -1;
    for (size_t i = 0; i < list->count(); ++i)
        if (auto* value = dynamic_cast<lb::Integer*>(list->objectAtIndex(i)))
            if (value->getValue() == networkId) return static_cast<int>(i);
    return -1;
}

// Sorts the given array in place and returns the same pointer, lowest priority number first.
// Elements must be NetworkAdObj. Entries with equal priority keep their order because only a
// strictly greater neighbour is swapped. Priorities 3, 1, 2 become 1, 3, 2 and then 1, 2, 3 within
// the first pass; the remaining passes change nothing but still run and log.
lb::Array* VelkoAdServiceX::bubble_sort(lb::Array* list) {
    if (!list) return list;
    // A signed count keeps the loop bounds valid for an empty list: j + 1 < 0 is false at once, so
    // nothing is read.
    const int n = static_cast<int>(list->count());
    auto priorityAt = [list](int i) { return list->at<NetworkAdObj>(i)->getAdPriority(); };
    for (int pass = 0; pass < n; ++pass) {
        for (int j = 0; j + 1 < n; ++j) {
            lb::log("Sorted Array y==%d x==%d", j, pass);
            lb::log("Sorted Array obj==%d obj1==%d", priorityAt(j), priorityAt(j + 1));
            if (priorityAt(j) > priorityAt(j + 1)) {
                lb::log("Sorted Array Count %d", n);
                list->exchangeObjectAtIndex(j, j + 1);
            }
        }
    }
    lb::log("Sorted Array Count End %d", n);
    for (lb::Object* object : *list)
        lb::log("priority List %s", static_cast<NetworkAdObj*>(object)->getAdName().c_str());
    return list;
}

// --- checks ---

bool VelkoAdServiceX::VAS_isApplicationInstalled(const char* packageName) {
    // The signature is JNI notation for one String argument and a boolean result; it has to match
    // the Java method, or the lookup fails.
    return lb::host::callBool(kAdsHandlerClass, "isApplicationInstalled", "(Ljava/lang/String;)Z",
                              {packageName});
}

bool VelkoAdServiceX::VAS_checkNetworkAvailability() {
    return VelkoReachabilityX::ReturnNetworkStatus() == 2;
}

// --- Chartboost more-apps page ---

void VelkoAdServiceX::VAS_CB_InitMoreApps() { ChartboostX::sharedChartboostX()->cacheMoreApps(); }

void VelkoAdServiceX::VAS_CB_ShowMoreApps() { ChartboostX::sharedChartboostX()->showMoreApps(); }

// --- host callbacks ---

void VelkoAdServiceX::VAS_RewardUser() {
    lb::log("Reward Called!");
    lb::messageBox("Success !!", "Character Unlocked");
}

// Connected and failed both notify the cross promotion, so it gets an answer whichever way the
// sign-in ends. A suspended connection is only logged, and unknown codes are ignored.
void VelkoAdServiceX::VAS_signInStatus(int status) {
    switch (status) {
        case 0:
            lb::log("GPS>> status connected");
            CrossPromoX::sharedCrossPromoX()->CPX_onSignedInResponse();
            break;
        case 1:
            lb::log("GPS>> status failed");
            CrossPromoX::sharedCrossPromoX()->CPX_onSignedInResponse();
            break;
        case 2:
            lb::log("GPS>> status suspended");
            break;
        default:
            break;
    }
}

void VelkoAdServiceX::VAS_checkApplicationInstalled(int installed) {
    lb::log(installed ? "isAppInstalled TRUE!" : "isAppInstalled FALSE!");
    lb::log("isAppInstalled called!");
}

void VelkoAdServiceX::VAS_showNativeMessageBox(const char* title, const char* message) {
    // Both texts are required; if either is null, no box appears.
    if (title && message) lb::messageBox(message, title);
}

// --- table access ---

lb::Array* VelkoAdServiceX::listForPlacement(const std::string& placement) const {
    // Null covers three cases alike: tables not yet built, an unknown placement, and a value of
    // another type.
    return interstitialLists ? dynamic_cast<lb::Array*>(interstitialLists->objectForKey(placement))
                             : nullptr;
}

// Returns -1 where there is no position, which findNetworkInCharge takes as "not configured".
// Stored positions start at 0 and only grow, so -1 cannot be mistaken for one.
int VelkoAdServiceX::positionForPlacement(const std::string& placement) const {
    auto* position = interstitialPositions
                         ? dynamic_cast<lb::Integer*>(interstitialPositions->objectForKey(placement))
                         : nullptr;
    return position ? position->getValue() : -1;
}

// --- interstitials ---

std::string VelkoAdServiceX::substitutedPlacement(const std::string& placement) const {
    // In super cross promotion mode all init and show requests are served from the game_end list,
    // whatever placement was asked for. Without a server object the requested placement stands.
    VelkoGRPServer* server = GameManager::sharedGameManager()->server;
    if (server && server->isSuperCrossPromoMode()) return kGameEnd;
    return placement;
}

// Besides filling `network`, a successful lookup sets currentInterstitialList and
// currentInterstitialPosition, which the callers read right afterwards. On false, those members
// and `network` are left as they were. With three networks, position 1 gives the second one, while
// position 3 equals the count and gives kHouseAds.
bool VelkoAdServiceX::findNetworkInCharge(const std::string& placement, int& network) {
    lb::Array* list = listForPlacement(placement);
    const int position = positionForPlacement(placement);
    if (!list || position < 0) return false;
    currentInterstitialList = list;
    currentInterstitialPosition = position;
    network = static_cast<size_t>(position) < list->count() ? idAt(list, position) : kHouseAds;
    return true;
}

// Unlike the show path, this one does not require the network to be in the list, so a used-up
// placement still sends a request event under "House Ads" and logs its init line.
void VelkoAdServiceX::VAS_InitInterstitial(const std::string& requested) {
    const std::string placement = substitutedPlacement(requested);
    int network = kNoNetwork;
    if (!findNetworkInCharge(placement, network)) return;
    GoogleAnalyticsX::GA_sendEvent(categoryOf(placement), "Ad_Requested",
                                   label("Interstitial_Requested_%s", getNetworkName(network)).c_str());
    runInterstitialInit(network, placement);
}

void VelkoAdServiceX::VAS_ShowInterstitial(const std::string& requested) {
    const std::string placement = substitutedPlacement(requested);
    int network = kNoNetwork;
    if (!findNetworkInCharge(placement, network)) return;
    // Stops here once the list is used up, before the served event is sent, so house ads are not
    // counted as served.
    if (!isNetworkAvailable(network, currentInterstitialList)) return;
    GoogleAnalyticsX::GA_sendEvent(categoryOf(placement), "Ad_Served",
                                   label("Interstitial_Served_%s", getNetworkName(network)).c_str());
    runInterstitialShow(network, placement);
}

// Moves a placement to its next network. If AdMob at position 0 fails, position 1 is stored and
// Heyzap is initialised; a second report from AdMob then no longer matches the network in charge
// and is ignored. The placement text is used as given for the lookup, without the cross promotion
// substitution.
void VelkoAdServiceX::VAS_InterstitialFailedToLoad(int network, const char* placementText) {
    lb::log("Velko Ad Services | Ad Type: Interstistial | Method: Failed to Load | Network: %s | "
            "Placement: %s",
            getNetworkName(network), placementText ? placementText : "");
    if (!placementText) return;
    const std::string placement = placementText;
    int inCharge = kNoNetwork;
    if (!findNetworkInCharge(placement, inCharge)) return;
    // Only the network in charge moves the placement on; a late report changes nothing.
    if (!isNetworkAvailable(inCharge, currentInterstitialList) || inCharge != network) return;
    if (static_cast<size_t>(currentInterstitialPosition) < currentInterstitialList->count()) {
        GoogleAnalyticsX::GA_sendEvent(categoryOf(placement), "Ad_Failed",
                                       label("Interstitial_Failed_%s", getNetworkName(inCharge)).c_str());
        interstitialPositions->setObject(lb::Integer::create(currentInterstitialPosition + 1),
                                         placement);
    }
    // The new position is picked up by a fresh lookup inside this call, so it must come after the
    // store above. It only requests the next network's ad; showing waits for VAS_ShowInterstitial.
    VAS_InitInterstitial(placement);
}

namespace {

using PlacementAction = void (*)(VelkoAdServiceX&, const std::string& placement);

// One row of the interstitial dispatch: whether each step logs, and what it does after.
struct InterstitialRow {
    // Logging and action are independent: a null action with logging on leaves just a log line, as
    // in the show step of id 11.
    bool initLogs;
    PlacementAction init;
    bool showLogs;
    PlacementAction show;
};

bool isIncentive(const std::string& placement) { return placement == kGameIncentive; }

}  // namespace

// Rows for ids -1 .. 16; every other id does nothing and logs nothing.
static const InterstitialRow* interstitialRow(int network) {
    using S = VelkoAdServiceX;
    // The row comments are only labels; position alone ties a row to its id. A new network needs
    // its row at the place of its enum value. The lambdas capture nothing, which lets them convert
    // to plain function pointers, so service and placement arrive as arguments.
    static const InterstitialRow rows[] = {
        /* -1 */ {true, nullptr, false, nullptr},
        /*  0 */ {false, nullptr, false, nullptr},
        /*  1 */ {false, nullptr, false, nullptr},
        /*  2 */ {false, nullptr, false, nullptr},
        /*  3 */ {true, [](S& s, const std::string&) { s.VAS_PH_InitInterstitial(); },
                  true, [](S& s, const std::string&) { s.VAS_PH_ShowInterstitial(); }},
        /*  4 */ {true, [](S& s, const std::string&) { s.VAS_IM_InitInterstitial(); },
                  true, [](S& s, const std::string&) { s.VAS_IM_ShowInterstitial(); }},
        /*  5 */ {true,
                  [](S& s, const std::string& p) {
                      if (isIncentive(p)) s.VAS_HZ_InitIncentiveAd();
                      else s.VAS_HZ_InitInterstitial();
                  },
                  true,
                  [](S& s, const std::string& p) {
                      if (isIncentive(p)) s.VAS_HZ_ShowIncentiveAd();
                      else s.VAS_HZ_ShowInterstitial();
                  }},
        /*  6 */ {true,
                  [](S& s, const std::string& p) {
                      // The session is set up before caching, on every init request for this
                      // network, because no other row starts it.
                      s.VAS_CB_Init();
                      s.VAS_CB_InitInterstitial(p);
                  },
                  true, [](S& s, const std::string& p) { s.VAS_CB_ShowInterstitial(p); }},
        /*  7 */ {true, [](S& s, const std::string&) { s.VAS_AC_Init(); },
                  true, [](S& s, const std::string&) { s.VAS_AC_PlayVideoAd(); }},
        /*  8 */ {true, [](S& s, const std::string&) { s.VAS_AM_InitInterstitial(); },
                  true, [](S& s, const std::string&) { s.VAS_AM_ShowInterstitial(); }},
        /*  9 */ {true, [](S& s, const std::string&) { s.VAS_VG_Init(); },
                  true,
                  [](S& s, const std::string& p) {
                      if (isIncentive(p)) s.VAS_VG_PlayIncentiveVideoAd();
                      else s.VAS_VG_PlayVideoAd();
                  }},
        /* 10 */ {true, nullptr, true, [](S& s, const std::string&) { s.VAS_MG_StartInterstitial(); }},
        /* 11 */ {true, [](S& s, const std::string&) { s.VAS_AP_StartInterstitial(); }, true, nullptr},
        /* 12 */ {true, nullptr, true, [](S& s, const std::string&) { s.VAS_AL_showInterstitial(); }},
        /* 13 */ {true, [](S& s, const std::string&) { s.VAS_FR_InitInterstitial(); },
                  true, [](S& s, const std::string&) { s.VAS_FR_ShowInterstitial(); }},
        /* 14 */ {true, [](S& s, const std::string&) { s.VAS_SA_InitInterstitial(); },
                  true, [](S& s, const std::string&) { s.VAS_SA_ShowInterstitial(); }},
        /* 15 */ {true, [](S& s, const std::string&) { s.VAS_AN_InitInterstitial(); },
                  true, [](S& s, const std::string&) { s.VAS_AN_ShowInterstitial(); }},
        /* 16 */ {false, nullptr, true, [](S& s, const std::string&) { s.VAS_MC_ShowInterstitial(); }},
    };
    // The shift by one maps -1 to row 0 and 16 to row 17, the last of 18. The range check has to
    // precede the access, as ids from failure reports or lists are not limited by the type.
    const int index = network + 1;
    if (index < 0 || index >= static_cast<int>(sizeof rows / sizeof rows[0])) return nullptr;
    return &rows[index];
}

void VelkoAdServiceX::runInterstitialInit(int network, const std::string& placement) {
    const InterstitialRow* row = interstitialRow(network);
    if (!row) return;
    // The line is written before the action runs, so it stays in the log even if the network call
    // does not return normally.
    if (row->initLogs)
        lb::log(kInterstitialLine, "Init", logNameOf(network, getNetworkName(network)),
                placement.c_str());
    if (row->init) row->init(*this, placement);
}

void VelkoAdServiceX::runInterstitialShow(int network, const std::string& placement) {
    const InterstitialRow* row = interstitialRow(network);
    if (!row) return;
    if (row->showLogs)
        lb::log(kInterstitialLine, "Show", logNameOf(network, getNetworkName(network)),
                placement.c_str());
    if (row->show) row->show(*this, placement);
}

// --- banners ---

int VelkoAdServiceX::bannerNetworkInCharge() const {
    // The negative check must come before the cast, which would turn -1 into a huge unsigned
    // value. A missing list and a position at or past the end both give kHouseAds, so the banner
    // methods stop at their availability test.
    if (!bannerList || bannerPosition < 0 || static_cast<size_t>(bannerPosition) >= bannerList->count())
        return kHouseAds;
    return idAt(bannerList, bannerPosition);
}

void VelkoAdServiceX::VAS_InitBanner() {
    const int network = bannerNetworkInCharge();
    if (!isNetworkAvailable(network, bannerList)) return;
    GoogleAnalyticsX::GA_sendEvent("Monetization", "Ad_Requested",
                                   label("Banner_Requested_%s", getNetworkName(network)).c_str());
    runBannerInit(network);
}

// Sends no analytics event; for banners only the request in VAS_InitBanner is counted.
void VelkoAdServiceX::VAS_ShowBanner() {
    const int network = bannerNetworkInCharge();
    if (isNetworkAvailable(network, bannerList)) runBannerShow(network);
}

void VelkoAdServiceX::VAS_HideBanner() {
    const int network = bannerNetworkInCharge();
    if (isNetworkAvailable(network, bannerList)) runBannerHide(network);
}

void VelkoAdServiceX::VAS_BannerFailedToLoad(int /*network*/) {
    // Any banner failure moves the rotation on, whichever network reported it.
    const int inCharge = bannerNetworkInCharge();
    if (!isNetworkAvailable(inCharge, bannerList)) return;
    // The position can reach the count but not pass it. The next network gets a show rather than
    // an init; in the Leadbolt and AdMob rows both steps run the same method.
    if (static_cast<size_t>(bannerPosition) < bannerList->count()) ++bannerPosition;
    VAS_ShowBanner();
}

// Ignored when the list is used up, when the network is not in it, or when it ranks level with or
// below the one in charge. With AdMob then Leadbolt and position 1, a report from AdMob has index
// 0 and switches back; one from Leadbolt has index 1 and does nothing.
void VelkoAdServiceX::VAS_BannerLoaded(int network) {
    const int inCharge = bannerNetworkInCharge();
    if (!isNetworkAvailable(inCharge, bannerList)) return;
    const int loaded = indexOfNetworkInList(network, bannerList);
    if (loaded < 0 || loaded >= bannerPosition) return;
    // A better-ranked network is back: it takes over from the one in charge.
    VAS_HideBanner();
    // The position changes between the two calls because each acts on the network in charge:
    // hiding must still reach the old network and showing must already reach the new one.
    bannerPosition = loaded;
    VAS_ShowBanner();
}

namespace {

using BannerAction = void (*)(VelkoAdServiceX&);

struct BannerRow {
    int network;
    BannerAction init, show, hide;  // null: log only
    // False makes runBannerHide return before the hide action as well, not just skip the log line.
    bool hideLogs;
};

// Rows are found by their id, so their order is free, unlike in the interstitial table. Null means
// that the network has no banner support, and the run methods then neither log nor act.
const BannerRow* bannerRow(int network) {
    using S = VelkoAdServiceX;
    static const BannerRow rows[] = {
        {kIAd, [](S& s) { s.VAS_iAd_Init(); }, nullptr, nullptr, true},
        {kLeadbolt, [](S& s) { s.VAS_LB_InitBanner(); }, [](S& s) { s.VAS_LB_InitBanner(); },
         [](S& s) { s.VAS_LB_HideBanner(); }, true},
        {kInMobi, [](S& s) { s.VAS_IM_InitBanner(); }, nullptr, nullptr, true},
        {kAdMob, [](S& s) { s.VAS_AM_InitBanner(); }, [](S& s) { s.VAS_AM_InitBanner(); },
         [](S& s) { s.VAS_AM_HideBanner(); }, true},
        {kMobiGirl, [](S& s) { s.VAS_MG_StartBannerAds(); }, nullptr, nullptr, false},
    };
    for (const BannerRow& row : rows)
        if (row.network == network) return &row;
    return nullptr;
}

}  // namespace

void VelkoAdServiceX::runBannerInit(int network) {
    const BannerRow* row = bannerRow(network);
    if (!row) return;
    lb::log(kBannerLine, "Init", getNetworkName(network));
    if (row->init) row->init(*this);
}

void VelkoAdServiceX::runBannerShow(int network) {
    const BannerRow* row = bannerRow(network);
    if (!row) return;
    lb::log(kBannerLine, "Show", getNetworkName(network));
    if (row->show) row->show(*this);
}

void VelkoAdServiceX::runBannerHide(int network) {
    const BannerRow* row = bannerRow(network);
    if (!row || !row->hideLogs) return;
    lb::log(kBannerLine, "Hide", getNetworkName(network));
    if (row->hide) row->hide(*this);
}

// --- per-network interstitial actions ---

void VelkoAdServiceX::VAS_PH_InitInterstitial() {
    PlayHavenX::PH_Initalize(settings().getString("playHavenToken").c_str(),
                             settings().getString("playHavenSecret").c_str(),
                             kPlacementTagHeyzapPlayHaven);
}
void VelkoAdServiceX::VAS_PH_ShowInterstitial() {}

void VelkoAdServiceX::VAS_IM_InitInterstitial() {
    InMobiX::IM_initInterstitial(settings().getString("inMobiAppId").c_str(),
                                 settings().getInt("inMobiInterstitialSlotId"));
}
void VelkoAdServiceX::VAS_IM_ShowInterstitial() {}

void VelkoAdServiceX::VAS_HZ_InitInterstitial() {
    // Uses the same tag as VAS_HZ_ShowInterstitial, so the ad that is fetched is the one asked for
    // later.
    HeyZapX::HZ_InitInterstitial(kPlacementTagHeyzapPlayHaven, settings().getInt("heyzapOption"));
}
void VelkoAdServiceX::VAS_HZ_ShowInterstitial() {
    HeyZapX::HZ_ShowInterstitial(kPlacementTagHeyzapPlayHaven);
}
void VelkoAdServiceX::VAS_HZ_InitIncentiveAd() { HeyZapX::HZ_InitIncentiveAd(); }
void VelkoAdServiceX::VAS_HZ_ShowIncentiveAd() { HeyZapX::HZ_ShowIncentiveAd(); }

// Id and signature are set before startSession, since the session identifies the app by them.
void VelkoAdServiceX::VAS_CB_Init() {
    ChartboostX* chartboost = ChartboostX::sharedChartboostX();
    chartboost->setAppID(settings().getString("chartboostAppId").c_str());
    chartboost->setAppSignature(settings().getString("chartboostAppSignature").c_str());
    chartboost->startSession();
}
void VelkoAdServiceX::VAS_CB_InitInterstitial(const std::string& placement) {
    ChartboostX::sharedChartboostX()->cacheInterstitial(chartboostLocationOf(placement));
}
void VelkoAdServiceX::VAS_CB_ShowInterstitial(const std::string& placement) {
    ChartboostX::sharedChartboostX()->showInterstitial(chartboostLocationOf(placement));
}

void VelkoAdServiceX::VAS_AC_Init() {
    AdColonyX::initialize(settings().getString("adColonyAppId").c_str(), kAdColonyZone);
}
void VelkoAdServiceX::VAS_AC_PlayVideoAd() {}

void VelkoAdServiceX::VAS_AM_InitInterstitial() {}
void VelkoAdServiceX::VAS_AM_ShowInterstitial() { AdMobX::AM_presentInterstial(); }

void VelkoAdServiceX::VAS_VG_Init() {
    VungleX::initialize(settings().getString("vungleAppId").c_str());
}
void VelkoAdServiceX::VAS_VG_PlayVideoAd() { VungleX::playVideoAd(); }
void VelkoAdServiceX::VAS_VG_PlayIncentiveVideoAd() { VungleX::playIncentivizedVungleAd(); }

void VelkoAdServiceX::VAS_MG_StartInterstitial() {}
void VelkoAdServiceX::VAS_AP_StartInterstitial() { Airpush::startAirpushSmartAds(); }
void VelkoAdServiceX::VAS_AL_showInterstitial() {}

// Ads are initialised before the fetch, and the space fetched is the one VAS_FR_ShowInterstitial
// displays.
void VelkoAdServiceX::VAS_FR_InitInterstitial() {
    FlurryX::initializeAds();
    FlurryX::fetchAdsForSpace(kFlurrySpace);
}
void VelkoAdServiceX::VAS_FR_ShowInterstitial() { FlurryX::displayAdsForSpace(kFlurrySpace); }

void VelkoAdServiceX::VAS_SA_InitInterstitial() { StartAppX::SA_initInterstial(); }
void VelkoAdServiceX::VAS_SA_ShowInterstitial() { StartAppX::SA_presentInterstial(); }
void VelkoAdServiceX::VAS_AN_InitInterstitial() { AppNextX::AN_initInterstial(); }
void VelkoAdServiceX::VAS_AN_ShowInterstitial() { AppNextX::AN_presentInterstial(); }
void VelkoAdServiceX::VAS_MC_ShowInterstitial() { MobileCoreX::MC_presentInterstial(); }

// --- per-network banner actions ---

void VelkoAdServiceX::VAS_iAd_Init() {}

// Serves as both the init and the show action of the Leadbolt banner row, so it runs again each
// time that banner is shown.
void VelkoAdServiceX::VAS_LB_InitBanner() {
    LeadboltX::sharedLeadboltX();
    LeadboltX::startAds(settings().getString("leadboltSectionId").c_str());
}
void VelkoAdServiceX::VAS_LB_HideBanner() {
    LeadboltX::sharedLeadboltX();
    LeadboltX::hideBannerAds();
}

void VelkoAdServiceX::VAS_IM_InitBanner() {
    // The frame height is cut to whole units and tested from the largest size down, so the first
    // threshold met decides: 720 takes the large slot, 719 the medium one, 467 the small one and
    // 319 none. Testing the smaller limits first would hide the larger slots.
    const int height = static_cast<int>(lb::Director::shared().getFrameSize().height);
    const char* slotKey = nullptr;
    if (height >= 720)
        slotKey = "inMobiBannerSlotLarge";
    else if (height >= 468)
        slotKey = "inMobiBannerSlotMedium";
    else if (height >= 320)
        slotKey = "inMobiBannerSlotSmall";
    if (!slotKey) return;  // too small for any InMobi banner
    InMobiX::IM_initBanenr(settings().getString("inMobiAppId").c_str(), settings().getInt(slotKey));
}

// Also the show action of the AdMob row, so showing after VAS_AM_HideBanner goes through a full
// banner init.
void VelkoAdServiceX::VAS_AM_InitBanner() {
    AdMobX::AM_initBanner(settings().getString("adMobBannerUnitId").c_str(), 0);
}
void VelkoAdServiceX::VAS_AM_HideBanner() { AdMobX::AM_hideBanner(); }

void VelkoAdServiceX::VAS_MG_StartBannerAds() {}
