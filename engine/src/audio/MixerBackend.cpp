#include "audio/MixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/BackgroundWork.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace lb {
namespace detail {

namespace {

// The mixing format is the sounds' own (22.05 kHz mono): effects are kept decoded in it, a
// quarter of what 44.1 kHz stereo would hold for the same samples. SDL converts the mixed
// stream to whatever the device plays.
constexpr int kFrequency = 22050;
constexpr int kChannels = 1;
constexpr int kChunkSize = 512;  // about 23 ms
constexpr int kInitialMixChannels = 16;

int toMixVolume(float volume0to1) {
    return static_cast<int>(std::lround(std::clamp(volume0to1, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The sound loaded for a resource path, loading it on first use; null (reported) when the file
// is missing or not a sound. Kept by the path as given, so that loaded data plays even when the
// file has gone since.
template <class Sound, class Load>
Sound* loadCached(std::map<std::string, Sound*>& cache, const std::string& path, Load load,
                  const char* kind) {
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    FileUtils& files = FileUtils::shared();
    std::string full = files.fullPathForFilename(path);
    if (!files.isFileExist(full)) {
        files.notifyMissing(path);
        return nullptr;
    }
    Sound* loaded = load(full.c_str());
    if (!loaded) {
        log("audio: cannot load %s %s (%s)", kind, full.c_str(), Mix_GetError());
        return nullptr;
    }
    cache[path] = loaded;
    return loaded;
}

}  // namespace

MixerBackend* MixerBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logProblem("audio: no audio device (%s); sounds are off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize, nullptr, 0) != 0) {
        logProblem("audio: cannot open the audio device (%s); sounds are off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto* backend = new MixerBackend();
    backend->channelEffect_.assign(Mix_AllocateChannels(kInitialMixChannels), 0);
    return backend;
}

MixerBackend::~MixerBackend() {
    *alive_ = false;  // preloads still under way are thrown away
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : musics_) Mix_FreeMusic(entry.second);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- music ---

Mix_Music* MixerBackend::music(const std::string& path) {
    return loadCached(musics_, path, Mix_LoadMUS, "music");
}

void MixerBackend::preloadMusic(const std::string& path) { music(path); }

void MixerBackend::playMusic(const std::string& path, bool loop, float volume) {
    Mix_Music* track = music(path);
    if (!track) return;
    Mix_HaltMusic();
    Mix_VolumeMusic(toMixVolume(volume));
    if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) {
        log("audio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = path;
    currentLoops_ = loop;
}

void MixerBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (!releaseData || currentMusic_.empty()) return;
    auto found = musics_.find(currentMusic_);
    if (found != musics_.end()) {
        Mix_FreeMusic(found->second);
        musics_.erase(found);
    }
    currentMusic_.clear();
}

void MixerBackend::pauseMusic() {
    if (Mix_PlayingMusic()) Mix_PauseMusic();
}

void MixerBackend::resumeMusic() {
    if (Mix_PausedMusic()) Mix_ResumeMusic();
}

void MixerBackend::rewindMusic() {
    auto found = musics_.find(currentMusic_);
    if (found == musics_.end()) return;
    Mix_HaltMusic();
    if (Mix_PlayMusic(found->second, currentLoops_ ? -1 : 0) != 0)
        log("audio: cannot play music %s (%s)", currentMusic_.c_str(), Mix_GetError());
}

bool MixerBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

bool MixerBackend::isMusicPaused() const { return Mix_PlayingMusic() && Mix_PausedMusic(); }

void MixerBackend::setMusicVolume(float volume) { Mix_VolumeMusic(toMixVolume(volume)); }

// --- effects ---

Mix_Chunk* MixerBackend::chunk(const std::string& path) {
    return loadCached(chunks_, path, [](const char* file) { return Mix_LoadWAV(file); }, "effect");
}

int MixerBackend::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        if (channelEffect_[channel] == id)
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

unsigned MixerBackend::playEffect(const std::string& path, bool loop, float volume) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return 0;
    int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, sound, loops);
    if (channel < 0) {
        // Every channel is busy: make room rather than drop the effect.
        int count = Mix_AllocateChannels(static_cast<int>(channelEffect_.size()) * 2);
        channelEffect_.resize(static_cast<size_t>(count), 0);
        channel = Mix_PlayChannel(-1, sound, loops);
    }
    if (channel < 0) {
        log("audio: cannot play effect %s (%s)", path.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, toMixVolume(volume));
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    channelEffect_[static_cast<size_t>(channel)] = id;
    return id;
}

void MixerBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerBackend::pauseEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void MixerBackend::resumeEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void MixerBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void MixerBackend::pauseAllEffects() { Mix_Pause(-1); }

void MixerBackend::resumeAllEffects() { Mix_Resume(-1); }

bool MixerBackend::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

namespace {
// An effect loaded by a worker, until the main thread takes it.
struct LoadedChunk {
    Mix_Chunk* chunk = nullptr;
    std::string why;
    ~LoadedChunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};
}  // namespace

void MixerBackend::preloadEffect(const std::string& path) {
    if (chunks_.count(path) || loading_.count(path)) return;
    FileUtils& files = FileUtils::shared();
    const std::string full = files.fullPathForFilename(path);
    if (!files.isFileExist(full)) {
        files.notifyMissing(path);
        return;
    }
    loading_.insert(path);
    auto loaded = std::make_shared<LoadedChunk>();
    std::shared_ptr<bool> alive = alive_;
    BackgroundWork::run(
        [loaded, full] {
            loaded->chunk = Mix_LoadWAV(full.c_str());
            if (!loaded->chunk) loaded->why = Mix_GetError();
        },
        [this, loaded, alive, path, full] {
            if (!*alive) return;
            // Unloaded meanwhile, or played (and so loaded) first: this copy is not needed.
            if (loading_.erase(path) == 0 || chunks_.count(path)) return;
            if (!loaded->chunk) {
                log("audio: cannot load effect %s (%s)", full.c_str(), loaded->why.c_str());
                return;
            }
            chunks_[path] = loaded->chunk;
            loaded->chunk = nullptr;
        });
}

void MixerBackend::unloadEffect(const std::string& path) {
    loading_.erase(path);
    auto found = chunks_.find(path);
    if (found == chunks_.end()) return;
    for (size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == found->second)
            Mix_HaltChannel(static_cast<int>(channel));
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

void MixerBackend::setEffectsVolume(float volume) { Mix_Volume(-1, toMixVolume(volume)); }

}  // namespace detail
}  // namespace lb
