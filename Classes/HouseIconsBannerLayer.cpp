/*
 * Builds the strip that advertises the maker's other games: a black layer a tenth of the window
 * high, with a star effect and a row of at most four icon buttons. Initialisation sets the window
 * size and both arrays first, because setContent and the steps it calls read them without checks.
 * A tap on an icon goes to CrossPromoX together with the list of games; when no icon could be
 * made, one publisher button takes their place and opens a store search.
 */
#include "HouseIconsBannerLayer.h"

#include <string>

#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"

using namespace lb;

namespace {
// Any orientation other than 1 counts as landscape and any brand other than 2 gets the Velko Apps
// art, so an unexpected value still yields a path.
const char* publisherPicture() {
    GameManager* gm = GameManager::sharedGameManager();
    bool portrait = gm->crossPromoOrientation == 1;
    if (gm->crossPromoBrand == 2)
        return portrait ? "CrossPromoX/cpx_banner_kippetto_portrait.png" : "CrossPromoX/cpx_banner_kippetto_landscape.png";
    return portrait ? "CrossPromoX/cpx_banner_velkoapps_portrait.png" : "CrossPromoX/cpx_banner_velkoapps_landscape.png";
}
}  // namespace

HouseIconsBannerLayer* HouseIconsBannerLayer::create(Array* list) {
    auto* b = new HouseIconsBannerLayer();
    return autoreleased(b, b->initWithList(list));
}

bool HouseIconsBannerLayer::initWithList(Array* list) {
    winSize = Director::shared().getWinSize();
    if (!initWithColor(Color4B(0, 0, 0, 255), winSize.width, winSize.height)) return false;
    setTouchEnabled(true);
    setPosition(Point(0, 0));
    // The banner is opaque: what it covers (the top of a grid) cannot be seen, so it cannot be
    // tapped either; its icons, drawn on it, still take their taps.
    setBlocksTouches(true);
    // A null list becomes an empty array, so the loop in addGameItems makes no icons and the
    // publisher picture is used.
    games = list ? list : Array::create();
    items = Array::create();
    setContent();
    return true;
}

void HouseIconsBannerLayer::setContent() {
    // Must come before the two add steps: they place the stars and icons by contentSize_, which
    // started out as the whole window.
    setContentSize(Size(winSize.width, 0.1f * winSize.height));
    setPosition(Point(0, 0));
    addstars();
    addGameItems();
}

void HouseIconsBannerLayer::addstars() {
    ParticleSystem* stars = ParticleSystem::create("CrossPromoX/stars.plist");
    if (!stars) return;
    if (Texture2D* star = TextureCache::shared().addImage("CrossPromoX/star.png")) stars->setTexture(star);
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(Point(0.05f * contentSize_.width, 0.5f * contentSize_.height));
    addChild(stars);
}

void HouseIconsBannerLayer::addGameItems() {
    float x = 0.1f * contentSize_.width;
    bool droppedAny = false;
    for (size_t i = 0; i < games->count(); ++i) {
        MenuItemImage* button = CrossPromoX::CPX_gameButton(games, i, droppedAny);
        if (!button) continue;
        button->setTarget(this, &HouseIconsBannerLayer::gameItemCallBack);
        button->setPosition(Point(x, 0.1f * contentSize_.height));
        items->addObject(button);
        // The loop ends once the fourth icon is in. As x moves on only after an icon is added, a
        // skipped game leaves no gap: icons go to 0.1, 0.32, 0.54 and 0.76 of the width.
        if (items->count() > 3) break;
        x += 0.22f * contentSize_.width;
    }
    // With a game left out, the icons that remain are centred on the strip.
    if (droppedAny && !items->empty()) CrossPromoX::CPX_centreRow(items, contentSize_.width);
    if (items->empty()) {
        if (MenuItemImage* publisher = MenuItemImage::create(publisherPicture(), publisherPicture(), this,
                                                             &HouseIconsBannerLayer::publisherClicked)) {
            publisher->setAnchorPoint(Point(0, 0));
            publisher->setPosition(Point(0, 0));
            items->addObject(publisher);
        }
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(Point(0, 0));
    addChild(menu, 2);
}

void HouseIconsBannerLayer::gameItemCallBack(Object* sender) {
    CrossPromoX::CPX_openGameStorePage(games, sender, "Banner>MarketAppURL");
}

void HouseIconsBannerLayer::publisherURLCallBack() {
    const char* publisher = GameManager::sharedGameManager()->crossPromoBrand == 2 ? "Kippetto Games" : "Velko Apps";
    GoogleAnalyticsX::GA_sendEvent("CrossPromoX", "Banner>MarketPubURL", publisher);
    std::string url = std::string("market://search?q=pub:") + publisher;
    host::openURL(url.c_str());
}
