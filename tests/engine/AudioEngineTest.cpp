/*
 * Plays generated sound files through the audio engine on SDL's dummy driver and checks both what
 * the engine reports and what is really mixed. A post-mix callback counts the buffers, and those
 * with sound in them, on the mixing thread; heard() resets the counts and waits for fresh buffers,
 * so silence is measured and not assumed. The engine is a shared object, so each fixture closes it
 * again in TearDown. One fixture opens the device at once with init(); the derived one leaves it
 * closed, to test what is asked for before the device is open. A last test covers a driver that
 * cannot be opened.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/EngineFixture.h"

namespace {

using lb::AudioEngine;

// What SDL_mixer hands to the device: the number of mixed buffers, and how many held sound.
std::atomic<long> g_buffers{0};
// Both counters are atomic because the mixing thread raises them while the test thread reads and
// resets them.
std::atomic<long> g_loudBuffers{0};

// Called by SDL_mixer with the finished mix, music and effects together, so a single non-zero
// sample means that something is audible.
void probe(void*, Uint8* stream, int len) {
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    bool loud = false;
    // len is in bytes and a sample takes two, hence len / 2. The scan stops at the first non-zero
    // sample.
    for (int i = 0; i < len / 2 && !loud; ++i) loud = samples[i] != 0;
    // Counted before g_buffers: when heard() sees enough buffers, the loud ones among them are
    // already included.
    if (loud) ++g_loudBuffers;
    ++g_buffers;
}

// A 16-bit stereo square wave; every sample is non-zero, so any mixed buffer of it is loud.
void writeWav(const std::string& path, double seconds) {
    // One second gives 44100 frames and 0.05 s gives 2205. A frame is two 16-bit samples, 4 bytes,
    // so one second holds 176400 bytes of data.
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 4;
    std::vector<uint8_t> out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine.
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the whole "fmt "
    // chunk and 8 for the "data" header make 36, plus the samples.
    tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE");
    // In order: chunk size 16, format 1 (plain PCM), 2 channels, frames per second, bytes per
    // second, 4 bytes per frame and 16 bits per sample.
    tag("fmt "), put(16, 4), put(1, 2), put(2, 2), put(rate, 4), put(rate * 4, 4), put(4, 2),
        put(16, 2);
    tag("data"), put(dataBytes, 4);
    for (uint32_t f = 0; f < frames; ++f) {
        // The sign flips every 50 frames, so a full wave takes 100 frames, 441 per second. The
        // cast keeps the bit pattern of -6000, which put() then splits into bytes.
        uint16_t sample = (f / 50) % 2 ? 6000 : static_cast<uint16_t>(-6000);
        put(sample, 2), put(sample, 2);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

// Polls every 2 ms and returns as soon as the condition holds. It gives up with false after
// maxSeconds, so a condition that is never met fails the test and does not hang it.
bool waitUntil(const std::function<bool()>& done, double maxSeconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Listens to the next `buffers` mixed buffers (1024 frames each, about 23 ms) and tells whether
// any of them held sound. Every change made through SDL_mixer before the call is in them.
bool heard(long buffers = 6) {
    g_loudBuffers = 0;
    g_buffers = 0;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. Six
    // buffers take about 140 ms.
    EXPECT_TRUE(waitUntil([&] { return g_buffers >= buffers; })) << "the device stopped mixing";
    return g_loudBuffers > 0;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 leaves a driver already chosen in the environment as it is.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = lbtest::makeTempDir("lbaudio");
        lb::FileUtils::shared().setResourceRoot(dir_);
        std::string sounds = dir_ + "Sounds/";
        ASSERT_TRUE(lb::FileUtils::createDirectories(sounds));
        writeWav(sounds + "Track.wav", 1.0);
        writeWav(sounds + "Short.wav", 0.05);
        // Same sound as Short.wav under a second name, so that tests can tell what applies to one
        // file from what applies to one playing copy.
        writeWav(sounds + "Drop.wav", 0.05);
        ASSERT_TRUE(engine().init()) << "the dummy audio driver should always open";
        // Without this hook no buffer would be counted, and each heard() would wait out its 5 s
        // and fail.
        Mix_SetPostMix(probe, nullptr);
    }
    // Also serves the derived fixture. The callback is removed before the device is closed, and
    // closing the shared engine keeps sounds from running on into the next test.
    void TearDown() override {
        Mix_SetPostMix(nullptr, nullptr);
        engine().end();
    }
    static AudioEngine& engine() { return AudioEngine::shared(); }

    std::string dir_;
};

TEST_F(AudioEngineTest, MusicPausesResumesAndStops) {
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());

    // Paused and playing exclude each other: a paused track reports only paused, and a stopped one
    // neither.
    engine().pauseBackgroundMusic();
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(engine().isBackgroundMusicPaused());
    EXPECT_FALSE(heard());

    engine().resumeBackgroundMusic();
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());

    engine().stopBackgroundMusic();
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_FALSE(engine().isBackgroundMusicPaused());
    EXPECT_FALSE(heard());
    // Resuming after a stop does not bring the track back.
    engine().resumeBackgroundMusic();
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, StoppedMusicKeepsItsDataUnlessReleased) {
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    engine().stopBackgroundMusic();
    // With the file gone only the data still loaded can play.
    ASSERT_EQ(std::remove((dir_ + "Sounds/Track.wav").c_str()), 0);
    // A plain stop kept the track in memory, so it plays although its file has been deleted.
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());

    // Passing true also drops the data; the next play has to read the file, finds none and stays
    // silent.
    engine().stopBackgroundMusic(true);
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, MusicLoopsOnlyWhenAsked) {
    // 50 ms tracks against 12 buffers (about 280 ms).
    engine().playBackgroundMusic("Sounds/Short.wav", true);
    // Used only as a delay, its answer ignored: 12 buffers outlast the 50 ms track more than five
    // times, so it can only still be playing if it loops.
    heard(12);
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());

    // Asking for the same track again without looping must replace the endless run, or the wait
    // below would time out.
    engine().playBackgroundMusic("Sounds/Short.wav", false);
    EXPECT_TRUE(waitUntil([] { return !AudioEngine::shared().isBackgroundMusicPlaying(); }));
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, StopAllEffectsStopsLoopingOnes) {
    AudioEngine::EffectId a = engine().playEffect("Sounds/Short.wav", true);
    AudioEngine::EffectId b = engine().playEffect("Sounds/Drop.wav", true);
    ASSERT_NE(a, AudioEngine::kInvalidEffect);
    ASSERT_NE(b, AudioEngine::kInvalidEffect);
    EXPECT_NE(a, b);
    // By now an effect that did not loop would have ended, so the stop below has something to
    // stop.
    heard(12);  // well past their 50 ms
    EXPECT_TRUE(engine().isEffectPlaying(a));
    EXPECT_TRUE(engine().isEffectPlaying(b));
    EXPECT_TRUE(heard());

    engine().stopAllEffects();
    EXPECT_FALSE(engine().isEffectPlaying(a));
    EXPECT_FALSE(engine().isEffectPlaying(b));
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, StopAllEffectsLeavesTheMusicPlaying) {
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    // The effect loops so that it is still running when stopAllEffects() is called.
    engine().playEffect("Sounds/Short.wav", true);
    engine().stopAllEffects();
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());
}

TEST_F(AudioEngineTest, OneShotEffectEndsByItself) {
    AudioEngine::EffectId id = engine().playEffect("Sounds/Short.wav");
    ASSERT_NE(id, AudioEngine::kInvalidEffect);
    // The id has to stop reporting as playing without a call to stopEffect().
    EXPECT_TRUE(waitUntil([id] { return !AudioEngine::shared().isEffectPlaying(id); }));
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, StopEffectStopsOnlyThatOne) {
    // Two copies of one file, each with its own id, so that stopping one can be told from stopping
    // the file.
    AudioEngine::EffectId a = engine().playEffect("Sounds/Short.wav", true);
    AudioEngine::EffectId b = engine().playEffect("Sounds/Short.wav", true);
    engine().stopEffect(a);
    EXPECT_FALSE(engine().isEffectPlaying(a));
    EXPECT_TRUE(engine().isEffectPlaying(b));

    // A new effect may take the stopped one's channel; the old id must not reach it.
    AudioEngine::EffectId c = engine().playEffect("Sounds/Drop.wav", true);
    // An id stands for one play and not for a channel: if a and c shared a channel, matching on
    // the channel alone would silence c here.
    engine().stopEffect(a);
    EXPECT_TRUE(engine().isEffectPlaying(c));

    engine().stopEffect(b);
    engine().stopEffect(c);
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, UnloadEffectStopsItsCopies) {
    engine().preloadEffect("Sounds/Short.wav");
    AudioEngine::EffectId a = engine().playEffect("Sounds/Short.wav", true);
    AudioEngine::EffectId b = engine().playEffect("Sounds/Drop.wav", true);
    // Unloading goes by file: the copy of Short.wav must stop, since its samples are going away,
    // while Drop.wav plays on.
    engine().unloadEffect("Sounds/Short.wav");
    EXPECT_FALSE(engine().isEffectPlaying(a));
    EXPECT_TRUE(engine().isEffectPlaying(b));
    // Unloaded data is loaded again on the next play.
    EXPECT_NE(engine().playEffect("Sounds/Short.wav"), AudioEngine::kInvalidEffect);
}

TEST_F(AudioEngineTest, ManyEffectsAtOnceAllPlay) {
    std::vector<AudioEngine::EffectId> ids;
    // 40 is well above the 8 channels SDL_mixer starts with, so the engine has to make room and
    // may not refuse or cut off a sound. Looping keeps the first ones going until the last has
    // been checked.
    for (int i = 0; i < 40; ++i) ids.push_back(engine().playEffect("Sounds/Short.wav", true));
    for (AudioEngine::EffectId id : ids) EXPECT_TRUE(engine().isEffectPlaying(id));
    engine().stopAllEffects();
    EXPECT_FALSE(heard());
}

TEST_F(AudioEngineTest, MissingFilesPlayNothing) {
    EXPECT_EQ(engine().playEffect("Sounds/Nothing.wav"), AudioEngine::kInvalidEffect);
    engine().playBackgroundMusic("Sounds/Nothing.wav", true);
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    // A file that is not a sound at all.
    FILE* junk = std::fopen((dir_ + "Sounds/Junk.wav").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    std::fputs("RIFF\x10\0\0\0WAVEjunkjunk", junk);
    std::fclose(junk);
    // A file that is there but cannot be decoded must give the same answers as a missing one: an
    // invalid id and no music.
    EXPECT_EQ(engine().playEffect("Sounds/Junk.wav"), AudioEngine::kInvalidEffect);
    engine().playBackgroundMusic("Sounds/Junk.wav", true);
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_FALSE(heard());
}

// Without init(): the first call that needs the device has the library loaded on a worker and
// the device opened in a later frame. What is asked for meanwhile is kept, answered for as if it
// played, and played (or left paused, or dropped) as asked once the device is open.
class AudioEngineBeforeOpen : public AudioEngineTest {
protected:
    // Does not call the base SetUp(), which would open the device through init(). end() comes
    // first so that the shared engine starts closed, and the callback is left to the tests, which
    // set it once the device is open.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine().end();
        dir_ = lbtest::makeTempDir("lbaudio");
        lb::FileUtils::shared().setResourceRoot(dir_);
        ASSERT_TRUE(lb::FileUtils::createDirectories(dir_ + "Sounds/"));
        writeWav(dir_ + "Sounds/Track.wav", 1.0);
        writeWav(dir_ + "Sounds/Short.wav", 0.05);
    }
    // Frames until the device is open.
    static bool framesUntilOpen() {
        // Each poll has to run a frame, because the opening is completed from the main loop;
        // sleeping alone would never finish it. The pause between polls gives the worker time to
        // load the library.
        return waitUntil([] {
            lb::Director::shared().mainLoop(1.0f / 60);
            return AudioEngine::shared().isAvailable();
        });
    }
};

TEST_F(AudioEngineBeforeOpen, WhatIsAskedMeanwhilePlaysOnceTheDeviceIsOpen) {
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    engine().pauseBackgroundMusic();
    const AudioEngine::EffectId loop = engine().playEffect("Sounds/Short.wav", true);
    const AudioEngine::EffectId stopped = engine().playEffect("Sounds/Short.wav", true);
    engine().stopEffect(stopped);
    // No frame has run since the first request, so the device cannot have opened yet, and the
    // answers below come from what the engine has noted down.
    ASSERT_TRUE(engine().isOpening());
    EXPECT_FALSE(engine().isAvailable());
    EXPECT_NE(loop, AudioEngine::kInvalidEffect);
    EXPECT_NE(stopped, AudioEngine::kInvalidEffect);
    EXPECT_NE(loop, stopped);
    EXPECT_TRUE(engine().isBackgroundMusicPaused());
    EXPECT_TRUE(engine().isEffectPlaying(loop));
    EXPECT_FALSE(engine().isEffectPlaying(stopped));

    ASSERT_TRUE(framesUntilOpen());
    Mix_SetPostMix(probe, nullptr);
    EXPECT_FALSE(engine().isOpening());
    EXPECT_TRUE(engine().isBackgroundMusicPaused());
    // The id handed out before the device was open must still name the same effect afterwards, and
    // stopEffect() below relies on it.
    EXPECT_TRUE(engine().isEffectPlaying(loop));
    EXPECT_FALSE(engine().isEffectPlaying(stopped));
    EXPECT_TRUE(heard());  // the looping effect
    engine().stopEffect(loop);
    EXPECT_FALSE(engine().isEffectPlaying(loop));
    EXPECT_FALSE(heard());  // the music is still paused
    engine().resumeBackgroundMusic();
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());
}

TEST_F(AudioEngineBeforeOpen, EndingWhileTheDeviceOpensDropsItAndTheNextSoundOpensAgain) {
    engine().playBackgroundMusic("Sounds/Track.wav", true);
    ASSERT_TRUE(engine().isOpening());
    // Cancels the opening while the worker may still be loading; the requested music is forgotten
    // as well.
    engine().end();
    EXPECT_FALSE(engine().isOpening());
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    // The library's loading comes back to nobody: no device is opened for it.
    ASSERT_TRUE(waitUntil([] {
        lb::Director::shared().mainLoop(1.0f / 60);
        return lb::BackgroundWork::pendingCount() == 0;
    }));
    EXPECT_FALSE(engine().isAvailable());

    // A new request after end() must start a fresh opening and not be held back by the cancelled
    // one.
    const AudioEngine::EffectId effect = engine().playEffect("Sounds/Short.wav", true);
    EXPECT_TRUE(engine().isOpening());
    ASSERT_TRUE(framesUntilOpen());
    Mix_SetPostMix(probe, nullptr);
    EXPECT_TRUE(engine().isEffectPlaying(effect));
    // Only what was asked for after end() plays; the earlier music must not come back with the new
    // device.
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(heard());
}

TEST(AudioEngineNoDevice, EveryCallIsANoOp) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because setenv() may invalidate the pointer that getenv() returned.
    std::string saved = old ? old : "";
    AudioEngine& engine = AudioEngine::shared();
    engine.end();
    // The final 1 replaces any driver already set, so that init() is bound to fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    EXPECT_FALSE(engine.init());
    EXPECT_FALSE(engine.isAvailable());
    engine.playBackgroundMusic("Sounds/Track.wav", true);
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic(true);
    // After a failed init() the answer is an invalid id, unlike before a first opening, when a
    // request is kept and gets a valid one.
    EXPECT_EQ(engine.playEffect("Sounds/Short.wav", true), AudioEngine::kInvalidEffect);
    engine.stopAllEffects();
    engine.unloadEffect("Sounds/Short.wav");

    // Put back as it was, set or unset: the fixtures do not overwrite an existing value, so the
    // bogus name would make later tests in this process fail to open a device.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    engine.end();
}

}  // namespace
