#pragma once

#include <string>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Menu.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include "Player.h"
#include "VelkoServiceDelegate.h"

class VelkoGRPServer;

// The game's shared state for the whole process: the item catalogue (one ordered array per
// category), the current makeover, the cross-promotion art switches, the launch-count flags and
// the connection to the game-services server, whose answers it receives as its delegate.
class GameManager : public lb::Object, public VelkoServiceDelegate {
public:
    // Brand of the cross-promotion art: 1 "Velko Apps", 2 "Kippetto Games".
    int crossPromoBrand = 2;
    // 1 portrait art, 2 landscape art.
    int crossPromoOrientation = 1;
    // 1 icons banner at the top edge, anything else at the bottom edge.
    int iconsBannerPlacement = 1;
    // Whether the next scene that sets its background gets the icons banner.
    bool showIconsBanner = false;
    // initiateVelkoGRPSDK has not run yet in this process.
    bool serverStartPending = true;
    // Result of the last checkAfterFisrtSession.
    bool isAfterFirstSession = false;
    // launchRateUsAutoPopUp has decided in this process.
    bool rateUsAutoPopUpChecked = false;

    // The catalogue, in the order every pass over it uses.
    lb::Ref<lb::Array> characterData;
    lb::Ref<lb::Array> blushesData;
    lb::Ref<lb::Array> eyeshadesData;
    lb::Ref<lb::Array> lipsticksData;
    lb::Ref<lb::Array> dressData;
    lb::Ref<lb::Array> hairData;
    lb::Ref<lb::Array> purseData;
    lb::Ref<lb::Array> shoesData;
    lb::Ref<lb::Array> veilsFrontData;

    // The main menu's button menu while the main menu exists (held weakly).
    lb::WeakRef<lb::Menu> mainMenuButtons;
    lb::Ref<Player> player;
    // The game-services server facade, once initiateVelkoGRPSDK has run.
    VelkoGRPServer* server = nullptr;

    // The singleton, created and initialised on first use.
    static GameManager* sharedGameManager();

    // Defaults, then the catalogue, then the player. Always true.
    virtual bool init();
    // Fills the nine catalogue arrays.
    void getData();

    // False on the very first call after installation, true on every later call.
    bool checkAfterFisrtSession();
    // Whether the automatic rate-us pop-up is due now; decided once per process.
    bool launchRateUsAutoPopUp();

    // Design lengths measured on a 1024 x 768 reference, in window points.
    static float getHeightAdjustedPoint(float y);
    static float getWidthAdjustedPoint(float x);

    // Starts the game-services client; does something only the first time in the process.
    void initiateVelkoGRPSDK();
    // "j***@example.com" for "jane@example.com": what the log may show of an address.
    static std::string maskedEmail(const std::string& email);

    void onAdMediationResponse(lb::Dictionary* dictionary) override;
    void onCrossPromoResponse(lb::Array* list, bool superCrossPromoMode) override;

protected:
    // Only sharedGameManager makes the shipped instance (tests may build fresh ones to stand in
    // for a new process).
    GameManager() = default;
};
