/*
 * Turns named sounds into calls on the shared audio engine, checking the player's switch on the
 * way. Music goes through playMusic, sustained effects through playLoopingEffect and short ones
 * through playFxSound, and each of these three reads soundEnabled before it starts anything. The
 * celebration and ready sounds go straight to the engine instead. The first call of
 * sharedSoundManager builds the one instance and preloads the effects.
 */
#include "SoundManager.h"

#include "engine/AudioEngine.h"

namespace {

// The effects the game plays.
constexpr const char* kCelebration = "Sounds/CeleBration.wav";
constexpr const char* kIAmReady = "Sounds/I_Am_Ready_Now.wav";
constexpr const char* kMaskBrush = "Sounds/SFX/Mask_Brush.wav";
constexpr const char* kCreamBlob = "Sounds/SFX/Cream_Blob_Loop.wav";
constexpr const char* kShower = "Sounds/SFX/Shower.wav";
constexpr const char* kSteam = "Sounds/SFX/Steam.wav";
constexpr const char* kPimpleSuck = "Sounds/SFX/Pimple suck.wav";
constexpr const char* kNextButton = "Sounds/btn_click.wav";
constexpr const char* kClick = "Sounds/Click.wav";
// A new effect constant belongs in this list too, or init does not preload it.
constexpr const char* kEffects[] = {kCelebration, kIAmReady,   kMaskBrush,  kCreamBlob, kShower,
                                    kSteam,       kPimpleSuck, kNextButton, kClick};

}  // namespace

SoundManager* SoundManager::sharedSoundManager() {
    static SoundManager* instance = nullptr;
    if (!instance) {
        instance = new SoundManager();
        instance->init();
    }
    return instance;
}

bool SoundManager::init() {
    soundEnabled = true;
    // Effects load in the background now, so that the first tap that plays one does not wait
    // for its file.
    for (const char* effect : kEffects) lb::AudioEngine::shared().preloadEffect(effect);
    return true;
}

// The switch is read only when a track starts: turning it off leaves a running track playing until
// stopMusic or pauseBackgroundMusic.
void SoundManager::playMusic(const char* path) {
    if (!soundEnabled) return;
    lb::AudioEngine::shared().playBackgroundMusic(path, true);
}

// The effect repeats until stopEffect, which silences all other effects with it, since no handle
// to the single sound is kept here.
void SoundManager::playLoopingEffect(const char* path) {
    if (!soundEnabled) return;
    lb::AudioEngine::shared().playEffect(path, true);
}

void SoundManager::playBGMenu() { playMusic("Sounds/Menu.wav"); }

void SoundManager::playBGMGamePlay() { playMusic("Sounds/BGM_Game_Play.wav"); }

void SoundManager::playBGMend() { playMusic("Sounds/BGM_END.wav"); }

void SoundManager::celebrationSound() {
    lb::AudioEngine::shared().playEffect(kCelebration, false);
}

void SoundManager::iAmReadySound() {
    lb::AudioEngine::shared().playEffect(kIAmReady, false);
}

void SoundManager::maskBrushSound() { playLoopingEffect(kMaskBrush); }

void SoundManager::creamBlobSound() { playLoopingEffect(kCreamBlob); }

void SoundManager::showerSound() { playFxSound(kShower); }

void SoundManager::steamSound() { playFxSound(kSteam); }

void SoundManager::pimpleSuckSound() { playFxSound(kPimpleSuck); }

void SoundManager::nextButton() { playFxSound(kNextButton); }

void SoundManager::click() { playFxSound(kClick); }

// Public, so it also takes paths outside kEffects; a null path is dropped before it reaches the
// engine.
void SoundManager::playFxSound(const char* path) {
    if (!soundEnabled || !path) return;
    lb::AudioEngine::shared().playEffect(path, false);
}

void SoundManager::stopEffect() { lb::AudioEngine::shared().stopAllEffects(); }

void SoundManager::pauseBackgroundMusic() { lb::AudioEngine::shared().pauseBackgroundMusic(); }

void SoundManager::resumeBackgroundMusic() { lb::AudioEngine::shared().resumeBackgroundMusic(); }

void SoundManager::stopMusic() { lb::AudioEngine::shared().stopBackgroundMusic(false); }
