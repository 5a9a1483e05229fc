#include "SoundManager.h"

#include "engine/AudioEngine.h"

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
    return true;
}

void SoundManager::playMusic(const char* path) {
    if (!soundEnabled) return;
    lb::AudioEngine::shared().playBackgroundMusic(path, true);
}

void SoundManager::playLoopingEffect(const char* path) {
    if (!soundEnabled) return;
    lb::AudioEngine::shared().playEffect(path, true);
}

void SoundManager::playBGMenu() { playMusic("Sounds/Menu.wav"); }

void SoundManager::playBGMGamePlay() { playMusic("Sounds/BGM_Game_Play.wav"); }

void SoundManager::playBGMend() { playMusic("Sounds/BGM_END.wav"); }

void SoundManager::celebrationSound() {
    lb::AudioEngine::shared().playEffect("Sounds/CeleBration.wav", false);
}

void SoundManager::iAmReadySound() {
    lb::AudioEngine::shared().playEffect("Sounds/I_Am_Ready_Now.wav", false);
}

void SoundManager::maskBrushSound() { playLoopingEffect("Sounds/SFX/Mask_Brush.wav"); }

void SoundManager::creamBlobSound() { playLoopingEffect("Sounds/SFX/Cream_Blob_Loop.wav"); }

void SoundManager::showerSound() { playFxSound("Sounds/SFX/Shower.wav"); }

void SoundManager::steamSound() { playFxSound("Sounds/SFX/Steam.wav"); }

void SoundManager::pimpleSuckSound() { playFxSound("Sounds/SFX/Pimple suck.wav"); }

void SoundManager::nextButton() { playFxSound("Sounds/btn_click.wav"); }

void SoundManager::click() { playFxSound("Sounds/Click.wav"); }

void SoundManager::playFxSound(const char* path) {
    if (!soundEnabled || !path) return;
    lb::AudioEngine::shared().playEffect(path, false);
}

void SoundManager::stopEffect() { lb::AudioEngine::shared().stopAllEffects(); }

void SoundManager::pauseBackgroundMusic() { lb::AudioEngine::shared().pauseBackgroundMusic(); }

void SoundManager::resumeBackgroundMusic() { lb::AudioEngine::shared().resumeBackgroundMusic(); }

void SoundManager::stopMusic() { lb::AudioEngine::shared().stopBackgroundMusic(false); }
