/*
 * Drives the cross-promotion screens through real frames: the splash, the play-game scene and the
 * row of house icons. A test sets up the shared managers and the faked host answers, starts a
 * scene, steps game time and then looks at the running scene, the recorded host calls and the
 * requests a loopback server has seen. Game time moves by frames while HTTP answers arrive in real
 * time, so the helpers keep the two apart. The managers outlive a test, which is why set-up and
 * tear-down put their state back, and some tests call both by hand to begin again midway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"
#include "engine/Director.h"
#include "engine/HostRegistry.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/TextureCache.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/SettingsStore.h"
#include "engine/Transitions.h"
#include "support/GameFixture.h"

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "HostClasses.h"
#include "HouseIconsBannerLayer.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "PlayGameScene.h"
#include "ScreenLayout.h"
#include "VelkoHTTPServiceX.h"

using namespace lb;

namespace {

// The request path ends with this key when the player has no usable token.
constexpr const char* kGameKey = "bf3e2c0a-eebc-4f57-acce-2d8ea22012f7";
constexpr const char* kToken = "ya29.loading-test-token";
// A well-formed answer without any games, which is enough to let the splash move on.
constexpr const char* kEmptyAnswer = "{\"adPlacementPriorities\":[],\"crossPromo\":{\"crossPromoDetails\":[]}}";

class CrossPromoTest : public lbtest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Director::shared().setContentScaleFactor(ScreenLayout::contentScaleFor(Size(width_, height_)));
        SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);
        GameManager* gm = GameManager::sharedGameManager();
        // Marks the server client as not yet started. Starting it clears the flag, so a value left
        // over from an earlier test would keep the splash from asking the server.
        gm->serverStartPending = true;
        gm->iconsBannerPlacement = 1;
        CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
        cpx->serverGames.reset();
        cpx->signedInResponded = false;
        installed_.clear();
        auto& reg = host::HostRegistry::shared();
        // The function looks into the set when it is called, so a test may change the set after
        // set-up. It holds a pointer to this fixture and therefore has to be removed in tear-down.
        reg.add(kAdsHandlerClass, "isApplicationInstalled", "(Ljava/lang/String;)Z",
                [this](const std::vector<host::HostArg>& a) { return host::HostResult::ofBool(installed_.count(a[0].text()) > 0); });
        setOnline(true);
        setSignedIn(false);
    }
    void TearDown() override {
        HttpClient::shared().shutdown();
        auto& reg = host::HostRegistry::shared();
        reg.remove(kAdsHandlerClass, "isApplicationInstalled", "(Ljava/lang/String;)Z");
        reg.remove(kAdsHandlerClass, "NetworkIsPresent", "()I");
        reg.remove(kGameCenterClass, "isSignedIn", "()Z");
        reg.remove(kGameCenterClass, "getUserGPAuthToken", "()Ljava/lang/String;");
        // Keeps the address of this test's loopback server from reaching the next test.
        unsetenv("LACEBLOOM_SERVER_URL");
        CrossPromoX::sharedCrossPromoX()->serverGames.reset();
        GameManager::sharedGameManager()->serverStartPending = true;
        GameFixture::TearDown();
    }
    // Registering again takes the place of the earlier answer, so a test can go offline after
    // set-up has put it online. The host answers with a number here, where 0 means no network.
    void setOnline(bool online) {
        host::HostRegistry::shared().add(kAdsHandlerClass, "NetworkIsPresent", "()I", [online](const std::vector<host::HostArg>&) {
            return host::HostResult::ofInt(online ? 2 : 0);
        });
    }
    // Signed in or not; a signed-in player comes with this token (none: the host hands back no
    // text, which reads as one blank).
    void setSignedIn(bool in, const char* token = kToken) {
        // The token is kept as a pointer, not copied, so its text must live as long as the
        // registration. String literals do.
        auto& reg = host::HostRegistry::shared();
        reg.add(kGameCenterClass, "isSignedIn", "()Z",
                [in](const std::vector<host::HostArg>&) { return host::HostResult::ofBool(in); });
        reg.add(kGameCenterClass, "getUserGPAuthToken", "()Ljava/lang/String;", [token](const std::vector<host::HostArg>&) {
            return token ? host::HostResult::ofString(token) : host::HostResult::nullString();
        });
    }
    Array* builtIn() { return CrossPromoX::sharedCrossPromoX()->getGameItemsFromLocal(); }
    // Shows the splash as the running scene and steps one frame so that it has entered. The
    // returned pointer is borrowed from the scene and must not be used once the splash has been
    // left.
    LoadingScene* startLoading() {
        Scene* s = CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(MainMenuScene::create());
        Director::shared().runWithScene(s);
        frame();
        return dynamic_cast<LoadingScene*>(s->getChildren().front().get());
    }
    // Frames of 1/60 s with the HTTP answers handed over, for `seconds` of game time.
    void play(double seconds) {
        // Adding a half before cutting to a whole number rounds to the nearest frame. For 1.9 s
        // that gives 114 frames even if the product comes out slightly below 114.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            frame();
            // Gives the network thread a little real time while a request is open. Otherwise the
            // frames would run through long before an answer could arrive.
            if (HttpClient::shared().getPendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void waitForHttp() {
        // Waits in real time, at least 6 s before giving up, and hands over the answers without
        // stepping frames, so the splash's own timers stand still. Just the one frame at the end
        // moves game time.
        for (int i = 0; i < 3000 && HttpClient::shared().getPendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Director::shared().drainMainThreadQueue();
        }
        frame();
    }
    bool onPlayGameScene() {
        Scene* s = Director::shared().getRunningScene();
        // During a fade the running scene is the transition itself, so the scene coming in is
        // examined. The answer is thus true as soon as the fade has begun.
        if (auto* t = dynamic_cast<TransitionScene*>(s)) s = t->getInScene();
        return s && !s->getChildren().empty() && dynamic_cast<PlayGameScene*>(s->getChildren().front().get());
    }
    // The menu item under `root` whose normal picture is the file `picture`.
    static MenuItemSprite* itemShowing(Node* root, const std::string& picture) {
        // Searches depth first and returns the first match. An item with a different picture is
        // not the end of the branch; its children are searched as well.
        if (auto* item = dynamic_cast<MenuItemSprite*>(root))
            if (shows(item->getNormalImage(), picture)) return item;
        for (const auto& c : root->getChildren())
            if (MenuItemSprite* found = itemShowing(c.get(), picture)) return found;
        return nullptr;
    }
    static bool shows(Node* node, const std::string& picture) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return false;
        const std::string& path = sprite->getTexture()->getPath();
        // The texture may know its file by a longer path, so the end of the path is compared. The
        // length is checked first because the subtraction would wrap around for a shorter path.
        return path.size() >= picture.size() && path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
    }
    void tapCentre(Node* n) {
        Point c = n->convertToWorldSpace(Point(n->getContentSize().width / 2, n->getContentSize().height / 2));
        // World coordinates count y from the bottom, while a tap counts it from the top, hence the
        // subtraction.
        tap(c.x, height_ - c.y);
    }
    std::set<std::string> installed_;
};

TEST_F(CrossPromoTest, SplashFollowsBrandAndOrientationDefaults) {
    LoadingScene* l = startLoading();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->loadingScene, l);
    EXPECT_FALSE(GameManager::sharedGameManager()->showIconsBanner);
    // Back is sent while the splash is running, and the program must go on.
    Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back);
    EXPECT_FALSE(Director::shared().isEnded());  // ignored here
}

// The two steps of 1.9 s and 0.2 s enclose the two-second mark: no request before it, exactly one
// after it. With a token the path carries no game key, and the token travels in the Authorization
// header.
TEST_F(CrossPromoTest, SignedInWithinTwoSecondsAsksTheServerAtTwoAndLeavesWhenItAnswers) {
    servertest::LoopbackServer server;
    server.answer("/rest/game/impl", {200, kEmptyAnswer});
    setenv("LACEBLOOM_SERVER_URL", server.baseUrl().c_str(), 1);
    setSignedIn(true);
    startLoading();
    CrossPromoX::sharedCrossPromoX()->CPX_onSignedInResponse();
    play(1.9);
    EXPECT_TRUE(server.seen().empty());
    play(0.2);
    waitForHttp();
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].path, "/rest/game/impl");
    EXPECT_EQ(server.seen()[0].header("Authorization"), kToken);
    frame();
    EXPECT_TRUE(onPlayGameScene());
    play(0.6);  // the fade is over
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->loadingScene, nullptr);  // released with the splash

    // A later delivery only replaces the list.
    Scene* shown = Director::shared().getRunningScene();
    // Held by a reference of its own so that comparing the pointers further down stays meaningful.
    Ref<Array> later = Array::create();
    CrossPromoX::sharedCrossPromoX()->CPX_setGamesItemsOnResponse(later);
    // Leaves time for a second scene change to show itself, should the late delivery wrongly cause
    // one.
    play(0.6);
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->serverGames.get(), later.get());
    EXPECT_EQ(Director::shared().getRunningScene(), shown);
}

// Without a sign-in answer nothing is asked at two seconds. The fall-back at eight starts the
// client and leaves in the same go, before any answer, so the request is looked for after the
// scene has already changed.
TEST_F(CrossPromoTest, NobodySignedInStartsTheClientAtEightSecondsAndLeavesAtOnce) {
    servertest::LoopbackServer server;
    setenv("LACEBLOOM_SERVER_URL", server.baseUrl().c_str(), 1);
    startLoading();
    play(7.9);
    EXPECT_TRUE(server.seen().empty());
    EXPECT_FALSE(onPlayGameScene());
    play(0.2);
    EXPECT_TRUE(onPlayGameScene());
    EXPECT_FALSE(GameManager::sharedGameManager()->serverStartPending);
    waitForHttp();
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].path, std::string("/rest/game/impl/") + kGameKey);  // no credentials
    play(0.6);  // the answer came during the fade: still the one play-game scene
    const auto screens = hostCalls("GASendScreenMeasure");
    // The play-game scene reports itself to analytics when shown, so a count of one proves that
    // the late answer did not open it a second time.
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "CrossPromoX Scene"), 1);
}

TEST_F(CrossPromoTest, SignedInWithoutATokenAsksAsSignedOut) {
    // No text, one blank and two blanks must all count as having no token, although the host says
    // the player is signed in.
    for (const char* token : {static_cast<const char*>(nullptr), " ", "  "}) {
        SCOPED_TRACE(token ? std::string("\"") + token + "\"" : std::string("no text"));
        // Begins again for this token. Calling tear-down before set-up keeps the two paired with
        // the calls the test framework makes around the body.
        TearDown();
        SetUp();
        servertest::LoopbackServer server;
        setenv("LACEBLOOM_SERVER_URL", server.baseUrl().c_str(), 1);
        setSignedIn(true, token);
        startLoading();
        CrossPromoX::sharedCrossPromoX()->CPX_onSignedInResponse();
        play(2.1);
        waitForHttp();
        ASSERT_EQ(server.seen().size(), 1u);
        EXPECT_EQ(server.seen()[0].path, std::string("/rest/game/impl/") + kGameKey);
        EXPECT_FALSE(server.seen()[0].has("Authorization"));
    }
}

// Offline, the splash neither waits for the eight-second fall-back nor needs an answer; it leaves
// between 2.9 s and 3.1 s.
TEST_F(CrossPromoTest, NoNetworkLeavesAfterThreeSeconds) {
    setOnline(false);
    startLoading();
    play(2.9);
    EXPECT_FALSE(onPlayGameScene());
    play(0.2);
    EXPECT_TRUE(onPlayGameScene());
}

TEST_F(CrossPromoTest, SignedInAtTheFallBackWithoutAStartedClientIsNeverStuck) {
    // The sign-in answered after the two-second check: the fall-back finds a player signed in.
    servertest::LoopbackServer server;
    server.answer("/rest/game/impl", {200, kEmptyAnswer});
    setenv("LACEBLOOM_SERVER_URL", server.baseUrl().c_str(), 1);
    setSignedIn(true);
    startLoading();
    // No sign-in response is delivered here, so the two-second check passes without a request. At
    // eight seconds the host reports a signed-in player, and the answer to the request made then
    // lets the splash go.
    play(8.1);
    waitForHttp();
    play(0.1);
    EXPECT_TRUE(onPlayGameScene());

    // Same with a server that never answers usefully: the longest wait still moves on.
    TearDown();
    SetUp();
    setenv("LACEBLOOM_SERVER_URL", "http://127.0.0.1:1", 1);
    setSignedIn(true);
    // With the flag already cleared this splash does not start the client itself, so the longest
    // wait is what remains to end it. The two steps below check from half a second before that
    // limit to half a second after it.
    GameManager::sharedGameManager()->serverStartPending = false;  // a request already under way
    startLoading();
    play(LoadingScene::kLongestWaitSeconds - 0.5);
    EXPECT_FALSE(onPlayGameScene());
    play(1.0);
    EXPECT_TRUE(onPlayGameScene());
}

// Takes each pairing of brand and orientation through the three places that choose a picture from
// them. The publisher button is also pressed, because the store search and the analytics label
// must name the same brand as the picture.
TEST_F(CrossPromoTest, PicturesAndPublisherFollowBrandAndOrientation) {
    struct Case {
        int brand, orientation;
        const char *splash, *scene, *publisherPicture, *publisher;
    } cases[] = {
        {1, 1, "CrossPromoX/splash-velkoapps-portrait.png", "CrossPromoX/cpx_scene_velko_portrait.png",
         "CrossPromoX/cpx_banner_velkoapps_portrait.png", "Velko Apps"},
        {1, 2, "CrossPromoX/splash-velkoapps-landscape.png", "CrossPromoX/cpx_scene_velko_landscape.png",
         "CrossPromoX/cpx_banner_velkoapps_landscape.png", "Velko Apps"},
        {2, 1, "CrossPromoX/splash-kippetto-portrait.png", "CrossPromoX/cpx_scene_kippetto_portrait.png",
         "CrossPromoX/cpx_banner_kippetto_portrait.png", "Kippetto Games"},
        {2, 2, "CrossPromoX/splash-kippetto-landscape.png", "CrossPromoX/cpx_scene_kippetto_landscape.png",
         "CrossPromoX/cpx_banner_kippetto_landscape.png", "Kippetto Games"},
        // Neither brand nor orientation known: the splash and the scene take the Kippetto portrait
        // art, the banner the Velko Apps landscape one.
        {3, 3, "CrossPromoX/splash-kippetto-portrait.png", "CrossPromoX/cpx_scene_kippetto_portrait.png",
         "CrossPromoX/cpx_banner_velkoapps_landscape.png", "Velko Apps"},
    };
    GameManager* gm = GameManager::sharedGameManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splash);
        gm->crossPromoBrand = c.brand;
        gm->crossPromoOrientation = c.orientation;
        Ref<LoadingScene> loading = LoadingScene::create(nullptr);
        EXPECT_TRUE(shows(loading->background, c.splash));
        Ref<PlayGameScene> scene = PlayGameScene::create(nullptr, Array::create());
        EXPECT_TRUE(shows(scene->background, c.scene));
        Ref<HouseIconsBannerLayer> banner = HouseIconsBannerLayer::create(Array::create());
        MenuItemSprite* publisher = itemShowing(banner, c.publisherPicture);
        ASSERT_NE(publisher, nullptr);
        // Forgets the calls of the previous round, since the expectations below compare the
        // complete list of calls.
        host::HostRegistry::shared().clearCalls();
        publisher->activate();
        EXPECT_EQ(hostCalls("openURL"), (std::vector<std::string>{std::string("market://search?q=pub:") + c.publisher}));
        EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{std::string("CrossPromoX|Banner>MarketPubURL|") + c.publisher}));
    }
    // The shared manager outlives this test, and others rely on this brand and orientation: the
    // publisher search expected further down is the one for brand 2.
    gm->crossPromoBrand = 2;
    gm->crossPromoOrientation = 1;
}

TEST_F(CrossPromoTest, MenuKeyEndsTheProgramOnTheSplashAndThePlayGameSceneAndBackDoesNothing) {
    // Plain functions rather than ready scenes, so that a scene is built after the director has
    // been reset for its round.
    Scene* (*screens[])() = {
        [] { return CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(nullptr); },
        [] { return CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameScene(nullptr); },
    };
    for (auto make : screens) {
        Director& d = Director::shared();
        // The menu key of the previous round ended the director. The reset clears that, and the
        // frame size and the drawing switch have to be set again after it.
        d.reset();
        d.setFrameSize(width_, height_);
        d.setDrawingEnabled(false);
        d.runWithScene(make());
        frame();
        // Back goes first because Menu ends the program, after which nothing could be told about
        // Back.
        d.getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back);
        EXPECT_FALSE(d.isEnded());
        d.getKeypadDispatcher().dispatchKey(KeypadDispatcher::Menu);
        EXPECT_TRUE(d.isEnded());
    }
}

TEST_F(CrossPromoTest, BuiltInListIsTenFreshRecordsWithPackagedIconsAndStoreLinks) {
    Array* games = builtIn();
    ASSERT_EQ(games->count(), 10u);
    for (size_t i = 0; i < games->count(); ++i) {
        auto* g = games->at<CrossPromo>(i);
        SCOPED_TRACE(g->getName());
        // Priorities count from 1 while the list counts from 0.
        EXPECT_EQ(g->getPriority(), static_cast<int>(i + 1));
        EXPECT_EQ(g->getImageUrl(), g->getLocalImagePath());
        EXPECT_EQ(g->getLocalImagePath().rfind("CrossPromoX/", 0), 0u);
        EXPECT_TRUE(Sprite::create(g->getLocalImagePath()) != nullptr);
        EXPECT_EQ(g->getMarketUrl(), "market://details?id=" + g->getPackageName());
        EXPECT_EQ(g->getGameImplementationKey(), "");
    }
    // Alters one record and asks for the list again: a list kept and handed out twice would show
    // the changed name.
    games->at<CrossPromo>(0)->setName("changed");
    EXPECT_NE(builtIn()->at<CrossPromo>(0)->getName(), "changed");  // built anew on every call
}

// Presses the button with a real tap and then calls its handler again before the next frame. One
// analytics event and one fade to the menu must come of it, so the second call has to be ignored.
TEST_F(CrossPromoTest, PlayButtonFadesThroughWhiteToTheMainMenuOnce) {
    Ref<MainMenuScene> menu = MainMenuScene::create();
    Director::shared().runWithScene(CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameScene(menu));
    frame();
    Scene* shown = Director::shared().getRunningScene();
    auto* scene = dynamic_cast<PlayGameScene*>(shown->getChildren().front().get());
    ASSERT_NE(scene, nullptr);
    MenuItemSprite* button = itemShowing(scene, "CrossPromoX/cpx_scene_play_button.png");
    ASSERT_NE(button, nullptr);
    host::HostRegistry::shared().clearCalls();
    tapCentre(button);
    scene->moveToNextScene();  // a second press before the fade has begun
    frame();
    auto* fade = dynamic_cast<TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), Color3B(255, 255, 255));
    // The menu is a layer, so it is found as the first child of the scene that fades in.
    EXPECT_EQ(fade->getInScene()->getChildren().front().get(), menu.get());
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"CrossPromoX|Scene>PlayNow|Clicked"}));
    play(0.6);
    EXPECT_EQ(Director::shared().getRunningScene()->getChildren().front().get(), menu.get());
}

// With the first two of ten games installed, the four places go to games 2 to 5. A tag is the
// index in the list passed in, not the place in the row; the first button therefore has tag 2, and
// pressing it opens the link of record 2.
TEST_F(CrossPromoTest, BannerSkipsInstalledGamesAndTagsByListIndex) {
    Array* games = builtIn();
    ASSERT_EQ(games->count(), 10u);
    installed_ = {games->at<CrossPromo>(0)->getPackageName(), games->at<CrossPromo>(1)->getPackageName()};
    Ref<HouseIconsBannerLayer> banner = HouseIconsBannerLayer::create(games);
    ASSERT_EQ(banner->items->count(), 4u);
    const float w = banner->getContentSize().width;
    // Left positions as shares of the banner's width, 0.22 apart.
    const float xs[4] = {0.1f, 0.32f, 0.54f, 0.76f};
    for (size_t i = 0; i < 4; ++i) {
        auto* item = banner->items->at<MenuItemImage>(i);
        EXPECT_EQ(item->getTag(), static_cast<int>(i + 2));
        EXPECT_NEAR(item->getPositionX(), xs[i] * w, 0.5);
    }
    banner->gameItemCallBack(banner->items->at<MenuItemImage>(0));
    EXPECT_EQ(hostCalls("openURL"), (std::vector<std::string>{games->at<CrossPromo>(2)->getMarketUrl()}));
    EXPECT_EQ(analyticsEvents().back(), "CrossPromoX|Banner>MarketAppURL|" + games->at<CrossPromo>(2)->getPackageName());
}

// A game whose icon does not load is left out of both rows, and what remains is centred.
TEST_F(CrossPromoTest, AGameWithoutItsIconIsDroppedFromBothRowsAndTheRowCentred) {
    // Expected tags skip the missing games but keep their original numbers. With ten games and
    // number 1 missing, the banner fills its four places with 0, 2, 3 and 4, while the longer row
    // goes on to 9. With both of two games missing, the row stays empty.
    struct Case {
        size_t games;
        std::vector<size_t> missing;
        std::vector<int> bannerTags, rowTags;
    } const cases[] = {
        {10, {1}, {0, 2, 3, 4}, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, {0}, {1, 2}, {1, 2}},
        {2, {0, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.games) + " games");
        // Builds new records for each use, so an icon path spoiled for one case does not reach the
        // next.
        auto list = [&] {
            Array* all = builtIn();
            Array* games = Array::create();
            for (size_t i = 0; i < c.games; ++i) {
                auto* g = all->at<CrossPromo>(i);
                // Nothing writes this file, so loading the icon fails.
                if (std::count(c.missing.begin(), c.missing.end(), i)) g->setLocalImagePath(writable_ + "gone.png");
                games->addObject(g);
            }
            return games;
        };
        auto tagsOf = [](Array* items) {
            std::vector<int> tags;
            for (const auto& o : *items) tags.push_back(static_cast<Node*>(o.get())->getTag());
            return tags;
        };
        // The centre of a row of buttons, and whether they keep an even step.
        auto centreOf = [](Array* items) {
            // A button's position is its left edge. The middle therefore lies between the left
            // edge of the first button and the right edge of the last, which is why the last one's
            // width is added.
            auto* a = items->at<Node>(0);
            auto* b = items->at<Node>(items->count() - 1);
            return (a->getPositionX() + b->getPositionX() + b->getContentSize().width) / 2;
        };

        Ref<HouseIconsBannerLayer> banner = HouseIconsBannerLayer::create(list());
        if (c.bannerTags.empty()) {
            ASSERT_EQ(banner->items->count(), 1u);  // the publisher picture
            // The publisher picture stands for no game, so it carries no index.
            EXPECT_EQ(banner->items->at<Node>(0)->getTag(), Node::kInvalidTag);
        } else {
            EXPECT_EQ(tagsOf(banner->items), c.bannerTags);
            const float w = banner->getContentSize().width;
            for (const auto& o : *banner->items) EXPECT_TRUE(static_cast<Node*>(o.get())->isVisible());
            EXPECT_NEAR(centreOf(banner->items), w / 2, 0.5);
            for (size_t i = 1; i < banner->items->count(); ++i)
                EXPECT_NEAR(banner->items->at<Node>(i)->getPositionX() - banner->items->at<Node>(i - 1)->getPositionX(),
                            0.22f * w, 0.5);
        }

        Ref<PlayGameScene> scene = PlayGameScene::create(nullptr, list());
        EXPECT_EQ(tagsOf(scene->items), c.rowTags);
        // Centring is checked for the two-button row, against a visible strip that is six tenths
        // of the background's width.
        if (c.rowTags.size() == 2) {
            const float strip = 0.6f * scene->backgroundSize.width;
            EXPECT_NEAR(centreOf(scene->items), strip / 2, 0.5);
        }
    }
}

// There are two ways to have nothing to show: a list whose games are all installed, and an empty
// list. Both must end in the lone publisher picture at the banner's origin.
TEST_F(CrossPromoTest, BannerWithNothingToShowOffersThePublisherSearch) {
    for (const auto& o : *builtIn()) installed_.insert(static_cast<CrossPromo*>(o.get())->getPackageName());
    for (Array* list : {builtIn(), Array::create()}) {
        host::HostRegistry::shared().clearCalls();
        Ref<HouseIconsBannerLayer> banner = HouseIconsBannerLayer::create(list);
        ASSERT_EQ(banner->items->count(), 1u);
        EXPECT_EQ(banner->items->at<Node>(0)->getPosition(), Point(0, 0));
        banner->publisherURLCallBack();
        EXPECT_EQ(hostCalls("openURL"), (std::vector<std::string>{"market://search?q=pub:Kippetto Games"}));
    }
}

// One missing icon rules out the whole list, not just its own entry, and the banner falls back to
// the ten built-in games. Once the bad entry is removed the same list is accepted, so the check is
// made anew on each request and its result is not remembered.
TEST_F(CrossPromoTest, ServerListIsUsedOnlyWhenEveryIconLoads) {
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    Array* server = Array::create();
    Array* local = builtIn();
    server->addObject(CrossPromo::create(1, "A", "", local->at<CrossPromo>(0)->getLocalImagePath(), "market://details?id=a", "", "a"));
    server->addObject(CrossPromo::create(2, "B", "", writable_ + "missing.png", "market://details?id=b", "", "b"));
    cpx->CPX_setGamesItemsOnResponse(server);
    EXPECT_EQ(cpx->getGameItemsFromServer(), nullptr);
    Ref<HouseIconsBannerLayer> banner = cpx->CPX_showHouseIconsBannerFromServer();
    EXPECT_EQ(banner->games->count(), 10u);  // the built-in list
    server->removeObjectAtIndex(1);
    EXPECT_EQ(cpx->getGameItemsFromServer(), server);
}

// An icon file larger than the server client writes (kept by an older version) is never decoded
// on the game's thread: the server list counts as unusable, as with a missing icon. Too large
// is a header claiming too many pixels, or too many bytes behind a fitting header.
TEST_F(CrossPromoTest, ServerListWithAnOversizedIconFileIsNotUsed) {
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    std::vector<uint8_t> rgba(8 * 8 * 4, 0xff);
    Ref<Image> image = Image::create();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 8, 8));
    ASSERT_TRUE(image->saveToFile(writable_ + "small.png"));
    std::vector<uint8_t> small;
    ASSERT_TRUE(FileUtils::shared().getFileData(writable_ + "small.png", small));
    // The same file, its header claiming 16000 x 16000 pixels.
    std::vector<uint8_t> huge = small;
    // In a PNG the width starts at byte 16 and the height at byte 20, four bytes each with the
    // highest first. 16000 is 62 * 256 + 128, so the bytes become 0, 0, 62, 128.
    for (size_t at : {16u, 20u}) huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 16000 >> 8, huge[at + 3] = 16000 & 0xff;
    // The same file, with more bytes after it than an icon may have.
    std::vector<uint8_t> heavy = small;
    // One byte over the limit. The header still claims 8 x 8 pixels, so the file's size alone has
    // to rule it out.
    heavy.resize(VelkoHTTPServiceX::kMaxIconBytes + 1, 0);
    for (const auto& [name, bytes] : {std::make_pair("huge.png", &huge), std::make_pair("heavy.png", &heavy)}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(FileUtils::writeFileAtomically(writable_ + name, bytes->data(), bytes->size()));
        Array* server = Array::create();
        server->addObject(CrossPromo::create(1, "A", "", writable_ + "small.png", "market://details?id=a", "", "a"));
        server->addObject(CrossPromo::create(2, "B", "", writable_ + name, "market://details?id=b", "", "b"));
        cpx->CPX_setGamesItemsOnResponse(server);
        EXPECT_EQ(cpx->getGameItemsFromServer(), nullptr);
        // An icon that had been loaded would be in the texture cache under its path.
        EXPECT_EQ(TextureCache::shared().textureForKey(writable_ + name), nullptr);
        server->removeObjectAtIndex(1);
        EXPECT_EQ(cpx->getGameItemsFromServer(), server);
    }
}

// The banner is a tenth of the screen's height and starts just outside it. On a screen 1000 high,
// placement 1 slides from 1000 down to 900 and placement 2 from -100 up to 0.
TEST_F(CrossPromoTest, BannerSlidesToTheTopOrBottomEdge) {
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    Ref<Scene> scene = Scene::create();
    Director::shared().runWithScene(scene);
    frame();
    const float h = 0.1f * height_;
    struct Case {
        int placement;
        float startY, endY;
    } cases[] = {{1, height_, height_ - h}, {2, -h, 0}};
    for (const Case& c : cases) {
        GameManager::sharedGameManager()->iconsBannerPlacement = c.placement;
        // Made after the placement is set, because the start position already depends on it.
        HouseIconsBannerLayer* banner = cpx->CPX_showHouseIconsBannerFromServer();
        EXPECT_EQ(cpx->iconsBanner, banner);
        EXPECT_NEAR(banner->getPositionY(), c.startY, 0.5) << c.placement;
        scene->addChild(banner);
        advance(0.3);
        EXPECT_NEAR(banner->getPositionY(), c.endY, 0.5) << c.placement;
    }
}

// A button takes up 1.4 times its own width, and a short row is measured as if it held five. Three
// games thus give 5 * 1.4 = 7 button widths, and seven games give 9.8.
TEST_F(CrossPromoTest, PlayGameRowWidthAndTagsFollowTheInstalledGames) {
    Array* all = builtIn();
    struct Case {
        size_t shown;
        float widthInButtons;
    } cases[] = {{3, 5 * 1.4f}, {7, 7 * 1.4f}};
    for (const Case& c : cases) {
        installed_.clear();
        // Marks everything from this index on as installed, which leaves exactly the wanted number
        // of games.
        for (size_t i = c.shown; i < all->count(); ++i) installed_.insert(all->at<CrossPromo>(i)->getPackageName());
        Ref<PlayGameScene> scene = PlayGameScene::create(nullptr, builtIn());
        ASSERT_EQ(scene->items->count(), c.shown);
        float button = scene->items->at<Node>(0)->getContentSize().width;
        EXPECT_NEAR(scene->rowContentWidth, c.widthInButtons * button, 0.5);
    }
    // With game 0 installed, the first button stands for game 1. Its tag must say so, or the press
    // would open the wrong store page.
    installed_ = {all->at<CrossPromo>(0)->getPackageName()};
    Ref<PlayGameScene> scene = PlayGameScene::create(nullptr, builtIn());
    auto* first = scene->items->at<MenuItemImage>(0);
    EXPECT_EQ(first->getTag(), 1);
    host::HostRegistry::shared().clearCalls();
    scene->gameItemCallBack(first);
    EXPECT_EQ(hostCalls("openURL"), (std::vector<std::string>{all->at<CrossPromo>(1)->getMarketUrl()}));
    scene->moveToNextScene();  // no next scene: nothing happens
    // The press on the game may have left an event of its own, so what is ruled out is a play
    // event as the last one.
    EXPECT_TRUE(analyticsEvents().size() == 0 || analyticsEvents().back().find("PlayNow") == std::string::npos);
}

}  // namespace
