#pragma once

#include "engine/Object.h"

// Every music track and sound effect of the game, by name, behind the player's sound switch.
// Gated operations do nothing at all while sound is off; the others always play.
class SoundManager : public lb::Object {
public:
    // The player's switch; true at every start, not persisted.
    bool soundEnabled = true;

    static SoundManager* sharedSoundManager();
    virtual bool init();

    // Music, always looping; gated.
    void playBGMenu();
    void playBGMGamePlay();
    void playBGMend();

    // Effects that play even when sound is off.
    void celebrationSound();
    void iAmReadySound();

    // Looping effects; gated.
    void maskBrushSound();
    void creamBlobSound();

    // One-shot effects; gated.
    void showerSound();
    void steamSound();
    void pimpleSuckSound();
    void nextButton();
    void click();
    void playFxSound(const char* path);

    // Not gated.
    void stopEffect();  // every effect, the looping ones too
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopMusic();  // keeps the track loaded

protected:
    SoundManager() = default;

private:
    void playMusic(const char* path);
    void playLoopingEffect(const char* path);
};
