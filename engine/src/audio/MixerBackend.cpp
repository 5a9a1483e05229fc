#include "audio/MixerBackend.h"

#include "audio/MixerLibrary.h"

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

bool MixerBackend::loadLibrary() { return mixerLibrary(nullptr) != nullptr; }

MixerBackend* MixerBackend::open() {
    const char* why = nullptr;
    const MixerLibrary* mix = mixerLibrary(&why);
    if (!mix) {
        logProblem("audio: no SDL_mixer (%s); sounds are off", why);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logProblem("audio: no audio device (%s); sounds are off", SDL_GetError());
        return nullptr;
    }
    if (mix->openAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize, nullptr, 0) != 0) {
        logProblem("audio: cannot open the audio device (%s); sounds are off", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL picks its sample converters the first time any conversion is built, with no lock,
    // and effects are decoded (and converted) on workers: a worker racing another, or this
    // thread, could find no converter chosen yet and fail to load its sound. Choosing them here,
    // before any effect loads, leaves the workers nothing to race for.
    SDL_AudioCVT choose;
    SDL_BuildAudioCVT(&choose, AUDIO_U8, 1, 8000, MIX_DEFAULT_FORMAT, kChannels, kFrequency);
    auto* backend = new MixerBackend(*mix);
    backend->channelEffect_.assign(mix->allocateChannels(kInitialMixChannels), 0);
    return backend;
}

MixerBackend::~MixerBackend() {
    *alive_ = false;  // preloads still under way are thrown away
    mix_.haltMusic();
    mix_.haltChannel(-1);
    for (auto& entry : musics_) mix_.freeMusic(entry.second);
    for (auto& entry : chunks_) mix_.freeChunk(entry.second);
    mix_.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- music ---

Mix_Music* MixerBackend::music(const std::string& path) {
    return loadCached(musics_, path, mix_.loadMUS, "music");
}

void MixerBackend::preloadMusic(const std::string& path) { music(path); }

void MixerBackend::playMusic(const std::string& path, bool loop, float volume) {
    Mix_Music* track = music(path);
    if (!track) return;
    mix_.haltMusic();
    mix_.volumeMusic(toMixVolume(volume));
    if (mix_.playMusic(track, loop ? -1 : 0) != 0) {
        log("audio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    currentMusic_ = path;
    currentLoops_ = loop;
}

void MixerBackend::stopMusic(bool releaseData) {
    mix_.haltMusic();
    if (!releaseData || currentMusic_.empty()) return;
    auto found = musics_.find(currentMusic_);
    if (found != musics_.end()) {
        mix_.freeMusic(found->second);
        musics_.erase(found);
    }
    currentMusic_.clear();
}

void MixerBackend::pauseMusic() {
    if (mix_.playingMusic()) mix_.pauseMusic();
}

void MixerBackend::resumeMusic() {
    if (mix_.pausedMusic()) mix_.resumeMusic();
}

void MixerBackend::rewindMusic() {
    auto found = musics_.find(currentMusic_);
    if (found == musics_.end()) return;
    mix_.haltMusic();
    if (mix_.playMusic(found->second, currentLoops_ ? -1 : 0) != 0)
        log("audio: cannot play music %s (%s)", currentMusic_.c_str(), Mix_GetError());
}

bool MixerBackend::isMusicPlaying() const { return mix_.playingMusic() && !mix_.pausedMusic(); }

bool MixerBackend::isMusicPaused() const { return mix_.playingMusic() && mix_.pausedMusic(); }

void MixerBackend::setMusicVolume(float volume) { mix_.volumeMusic(toMixVolume(volume)); }

// --- effects ---

Mix_Chunk* MixerBackend::chunk(const std::string& path) {
    return loadCached(chunks_, path, mix_.loadWAV, "effect");
}

int MixerBackend::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        if (channelEffect_[channel] == id)
            return mix_.playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

bool MixerBackend::playEffect(const std::string& path, bool loop, float volume, unsigned id) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return false;
    int loops = loop ? -1 : 0;
    int channel = mix_.playChannel(-1, sound, loops);
    if (channel < 0) {
        // Every channel is busy: make room rather than drop the effect.
        int count = mix_.allocateChannels(static_cast<int>(channelEffect_.size()) * 2);
        channelEffect_.resize(static_cast<size_t>(count), 0);
        channel = mix_.playChannel(-1, sound, loops);
    }
    if (channel < 0) {
        log("audio: cannot play effect %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    mix_.volume(channel, toMixVolume(volume));
    channelEffect_[static_cast<size_t>(channel)] = id;
    return true;
}

void MixerBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) mix_.haltChannel(channel);
}

void MixerBackend::pauseEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) mix_.pause(channel);
}

void MixerBackend::resumeEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) mix_.resume(channel);
}

void MixerBackend::stopAllEffects() { mix_.haltChannel(-1); }

void MixerBackend::pauseAllEffects() { mix_.pause(-1); }

void MixerBackend::resumeAllEffects() { mix_.resume(-1); }

bool MixerBackend::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

namespace {
// An effect loaded by a worker, until the main thread takes it.
struct LoadedChunk {
    const MixerLibrary* mix = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::string why;
    ~LoadedChunk() {
        if (chunk) mix->freeChunk(chunk);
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
    const MixerLibrary* mix = &mix_;
    BackgroundWork::run(
        [loaded, full, mix] {
            loaded->mix = mix;
            loaded->chunk = mix->loadWAV(full.c_str());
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
        if (mix_.getChunk(static_cast<int>(channel)) == found->second)
            mix_.haltChannel(static_cast<int>(channel));
    }
    mix_.freeChunk(found->second);
    chunks_.erase(found);
}

void MixerBackend::setEffectsVolume(float volume) { mix_.volume(-1, toMixVolume(volume)); }

}  // namespace detail
}  // namespace lb
