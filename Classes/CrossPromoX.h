#pragma once

#include <string>

#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace lb {
class MenuItemImage;
}

class BaseScene;
class HouseIconsBannerLayer;
class LoadingScene;

// The cross-promotion controller: the promoted-game list from the server (used once all its
// icons are on disk) or the built-in one, the icons banner, the play-game scene, and the link
// between the loading screen and the server's answer.
class CrossPromoX : public lb::Layer {
public:
    lb::Ref<lb::Array> serverGames;
    LoadingScene* loadingScene = nullptr;          // not owned; cleared when it goes
    HouseIconsBannerLayer* iconsBanner = nullptr;  // the last banner built; not owned
    bool signedInResponded = false;

    static CrossPromoX* sharedCrossPromoX();

    // The loading screen that leads to `next`; the caller runs it.
    lb::Scene* CPX_showLoadingScene(BaseScene* next);
    void CPX_onSignedInResponse();
    void CPX_setGamesItemsOnResponse(lb::Array* list);
    void CPX_releaseLoading();
    lb::Array* getGameItemsFromServer();
    lb::Array* getGameItemsFromLocal();
    HouseIconsBannerLayer* CPX_showHouseIconsBanner();
    HouseIconsBannerLayer* CPX_showHouseIconsBannerFromServer();
    lb::Scene* CPX_showPlayGameScene(BaseScene* next);
    lb::Scene* CPX_showPlayGameSceneFromServer(BaseScene* next);

    // Whether a promoted game's icon can be shown (it loads as a picture).
    static bool CPX_iconLoads(const std::string& localImagePath);
    // The row button of promoted game `index` (the icons banner, the play-game row): its icon,
    // tagged with the index, anchored at its bottom-left, without a handler yet. Null when the
    // game is installed, or when its icon does not load (then `iconMissing` is set).
    static lb::MenuItemImage* CPX_gameButton(lb::Array* games, size_t index, bool& iconMissing);
    // A row button's tap: the analytics event ("CrossPromoX", action, package name), then the
    // game's store link opened; nothing for a game without one.
    static void CPX_openGameStorePage(lb::Array* games, lb::Object* sender, const char* analyticsAction);
    // Shifts a row of buttons (anchored at their bottom-left, left to right, evenly spaced) so
    // that it is centred on a strip of this width; a row wider than the strip stays where it is.
    static void CPX_centreRow(lb::Array* buttons, float stripWidth);

private:
    CrossPromoX() = default;
    HouseIconsBannerLayer* bannerFrom(lb::Array* list);
    lb::Array* usableList();
};
