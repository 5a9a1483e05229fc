/*
 * Chooses which promoted games to show and builds the banner, game page and buttons for them. A
 * list from the server is stored when it arrives and used only if every icon loads; otherwise the
 * list built into the settings takes its place. Buttons carry their index in the games list as a
 * tag, and a tap uses that tag to find the store page, so the same list in the same order must
 * serve both steps.
 */
#include "CrossPromoX.h"

#include <cstdint>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/Image.h"
#include "engine/IntervalActions.h"
#include "engine/MenuItemImage.h"
#include "engine/TextureCache.h"

#include "BuildConfig.h"
#include "CrossPromo.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "HouseIconsBannerLayer.h"
#include "LoadingScene.h"
#include "PlayGameScene.h"
#include "VelkoAdServiceX.h"
#include "VelkoHTTPServiceX.h"

using namespace lb;

CrossPromoX* CrossPromoX::sharedCrossPromoX() {
    static Ref<CrossPromoX> instance;
    if (!instance) {
        auto* c = new CrossPromoX();
        // The qualified call runs the base layer's `init` directly, without virtual dispatch.
        instance = autoreleased(c, c->Layer::init());
    }
    return instance;
}

Scene* CrossPromoX::CPX_showLoadingScene(BaseScene* next) {
    Scene* scene = Scene::create();
    LoadingScene* loading = LoadingScene::create(next);
    if (loading) scene->addChild(loading);
    // Remembered so that `CPX_setGamesItemsOnResponse` can end the loading screen; null when it
    // could not be created.
    loadingScene = loading;
    return scene;
}

void CrossPromoX::CPX_onSignedInResponse() { signedInResponded = true; }

void CrossPromoX::CPX_setGamesItemsOnResponse(Array* list) {
    // A null response changes nothing: an earlier list is kept and the loading screen is not moved
    // on. An empty list is accepted like any other.
    if (!list) return;
    serverGames = list;
    if (loadingScene) loadingScene->moveToNextScene();
}

// After this, a list that arrives is still stored but no longer triggers a scene change.
void CrossPromoX::CPX_releaseLoading() { loadingScene = nullptr; }

namespace {

// An icon file bigger than the server client ever writes (one an older version kept, say) is
// not decoded on the game's thread: that game counts as having no icon yet.
bool iconWithinLimits(const std::string& path) {
    // A texture already in the cache needs no decoding, so its size no longer matters.
    if (TextureCache::shared().textureForKey(path)) return true;
    // The header is enough to tell: the file itself is not read here.
    int width = 0, height = 0;
    size_t bytes = 0;
    return Image::readFileDimensions(path, width, height, &bytes) && bytes <= VelkoHTTPServiceX::kMaxIconBytes &&
           width <= VelkoHTTPServiceX::kMaxIconSide && height <= VelkoHTTPServiceX::kMaxIconSide;
}

}  // namespace

// All or nothing: with five games and one unusable icon the result is null and `usableList` falls
// back to the built-in games. An empty server list passes the loop and is returned as it is.
Array* CrossPromoX::getGameItemsFromServer() {
    if (!serverGames) return nullptr;
    for (const auto& o : *serverGames) {
        auto* game = static_cast<CrossPromo*>(o.get());
        if (!CPX_iconLoads(game->getLocalImagePath())) return nullptr;
    }
    return serverGames;
}

Array* CrossPromoX::getGameItemsFromLocal() {
    Array* list = Array::create();
    int priority = 1;
    for (const BuildConfig::PromotedGame& g : BuildConfig::shared().getBuiltInGames()) {
        // Priorities follow the list order from 1, so three games get 1, 2 and 3. The settings'
        // icon path serves as both image address and local path, and there is no implementation
        // key.
        list->addObject(CrossPromo::create(priority++, g.name, g.icon, g.icon, g.marketUrl, "", g.packageName));
    }
    return list;
}

Array* CrossPromoX::usableList() {
    Array* server = getGameItemsFromServer();
    return server ? server : getGameItemsFromLocal();
}

HouseIconsBannerLayer* CrossPromoX::bannerFrom(Array* list) {
    HouseIconsBannerLayer* banner = HouseIconsBannerLayer::create(list);
    // Stored even when null, so that no earlier banner stays recorded after a failed creation.
    iconsBanner = banner;
    if (!banner) return nullptr;
    const float winHeight = Director::shared().getWinSize().height;
    const float h = banner->getContentSize().height;
    // The banner starts just outside the window and slides in by its own height. With a window
    // height of 800 and a banner of 100, placement 1 moves it from y 800 to 700, any other value
    // from -100 to 0.
    if (GameManager::sharedGameManager()->iconsBannerPlacement == 1) {
        banner->setPosition(Point(0, winHeight));
        banner->runAction(MoveBy::create(0.3f, Point(0, -h)));
    } else {
        banner->setPosition(Point(0, -h));
        banner->runAction(MoveBy::create(0.3f, Point(0, h)));
    }
    return banner;
}

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBanner() { return bannerFrom(getGameItemsFromLocal()); }

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBannerFromServer() { return bannerFrom(usableList()); }

Scene* CrossPromoX::CPX_showPlayGameScene(BaseScene* next) {
    return PlayGameScene::scene(next, getGameItemsFromLocal());
}

Scene* CrossPromoX::CPX_showPlayGameSceneFromServer(BaseScene* next) {
    return PlayGameScene::scene(next, usableList());
}

// Expects buttons ordered from left to right and anchored at their left edge, as `CPX_gameButton`
// makes them. With the first at 10 and the last at 210, 100 wide at scale 0.5, the span is 250; in
// a strip of 400 the shift is 75 - 10 = 65, leaving 75 free on both sides.
void CrossPromoX::CPX_centreRow(lb::Array* buttons, float stripWidth) {
    if (!buttons || buttons->empty()) return;
    auto* first = buttons->at<lb::Node>(0);
    auto* last = buttons->at<lb::Node>(buttons->count() - 1);
    const float left = first->getPositionX();
    const float span = last->getPositionX() + last->getContentSize().width * last->getScaleX() - left;
    // A row wider than the strip keeps its place; centring would push its start past the left
    // edge.
    if (span > stripWidth) return;
    const float shift = (stripWidth - span) / 2 - left;
    for (const auto& b : *buttons) {
        auto* node = static_cast<lb::Node*>(b.get());
        node->setPositionX(node->getPositionX() + shift);
    }
}

bool CrossPromoX::CPX_iconLoads(const std::string& localImagePath) {
    // The order matters: the limits are checked before `addImage` gets to decode the file.
    return !localImagePath.empty() && iconWithinLimits(localImagePath) &&
           lb::TextureCache::shared().addImage(localImagePath) != nullptr;
}

// Null means that there is no game, that it is already installed or that its icon is unusable.
// Only the last case sets `iconMissing`, and nothing here resets it, so the caller must start it
// as false.
lb::MenuItemImage* CrossPromoX::CPX_gameButton(lb::Array* games, size_t index, bool& iconMissing) {
    auto* game = games->at<CrossPromo>(index);
    if (!game || VelkoAdServiceX::VAS_isApplicationInstalled(game->getPackageName().c_str())) return nullptr;
    const std::string& icon = game->getLocalImagePath();
    // A game whose icon cannot be loaded is left out: a stand-in picture in its place would only
    // puzzle the child.
    lb::MenuItemImage* button = CPX_iconLoads(icon) ? lb::MenuItemImage::create(icon, icon) : nullptr;
    if (!button) {
        iconMissing = true;
        return nullptr;
    }
    button->setAnchorPoint(lb::Point(0, 0));
    button->setTag(static_cast<int>(index));
    return button;
}

void CrossPromoX::CPX_openGameStorePage(lb::Array* games, lb::Object* sender, const char* analyticsAction) {
    auto* item = dynamic_cast<lb::Node*>(sender);
    // The tag is converted to an unsigned index below, where a negative value would become a huge
    // one.
    if (!games || !item || item->getTag() < 0) return;
    auto* game = games->at<CrossPromo>(static_cast<size_t>(item->getTag()));
    // Returning before the event means that a tap with no store page to open is not reported.
    if (!game || game->getMarketUrl().empty()) return;
    GoogleAnalyticsX::GA_sendEvent("CrossPromoX", analyticsAction, game->getPackageName().c_str());
    lb::host::openURL(game->getMarketUrl().c_str());
}
