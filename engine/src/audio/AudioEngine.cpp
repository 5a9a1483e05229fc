#include "engine/AudioEngine.h"

#include <algorithm>

#include "audio/MixerBackend.h"
#include "engine/FrameTimers.h"

namespace lb {

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

detail::MixerBackend* AudioEngine::backend(bool openIfClosed) const {
    // One failed attempt is enough: retrying on every effect would only repeat the log line.
    if (!backend_ && openIfClosed && !triedAndFailed_) {
        backend_.reset(detail::MixerBackend::open());
        triedAndFailed_ = !backend_;
        if (backend_) {
            backend_->setMusicVolume(musicVolume_);
            backend_->setEffectsVolume(effectsVolume_);
        }
    }
    return backend_.get();
}

bool AudioEngine::init() { return backend(true) != nullptr; }

bool AudioEngine::isAvailable() const { return backend_ != nullptr; }

void AudioEngine::end() {
    backend_.reset();
    triedAndFailed_ = false;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (auto* b = backend(true)) b->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    FrameTimers::Scope timer("music");
    if (auto* b = backend(true)) b->playMusic(path, loop, musicVolume_);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (auto* b = backend(false)) b->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (auto* b = backend(false)) b->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (auto* b = backend(false)) b->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    if (auto* b = backend(false)) b->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    auto* b = backend(false);
    return b && b->isMusicPlaying();
}

bool AudioEngine::isBackgroundMusicPaused() const {
    auto* b = backend(false);
    return b && b->isMusicPaused();
}

void AudioEngine::setBackgroundMusicVolume(float volume0to1) {
    musicVolume_ = std::clamp(volume0to1, 0.0f, 1.0f);
    if (auto* b = backend(false)) b->setMusicVolume(musicVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const { return musicVolume_; }

void AudioEngine::setEffectListener(std::function<void(const std::string&)> listener) {
    effectListener_ = std::move(listener);
}

AudioEngine::EffectId AudioEngine::playEffect(const std::string& path, bool loop) {
    FrameTimers::Scope timer("sound effect");
    if (effectListener_) effectListener_(path);
    auto* b = backend(true);
    return b ? b->playEffect(path, loop, effectsVolume_) : kInvalidEffect;
}

void AudioEngine::stopEffect(EffectId id) {
    if (auto* b = backend(false)) b->stopEffect(id);
}

void AudioEngine::pauseEffect(EffectId id) {
    if (auto* b = backend(false)) b->pauseEffect(id);
}

void AudioEngine::resumeEffect(EffectId id) {
    if (auto* b = backend(false)) b->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (auto* b = backend(false)) b->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    if (auto* b = backend(false)) b->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (auto* b = backend(false)) b->resumeAllEffects();
}

bool AudioEngine::isEffectPlaying(EffectId id) const {
    auto* b = backend(false);
    return b && b->isEffectPlaying(id);
}

void AudioEngine::preloadEffect(const std::string& path) {
    FrameTimers::Scope timer("sound preload");
    if (auto* b = backend(true)) b->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (auto* b = backend(false)) b->unloadEffect(path);
}

void AudioEngine::setEffectsVolume(float volume0to1) {
    effectsVolume_ = std::clamp(volume0to1, 0.0f, 1.0f);
    if (auto* b = backend(false)) b->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getEffectsVolume() const { return effectsVolume_; }

}  // namespace lb
