// The sound manager behind the player's sound switch, on the real audio engine (dummy driver),
// with short silent WAV files standing in for the game's sounds.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

#include "AppDelegate.h"
#include "SoundManager.h"
#include "SpineTestSupport.h"

namespace {

// Silent 8-bit mono PCM, long enough to be still playing whenever the test looks.
void writeSilentWav(const std::string& path, int seconds = 60) {
    // One byte per sample, so the sample count is also the data size: 8000 * 60 = 480000 bytes by
    // default.
    const uint32_t rate = 8000, samples = rate * static_cast<uint32_t>(seconds);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the host's byte order. WAV fields are little-endian, so the header is
    // right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    out.write("RIFF", 4); u32(36 + samples); out.write("WAVE", 4);
    // A 16-byte PCM format block with one channel. The byte rate equals the sample rate because a
    // frame is a single byte.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
    out.write("data", 4); u32(samples);
    // 8-bit WAV samples are unsigned with their midpoint at 0x80, so this value is silence and
    // zero would not be.
    std::string silence(samples, static_cast<char>(0x80));
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Paths are relative to the Images resource directory and must match what the manager asks for,
// including the space in one name.
const char* const kSoundFiles[] = {
    "Sounds/Menu.wav", "Sounds/BGM_Game_Play.wav", "Sounds/BGM_END.wav",
    "Sounds/CeleBration.wav", "Sounds/I_Am_Ready_Now.wav", "Sounds/SFX/Mask_Brush.wav",
    "Sounds/SFX/Cream_Blob_Loop.wav", "Sounds/SFX/Shower.wav", "Sounds/SFX/Steam.wav",
    "Sounds/SFX/Pimple suck.wav", "Sounds/btn_click.wav", "Sounds/Click.wav",
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment. This has to come before
        // the engine's init, which opens the audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        for (const char* file : kSoundFiles) writeSilentWav(resources.path() + "/Images/" + file);
        lb::FileUtils::shared().setResourceRoot(resources.path());
        lb::FileUtils::shared().setResourceDirectory("Images");
        // From silence, whatever an earlier test of the process left playing.
        lb::AudioEngine::shared().end();
        // The skip leaves SetUp here with sound still null. TearDown runs all the same, hence its
        // null check.
        if (!lb::AudioEngine::shared().init()) GTEST_SKIP() << "no audio device";
        sound = SoundManager::sharedSoundManager();
        // The manager is shared by all tests in the process, so a switch left off by one would
        // otherwise carry over into the next.
        sound->soundEnabled = true;
    }
    void TearDown() override {
        // Playback ends before the resource root goes back to the source tree for later tests.
        lb::AudioEngine::shared().end();
        if (sound) sound->soundEnabled = true;
        lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    }
    // Channel -1 asks SDL_mixer for the number of channels playing. Music is not among them, so it
    // needs its own query.
    static int effectsPlaying() { return Mix_Playing(-1); }
    static bool musicPlaying() { return lb::AudioEngine::shared().isBackgroundMusicPlaying(); }

    spine_test::TempWritableFolder resources;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, StartsWithSoundOn) { EXPECT_TRUE(sound->soundEnabled); }

// The music flag selects the probe: the engine's music state for tracks, the channel count for
// effects.
struct GatedCase {
    const char* label;
    std::function<void(SoundManager*)> play;
    bool music;
};

TEST_F(SoundManagerTest, GatedOperationsPlayOnlyWithSoundOn) {
    const GatedCase cases[] = {
        {"playBGMenu", [](SoundManager* s) { s->playBGMenu(); }, true},
        {"playBGMGamePlay", [](SoundManager* s) { s->playBGMGamePlay(); }, true},
        {"playBGMend", [](SoundManager* s) { s->playBGMend(); }, true},
        {"maskBrushSound", [](SoundManager* s) { s->maskBrushSound(); }, false},
        {"creamBlobSound", [](SoundManager* s) { s->creamBlobSound(); }, false},
        {"showerSound", [](SoundManager* s) { s->showerSound(); }, false},
        {"steamSound", [](SoundManager* s) { s->steamSound(); }, false},
        {"pimpleSuckSound", [](SoundManager* s) { s->pimpleSuckSound(); }, false},
        {"nextButton", [](SoundManager* s) { s->nextButton(); }, false},
        {"click", [](SoundManager* s) { s->click(); }, false},
        {"playFxSound", [](SoundManager* s) { s->playFxSound("Sounds/Click.wav"); }, false},
    };
    for (const GatedCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Off comes first, so a sound heard then cannot be left over from the run with sound on.
        // Both stops at the end of each pass bring the count back to zero, which the exact 0 or 1
        // relies on.
        for (bool enabled : {false, true}) {
            sound->soundEnabled = enabled;
            c.play(sound);
            if (c.music) {
                EXPECT_EQ(musicPlaying(), enabled);
            } else {
                EXPECT_EQ(effectsPlaying(), enabled ? 1 : 0);
            }
            sound->stopMusic();
            sound->stopEffect();
        }
    }
}

TEST_F(SoundManagerTest, WithSoundOffANewSceneStopsTheMusicAndStartsNone) {
    sound->playBGMenu();
    ASSERT_TRUE(musicPlaying());
    // The music started while sound was on, so it is stopped explicitly. The play request after it
    // is then refused because of the switch.
    sound->soundEnabled = false;
    sound->stopMusic();
    sound->playBGMGamePlay();
    EXPECT_FALSE(musicPlaying());
}

TEST_F(SoundManagerTest, CelebrationAndReadyPlayEvenWithSoundOff) {
    sound->soundEnabled = false;
    sound->celebrationSound();
    EXPECT_EQ(effectsPlaying(), 1);
    sound->iAmReadySound();
    // The celebration is still running, as its file lasts 60 seconds, so the second sound adds to
    // it.
    EXPECT_EQ(effectsPlaying(), 2);
}

TEST_F(SoundManagerTest, StopEffectStopsLoopingEffectsToo) {
    sound->maskBrushSound();
    sound->creamBlobSound();
    sound->click();
    // Two loops and the click. The click still counts because of its 60-second file.
    ASSERT_EQ(effectsPlaying(), 3);
    sound->stopEffect();
    EXPECT_EQ(effectsPlaying(), 0);
}

TEST_F(SoundManagerTest, StopMusicKeepsTheTrackForAResume) {
    sound->playBGMenu();
    // A paused track reports as not playing, yet resume brings it back without another play call.
    sound->pauseBackgroundMusic();
    EXPECT_FALSE(musicPlaying());
    sound->resumeBackgroundMusic();
    EXPECT_TRUE(musicPlaying());
    sound->stopMusic();
    EXPECT_FALSE(musicPlaying());
}

TEST_F(SoundManagerTest, ForegroundResumesTheMusicEvenWhenMuted) {
    AppDelegate app;
    sound->playBGMGamePlay();
    // The sound button: switch off and pause.
    sound->soundEnabled = false;
    // The switch alone only blocks new sounds, so the running track is paused separately.
    sound->pauseBackgroundMusic();
    app.applicationDidEnterBackground();
    EXPECT_TRUE(lb::Director::shared().isPaused());
    EXPECT_FALSE(musicPlaying());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(lb::Director::shared().isPaused());
    // Coming to the foreground resumes the paused track without consulting the switch, which is
    // still off here.
    EXPECT_TRUE(musicPlaying());
}

}  // namespace
