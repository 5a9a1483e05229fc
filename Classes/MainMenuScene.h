#pragma once

#include <string>

#include "engine/MenuItemImage.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include "BaseScene.h"
#include "ExitDialog.h"
#include "VelkoPrivacyPolicyX.h"

// The home screen: Play, daily bonus, rate us, more fun and privacy; the day's reward, the
// reminder notification, the privacy panel on first use, the automatic rate-us offer and the
// exit dialog on the back key.
class MainMenuScene : public BaseScene {
public:
    lb::Ref<VelkoPrivacyPolicyX> privacyPolicyLayer;
    lb::Ref<lb::MenuItemImage> playButton;
    lb::Ref<lb::MenuItemImage> rateUsButton;
    lb::Ref<lb::MenuItemImage> dailyBonusButton;
    lb::Ref<lb::MenuItemImage> moreFunButton;

    static MainMenuScene* create();
    static lb::Scene* scene();
    bool init() override;

    void setContent();
    // A button of the lower group at `at`: grown in over 1 s (from nothing with a sine easing,
    // or with a back-out step), then sparkles and the pulse (1, 1, 0.9).
    void showButton(lb::MenuItemImage* button, const lb::Point& at, bool growFromNothing);
    void buttonPlayCallbacks();
    void buttonDailyBonusCallBack();
    void buttonRateUsCallBack();
    void buttonMoreFunCallBack();
    void ppxBtnCalled();
    void showPrivacyPolicy();
    void AdsDelayCallback();
    void enableTouches(lb::Object* sender = nullptr);
    void disableTouches();
    void keyBackClicked() override;
    void quitGame(lb::Object* sender = nullptr);

protected:
    MainMenuScene() = default;
    lb::WeakRef<ExitDialog> exitDialog;  // the dialog the back key opened, while it lives
    void scheduleReminder();
    // The day's reward message over the menu (its unlock already kept), and the reminder.
    void showReward(const std::string& reward);
    void removePrivacyPolicyLayer();
    void playClicked(lb::Object*) { buttonPlayCallbacks(); }
    void dailyBonusClicked(lb::Object*) { buttonDailyBonusCallBack(); }
    void rateUsClicked(lb::Object*) { buttonRateUsCallBack(); }
    void moreFunClicked(lb::Object*) { buttonMoreFunCallBack(); }
    void ppxClicked(lb::Object*) { ppxBtnCalled(); }
};
