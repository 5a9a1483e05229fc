// Reading saved and default answers: scopes, fall-backs, ordering and the checks on each part.

#include <algorithm>
#include <map>
#include <set>

#include <chrono>
#include <thread>

#include "FileOperation.h"
#include "ServerTestSupport.h"
#include "VelkoHTTPServiceX.h"
#include "engine/FrameTimers.h"

using namespace servertest;

namespace {

// Icons of these documents point at a closed port: their downloads fail and leave no file.
class SavedAnswerTest : public ServerClientFixture {
  protected:
    // The base fixture goes first in SetUp and last in TearDown, so the service is created and
    // dropped while the base fixture's environment stands.
    void SetUp() override {
        ServerClientFixture::SetUp();
        icons = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
        service = VelkoHTTPServiceX::create();
        service->setDelagate(&delegate);
    }
    void TearDown() override {
        // Drops the fixture's reference to the service before the base fixture is taken down. The
        // service was handed the address of a member of this fixture, so that reference must not
        // outlast it.
        service.reset();
        ServerClientFixture::TearDown();
    }
    // Each pair is a priority and a name, and the name doubles as the icon's file name: {3, "A"}
    // becomes a game of priority 3 called "A" whose icon is the `icons` prefix followed by
    // "A.png". The delegate's text then shows it as "A(3)".
    json_t* promo(std::vector<std::pair<int, const char*>> games) {
        std::vector<json_t*> list;
        for (auto& g : games) list.push_back(game(g.first, g.second, icons + g.second + ".png"));
        return crossPromo(list);
    }

    // Prefix for the icon address of each game that promo() builds. A test may change or empty it
    // before it calls promo(); games already built keep the old address.
    std::string icons;
    RecordingDelegate delegate;
    // Declared after the delegate, so that the members' destruction in reverse order releases this
    // reference first.
    lb::Ref<VelkoHTTPServiceX> service;
};

TEST_F(SavedAnswerTest, FirstRunOfflineDeliversThePackagedDefault) {
    setOnline(false);
    service->makeGameImplementationCall("bf3e2c0a-eebc-4f57-acce-2d8ea22012f7", "", "");
    // Pumped although the game is offline, so that the exact count of two calls below also covers
    // anything the HTTP side might still deliver.
    pumpHttp();

    ASSERT_EQ(delegate.calls.size(), 2u);
    // The recorder writes a network as name#index/priority/type, so "HEYZAP#1/2/Interstitial" is
    // the second network of its placement, with priority 2. A placement without networks is still
    // delivered, as "at_mid=[]".
    EXPECT_EQ(delegate.calls[0],
              "ads at_launch=[ADMOB#0/1/Interstitial HEYZAP#1/2/Interstitial "
              "CHARTBOOST#2/3/Interstitial ADMOB#3/1/Banner] at_mid=[] "
              "at_end=[CHARTBOOST#0/1/Interstitial]");
    // rfind(text, 0) can match only at position 0, so this is a "starts with" check. It pins the
    // mode and the first two games in order; the number of games is checked separately.
    EXPECT_EQ(
        delegate.calls[1].rfind("games FALSE Princess Salon Makeover(1) Baby Care Nursery(2)", 0),
        0u)
        << delegate.calls[1];
    EXPECT_EQ(delegate.games.size(), 10u);
    EXPECT_FALSE(fs::exists(cacheFile())) << "the default answer is not copied into the cache";
    EXPECT_TRUE(logged("SDK::Reading game implementation From File"));
}

// A saved copy longer than any answer the client keeps is not read: the packaged default stands in.
TEST_F(SavedAnswerTest, AnOversizedCacheIsPassedOverForTheDefault) {
    // A sound answer with a single game. The packaged default has ten, so the number of games
    // delivered tells which of the two was read.
    const std::string good = answer({placement("at_end", {network("CHARTBOOST", "Interstitial", 1)})},
                                    crossPromo({game(5, "Cached C", icons + "c.png")}));
    // The closing brace is cut off and a "padding" member is added before a new one, so the text
    // is still well-formed JSON and only its length can rule it out. The padding's value alone is
    // as long as the limit, and the rest of the document carries it over.
    writeWhole(cacheFile(), good.substr(0, good.size() - 1) + ",\"padding\":\"" +
                                std::string(FileOperation::kMaxAnswerBytes, 'x') + "\"}");
    service->getGameImplementationFromFile(VelkoHTTPServiceX::kScopeAll);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.games.size(), 10u) << delegate.calls[1];
    EXPECT_TRUE(logged("SDK::Reading game implementation From File"));
}

// A saved file that exists but does not parse is no reason to take the packaged default: both
// parts report failure instead. Compare the oversized file above, which is passed over for the
// default.
TEST_F(SavedAnswerTest, CorruptCacheEndsInTheFailureCallbacks) {
    const std::string torn = R"({"adPlacementPriorities":[{"adPlacementTag":"at_la)";
    writeWhole(cacheFile(), torn);
    setOnline(false);
    service->makeGameImplementationCall("key", "", "");

    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ads null", "games FALSE"}));
    // Only the beginning of the parser's message is pinned. The words after the line number are
    // left open.
    EXPECT_EQ(takeStderr().rfind("error: on line 1: ", 0), 0u);
    // The torn file is neither removed nor rewritten by the failed reading.
    EXPECT_EQ(readWhole(cacheFile()), torn);
}

// With neither file to read, each scope still answers with the failure form of the parts it
// covers, so a delegate waiting for a part is not left without a call.
TEST_F(SavedAnswerTest, NoCacheAndNoDefaultDeliversNothingUsable) {
    useResourceRoot(writable.string());  // no "SampleJson.txt" there
    for (int scope : {0, 1, 2}) {
        SCOPED_TRACE(scope);
        delegate.calls.clear();
        service->getGameImplementationFromFile(scope);
        std::vector<std::string> expected;
        // Scope 0 covers both parts, 1 only the ads and 2 only the games. For scope 0 the ads are
        // reported before the games.
        if (scope != 2) expected.push_back("ads null");
        if (scope != 1) expected.push_back("games FALSE");
        EXPECT_EQ(delegate.calls, expected);
    }
    // A missing file is silent on standard error, unlike a file that fails to parse.
    EXPECT_EQ(takeStderr(), "");
}

TEST_F(SavedAnswerTest, ScopesDeliverTheirParts) {
    const std::string text =
        answer({placement("at_end", {network("ADMOB", "Interstitial", 4)})}, promo({{1, "One"}}));
    // The same document is read under each scope. The expected calls differ only in which parts
    // appear, and scope 0 gives the ads first.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0, {"ads at_end=[ADMOB#0/4/Interstitial]", "games FALSE One(1)"}},
        {1, {"ads at_end=[ADMOB#0/4/Interstitial]"}},
        {2, {"games FALSE One(1)"}},
    };
    for (const auto& [scope, calls] : cases) {
        SCOPED_TRACE(scope);
        delegate.calls.clear();
        // The result is 1 when what the scope asks for was read, and 0 when a part is rejected, as
        // the tests below show. One service handles all three readings, so a part left over from
        // an earlier one would show up in the calls.
        EXPECT_EQ(service->parseResponseFromFile(text.c_str(), scope), 1);
        EXPECT_EQ(delegate.calls, calls);
    }
}

// A document without the ad array ends a scope 0 reading at once: the delegate hears "ads null"
// and gets no games call, though the games here are good. An ad array that is present but has a
// bad element is different, since the games call is then still made (see
// MissingOrNonStringTextRejectsThePart).
TEST_F(SavedAnswerTest, WithoutAdPlacementsScopeZeroSendsNoGames) {
    const std::string text = R"({"crossPromo":{"crossPromoDetails":[{"priority":1,"gameImpl":{
        "gameImplementationName":"One","icon":"x","link":"l","gameImplementationKey":"k",
        "packageName":"p"}}]}})";
    EXPECT_EQ(service->parseResponseFromFile(text.c_str(), 0), 0);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"ads null"});
    EXPECT_EQ(takeStderr(), "error: Ad Placement Priorities is not a valid JSON Array\n");
    EXPECT_TRUE(logged("SDK::Sending Ad Mediation Delegate"));

    delegate.calls.clear();
    // Scope 2 does not ask for the ad part, so the very text that failed under scope 0 now
    // delivers its game.
    service->parseResponseFromFile(text.c_str(), 2);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"games FALSE One(1)"});
}

// The sort is ascending and stable. From A(3), B(1), C(3), D(2) it makes B, D, A, C: A stays ahead
// of C because it came first in the document.
TEST_F(SavedAnswerTest, EqualPrioritiesKeepTheirOrder) {
    const std::string text = answer({}, promo({{3, "A"}, {1, "B"}, {3, "C"}, {2, "D"}}));
    service->parseResponseFromFile(text.c_str(), 2);

    EXPECT_EQ(delegate.calls, std::vector<std::string>{"games FALSE B(1) D(2) A(3) C(3)"});
    ASSERT_EQ(service->getCrossPromoList()->count(), 4u);
    // The list kept by the service is in sorted order too, not just the one handed to the
    // delegate. Index 2 is the first of the two games with priority 3.
    EXPECT_EQ(service->getCrossPromoList()->at<CrossPromo>(2)->getName(), "A");
    EXPECT_TRUE(logged("Sorted Array Count End 4"));
    // Downloads start while the document is read, in document order.
    std::vector<std::string> started;
    // The prefix "gameName == " is 12 characters long, so substr(12) leaves the bare name. The
    // names come out as A, B, C, D and not in the sorted order, which shows that the log lines
    // were written before the sort.
    for (const auto& line : logLines)
        if (line.rfind("gameName == ", 0) == 0) started.push_back(line.substr(12));
    EXPECT_EQ(started, (std::vector<std::string>{"A", "B", "C", "D"}));
}

// The second placement replaces the first as a whole. The networks are not merged, and HEYZAP gets
// index 0 as the only network of its list.
TEST_F(SavedAnswerTest, LaterPlacementWithTheSameTagWins) {
    const std::string text =
        answer({placement("at_launch", {network("ADMOB", "Interstitial", 1)}),
                placement("at_launch", {network("HEYZAP", "Interstitial", 2)})},
               nullptr);
    service->parseResponseFromFile(text.c_str(), 1);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"ads at_launch=[HEYZAP#0/2/Interstitial]"});
}

TEST_F(SavedAnswerTest, NetworkIndicesFollowTheDocumentNotThePriorities) {
    // Priorities 9, -3 and 5 are out of order on purpose: networks, unlike games, are delivered in
    // document order with indices 0, 1, 2. The priority "5" is a string and is read as 0 without
    // rejecting the part, whereas a text field of the wrong type does reject it.
    const std::string text = R"({"adPlacementPriorities":[{"adPlacementTag":"at_mid",
        "adPriorities":[{"adNetworkName":"VUNGLE","adTypeTag":"Video","priority":9},
                        {"adNetworkName":"ADMOB","adTypeTag":"Banner","priority":-3},
                        {"adNetworkName":"INMOBI","adTypeTag":"Interstitial","priority":"5"}]}]})";
    service->parseResponseFromFile(text.c_str(), 1);
    EXPECT_EQ(delegate.calls,
              std::vector<std::string>{"ads at_mid=[VUNGLE#0/9/Video ADMOB#1/-3/Banner "
                                       "INMOBI#2/0/Interstitial]"});
    EXPECT_TRUE(logged("SDK::Network id: 1 | Name: ADMOB | Priority : -3 | Type: Banner"));
}

// The mode is state of the service that outlives a reading. Only the JSON literals true and false
// change it; a string, a number, null or no member at all leaves the earlier value.
TEST_F(SavedAnswerTest, CrossPromoModeOnlyForTrueAndFalse) {
    struct Case {
        bool before;
        const char* value;  // JSON text of "crossPromoMode", null: absent
        bool after;
    };
    const std::vector<Case> cases = {
        {false, "true", true},     {true, "false", false}, {false, "\"true\"", false},
        {true, "\"false\"", true}, {true, "1", true},      {false, "null", false},
        {true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        delegate.calls.clear();
        // Set anew for each case, because the same service carries the mode over from the case
        // before.
        service->setSuperCrossPromoMode(c.before);
        std::string text = answer({}, promo({{1, "One"}}));
        // substr(1) drops the opening brace, so the new member can be put in front of the others:
        // {"crossPromoMode":true, followed by the rest of the document.
        if (c.value) text = std::string("{\"crossPromoMode\":") + c.value + "," + text.substr(1);
        service->parseResponseFromFile(text.c_str(), 2);
        EXPECT_EQ(service->getSuperCrossPromoMode(), c.after);
        // The games call reports the mode in force after the reading, also when the document left
        // it alone.
        EXPECT_EQ(delegate.calls,
                  std::vector<std::string>{std::string("games ") + (c.after ? "TRUE" : "FALSE") +
                                           " One(1)"});
    }
}

TEST_F(SavedAnswerTest, FallingBackTakesTheCachedMode) {
    // The saved answer has no games, so the "Live" game below can only have come from the live
    // body.
    writeWhole(cacheFile(), answer({placement("at_end", {network("ADMOB", "Interstitial", 1)})},
                                   nullptr, json_true()));
    // Live: mode false, bad ad part, good games. The ad part comes from the cache, which says
    // true, and the live games go out with that.
    service->handleGameImplementationBody(
        answer({json_integer(7)}, promo({{1, "Live"}}), json_false()));
    // The order matters as well: the cached ads are delivered before the live games, so the cached
    // mode is already in force when the games go out.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ads at_end=[ADMOB#0/1/Interstitial]",
                                                        "games TRUE Live(1)"}));
    EXPECT_TRUE(logged("crossPromoMode = FALSE"));
    EXPECT_TRUE(logged("crossPromoMode = TRUE"));
}

// Left to us: an element lacking one of its texts, or holding a non-string there, is a
// structural error of its part.
TEST_F(SavedAnswerTest, MissingOrNonStringTextRejectsThePart) {
    // Four of the five texts of a game, with "packageName" left out. The last two cases use it
    // once as it is, lacking that text, and once with an array in its place. A JSON null, as in
    // the fourth case, counts as a non-string too.
    const std::string ok =
        R"("gameImplementationName":"G","icon":"i","link":"l","gameImplementationKey":"k")";
    // The first four hold no "crossPromo", so their game list goes out empty anyway.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"({"adPlacementPriorities":[{"adPriorities":[]}]})", {"ads null", "games FALSE"}},
        {R"({"adPlacementPriorities":[{"adPlacementTag":5,"adPriorities":[]}]})",
         {"ads null", "games FALSE"}},
        {R"({"adPlacementPriorities":[{"adPlacementTag":"t","adPriorities":[{"adNetworkName":"ADMOB","priority":1}]}]})",
         {"ads null", "games FALSE"}},
        {R"({"adPlacementPriorities":[{"adPlacementTag":"t","adPriorities":[{"adNetworkName":null,"adTypeTag":"Banner"}]}]})",
         {"ads null", "games FALSE"}},
        {R"({"adPlacementPriorities":[],"crossPromo":{"crossPromoDetails":[{"gameImpl":{)" + ok +
             "}}]}}",
         {"ads", "games FALSE"}},
        {R"({"adPlacementPriorities":[],"crossPromo":{"crossPromoDetails":[{"gameImpl":{)" + ok +
             R"(,"packageName":["p"]}}]}})",
         {"ads", "games FALSE"}},
    };
    for (const auto& [text, calls] : cases) {
        SCOPED_TRACE(text);
        delegate.calls.clear();
        // Discards what the previous case wrote, so the search below cannot be satisfied by an
        // older message.
        takeStderr();
        // The result is 0 if either part is rejected. In the last two cases the ad part is good,
        // though empty, and is still delivered.
        EXPECT_EQ(service->parseResponseFromFile(text.c_str(), 0), 0);
        EXPECT_EQ(delegate.calls, calls);
        EXPECT_NE(takeStderr().find("is not a string"), std::string::npos);
    }
}

// Only the first 64 games, and the first 64 networks of a placement, are read; the rest is
// dropped with one log line and never looked at, so a huge answer costs what a 64-entry one does.
TEST_F(SavedAnswerTest, LongListsAreCutToTheirFirst64Entries) {
    // The kept numbers are the smaller of the length and 64, and dropLines counts the lists that
    // were too long: 65 games with 3 networks give one line, 5000 of both give two.
    struct Case {
        int games, networks;
        size_t keptGames, keptNetworks;
        int dropLines;
    } cases[] = {{64, 64, 64, 64, 0}, {65, 3, 64, 3, 1}, {3, 65, 3, 64, 1}, {5000, 5000, 64, 64, 2}};
    // Number of log lines of each case, keyed by its number of games, for the comparison after the
    // loop.
    std::map<int, size_t> logLineCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.games) + " games, " + std::to_string(c.networks) + " networks");
        std::vector<json_t*> networks, games;
        // Descending priorities: the sorts do their most swaps.
        for (int j = 0; j < c.networks; ++j) networks.push_back(network("ADMOB", "Interstitial", c.networks - j));
        for (int k = 0; k < c.games; ++k) {
            const std::string name = "Game " + std::to_string(k);
            games.push_back(game(c.games - k, name, icons + std::to_string(k) + ".png"));
        }
        // Beyond the limit even a broken element is never read.
        if (c.games > 64) {
            // This test still owns the element, so its reference is released before the slot is
            // overwritten. The number 7 in its place is no game at all, and would spoil the part
            // if it were read. With 65 games it sits at index 64, the very first one beyond the
            // limit.
            json_decref(games.back());
            games.back() = json_integer(7);
        }
        writeWhole(cacheFile(), answer({placement("at_launch", networks)}, crossPromo(games)));
        delegate.calls.clear();
        delegate.games.clear();
        logLines.clear();
        service->getGameImplementationFromFile(VelkoHTTPServiceX::kScopeAll);

        ASSERT_EQ(delegate.calls.size(), 2u);
        const std::string& ads = delegate.calls[0];
        // The recorder writes one '#' for each network, so counting them counts the networks
        // delivered.
        EXPECT_EQ(static_cast<size_t>(std::count(ads.begin(), ads.end(), '#')), c.keptNetworks) << ads;
        ASSERT_EQ(delegate.games.size(), c.keptGames);
        // The first entries of the document are the ones kept, sorted as ever.
        EXPECT_EQ(delegate.games.front()->getPriority(), c.games - static_cast<int>(c.keptGames) + 1);
        EXPECT_EQ(delegate.games.back()->getPriority(), c.games);
        int dropLines = 0;
        for (const std::string& line : logLines)
            if (line.find("only the first 64 are read") != std::string::npos) ++dropLines;
        EXPECT_EQ(dropLines, c.dropLines);
        logLineCount[c.games] = logLines.size();
    }
    // Both cases keep 64 games and 64 networks, so they must log the same lines apart from the two
    // about dropped entries. A single line for each dropped entry would add thousands.
    EXPECT_EQ(logLineCount[5000], logLineCount[64] + 2);
}

TEST(IconFileName, PlainNamesStayOthersBecomeSafe) {
    EXPECT_EQ(VelkoHTTPServiceX::iconFileName("Princess Salon Makeover"),
              "Princess Salon Makeover.png");
    // A colon, an ampersand, spaces and a final dot are all kept. The final dot meets the one of
    // ".png", which is why the check for ".." below looks only at the part before the extension.
    EXPECT_EQ(VelkoHTTPServiceX::iconFileName("Ballet Star: Tutu & Co."),
              "Ballet Star: Tutu & Co..png");

    // Separators, parent folders, an empty name, control characters, names that are too long, and
    // mixtures of these. The name with the NUL needs its explicit length of 5, or the string would
    // end at "nul".
    const std::vector<std::string> unsafe = {"../../x",
                                             "a/b",
                                             "a\\b",
                                             "..",
                                             "",
                                             "tab\there",
                                             std::string("nul\0x", 5),
                                             "bell\x7f",
                                             std::string(300, 'n'),
                                             std::string(200, 'a') + "/..",
                                             "\xc3\xa9" + std::string(130, 'e')};
    // The safe names found so far. insert() reports false for a repeated one, so any two of the
    // names that end up as the same file fail the test.
    std::set<std::string> seen;
    for (const std::string& name : unsafe) {
        SCOPED_TRACE(name);
        const std::string safe = VelkoHTTPServiceX::iconFileName(name);
        EXPECT_EQ(safe.find('/'), std::string::npos);
        EXPECT_EQ(safe.find('\\'), std::string::npos);
        // The last four characters are ".png" and are left out, since a stem ending in a dot would
        // otherwise look like "..".
        EXPECT_EQ(safe.substr(0, safe.size() - 4).find(".."), std::string::npos);
        // The bytes are taken as unsigned: where char is signed, the byte 0xc3 of the accented
        // name would be negative and fail the comparison with 0x20.
        for (unsigned char c : safe) EXPECT_TRUE(c >= 0x20 && c != 0x7f);
        // At most 128 bytes for the stem and 4 for ".png".
        EXPECT_LE(safe.size(), 128u + 4u);
        EXPECT_EQ(safe.substr(safe.size() - 4), ".png");
        // ("a/b" and "a\\b" clean up alike; the hash of the original keeps them apart.)
        EXPECT_TRUE(seen.insert(safe).second) << "two names share one file";
        // iconPath() puts the safe name directly after the writable path and adds no separator of
        // its own.
        EXPECT_EQ(VelkoHTTPServiceX::iconPath(name),
                  lb::FileUtils::shared().getWritablePath() + safe);
    }
}

// What the client did with the saved answer: its delegate's calls, its log and standard error,
// and how many files the game thread read for it.
struct Fallback {
    std::vector<std::string> calls, log;
    std::string stderrText;
    // Sum of the "file read" counts of the frame timers. Zero means that the saved answer came
    // from the reading ahead.
    int fileReads = 0;
};

class AnswerAheadTest : public SavedAnswerTest {
  protected:
    // The client falls back for each scope in turn, as it does for a live answer with a bad part
    // after a bad one.
    Fallback fallBack(bool readAhead) {
        // Waits for the reading ahead by polling, for up to 10000 sleeps of a millisecond, so a
        // hang ends in a failure rather than a stuck test. EXPECT is used because the ASSERT forms
        // need a function that returns void.
        if (readAhead) {
            FileOperation::readAhead();
            for (int i = 0; i < 10000 && !FileOperation::readAheadDone(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(FileOperation::readAheadDone());
        }
        // A new service for each run: the mode and the lists of the run before would otherwise
        // carry over, and the two runs could not be compared.
        service = VelkoHTTPServiceX::create();
        service->setDelagate(&delegate);
        // Everything recorded is emptied only now, after the reading ahead and the creation of the
        // service, so that the result holds nothing but the three fall-backs. The first take()
        // throws away timer entries from earlier.
        delegate.calls.clear();
        logLines.clear();
        takeStderr();
        lb::FrameTimers::setEnabled(true);
        lb::FrameTimers::take();
        for (int scope : {VelkoHTTPServiceX::kScopeAll, VelkoHTTPServiceX::kScopeAdPlacements,
                          VelkoHTTPServiceX::kScopeCrossPromo})
            service->getGameImplementationFromFile(scope);
        Fallback f;
        for (const lb::FrameTimers::Entry& e : lb::FrameTimers::take())
            if (e.name == "file read") f.fileReads += e.count;
        lb::FrameTimers::setEnabled(false);
        f.calls = delegate.calls;
        f.log = logLines;
        f.stderrText = takeStderr();
        return f;
    }
};

TEST_F(AnswerAheadTest, TheAnswerReadAheadDoesWhatOneReadInTheFrameDoes) {
    // The last case turns the key "adPlacementPriorities" into "adsNotementPriorities" by
    // overwriting the 6 characters from position 2, just after the brace and the quote. It relies
    // on that key being the first thing in the text that answer() builds.
    const struct {
        const char* name;
        std::string cache;  // "" : no saved answer (the packaged default)
    } cases[] = {
        {"saved", answer({placement("at_end", {network("ADMOB", "Interstitial", 4), network("HEYZAP", "Interstitial", 2)})},
                         promo({{3, "Three"}, {1, "One"}}), json_true())},
        {"packaged default", ""},
        {"torn", R"({"adPlacementPriorities":[{"adPlacementTag":"at_la)"},
        {"no object", "[1, 2]"},
        {"no ad part", answer({}, promo({{1, "One"}})).replace(2, 6, "adsNot")},
    };
    icons.clear();  // no downloads: nothing arrives from another thread meanwhile
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file the previous case wrote, as this case needs there to be none.
        if (c.cache.empty()) fs::remove(cacheFile());
        else writeWhole(cacheFile(), c.cache);
        const Fallback inFrame = fallBack(false);
        const Fallback ahead = fallBack(true);
        // Guards the comparison: if the run in the frame were served by an earlier reading ahead,
        // or the timer had another name, the zero expected of the other run would prove nothing.
        EXPECT_GT(inFrame.fileReads, 0);
        EXPECT_EQ(ahead.fileReads, 0) << "read on the game thread although read ahead";
        EXPECT_EQ(ahead.calls, inFrame.calls);
        EXPECT_EQ(ahead.log, inFrame.log);
        EXPECT_EQ(ahead.stderrText, inFrame.stderrText);
        // Two runs that both delivered nothing would also be equal, so at least one call is
        // required.
        EXPECT_FALSE(inFrame.calls.empty());
    }
}

// A text read ahead must not hide a newer one, whoever wrote it and whether or not the game's own
// write has been flushed yet.
TEST_F(AnswerAheadTest, AnAnswerWrittenAfterTheReadingAheadIsTheOneRead) {
    const std::string before = answer({placement("at_end", {network("ADMOB", "Interstitial", 1)})}, promo({{1, "Old"}}));
    const std::string after = answer({placement("at_mid", {network("CHARTBOOST", "Interstitial", 1)})}, promo({{2, "New"}}));
    // The lambdas capture nothing, so they convert to the plain function pointer. The first way
    // leaves the write unflushed, the second waits for it with flush(), and the third goes around
    // FileOperation altogether.
    const struct {
        const char* name;
        void (*write)(const fs::path& file, const std::string& text);
    } ways[] = {
        {"by the game", [](const fs::path&, const std::string& text) { FileOperation::saveToFile(text); }},
        {"by the game, on the disk", [](const fs::path&, const std::string& text) {
             FileOperation::saveToFile(text);
             lb::FileWriter::flush();
         }},
        {"by another program", [](const fs::path& file, const std::string& text) { writeWhole(file, text); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        writeWhole(cacheFile(), before);
        FileOperation::readAhead();
        // The new text is written only after this wait, so that the reading ahead has had the old
        // one. If it were still under way it could pick up the new text itself, and the test would
        // not show that stale text is dropped.
        for (int i = 0; i < 10000 && !FileOperation::readAheadDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        way.write(cacheFile(), after);
        EXPECT_EQ(FileOperation::readFile(), after);
        // Read twice, so that the old text cannot come back once the first reading has noticed the
        // change.
        EXPECT_EQ(FileOperation::readFile(), after);
    }
    // Leaves no write of this test pending when the fixture is torn down.
    lb::FileWriter::flush();
}

}  // namespace
