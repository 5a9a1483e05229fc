// Mediation service: network table, configurations, interstitial fallback, banner rotation.
// Host calls are read from the in-process host's recorder; analytics events are its
// "GASendEvent" calls.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "BuildConfig.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "NetworkAdObj.h"
#include "VelkoAdServiceX.h"
#include "VelkoGRPServer.h"
#include "VelkoHTTPServiceX.h"
#include "engine/Director.h"
#include "engine/HostRegistry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Value.h"

namespace {

using lb::host::HostRegistry;

// Drives the ad service with requests and network reports, then compares what comes out: recorded
// host calls, the analytics events among them, log lines and the position of a placement. A
// placement has an ordered list of network ids and a position in it; a failure reported by the
// network at that position moves it on, and past the end House Ads takes over. The lists come from
// the defaults or from a server dictionary built by configure(). The service, host registry and
// settings are shared by all tests, so the fixture sets them up afresh each time, and forget()
// empties the records before the part under test.
constexpr const char* kSettings = R"({
  "adMobBannerUnitId": "0123456789abcde",
  "leadboltSectionId": "123456789",
  "inMobiAppId": "00112233445566778899aabbccddeeff",
  "inMobiInterstitialSlotId": 111111111,
  "inMobiBannerSlotLarge": 333333333,
  "inMobiBannerSlotMedium": 222222222,
  "inMobiBannerSlotSmall": 444444444,
  "chartboostAppId": "cb0000000000000000000001",
  "chartboostAppSignature": "5151515151515151515151515151515151515151",
  "adColonyAppId": "app000000000001",
  "vungleAppId": "vungle0000000001",
  "heyzapOption": 987654321,
  "playHavenToken": "70707070707070707070707070707070",
  "playHavenSecret": "5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e"
})";
// These repeat the signature, token and secret in kSettings and must be changed together with
// them. If they differed, the log search would look for text that was never loaded and would pass
// without checking anything.
constexpr const char* kSecrets[] = {"5151515151515151515151515151515151515151",
                                    "70707070707070707070707070707070",
                                    "5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e"};

using Event = std::tuple<std::string, std::string, std::string>;

// One outgoing host call, reduced to its method name and arguments as text.
struct Call {
    std::string method;
    // Integers are kept as decimal text, so an expected slot id is written as a string, and a
    // comparison cannot tell the integer 5 from the text "5".
    std::vector<std::string> args;
    bool operator==(const Call& o) const { return method == o.method && args == o.args; }
};

// Lets a failed comparison print readable calls, such as showHZInterstitial(main_menu), in place
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.method << "(";
    for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

// Whatever is not a string is read as an integer.
std::string argText(const lb::host::HostArg& arg) {
    return arg.kind() == lb::host::HostArg::Kind::String ? arg.text()
                                                         : std::to_string(arg.integer());
}

// Server entry: network name, priority, ad type.
struct Entry {
    const char* name;
    // A lower number is tried earlier once the list is sorted; equal numbers keep the order in
    // which they were given.
    int priority;
    // Compared with case: "Interstitial" and "Banner" put an entry in a list, while "interstitial"
    // does not.
    const char* type;
};

// The second argument given to create() counts up from 0 in the order written here. Nothing is
// released by hand; TearDown drains the autorelease pool.
lb::Array* entries(std::initializer_list<Entry> list) {
    lb::Array* array = lb::Array::create();
    int index = 0;
    for (const Entry& e : list) array->addObject(NetworkAdObj::create(e.name, index++, e.priority, e.type));
    return array;
}

// A null list comes back as an empty vector, so a test that must tell "no list" from "empty list"
// has to look at the pointer itself. The cast is unchecked: pass lists of Integer, not the
// NetworkAdObj arrays made by entries().
std::vector<int> ids(lb::Array* list) {
    std::vector<int> out;
    if (!list) return out;
    for (lb::Object* o : *list) out.push_back(static_cast<lb::Integer*>(o)->getValue());
    return out;
}

// One request or host report and what it should lead to.
enum class Op { Init, Show, Fail };
// One row for runSteps. Events and calls are compared whole and in order, so an empty list means
// that nothing at all may be sent in that step.
struct Step {
    Op op;
    const char* placement;
    int network;  // for Fail
    std::vector<Event> events;
    std::vector<Call> calls;
    // Position of the placement runSteps watches, which need not be the one this step names.
    int positionAfter;
};

// Gives each test the default configuration, a fixed frame size and empty records. Tests that need
// server lists call configure() on top of that.
class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here keeps the test body from running, so no test goes on with settings
        // that did not load.
        ASSERT_TRUE(BuildConfig::shared().loadFromString(kSettings));
        HostRegistry::shared().clear();
        lb::clearShownMessages();
        lb::setLogSink([this](const std::string& line) { logs.push_back(line); });
        // The Director is shared and the InMobi slot test changes its frame size, so the size is
        // set again for each test.
        lb::Director::shared().setFrameSize(540, 960);
        GameManager::sharedGameManager()->server = nullptr;
        service = VelkoAdServiceX::sharedVelkoAdServiceX();
        // The service is a singleton: initialising it again brings back the default lists and
        // positions after a test that moved or replaced them. The forget() that follows must come
        // last so that nothing recorded during set-up is counted.
        service->VAS_Initialize();
        forget();
    }
    void TearDown() override {
        // The sink holds this fixture's pointer and has to go before the fixture does, or the next
        // log line would write into a dead object.
        lb::setLogSink(nullptr);
        HostRegistry::shared().clear();
        // Undoes the test settings, which other tests in the same process would otherwise see.
        BuildConfig::shared().reload();
        lb::AutoreleasePool::shared().drain();
    }

    // Clears only the records. Lists and positions stay as they are, so a test can call this
    // halfway through a walk.
    void forget() {
        HostRegistry::shared().clearCalls();
        logs.clear();
    }
    // Reads the first three arguments of each analytics call as category, action and label, for
    // example "Monetization", "Ad_Served", "Interstitial_Served_AdMob".
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const auto& c : HostRegistry::shared().callsOf("GASendEvent"))
            out.emplace_back(c.args[0].text(), c.args[1].text(), c.args[2].text());
        return out;
    }
    // Every host call except analytics, in order.
    std::vector<Call> networkCalls() const {
        std::vector<Call> out;
        for (const auto& c : HostRegistry::shared().calls()) {
            // Events have their own check through events(); leaving them in would put analytics
            // calls into every expected list of network calls.
            if (c.method == "GASendEvent") continue;
            Call call{c.method, {}};
            for (const auto& a : c.args) call.args.push_back(argText(a));
            out.push_back(call);
        }
        return out;
    }
    // Compares the whole line, not a part of it.
    bool logged(const std::string& line) const {
        for (const auto& l : logs)
            if (l == line) return true;
        return false;
    }
    // Each comparison adds 0 or 1, so this is the number of lines equal to the text.
    int countLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : logs) n += l == line;
        return n;
    }
    // Builds a server configuration from tag -> entries.
    void configure(std::initializer_list<std::pair<const char*, lb::Array*>> tags) {
        lb::Dictionary* dictionary = lb::Dictionary::create();
        // The value comes first and the key second.
        for (const auto& [tag, list] : tags) dictionary->setObject(list, tag);
        // Goes through VAS_Initialize and not configureDictionary, because the latter also
        // requests a banner and two interstitials, which would get in the way of the step under
        // test.
        service->VAS_Initialize(dictionary);
        forget();
    }

    // Runs the steps in order, checking the events, host calls and the watched placement's
    // position after each.
    void runSteps(const std::vector<Step>& steps, const char* watched) {
        // The position carries over from step to step, so the rows depend on their order. The
        // checks do not stop the loop: after one wrong step the later ones may fail as well, and
        // the first reported index is the one to look at.
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            // Clearing here and not after the step means that the records of the last step are
            // still there when runSteps returns, and a test may go on to read them.
            forget();
            switch (s.op) {
                case Op::Init: service->VAS_InitInterstitial(s.placement); break;
                case Op::Show: service->VAS_ShowInterstitial(s.placement); break;
                case Op::Fail: service->VAS_InterstitialFailedToLoad(s.network, s.placement); break;
            }
            EXPECT_EQ(events(), s.events) << "step " << i;
            EXPECT_EQ(networkCalls(), s.calls) << "step " << i;
            EXPECT_EQ(service->positionForPlacement(watched), s.positionAfter) << "step " << i;
        }
    }

    VelkoAdServiceX* service = nullptr;
    std::vector<std::string> logs;
};

// The session start that comes before every expected "cacheInterstitial". Tests copy these three
// calls and add the cache call themselves, since its location differs: "cb_rev_loop" for
// game_start and "cb_end_loop" for game_end.
const Call kCbInitCalls[] = {
    {"setAppId", {"cb0000000000000000000001"}},
    {"setAppSignature", {"5151515151515151515151515151515151515151"}},
    {"startSession", {}},
};

// --- network table ---

TEST_F(AdServiceTest, NetworkNamesAndServerNames) {
    // Ids outside the table, on either side, give the "not found" text, and so does 0. The value
    // -1 is no error here but the id of House Ads.
    const std::pair<int, const char*> names[] = {
        {0, "No Ad Network found"}, {17, "No Ad Network found"}, {-2, "No Ad Network found"},
        {-1, "House Ads"},          {1, "iAds"},                 {8, "AdMob"},
        {12, "AppLovin"},           {16, "MobileCore"},
    };
    for (const auto& [id, name] : names) EXPECT_STREQ(service->getNetworkName(id), name) << id;

    // The match is exact in case and length: "iADS" is known while "IADS" is not, and a trailing
    // space is enough to miss. An unknown name gives 0. This table is separate from the display
    // names: "APPLOVIN" gives 0 although id 12 has a name.
    const std::pair<const char*, int> serverNames[] = {
        {"ADMOB", 8},  {"admob", 0}, {"AdMob", 0},  {"iADS", 1}, {"IADS", 0}, {"AIRPUSH", 11},
        {"HEYZAP", 5}, {"FLURRY", 0}, {"APPLOVIN", 0}, {"", 0},   {"ADMOB ", 0},
    };
    for (const auto& [name, id] : serverNames)
        EXPECT_EQ(service->IntegerValueforString(name), id) << '"' << name << '"';
}

TEST_F(AdServiceTest, ListLookups) {
    lb::Array* list = lb::Array::create();
    for (int id : {8, 5, 8}) list->addObject(lb::Integer::create(id));
    // The id 8 stands at index 0 and again at index 2; the first one is reported.
    EXPECT_EQ(service->indexOfNetworkInList(8, list), 0);
    EXPECT_EQ(service->indexOfNetworkInList(5, list), 1);
    EXPECT_EQ(service->indexOfNetworkInList(6, list), -1);
    EXPECT_EQ(service->indexOfNetworkInList(8, nullptr), -1);
    EXPECT_TRUE(service->isNetworkAvailable(5, list));
    // The argument -1 is looked up like any other id and is not in this list; it must not be mixed
    // up with the -1 that means "not found".
    EXPECT_FALSE(service->isNetworkAvailable(-1, list));
}

TEST_F(AdServiceTest, BubbleSortIsStableAndLogsEachStep) {
    lb::Array* list = entries({{"A", 3, "Interstitial"}, {"B", 1, "Interstitial"}});
    // The array is sorted in place and the same pointer comes back.
    EXPECT_EQ(service->bubble_sort(list), list);
    // The first step sees 3 before 1 and exchanges them, so the second step reports 1 before 3,
    // and the closing lines name B ahead of A.
    const std::vector<std::string> expected = {
        "Sorted Array y==0 x==0", "Sorted Array obj==3 obj1==1", "Sorted Array Count 2",
        "Sorted Array y==0 x==1", "Sorted Array obj==1 obj1==3", "Sorted Array Count End 2",
        "priority List B",        "priority List A",
    };
    EXPECT_EQ(logs, expected);

    // Q and S share priority 1, P and R share 2. Both pairs keep their given order, hence "QSPR";
    // a sort that is not stable could swap networks of equal priority in a placement's list.
    lb::Array* ties = entries({{"P", 2, ""}, {"Q", 1, ""}, {"R", 2, ""}, {"S", 1, ""}});
    service->bubble_sort(ties);
    std::string order;
    for (lb::Object* o : *ties) order += static_cast<NetworkAdObj*>(o)->getAdName();
    EXPECT_EQ(order, "QSPR");
}

// --- configurations ---

TEST_F(AdServiceTest, DefaultConfiguration) {
    // List order is fallback order: AdMob (8) is asked first, then Heyzap (5), then Chartboost
    // (6).
    EXPECT_EQ(ids(service->listForPlacement("game_start")), (std::vector<int>{8, 5, 6}));
    EXPECT_EQ(ids(service->listForPlacement("game_end")), (std::vector<int>{6}));
    EXPECT_EQ(ids(service->listForPlacement("game_incentive")), (std::vector<int>{5}));
    // No list, and yet the loop below expects position 0 for it. A position of 0 is therefore no
    // proof that the placement has a list.
    EXPECT_EQ(service->listForPlacement("game_mid"), nullptr);
    for (const char* p : {"game_start", "game_mid", "game_end", "game_incentive"})
        EXPECT_EQ(service->positionForPlacement(p), 0) << p;
    EXPECT_EQ(ids(service->getBannerList()), (std::vector<int>{8}));
    EXPECT_EQ(service->getBannerPosition(), 0);
}

TEST_F(AdServiceTest, ServerConfigurationGroupsSortsAndConverts) {
    // Makes a new array on each call, because sorting works in place and a shared array would
    // carry the order of one tag into the next.
    auto four = [] {
        return entries({{"ADMOB", 3, "Interstitial"},
                        {"HEYZAP", 1, "Interstitial"},
                        {"CHARTBOOST", 2, "Interstitial"},
                        {"INMOBI", 1, "Interstitial"}});
    };
    // By priority AdMob (1) goes before Chartboost (5), which gives {8, 6}. The Leadbolt banner is
    // put under this tag to show that it does not get into the banner list from here.
    lb::Array* end = entries({{"CHARTBOOST", 5, "Interstitial"},
                              {"LEADBOLT", 0, "Banner"},
                              {"ADMOB", 1, "Interstitial"},
                              {"VUNGLE", 0, "Video"}});
    lb::Array* launchBanners = four();
    launchBanners->addObject(NetworkAdObj::create("LEADBOLT", 4, 0, "Banner"));
    launchBanners->addObject(NetworkAdObj::create("VUNGLE", 5, 0, "Video"));
    // The lower-case type keeps AdColony out of both the interstitial and the banner list, even
    // with the best priority of 0.
    launchBanners->addObject(NetworkAdObj::create("ADCOLONY", 6, 0, "interstitial"));
    configure({{"at_launch", launchBanners}, {"at_mid", four()}, {"at_end", end},
               {"at_other", four()}});

    // Heyzap and InMobi share priority 1 and stay in the order given, then come Chartboost with 2
    // and AdMob with 3: {5, 4, 6, 8}.
    EXPECT_EQ(ids(service->listForPlacement("game_start")), (std::vector<int>{5, 4, 6, 8}));
    // The same four entries under "at_mid" are expected in the order the server sent them, not by
    // priority.
    EXPECT_EQ(ids(service->listForPlacement("game_mid")), (std::vector<int>{8, 5, 6, 4}));
    EXPECT_EQ(ids(service->listForPlacement("game_end")), (std::vector<int>{8, 6}));
    // Only "at_launch" banners count; "Video" entries land nowhere.
    EXPECT_EQ(ids(service->getBannerList()), (std::vector<int>{2}));
    // A server configuration leaves the incentive placement without a list and with position -1,
    // while the defaults give it Heyzap at position 0.
    EXPECT_EQ(service->listForPlacement("game_incentive"), nullptr);
    EXPECT_EQ(service->positionForPlacement("game_incentive"), -1);
    for (const char* p : {"game_start", "game_mid", "game_end"})
        EXPECT_EQ(service->positionForPlacement(p), 0) << p;
}

TEST_F(AdServiceTest, ServerConfigurationWithoutTagsStoresEmptyLists) {
    // The one tag is not a known one, so its entry must not turn up anywhere. The lists exist but
    // are empty, which the service treats differently from having no list at all.
    configure({{"at_somewhere", entries({{"ADMOB", 1, "Interstitial"}})}});
    for (const char* p : {"game_start", "game_mid", "game_end"}) {
        ASSERT_NE(service->listForPlacement(p), nullptr) << p;
        EXPECT_EQ(service->listForPlacement(p)->count(), 0u) << p;
    }
    EXPECT_EQ(service->getBannerList()->count(), 0u);
    // game_start and game_end have empty lists, so each init sends one House Ads request and each
    // show sends nothing. game_incentive has no list here and adds no event.
    for (const char* p : {"game_start", "game_end", "game_incentive"}) {
        service->VAS_InitInterstitial(p);
        service->VAS_ShowInterstitial(p);
    }
    service->VAS_InitBanner();
    // An empty list has House Ads in charge: only its request event is sent.
    EXPECT_EQ(events(), (std::vector<Event>{
                            {"Monetization", "Ad_Requested", "Interstitial_Requested_House Ads"},
                            {"CrossPromotion", "Ad_Requested", "Interstitial_Requested_House Ads"},
                        }));
    EXPECT_TRUE(networkCalls().empty());
}

TEST_F(AdServiceTest, ConfigureDictionaryStartsBannerAndBothPreloads) {
    // Moves game_start to position 1 first; otherwise the expected 0 after configuring would prove
    // nothing.
    service->VAS_InterstitialFailedToLoad(8, "game_start");
    forget();
    // A null dictionary selects the default lists.
    service->configureDictionary(nullptr);
    EXPECT_EQ(service->positionForPlacement("game_start"), 0);
    // The order is fixed: the banner first, then game_start, then game_end.
    EXPECT_EQ(events(), (std::vector<Event>{
                            {"Monetization", "Ad_Requested", "Banner_Requested_AdMob"},
                            {"Monetization", "Ad_Requested", "Interstitial_Requested_AdMob"},
                            {"CrossPromotion", "Ad_Requested", "Interstitial_Requested_Chartboost"},
                        }));
    // AdMob's interstitial request shows up only as an event, so the calls are its banner start
    // followed by Chartboost's session and cache calls for game_end.
    std::vector<Call> expected = {{"adMobInitializeBanner", {"0123456789abcde"}}};
    expected.insert(expected.end(), std::begin(kCbInitCalls), std::end(kCbInitCalls));
    expected.push_back({"cacheInterstitial", {"cb_end_loop"}});
    EXPECT_EQ(networkCalls(), expected);

    lb::Dictionary* dictionary = lb::Dictionary::create();
    // Only "at_launch" is given, and without a banner entry. So no banner is requested, and the
    // empty game_end list falls to House Ads.
    dictionary->setObject(entries({{"HEYZAP", 1, "Interstitial"}}), "at_launch");
    forget();
    service->configureDictionary(dictionary);
    EXPECT_EQ(ids(service->listForPlacement("game_start")), (std::vector<int>{5}));
    EXPECT_EQ(events(), (std::vector<Event>{
                            {"Monetization", "Ad_Requested", "Interstitial_Requested_Heyzap"},
                            {"CrossPromotion", "Ad_Requested", "Interstitial_Requested_House Ads"},
                        }));
}

// --- interstitial serving ---

TEST_F(AdServiceTest, DefaultGameStartWalkFallsBackToHouseAds) {
    // Walks the default list {8, 5, 6} from position 0 to 3. A failure counts only when it comes
    // from the network at the current position: 8 moves 0 to 1 and at once requests Heyzap, a
    // second 8 is then ignored, 5 moves it to 2 and 6 to 3. At 3, the length of the list, House
    // Ads is in charge, and not even a report with its own id -1 moves the position further.
    const char* gs = "game_start";
    const std::vector<Step> steps = {
        {Op::Init, gs, 0, {{"Monetization", "Ad_Requested", "Interstitial_Requested_AdMob"}}, {}, 0},
        {Op::Show, gs, 0, {{"Monetization", "Ad_Served", "Interstitial_Served_AdMob"}},
         {{"adMobPresentInterstaial", {}}}, 0},
        // The position does not move on a show.
        {Op::Show, gs, 0, {{"Monetization", "Ad_Served", "Interstitial_Served_AdMob"}},
         {{"adMobPresentInterstaial", {}}}, 0},
        {Op::Fail, gs, 8,
         {{"Monetization", "Ad_Failed", "Interstitial_Failed_AdMob"},
          {"Monetization", "Ad_Requested", "Interstitial_Requested_Heyzap"}},
         {{"initHZInterstitial", {"main_menu", "987654321"}}}, 1},
        // A late report from the network no longer in charge changes nothing.
        {Op::Fail, gs, 8, {}, {}, 1},
        // A report for another placement's network does not move this one.
        {Op::Fail, "game_end", 5, {}, {}, 1},
        {Op::Show, gs, 0, {{"Monetization", "Ad_Served", "Interstitial_Served_Heyzap"}},
         {{"showHZInterstitial", {"main_menu"}}}, 1},
        {Op::Fail, gs, 5,
         {{"Monetization", "Ad_Failed", "Interstitial_Failed_Heyzap"},
          {"Monetization", "Ad_Requested", "Interstitial_Requested_Chartboost"}},
         {kCbInitCalls[0], kCbInitCalls[1], kCbInitCalls[2], {"cacheInterstitial", {"cb_rev_loop"}}},
         2},
        {Op::Fail, gs, 6,
         {{"Monetization", "Ad_Failed", "Interstitial_Failed_Chartboost"},
          {"Monetization", "Ad_Requested", "Interstitial_Requested_House Ads"}},
         {}, 3},
        // Exhausted: shows present nothing, reports change nothing, inits only send the event.
        {Op::Show, gs, 0, {}, {}, 3},
        {Op::Fail, gs, 6, {}, {}, 3},
        {Op::Fail, gs, -1, {}, {}, 3},
        {Op::Init, gs, 0, {{"Monetization", "Ad_Requested", "Interstitial_Requested_House Ads"}}, {}, 3},
    };
    runSteps(steps, gs);
    // Left over from the last step, the init after the list ran out. The log calls House Ads
    // "VelkoHouseAd", while the event label says "House Ads".
    EXPECT_TRUE(logged("Velko Ad Services | Ad Type: Interstistial | Method: Init | Network: "
                       "VelkoHouseAd | Placement: game_start"));
    // The walk included a failure of network 5 for game_end, but Chartboost (6) is in charge
    // there, so that position did not move either.
    EXPECT_EQ(service->positionForPlacement("game_end"), 0);
}

TEST_F(AdServiceTest, FailureReportsAreLoggedEvenWhenIgnored) {
    // Three reports that can move nothing: a placement without a list, an unknown name and a null
    // name. Each must still leave exactly one log line, the null one included.
    service->VAS_InterstitialFailedToLoad(6, "game_mid");
    service->VAS_InterstitialFailedToLoad(8, "no_such_placement");
    service->VAS_InterstitialFailedToLoad(8, nullptr);
    EXPECT_TRUE(logged("Velko Ad Services | Ad Type: Interstistial | Method: Failed to Load | "
                       "Network: Chartboost | Placement: game_mid"));
    EXPECT_TRUE(logged("Velko Ad Services | Ad Type: Interstistial | Method: Failed to Load | "
                       "Network: AdMob | Placement: no_such_placement"));
    EXPECT_EQ(logs.size(), 3u);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(networkCalls().empty());
    // The placement text is compared exactly.
    service->VAS_InterstitialFailedToLoad(8, "Game_Start");
    // AdMob (8) is in charge of "game_start", so a comparison that ignored case would have moved
    // this position to 1.
    EXPECT_EQ(service->positionForPlacement("game_start"), 0);
}

TEST_F(AdServiceTest, GameEndIsCrossPromotion) {
    // The same network as at the end of the game_start walk, but with another event category and
    // another Chartboost location. The list has one entry, so a single failure already hands over
    // to House Ads.
    const char* ge = "game_end";
    const std::vector<Step> steps = {
        {Op::Init, ge, 0, {{"CrossPromotion", "Ad_Requested", "Interstitial_Requested_Chartboost"}},
         {kCbInitCalls[0], kCbInitCalls[1], kCbInitCalls[2], {"cacheInterstitial", {"cb_end_loop"}}},
         0},
        {Op::Show, ge, 0, {{"CrossPromotion", "Ad_Served", "Interstitial_Served_Chartboost"}},
         {{"showInterstitial", {"cb_end_loop"}}}, 0},
        {Op::Fail, ge, 6,
         {{"CrossPromotion", "Ad_Failed", "Interstitial_Failed_Chartboost"},
          {"CrossPromotion", "Ad_Requested", "Interstitial_Requested_House Ads"}},
         {}, 1},
    };
    runSteps(steps, ge);
}

// Under super cross-promotion every request is served as "game_end"; failure reports are not
// substituted, so they still move the placement they name.
TEST_F(AdServiceTest, SuperCrossPromotionServesFromGameEnd) {
    VelkoGRPServer* server = VelkoGRPServer::instance();
    ASSERT_NE(server, nullptr);
    // The mode is set on the server's HTTP service, and the server is then hung on the
    // GameManager, where SetUp had left a null pointer.
    server->getHTTPService()->setSuperCrossPromoMode(true);
    GameManager::sharedGameManager()->server = server;
    const std::vector<Step> steps = {
        {Op::Show, "game_start", 0, {{"CrossPromotion", "Ad_Served", "Interstitial_Served_Chartboost"}},
         {{"showInterstitial", {"cb_end_loop"}}}, 0},
        {Op::Init, "game_start", 0,
         {{"CrossPromotion", "Ad_Requested", "Interstitial_Requested_Chartboost"}},
         {kCbInitCalls[0], kCbInitCalls[1], kCbInitCalls[2], {"cacheInterstitial", {"cb_end_loop"}}},
         0},
        // AdMob is in charge of "game_start" itself: its failure moves that list.
        {Op::Fail, "game_start", 8,
         {{"Monetization", "Ad_Failed", "Interstitial_Failed_AdMob"},
          {"CrossPromotion", "Ad_Requested", "Interstitial_Requested_Chartboost"}},
         {kCbInitCalls[0], kCbInitCalls[1], kCbInitCalls[2], {"cacheInterstitial", {"cb_end_loop"}}},
         0},
    };
    // Watches game_end, the placement that serves the requests; its position stays at 0
    // throughout, even when game_start fails.
    runSteps(steps, "game_end");
    // The AdMob failure moved game_start to 1, where Heyzap stands. The request that followed was
    // still served by game_end's Chartboost, since requests are redirected and reports are not.
    EXPECT_EQ(service->positionForPlacement("game_start"), 1);
    // The server object outlives this test, so the mode is switched off again for those that come
    // after.
    server->getHTTPService()->setSuperCrossPromoMode(false);
    GameManager::sharedGameManager()->server = nullptr;
}

TEST_F(AdServiceTest, IncentivePlacementUsesHeyzapIncentiveAds) {
    // For this placement Heyzap is reached through its incentivized calls, which take no
    // arguments, while game_start uses the interstitial calls with "main_menu".
    const char* gi = "game_incentive";
    const std::vector<Step> steps = {
        {Op::Init, gi, 0, {{"Monetization", "Ad_Requested", "Interstitial_Requested_Heyzap"}},
         {{"initHZIncentivizedAd", {}}}, 0},
        {Op::Show, gi, 0, {{"Monetization", "Ad_Served", "Interstitial_Served_Heyzap"}},
         {{"showHZIncentivizedAd", {}}}, 0},
    };
    runSteps(steps, gi);
}

TEST_F(AdServiceTest, PlacementWithoutListDoesNothing) {
    // Without a list there is no event, no call and no log line. An empty list behaves
    // differently: its init still sends the House Ads request.
    service->VAS_InitInterstitial("game_mid");
    service->VAS_ShowInterstitial("game_mid");
    service->VAS_InitInterstitial("unknown");
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(networkCalls().empty());
    EXPECT_TRUE(logs.empty());
}

// Each server-named network alone in "at_launch": the log lines and host calls of its init
// and show.
TEST_F(AdServiceTest, InterstitialDispatchTable) {
    // What one network is expected to do when it is alone in the list. An empty call list with
    // logging on means that the network is recognised but asks nothing of the host in that phase,
    // as with AdMob's init.
    struct Row {
        const char* serverName;
        const char* logName;  // null: neither init nor show logs
        bool initLogs, showLogs;
        std::vector<Call> init, show;
    };
    // iADS and LEADBOLT are expected to behave like the unknown NOBODY here: an interstitial
    // request reaches the host in neither phase and leaves no log line.
    const std::vector<Row> rows = {
        {"iADS", nullptr, false, false, {}, {}},
        {"LEADBOLT", nullptr, false, false, {}, {}},
        {"PLAYHAVEN", "PlayHaven", true, true, {{"initializePHInterstial", {"main_menu"}}}, {}},
        {"INMOBI", "InMobi", true, true,
         {{"IM_InitInterstitial", {"00112233445566778899aabbccddeeff", "111111111"}}}, {}},
        {"HEYZAP", "Heyzap", true, true, {{"initHZInterstitial", {"main_menu", "987654321"}}},
         {{"showHZInterstitial", {"main_menu"}}}},
        {"CHARTBOOST", "Chartboost", true, true,
         {kCbInitCalls[0], kCbInitCalls[1], kCbInitCalls[2], {"cacheInterstitial", {"cb_rev_loop"}}},
         {{"showInterstitial", {"cb_rev_loop"}}}},
        {"ADCOLONY", "AdColony", true, true, {{"adcolonyInitialize", {"app000000000001"}}}, {}},
        {"ADMOB", "AdMob", true, true, {}, {{"adMobPresentInterstaial", {}}}},
        {"VUNGLE", "Vungle", true, true, {{"initializeVungle", {"vungle0000000001"}}},
         {{"playVungleAd", {}}}},
        {"MOBIGIRL", "MobiGirl", true, true, {}, {}},
        {"AIRPUSH", "Airpush", true, true, {{"startAirPushSmartAds", {}}}, {}},
        {"NOBODY", nullptr, false, false, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.serverName);
        // Configuring again for each row also puts the position back to 0, so the row's network is
        // the one in charge.
        configure({{"at_launch", entries({{row.serverName, 1, "Interstitial"}})}});
        service->VAS_InitInterstitial("game_start");
        EXPECT_EQ(networkCalls(), row.init);
        // A std::string must not be built from a null pointer. The empty name gives a line that is
        // expected zero times.
        const std::string name = row.logName ? row.logName : "";
        const std::string initLine = "Velko Ad Services | Ad Type: Interstistial | Method: Init | "
                                     "Network: " + name + " | Placement: game_start";
        EXPECT_EQ(countLogged(initLine), row.initLogs ? 1 : 0);
        // Stricter than the count above: a silent network may not log some other line either.
        if (!row.initLogs) {
            EXPECT_TRUE(logs.empty());
        }
        // Separates the two phases, so that init's calls and lines are not counted as show's.
        forget();
        service->VAS_ShowInterstitial("game_start");
        EXPECT_EQ(networkCalls(), row.show);
        const std::string showLine = "Velko Ad Services | Ad Type: Interstistial | Method: Show | "
                                     "Network: " + name + " | Placement: game_start";
        EXPECT_EQ(countLogged(showLine), row.showLogs ? 1 : 0);
        if (!row.showLogs) {
            EXPECT_TRUE(logs.empty());
        }
    }
}

TEST_F(AdServiceTest, SecretsNeverReachTheLog) {
    // PlayHaven is asked first and Chartboost second, so one run passes through both networks
    // whose credentials are searched for.
    configure({{"at_launch", entries({{"PLAYHAVEN", 1, "Interstitial"},
                                      {"CHARTBOOST", 2, "Interstitial"}})}});
    service->VAS_InitInterstitial("game_start");
    // Network 3 is PlayHaven, in charge after the configuration; its failure moves on to
    // Chartboost, whose init hands the signature to the host.
    service->VAS_InterstitialFailedToLoad(3, "game_start");
    service->VAS_ShowInterstitial("game_start");
    // Shows that the signature really was in use, and the next check that something was logged.
    // Without these two the search could pass on an empty log.
    ASSERT_EQ(HostRegistry::shared().callsOf("setAppSignature").size(), 1u);
    ASSERT_FALSE(logs.empty());
    for (const auto& line : logs)
        for (const char* secret : kSecrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // PlayHaven's token and secret are not handed to the host either.
    for (const auto& call : HostRegistry::shared().callsOf("initializePHInterstial"))
        for (const auto& arg : call.args) EXPECT_EQ(arg.text(), "main_menu");
}

// --- banners ---

TEST_F(AdServiceTest, BannerRotation) {
    // The banner list becomes {8, 2, 4}: AdMob at position 0, Leadbolt at 1, InMobi at 2. The
    // steps below move through these.
    configure({{"at_launch", entries({{"ADMOB", 1, "Banner"},
                                      {"LEADBOLT", 2, "Banner"},
                                      {"INMOBI", 3, "Banner"}})}});
    ASSERT_EQ(ids(service->getBannerList()), (std::vector<int>{8, 2, 4}));
    const Call adMob{"adMobInitializeBanner", {"0123456789abcde"}};
    const Call leadbolt{"startLeadBoltServices", {"123456789"}};
    enum class B { Init, Fail, Loaded };
    struct BannerStep {
        B op;
        // Not used by Init.
        int network;
        std::vector<Call> calls;
        int positionAfter;
    };
    // With Leadbolt in charge at 1, a late "loaded" from AdMob hides Leadbolt's banner, starts
    // AdMob again and goes back to 0. A "loaded" from InMobi, which stands later in the list, or
    // from 7, which is not in it, changes nothing. Failures always move on by one until the
    // position is 3, unlike interstitials, where the reporter must be the one in charge.
    const std::vector<BannerStep> steps = {
        {B::Init, 0, {adMob}, 0},
        {B::Fail, 8, {leadbolt}, 1},
        {B::Loaded, 8, {{"hideLeadBoltBannerAd", {}}, adMob}, 0},
        {B::Loaded, 4, {}, 0},
        {B::Loaded, 7, {}, 0},
        // Any failure moves on, whoever reports it.
        {B::Fail, 4, {leadbolt}, 1},
        {B::Fail, 2, {}, 2},
        {B::Loaded, 4, {}, 2},
        {B::Fail, 4, {}, 3},
        // Past the end: nobody is in charge and every report is ignored.
        {B::Loaded, 8, {}, 3},
        {B::Fail, 8, {}, 3},
        {B::Init, 0, {}, 3},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const BannerStep& s = steps[i];
        // Only this step's calls may count; the position is kept, so each row builds on the one
        // before.
        forget();
        switch (s.op) {
            case B::Init: service->VAS_InitBanner(); break;
            case B::Fail: service->VAS_BannerFailedToLoad(s.network); break;
            case B::Loaded: service->VAS_BannerLoaded(s.network); break;
        }
        EXPECT_EQ(networkCalls(), s.calls) << "step " << i;
        EXPECT_EQ(service->getBannerPosition(), s.positionAfter) << "step " << i;
    }
}

TEST_F(AdServiceTest, BannerLogLinesAndEvents) {
    service->VAS_InitBanner();
    EXPECT_EQ(events(), (std::vector<Event>{{"Monetization", "Ad_Requested", "Banner_Requested_AdMob"}}));
    EXPECT_EQ(logs, (std::vector<std::string>{
                        "Velko Ad Services | Ad Type: Banner | Method: Init | Network: AdMob"}));
    forget();
    // Showing sends AdMob's initialise call once more and hiding has its own call. Neither sends
    // an analytics event, which only the init does.
    service->VAS_ShowBanner();
    service->VAS_HideBanner();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(logs, (std::vector<std::string>{
                        "Velko Ad Services | Ad Type: Banner | Method: Show | Network: AdMob",
                        "Velko Ad Services | Ad Type: Banner | Method: Hide | Network: AdMob"}));
    // Both calls come from show and hide, since the one from VAS_InitBanner was cleared above.
    EXPECT_EQ(networkCalls(), (std::vector<Call>{{"adMobInitializeBanner", {"0123456789abcde"}},
                                                 {"adMobHideBanner", {}}}));
}

TEST_F(AdServiceTest, InMobiBannerSlotByFrameHeight) {
    configure({{"at_launch", entries({{"INMOBI", 1, "Banner"}})}});
    // Large from 720 up, medium from 468, small from 320, and no slot below that. The fractions
    // check that a height is not rounded up: 719.9 still gets the medium slot, and 319.5 gets
    // none.
    const std::pair<float, const char*> heights[] = {
        {1920, "333333333"}, {720, "333333333"}, {719.9f, "222222222"}, {468, "222222222"},
        {467, "444444444"},  {320, "444444444"}, {319.5f, nullptr},     {300, nullptr},
    };
    for (const auto& [height, slot] : heights) {
        SCOPED_TRACE(height);
        lb::Director::shared().setFrameSize(400, height);
        forget();
        service->VAS_InitBanner();
        // The request event is sent even when the frame is too low for any slot.
        EXPECT_EQ(events(), (std::vector<Event>{{"Monetization", "Ad_Requested", "Banner_Requested_InMobi"}}));
        std::vector<Call> expected;
        // A null slot stands for "no host call", so the expected list stays empty.
        if (slot) expected.push_back({"IM_InitBanner", {"00112233445566778899aabbccddeeff", slot}});
        EXPECT_EQ(networkCalls(), expected);
    }
}

// --- checks and host callbacks ---

TEST_F(AdServiceTest, InstalledAndNetworkChecksAskTheHost) {
    auto& registry = HostRegistry::shared();
    // With no handler registered for the host method, both checks answer false.
    EXPECT_FALSE(VelkoAdServiceX::VAS_isApplicationInstalled("com.example.game"));
    EXPECT_FALSE(service->VAS_checkNetworkAvailability());

    // The signature text says that the method takes a string and returns a boolean; the status
    // method below takes nothing and returns an int.
    registry.add("com/velkoapps/AdNetworks/AdsHandler", "isApplicationInstalled",
                 "(Ljava/lang/String;)Z", [](const std::vector<lb::host::HostArg>& args) {
                     return lb::host::HostResult::ofBool(args[0].text() == "com.example.game");
                 });
    EXPECT_TRUE(VelkoAdServiceX::VAS_isApplicationInstalled("com.example.game"));
    EXPECT_FALSE(VelkoAdServiceX::VAS_isApplicationInstalled("com.example.other"));

    // Only the status 2 counts as reachable; 1 and 3 are refused just like 0. The first element
    // names std::pair so that the others can be written as plain braces.
    for (const auto& [status, reachable] : {std::pair{2, true}, {1, false}, {0, false}, {3, false}}) {
        // Each pass registers the same method again with a new answer. The status is copied into
        // the lambda by name because C++17 does not allow a structured binding to be captured
        // directly.
        registry.add("com/velkoapps/AdNetworks/AdsHandler", "NetworkIsPresent", "()I",
                     [status = status](const std::vector<lb::host::HostArg>&) {
                         return lb::host::HostResult::ofInt(status);
                     });
        EXPECT_EQ(service->VAS_checkNetworkAvailability(), reachable) << status;
    }
}

TEST_F(AdServiceTest, MessageBoxCallbacks) {
    // The reward does two things: it logs its line and puts up the "Character Unlocked" box, which
    // is the first of the two boxes checked below.
    service->VAS_RewardUser();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0], "Reward Called!");
    // A null title or a null message shows no box, so of these three calls only the last adds one.
    service->VAS_showNativeMessageBox("Title", nullptr);
    service->VAS_showNativeMessageBox(nullptr, "Message");
    service->VAS_showNativeMessageBox("Title", "Message");
    const auto& shown = lb::shownMessages();
    // Fatal on purpose: the lines after it index both entries. The count is exact because SetUp
    // cleared the boxes of earlier tests.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Character Unlocked");
    EXPECT_EQ(shown[0].message, "Success !!");
    EXPECT_EQ(shown[1].title, "Title");
    EXPECT_EQ(shown[1].message, "Message");
}

TEST_F(AdServiceTest, InstalledReportOnlyLogs) {
    // Any value other than 0 means installed, negative ones included. The line with the result
    // comes before the "called" line.
    for (const auto& [value, line] : {std::pair{1, "isAppInstalled TRUE!"}, {-5, "isAppInstalled TRUE!"},
                                      {0, "isAppInstalled FALSE!"}}) {
        forget();
        service->VAS_checkApplicationInstalled(value);
        EXPECT_EQ(logs, (std::vector<std::string>{line, "isAppInstalled called!"}));
        // Looks at all calls, so an analytics event would fail this too.
        EXPECT_TRUE(HostRegistry::shared().calls().empty());
    }
}

TEST_F(AdServiceTest, SignInStatusLogs) {
    struct Case {
        int status;
        // The lines the service itself writes first; for statuses 0 and 1 others may follow.
        std::vector<std::string> lines;
        bool tellsCrossPromotion;
    };
    const Case cases[] = {
        {0, {"GPS>> status connected"}, true},
        {1, {"GPS>> status failed"}, true},
        {2, {"GPS>> status suspended"}, false},
        {3, {}, false},
        {-1, {}, false},
    };
    CrossPromoX* crossPromo = CrossPromoX::sharedCrossPromoX();
    for (const auto& [status, lines, tells] : cases) {
        forget();
        // The object is shared and an earlier pass may have set the flag, so it is cleared before
        // each status.
        crossPromo->signedInResponded = false;
        service->VAS_signInStatus(status);
        EXPECT_EQ(crossPromo->signedInResponded, tells) << status;
        // Keeps the next line from reading past the end of logs when fewer lines were written than
        // expected.
        ASSERT_GE(logs.size(), lines.size()) << status;
        EXPECT_EQ(std::vector<std::string>(logs.begin(), logs.begin() + lines.size()), lines) << status;
        // Statuses 0 and 1 are passed on to the cross-promotion object, so only the beginning of
        // the log is fixed for them. From 2 up nothing is passed on, and the log must match
        // completely with no host call made.
        if (status >= 2) {
            EXPECT_EQ(logs, lines) << status;
            EXPECT_TRUE(HostRegistry::shared().calls().empty()) << status;
        }
    }
}

TEST_F(AdServiceTest, MoreAppsPage) {
    service->VAS_CB_InitMoreApps();
    service->VAS_CB_ShowMoreApps();
    // Neither step starts a Chartboost session first, unlike the interstitial path, and neither
    // passes an argument.
    EXPECT_EQ(networkCalls(), (std::vector<Call>{{"cacheMoreApps", {}}, {"showMoreApps", {}}}));
}

}  // namespace
