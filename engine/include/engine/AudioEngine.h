#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

namespace detail {
class MixerBackend;
}

// Plays the game's sounds: one background-music channel and any number of short effects.
// Paths are resource paths (resolved through FileUtils). The first call that needs the audio
// device has the sound library loaded away from the game's thread and the device opened in a
// frame after that; what is asked for meanwhile (music, its pause, effects and their ids,
// preloads) is kept and played as soon as the device is open, and the queries answer as if it
// already played. When the device cannot be opened every call is a logged no-op. Main thread
// only.
class AudioEngine {
public:
    // Id of a playing effect; 0 is never a valid id (returned when nothing could be played).
    using EffectId = unsigned;
    static constexpr EffectId kInvalidEffect = 0;

    static AudioEngine& shared();

    // Opens the audio device now, on this thread (normally done lazily); false when no device
    // can be opened.
    bool init();
    // True once the device is open.
    bool isAvailable() const;
    // True while the device is being opened (what is asked for waits for it).
    bool isOpening() const { return opening_ != 0; }
    // Stops everything, frees every loaded sound and closes the device; the next call that
    // needs the device opens it again.
    void end();

    // --- background music (one track at a time) ---
    // Loads a track so that the first play starts without delay.
    void preloadBackgroundMusic(const std::string& path);
    // Starts a track from its beginning, replacing whatever played; loop: until stopped.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // Stops the music. Without releaseData the track stays loaded for a fast restart.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    // Continues a paused track where it was paused (nothing when none is paused).
    void resumeBackgroundMusic();
    // Starts the current track again from the beginning.
    void rewindBackgroundMusic();
    // True while a track is audible (started, not paused, not finished).
    bool isBackgroundMusicPlaying() const;
    // True while a track is paused.
    bool isBackgroundMusicPaused() const;
    // Volume 0..1 (kept across tracks).
    void setBackgroundMusicVolume(float volume0to1);
    float getBackgroundMusicVolume() const;

    // --- effects ---
    // Plays an effect once (or until stopped when loop); the id addresses this one playing.
    EffectId playEffect(const std::string& path, bool loop = false);
    // Stops one playing effect; an id that has finished (or was never valid) is ignored.
    void stopEffect(EffectId id);
    void pauseEffect(EffectId id);
    void resumeEffect(EffectId id);
    // Stops every effect, the looping ones too.
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // True while the effect with this id is still playing (paused counts as playing).
    bool isEffectPlaying(EffectId id) const;
    // Loads an effect so that its first play starts without delay.
    void preloadEffect(const std::string& path);
    // Stops every playing copy of the effect and frees its data.
    void unloadEffect(const std::string& path);
    // Volume 0..1 for every effect (kept across effects).
    void setEffectsVolume(float volume0to1);
    float getEffectsVolume() const;
    // Told the path of every effect asked for, before it plays (tests listen to what a screen
    // sounds like); nullptr stops it.
    void setEffectListener(std::function<void(const std::string& path)> listener);

    ~AudioEngine();

private:
    AudioEngine();
    // The open device; else null, and when `openIfClosed` its opening is under way.
    detail::MixerBackend* backend(bool openIfClosed);
    detail::MixerBackend* openBackend();
    void opened(unsigned attempt);
    EffectId nextEffectId();

    // What is asked for while the device is being opened.
    struct Waiting {
        std::vector<std::string> preloadedMusic, preloadedEffects;
        std::string music;  // the track to play (empty: none)
        bool musicLoops = false, musicPaused = false;
        struct Effect {
            std::string path;
            bool loop = false, paused = false;
            EffectId id = kInvalidEffect;
        };
        std::vector<Effect> effects;
    };

    std::unique_ptr<detail::MixerBackend> backend_;
    bool triedAndFailed_ = false;
    unsigned opening_ = 0;  // the opening under way (0: none); an end() makes it stale
    unsigned attempts_ = 0;
    Waiting waiting_;
    EffectId nextEffectId_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    std::function<void(const std::string&)> effectListener_;
};

}  // namespace lb
