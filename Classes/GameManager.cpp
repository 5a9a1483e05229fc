/*
 * Keeps the shared catalogue, player and session flags, and connects the server client with the ad
 * and cross-promotion services. The first sharedGameManager() call loads the catalogue, then
 * builds the player from it. checkAfterFisrtSession() has to run before launchRateUsAutoPopUp(),
 * which relies on the flag it sets. initiateVelkoGRPSDK() registers this object as the client's
 * delegate, and the two response methods hand on what they are given.
 */
#include "GameManager.h"

#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include "BuildConfig.h"
#include "CrossPromoX.h"
#include "DataProvider.h"
#include "GameCenter.h"
#include "VelkoAdServiceX.h"
#include "VelkoGRPServer.h"

namespace {

const char* const kAfterFirstSessionKey = "isAfterFirstSession";
const char* const kSessionCountKey = "GameSessionCount";

}  // namespace

GameManager* GameManager::sharedGameManager() {
    static GameManager* instance = nullptr;
    if (!instance) {
        // Stored before init: building the player reads the catalogue back through here.
        instance = new GameManager();
        instance->init();
    }
    return instance;
}

bool GameManager::init() {
    crossPromoBrand = 2;
    crossPromoOrientation = 1;
    iconsBannerPlacement = 1;
    showIconsBanner = false;
    serverStartPending = true;
    isAfterFirstSession = false;
    rateUsAutoPopUpChecked = false;
    mainMenuButtons = nullptr;
    server = nullptr;
    // Must come before Player::create(), which reads these lists through the shared instance.
    getData();
    player = Player::create();
    return true;
}

void GameManager::getData() {
    characterData = DataProvider::getCharacterData();
    blushesData = DataProvider::getBlushesData();
    eyeshadesData = DataProvider::getEyeshadesData();
    lipsticksData = DataProvider::getLipsticksData();
    dressData = DataProvider::getDressData();
    shoesData = DataProvider::getShoesData();
    hairData = DataProvider::getHairData();
    purseData = DataProvider::getPurseData();
    veilsFrontData = DataProvider::getVeilsFrontData();
}

// The stored key is missing only on the first run, which writes it and returns false; later runs
// find it and return true.
bool GameManager::checkAfterFisrtSession() {
    isAfterFirstSession = false;
    lb::SettingsStore& settings = lb::SettingsStore::shared();
    if (settings.getBoolForKey(kAfterFirstSessionKey, false)) {
        isAfterFirstSession = true;
    } else {
        settings.setBoolForKey(kAfterFirstSessionKey, true);
        settings.save();
    }
    return isAfterFirstSession;
}

// Returns true once per installation: the first session stores 0, the next finds 0, stores 1 and
// returns true, and later ones find 1. The flag limits the check to one per run of the program, so
// a second call returns false.
bool GameManager::launchRateUsAutoPopUp() {
    if (rateUsAutoPopUpChecked) return false;
    rateUsAutoPopUpChecked = true;
    lb::SettingsStore& settings = lb::SettingsStore::shared();
    if (!isAfterFirstSession) {
        settings.setIntegerForKey(kSessionCountKey, 0);
        settings.save();
        return false;
    }
    if (settings.getIntegerForKey(kSessionCountKey, 0) == 0) {
        settings.setIntegerForKey(kSessionCountKey, 1);
        settings.save();
        return true;
    }
    return false;
}

// Scales a y laid out for a screen 768 high: at a height of 1536, 100 becomes 200.
float GameManager::getHeightAdjustedPoint(float y) {
    return y * (lb::Director::shared().getWinSize().height / 768.0f);
}

// The factor is 1/1024, so at a width of 2048 an x of 100 becomes 200.
float GameManager::getWidthAdjustedPoint(float x) {
    return x * (lb::Director::shared().getWinSize().width * 0.0009765625f);
}

std::string GameManager::maskedEmail(const std::string& email) {
    const size_t at = email.find('@');
    // Empty or blank text has nothing to hide and is returned as it is; text with no '@', or
    // starting with one, is masked whole. Otherwise "ab@c" becomes "a***@c".
    if (at == std::string::npos || at == 0) return email.empty() || email == " " ? email : "***";
    return email.substr(0, 1) + "***" + email.substr(at);
}

void GameManager::initiateVelkoGRPSDK() {
    // Makes the start happen once; later calls leave the client alone. When nobody is signed in,
    // email and token go out empty.
    if (!serverStartPending) return;
    lb::log("SDK::TEST::initiateVelkoGRPSDK()");
    std::string email;
    std::string token;
    if (GameCenter::isSignedIn()) {
        email = GameCenter::getUserEmailAddress();
        // A parent's address is personal: the log shows only enough of it to tell accounts apart.
        lb::log("SDK::email address == %s", maskedEmail(email).c_str());
        // The token goes to the server client only; it is never logged.
        token = GameCenter::getUserGPAuthToken();
    }
    server = VelkoGRPServer::instance();
    server->setAdDelegate(this);
    server->gameImplementationAPI(BuildConfig::shared().getString("gameKey"), email, token);
    serverStartPending = false;
}

void GameManager::onAdMediationResponse(lb::Dictionary* dictionary) {
    lb::log("SDK::Ad Mediation Dictionary Received");
    VelkoAdServiceX::sharedVelkoAdServiceX()->configureDictionary(dictionary);
}

void GameManager::onCrossPromoResponse(lb::Array* list, bool superCrossPromoMode) {
    lb::log("GRPSDK::Delegate Received");
    lb::log("GRPSDK::SuperCrossPromo Value : %s", superCrossPromoMode ? "True" : "False");
    // A null list is dropped here, so the items set earlier stay.
    if (list) CrossPromoX::sharedCrossPromoX()->CPX_setGamesItemsOnResponse(list);
}
