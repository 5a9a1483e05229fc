#pragma once

#include "engine/Application.h"
#include "engine/Array.h"

// The game's application object: made once, on the first drawing surface, and never destroyed.
class AppDelegate : public lb::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // Configures the director, registers the daily-bonus rewards, starts analytics, runs the
    // first scene and starts the ad mediation. Always true.
    bool applicationDidFinishLaunching() override;
    // Pauses the music (whatever the sound switch says), then the director.
    void applicationDidEnterBackground() override;
    // Resumes the director, then the music (whatever the sound switch says).
    void applicationWillEnterForeground() override;

    // The daily-bonus reward order: 44 catalogue items of the game manager (repeats included),
    // as a new auto-released array.
    static lb::Array* dailyBonusRewardItems();
};
