#pragma once

#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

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

private:
    CrossPromoX() = default;
    HouseIconsBannerLayer* bannerFrom(lb::Array* list);
    lb::Array* usableList();
};
