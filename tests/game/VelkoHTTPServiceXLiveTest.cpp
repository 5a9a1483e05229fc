// The game-services client against a real HTTP server on loopback: the request it sends, how
// each kind of answer is delivered and cached, and the icon downloads.

#include "FileOperation.h"
#include "ServerTestSupport.h"
#include "VelkoGRPServer.h"
#include "VelkoHTTPServiceX.h"
#include "engine/Image.h"

using namespace servertest;

namespace {

// Sent in two ways: as the last path segment of a signed-out request and as the GIK header of a
// signed-in one. serve() registers its answers under the path that ends in it.
constexpr const char* kGameKey = "bf3e2c0a-eebc-4f57-acce-2d8ea22012f7";
// Distinctive enough to search for: SignedInAndSignedOutRequests checks that this text appears
// nowhere in the log.
constexpr const char* kToken = "ya29.secret-token-value";

// The saved answer every case starts from, and what it delivers.
std::string cachedAnswer(const std::string& iconBase) {
    // Placement and game differ from the live ones below, so a recorded delivery shows which
    // source each part came from. The server has no answer registered for none.png, so this game
    // leaves no icon file.
    return answer({placement("at_end", {network("CHARTBOOST", "Interstitial", 1)})},
                  crossPromo({game(5, "Cached C", iconBase + "/icons/none.png")}));
}
// Each network reads as name#position/number/type, with positions counted from 0 within its
// placement.
const char* kCacheAds = "ads at_end=[CHARTBOOST#0/1/Interstitial]";
// The word after "games" is the super cross promo mode, which FacadeHandsTheCycleToItsService
// turns to TRUE; the number in brackets is the one given to game().
const char* kCacheGames = "games FALSE Cached C(5)";

// The network numbers run 2, 1 and kLiveAds expects them in that same order, so networks stay as
// sent and are not sorted by number.
json_t* livePlacement() {
    return placement("at_launch",
                     {network("ADMOB", "Interstitial", 2), network("HEYZAP", "Interstitial", 1)});
}
// Sent as 2, 1 on purpose: kLiveGames expects 1, 2, which shows that games, unlike networks, are
// sorted by their number.
json_t* livePromo(const std::string& iconBase) {
    return crossPromo({game(2, "Live B", iconBase + "/icons/none.png"),
                       game(1, "Live A", iconBase + "/icons/none.png")});
}
const char* kLiveAds = "ads at_launch=[ADMOB#0/2/Interstitial HEYZAP#1/1/Interstitial]";
const char* kLiveGames = "games FALSE Live A(1) Live B(2)";

// Gives each test its own loopback server, a cache file holding cachedAnswer() and a service that
// reports to a recording delegate. A test registers answers with serve(), runs one fetch with
// runCycle(), then checks the delegate's calls, the log and the files left in the writable folder.
class LiveAnswerTest : public ServerClientFixture {
  protected:
    void SetUp() override {
        ServerClientFixture::SetUp();
        server = std::make_unique<LoopbackServer>();
        // Must come before create(): a service keeps the address that was set when it was created,
        // and later changes of the variable do not reach it. The "no server listening" case
        // depends on this.
        setenv("LACEBLOOM_SERVER_URL", server->baseUrl().c_str(), 1);
        cache = cachedAnswer(server->baseUrl());
        // Gives failing answers something to fall back on. The text is kept in cache so that tests
        // can check that the file was left untouched.
        writeWhole(cacheFile(), cache);
        service = VelkoHTTPServiceX::create();
        service->setDelagate(&delegate);
    }
    // The service is released before the base fixture is torn down, and the server it talks to
    // outlives both.
    void TearDown() override {
        service.reset();
        ServerClientFixture::TearDown();
        server.reset();
    }

    // Covers the signed-out path only. A signed-in request goes to /rest/game/impl and needs an
    // answer of its own.
    void serve(int status, const std::string& body) {
        server->answer(std::string("/rest/game/impl/") + kGameKey, {status, body});
    }
    // Without a token the account address is left empty too, which makes a signed-out call.
    // pumpHttp() carries the requests through, icon downloads included, so results can be checked
    // as soon as this returns.
    void runCycle(const std::string& token = "") {
        service->makeGameImplementationCall(kGameKey, token.empty() ? "" : "kid@example.com",
                                            token);
        pumpHttp();
    }

    std::unique_ptr<LoopbackServer> server;
    std::string cache;
    // The service gets a plain pointer to this. Declared before service, it is also destroyed
    // after it.
    RecordingDelegate delegate;
    lb::Ref<VelkoHTTPServiceX> service;
};

TEST_F(LiveAnswerTest, SignedInAndSignedOutRequests) {
    server->answer("/rest/game/impl", {200, "{}"});
    serve(200, "{}");
    // The signed-in call goes first, and the indexes into seen below rely on that.
    runCycle(kToken);
    runCycle();

    std::vector<SeenRequest> seen = server->seen();
    // Exactly one request per cycle: the cached game names an icon on this same server, yet
    // nothing asks for it here.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/rest/game/impl");
    // The token is the whole header value, with no scheme word in front.
    EXPECT_EQ(seen[0].header("Authorization"), kToken);
    EXPECT_EQ(seen[0].header("GIK"), kGameKey);
    EXPECT_EQ(seen[1].path, std::string("/rest/game/impl/") + kGameKey);
    EXPECT_FALSE(seen[1].has("Authorization"));
    EXPECT_FALSE(seen[1].has("GIK"));

    EXPECT_EQ(lb::HttpClient::shared().getTimeoutForConnect(), 60);
    EXPECT_TRUE(logged("SDK::Game Center Singned In "));
    EXPECT_TRUE(logged("SDK::User not signed in"));
    EXPECT_TRUE(logged(std::string("SDK::GIK: ") + kGameKey));
    EXPECT_TRUE(logged("SDK::urlString: " + server->baseUrl() + "/rest/game/impl"));
    EXPECT_TRUE(logged("SDK::urlString: " + server->baseUrl() + "/rest/game/impl/" + kGameKey));
    // Looks for the token inside any log line, so it would also catch it as part of a longer
    // message.
    EXPECT_FALSE(loggedContaining(kToken)) << "the access token reached the log";
}

TEST_F(LiveAnswerTest, ATokenOfOnlyBlanksIsNoToken) {
    serve(200, "{}");
    // An account address is passed each time, so the token alone decides. Tabs and line breaks
    // count as blanks as well as spaces.
    for (const char* blank : {" ", "   ", "\t \n"}) {
        service->makeGameImplementationCall(kGameKey, "kid@example.com", blank);
        pumpHttp();
    }
    std::vector<SeenRequest> seen = server->seen();
    ASSERT_EQ(seen.size(), 3u);
    for (const SeenRequest& r : seen) {
        EXPECT_EQ(r.path, std::string("/rest/game/impl/") + kGameKey);
        EXPECT_FALSE(r.has("Authorization"));
        EXPECT_FALSE(r.has("GIK"));
    }
    // The text must stay the same as in the positive check of SignedInAndSignedOutRequests. If the
    // logged wording changed and only that test followed, this check would pass without testing
    // anything.
    EXPECT_FALSE(logged("SDK::Game Center Singned In "));
}

// Accepts one connection, keeps the raw request text and answers with an empty object.
class RawHttpListener {
  public:
    RawHttpListener() {
        port_ = bindLoopback(fd_);
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns; the connection waits in the queue until accept() takes it.
        listen(fd_, 1);
        thread_ = std::thread([this] {
            int conn = accept(fd_, nullptr, nullptr);
            // accept() fails when the destructor shuts the socket down before any client came, and
            // the thread then simply ends.
            if (conn < 0) return;
            char buffer[4096];
            // Reads until the blank line that closes the headers; a GET has no body to wait for.
            // The search runs over all the text gathered so far, so an end mark split between two
            // reads is still found.
            while (raw_.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = read(conn, buffer, sizeof buffer);
                if (n <= 0) break;
                raw_.append(buffer, static_cast<size_t>(n));
            }
            const char reply[] =
                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
            (void)!write(conn, reply, sizeof reply - 1);
            close(conn);
        });
    }
    ~RawHttpListener() {
        // Wakes a thread still blocked in accept(). Without it, join() would wait forever in a
        // test that never connected.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Read after the answer arrived (the thread has finished with it by then).
    const std::string& raw() const { return raw_; }

  private:
    int fd_ = -1;
    int port_ = 0;
    // Started in the constructor body, when raw_ below already exists, and joined in the
    // destructor body, before any member is destroyed.
    std::thread thread_;
    std::string raw_;
};

TEST_F(LiveAnswerTest, SignedInHeaderLinesGoInOrder) {
    RawHttpListener listener;
    setenv("LACEBLOOM_SERVER_URL", listener.baseUrl().c_str(), 1);
    // The fixture's service still points at the LoopbackServer, so a new one is created after the
    // address was changed. The raw listener is used because this test is about the exact header
    // lines and their order.
    lb::Ref<VelkoHTTPServiceX> signedIn = VelkoHTTPServiceX::create();
    signedIn->makeGameImplementationCall(kGameKey, "kid@example.com", kToken);
    pumpHttp();

    const std::string& raw = listener.raw();
    // rfind with position 0 can only match at the start, so this is a "begins with" test.
    ASSERT_EQ(raw.rfind("GET /rest/game/impl HTTP/1.1\r\n", 0), 0u) << raw;
    // The leading line break ties the match to the start of a header line. No space is expected
    // between the colon and the value.
    size_t authorization = raw.find(std::string("\r\nAuthorization:") + kToken + "\r\n");
    size_t gik = raw.find(std::string("\r\nGIK:") + kGameKey + "\r\n");
    ASSERT_NE(authorization, std::string::npos) << raw;
    ASSERT_NE(gik, std::string::npos) << raw;
    EXPECT_LT(authorization, gik);
}

struct AnswerCase {
    const char* name;
    int status;        // -1: nothing listens at the server address
    std::string body;  // "%ICONS%" stands for the server's address
    // The delegate's calls in order, ads before games, compared as a whole: an extra, missing or
    // swapped call fails the case.
    std::vector<std::string> calls;
    std::string stderrStart;  // what standard error must begin with ("" = must stay empty)
    // Also tells whether the "Saving Server Response" log line is expected. In the table it is
    // true only where both parts of the answer are good.
    bool cacheReplaced;
};

std::string withIcons(std::string text, const std::string& base) {
    // Searches from the start after each replacement, so it ends only because the address does not
    // itself contain the marker; 7 is the marker's length.
    for (size_t at; (at = text.find("%ICONS%")) != std::string::npos;) text.replace(at, 7, base);
    return text;
}

TEST_F(LiveAnswerTest, EachKindOfAnswer) {
    const std::string I = "%ICONS%";
    const std::string bothGood = answer({livePlacement()}, livePromo(I));
    // A good answer, but longer than any the client reads.
    const std::string padded = bothGood.substr(0, bothGood.size() - 1) + ",\"padding\":\"" +
                               std::string(FileOperation::kMaxAnswerBytes, 'x') + "\"}";
    // The two parts fall back separately: a bad game part leaves the live ads in place, and a bad
    // ad element leaves the live games. Ads read before the bad element are joined with the cached
    // ones, whereas one bad game drops the whole live list for the cached one. The error text
    // counts elements from 1: two good placements followed by a string give "commit data 3".
    const std::vector<AnswerCase> cases = {
        {"fully good", 200, bothGood, {kLiveAds, kLiveGames}, "", true},
        {"cross promotion missing",
         200,
         answer({livePlacement()}, nullptr),
         {kLiveAds, kCacheGames},
         "",
         false},
        // The list stored before the bad element stays; the cache's lists join it.
        {"bad inside an ad element",
         200,
         answer({livePlacement(), placement("at_mid", {network("VUNGLE", "Video", 1)}),
                 json_string("not an object")},
                livePromo(I)),
         {"ads at_launch=[ADMOB#0/2/Interstitial HEYZAP#1/1/Interstitial] "
          "at_mid=[VUNGLE#0/1/Video] at_end=[CHARTBOOST#0/1/Interstitial]",
          kLiveGames},
         "error: commit data 3 is not an object\n",
         false},
        {"bad inside a game element",
         200,
         answer({livePlacement()},
                json_pack("{s:[o,{s:i,s:s}]}", "crossPromoDetails", game(1, "Live A", I),
                          "priority", 2, "gameImpl", "nope")),
         {kLiveAds, kCacheGames},
         "error: commit data 2 is not an object\n",
         false},
        {"empty game list",
         200,
         answer({livePlacement()}, crossPromo({})),
         {kLiveAds, kCacheGames},
         "",
         false},
        {"ad part not an array",
         200,
         R"({"adPlacementPriorities":{"at_launch":[]},"crossPromo":{"crossPromoDetails":[]}})",
         {kCacheAds, kCacheGames},
         "error: Ad Placement Priorities is not a valid JSON Array\n",
         false},
        {"root not an object",
         200,
         "[1, 2, 3]",
         {kCacheAds, kCacheGames},
         "error: root is not a valid JSON object\n",
         false},
        {"not JSON",
         200,
         "<html>busy</html>",
         {kCacheAds, kCacheGames},
         "error: on line 1: ",
         false},
        {"HTTP 500 with an empty body",
         500,
         "",
         {kCacheAds, kCacheGames},
         "error: on line 1: ",
         false},
        {"longer than the client reads", 200, padded, {kCacheAds, kCacheGames}, "error: on line 1: ", false},
        {"no server listening", -1, "", {kCacheAds, kCacheGames}, "error: on line 1: ", false},
    };

    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = withIcons(c.body, server->baseUrl());
        // The fully good case overwrites the file, so each case puts the starting cache back.
        writeWhole(cacheFile(), cache);
        delegate.calls.clear();
        // A service keeps the placements it has parsed, so reusing one would let an earlier case's
        // ads show up in a later one.
        service = VelkoHTTPServiceX::create();
        if (c.status < 0) {
            // The closed port only has to be set while create() runs. The variable is put back at
            // once, so the next case's service gets the real server again.
            setenv("LACEBLOOM_SERVER_URL",
                   ("http://127.0.0.1:" + std::to_string(closedPort())).c_str(), 1);
            service = VelkoHTTPServiceX::create();
            setenv("LACEBLOOM_SERVER_URL", server->baseUrl().c_str(), 1);
        }
        // Comes after the possible second create(), as that replaces the service.
        service->setDelagate(&delegate);
        serve(c.status < 0 ? 200 : c.status, body);
        // Discards anything written so far, so the check after the cycle sees this case's errors
        // only.
        takeStderr();

        runCycle();

        EXPECT_EQ(delegate.calls, c.calls);
        const std::string errors = takeStderr();
        if (c.stderrStart.empty())
            EXPECT_EQ(errors, "");
        else
            EXPECT_EQ(errors.rfind(c.stderrStart, 0), 0u) << errors;
        // Compared byte for byte: a good answer is stored exactly as received, not written out
        // again from the parsed data.
        EXPECT_EQ(readWhole(cacheFile()), c.cacheReplaced ? body : cache);
        // Nothing but the cache file may remain, neither an icon nor a leftover from saving.
        EXPECT_EQ(filesLeft(), std::vector<std::string>{"ads.data"});
        EXPECT_EQ(logged("SDK::Saving Server Response : " + body), c.cacheReplaced);
    }
}

TEST_F(LiveAnswerTest, WithoutDelegateAGoodAnswerIsStillSaved) {
    const std::string body = answer({livePlacement()}, livePromo(server->baseUrl()));
    serve(200, body);
    // The fixture's service already has a delegate, so this test needs one of its own.
    lb::Ref<VelkoHTTPServiceX> alone = VelkoHTTPServiceX::create();
    alone->setDelagate(nullptr);  // refused: there is still no delegate
    alone->makeGameImplementationCall(kGameKey, "", "");
    pumpHttp();

    EXPECT_TRUE(logged("SDK::TEST::delegate not fine"));
    EXPECT_TRUE(logged("SDK::TEST::_velkoDelegate is NULL"));
    EXPECT_EQ(readWhole(cacheFile()), body);
    // Parsing fills the service's own collections even with nobody to tell, and the game list held
    // there is already sorted.
    EXPECT_EQ(alone->getAdPlacementDictionay()->count(), 1u);
    ASSERT_EQ(alone->getCrossPromoList()->count(), 2u);
    EXPECT_EQ(alone->getCrossPromoList()->at<CrossPromo>(0)->getName(), "Live A");
}

TEST_F(LiveAnswerTest, IconsAreSavedAsRgbPngInsideTheWritableFolder) {
    const std::string png =
        readWhole(std::string(LACEBLOOM_TEST_RESOURCES) + "/server/icon_rgba.png");
    const std::string jpeg = readWhole(std::string(LACEBLOOM_TEST_RESOURCES) + "/server/icon.jpg");
    server->answer("/icons/good.png", {200, png, "image/png"});
    server->answer("/icons/photo.jpg", {200, jpeg, "image/jpeg"});
    // Half a file is still a successful download, so it is the decoder that has to reject it.
    server->answer("/icons/broken.png", {200, png.substr(0, png.size() / 2), "image/png"});
    const std::string base = server->baseUrl() + "/icons/";
    // One game per outcome: a PNG, a JPEG stored as PNG, a 404, a damaged picture, and a name that
    // contains a path. The first and last share one address, which shows that files are named
    // after the game and not after the URL.
    serve(200, answer({livePlacement()}, crossPromo({game(1, "Good", base + "good.png"),
                                                     game(2, "Photo", base + "photo.jpg"),
                                                     game(3, "Missing", base + "missing.png"),
                                                     game(4, "Broken", base + "broken.png"),
                                                     game(5, "../../Escape", base + "good.png")})));
    runCycle();

    // Asks the service for the name, so the test requires that the file stays in the folder
    // without fixing how the name is rewritten.
    const std::string escaped = VelkoHTTPServiceX::iconFileName("../../Escape");
    EXPECT_EQ(filesLeft(),
              (std::vector<std::string>{"Good.png", "Photo.png", escaped, "ads.data"}));
    EXPECT_FALSE(fs::exists(writable / "../../Escape.png"));
    for (const char* name : {"Good.png", "Photo.png"}) {
        SCOPED_TRACE(name);
        const std::string saved = readWhole(writable / name);
        // Stops here if the file is too short, since byte 25 is read below.
        ASSERT_GT(saved.size(), 26u);
        EXPECT_EQ(saved.substr(1, 3), "PNG");
        // The colour type follows the 8-byte signature, 8 bytes of chunk length and type, 4 each
        // of width and height, and 1 of bit depth: 8 + 8 + 8 + 1 = 25.
        EXPECT_EQ(saved[25], 2) << "PNG colour type must be RGB without alpha";
    }
    lb::Ref<lb::Image> good = lb::Image::createWithFile((writable / "Good.png").string());
    ASSERT_TRUE(good);
    EXPECT_EQ(good->getWidth(), 8);
    EXPECT_FALSE(good->hasAlpha());

    // The records point at the files that were written.
    ASSERT_EQ(delegate.games.size(), 5u);
    // The games carry the numbers 1 to 5, so index 0 is "Good" and index 4 the name with the path.
    // Games whose icon failed are still delivered, hence the five.
    EXPECT_EQ(delegate.games[0]->getLocalImagePath(), (writable / "Good.png").string());
    EXPECT_EQ(delegate.games[4]->getLocalImagePath(), (writable / escaped).string());

    EXPECT_TRUE(logged("gameName == Good"));
    EXPECT_TRUE(logged("name == Good.png"));
    EXPECT_TRUE(logged("image saved writable path " + (writable / "Good.png").string()));
    EXPECT_TRUE(logged("response code: 404"));
    EXPECT_TRUE(logged("response failed"));
    EXPECT_TRUE(logged("Image saved unsuccessfully"));
    EXPECT_TRUE(logged("Image saved successfully"));
}

// A PNG of the given size (grey, opaque).
std::string pngOf(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0x80);
    lb::Ref<lb::Image> image = lb::Image::create();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
    const std::string path = lb::FileUtils::shared().getWritablePath() + "made.png";
    EXPECT_TRUE(image->saveToFile(path));
    const std::string bytes = readWhole(path);
    // Removed again so that the helper leaves nothing of its own in the writable folder.
    fs::remove(path);
    return bytes;
}

// Icons are limited in bytes and in pixels; the header's size is read before any decoding, so a
// small file that declares a huge picture costs nothing. A refused icon is a failed download.
TEST_F(LiveAnswerTest, OversizedIconsAreRefusedAsFailedDownloads) {
    // Exactly at the limit and still accepted, while the next picture is one pixel over. Together
    // they pin the comparison to "at most".
    const std::string edge = pngOf(VelkoHTTPServiceX::kMaxIconSide, 64);
    const std::string wide = pngOf(VelkoHTTPServiceX::kMaxIconSide + 1, 8);
    std::string huge = pngOf(8, 8);  // its header says 16000 x 16000, the data stays 8 x 8
    // Width starts at byte 16 and height at byte 20, each with the highest byte first: 16000 is
    // 0x3E80, stored as 00 00 3E 80. The header chunk's checksum is not renewed, as the refusal is
    // expected from the size alone.
    for (int at : {16, 20}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = char(16000 >> 8), huge[at + 3] = char(16000 & 0xff);
    }
    const std::string page = "<html>not a picture</html>";
    std::string heavy = pngOf(8, 8);
    // Zeros are added after a complete 8 x 8 picture until the file is one byte over the limit, so
    // only the byte count can be the reason for refusing it.
    heavy.resize(VelkoHTTPServiceX::kMaxIconBytes + 1, '\0');
    // body refers to the strings above instead of copying them, so they must outlive the table.
    // The log lines spell out 513 and 512 and have to be changed along with kMaxIconSide.
    const struct {
        const char* game;
        const std::string& body;
        bool saved;
        const char* logLine;
    } cases[] = {
        {"Edge", edge, true, "Image saved successfully"},
        {"Wide", wide, false, "error buffer: icon of 513 x 8 pixels refused (at most 512 a side)"},
        {"Huge", huge, false, "error buffer: icon of 16000 x 16000 pixels refused (at most 512 a side)"},
        {"Heavy", heavy, false, "response failed"},
        // No picture at all: the decoder finds out, as ever.
        {"Page", page, false, "Image saved unsuccessfully"},
    };
    std::vector<json_t*> games;
    int priority = 1;
    for (const auto& c : cases) {
        server->answer(std::string("/icons/") + c.game + ".png", {200, c.body, "image/png"});
        games.push_back(game(priority++, c.game, server->baseUrl() + "/icons/" + c.game + ".png"));
    }
    serve(200, answer({livePlacement()}, crossPromo(games)));
    runCycle();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        EXPECT_EQ(fs::exists(writable / (std::string(c.game) + ".png")), c.saved);
        EXPECT_TRUE(logged(c.logLine));
    }
    lb::Ref<lb::Image> saved = lb::Image::createWithFile((writable / "Edge.png").string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getWidth(), VelkoHTTPServiceX::kMaxIconSide);
    // "name ==" is logged for icons that do get decoded, such as Good.png in the test above, so
    // its absence shows that the refusal came first.
    EXPECT_FALSE(logged("name == Huge.png")) << "a refused icon is never decoded";
}

TEST_F(LiveAnswerTest, AGameWithoutAnIconAddressFetchesNothing) {
    const std::string png = readWhole(std::string(LACEBLOOM_TEST_RESOURCES) + "/server/icon_rgba.png");
    server->answer("/icons/good.png", {200, png, "image/png"});
    serve(200, answer({livePlacement()}, crossPromo({game(1, "Blank", ""), game(2, "Spaces", "  "),
                                                     game(3, "Good", server->baseUrl() + "/icons/good.png")})));
    runCycle();
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"Good.png", "ads.data"}));
    EXPECT_TRUE(logged("SDK::no icon address for Blank"));
    EXPECT_TRUE(logged("SDK::no icon address for Spaces"));
    EXPECT_FALSE(logged("gameName == Blank"));
    // No failed download either: a blank address is skipped up front instead of being requested
    // and failing.
    EXPECT_FALSE(logged("response failed"));
    ASSERT_EQ(delegate.games.size(), 3u);  // the games themselves are kept
}

TEST_F(LiveAnswerTest, FacadeHandsTheCycleToItsService) {
    // The facade lives for the process, so its delegate must too.
    static RecordingDelegate facadeDelegate;
    // The static delegate keeps its calls if the test runs again in the same process.
    facadeDelegate.calls.clear();
    // The third argument switches super cross promo mode on, which is where the TRUE in the games
    // call comes from.
    writeWhole(cacheFile(),
               answer({placement("at_end", {network("CHARTBOOST", "Interstitial", 1)})},
                      crossPromo({game(5, "Cached C", server->baseUrl() + "/icons/none.png")}),
                      json_true()));
    // With no connection the cycle is served from the cache alone; the server must see no request,
    // not even for the cached game's icon.
    setOnline(false);
    VelkoGRPServer* facade = VelkoGRPServer::instance();
    ASSERT_EQ(facade, VelkoGRPServer::instance());
    const bool modeBefore = facade->isSuperCrossPromoMode();
    // Starts from false, so the true found at the end can only have come from the cached answer.
    facade->getHTTPService()->setSuperCrossPromoMode(false);
    facade->setAdDelegate(&facadeDelegate);
    facade->gameImplementationAPI(kGameKey, "", "");
    pumpHttp();

    EXPECT_TRUE(server->seen().empty());
    // The facade's dictionary keeps what earlier parses in this process put there.
    ASSERT_EQ(facadeDelegate.calls.size(), 2u);
    EXPECT_NE(facadeDelegate.calls[0].find("at_end=[CHARTBOOST#0/1/Interstitial]"),
              std::string::npos);
    EXPECT_EQ(facadeDelegate.calls[1], "games TRUE Cached C(5)");
    EXPECT_EQ(facade->getCrossPromoData()->count(), 1u);
    EXPECT_NE(facade->getAdPlacementData()->objectForKey("at_end"), nullptr);
    EXPECT_TRUE(facade->isSuperCrossPromoMode());
    // The facade is shared by the whole process, so the mode found at the start is put back for
    // later tests.
    facade->getHTTPService()->setSuperCrossPromoMode(modeBefore);
}

}  // namespace
