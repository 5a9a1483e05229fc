#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL_mixer.h>

namespace lb {
namespace detail {

struct MixerLibrary;

// The open SDL_mixer device with every sound loaded on it. Exists only while the device is open;
// AudioEngine forwards to it. Music uses SDL_mixer's music stream, effects the mixing channels.
class MixerBackend {
public:
    // Loads SDL_mixer (any thread; once per process); false when it cannot be loaded. open()
    // loads it too: this is for loading it away from the game's thread first.
    static bool loadLibrary();
    // Opens the device; null (and a log line) when it cannot be opened.
    static MixerBackend* open();
    ~MixerBackend();
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    void preloadMusic(const std::string& path);
    void playMusic(const std::string& path, bool loop, float volume);
    void stopMusic(bool releaseData);
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    void setMusicVolume(float volume);

    // Plays the effect as `id` (the caller's, never 0); false when it cannot be played.
    bool playEffect(const std::string& path, bool loop, float volume, unsigned id);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool isEffectPlaying(unsigned id) const;
    // Loads the effect away from the frame (a play that comes first loads it at once).
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);

private:
    explicit MixerBackend(const MixerLibrary& mix) : mix_(mix) {}
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    // Mixing channel now playing the effect with this id, or -1.
    int channelOf(unsigned id) const;

    std::map<std::string, Mix_Music*> musics_;  // by the path the game gave
    std::string currentMusic_;                   // path of the track last started
    bool currentLoops_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by the path the game gave
    std::set<std::string> loading_;             // effects being preloaded in the background
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    const MixerLibrary& mix_;
    std::vector<unsigned> channelEffect_;       // effect id last started on each channel
};

}  // namespace detail
}  // namespace lb
