/*
 * Plays music and effects through a MixerBackend that is opened on first need, without holding up
 * the caller. The first preload or play starts loading the library on a worker; until the device
 * is open, requests collect in waiting_, and openBackend then replays them. Stop, pause, resume
 * and unload act on the backend if there is one and on waiting_ as well, so a queued sound obeys
 * them too. A failed opening turns requests away until end clears the failure.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

#include "audio/MixerBackend.h"
#include "engine/BackgroundWork.h"
#include "engine/FrameTimers.h"
#include "engine/Log.h"

namespace lb {

namespace {
// Effects asked for while the device opens that are kept to be played once it is open (a
// burst beyond this would only come out as noise).
constexpr size_t kMostWaitingEffects = 32;
}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

detail::MixerBackend* AudioEngine::backend(bool openIfClosed) {
    if (backend_ || !openIfClosed || triedAndFailed_ || opening_) return backend_.get();
    // The library (and the thirty it brings) is loaded on a worker; the device is opened on
    // this thread, in the frame that hears the library is there.
    opening_ = ++attempts_;
    // Copied into the callback so that opened can tell its own attempt from a later one: if end
    // runs and another sound starts attempt 2, the callback of attempt 1 finds opening_ at 2 and
    // does nothing.
    const unsigned attempt = opening_;
    BackgroundWork::run([] { detail::MixerBackend::loadLibrary(); }, [this, attempt] { opened(attempt); });
    return nullptr;
}

detail::MixerBackend* AudioEngine::openBackend() {
    // One failed attempt is enough: retrying on every effect would only repeat the log line.
    backend_.reset(detail::MixerBackend::open());
    triedAndFailed_ = !backend_;
    opening_ = 0;
    // The queue is emptied before the result is checked, so a failed opening drops what was
    // waiting.
    Waiting waiting = std::move(waiting_);
    waiting_ = Waiting();
    detail::MixerBackend* b = backend_.get();
    if (!b) return nullptr;
    b->setMusicVolume(musicVolume_);
    b->setEffectsVolume(effectsVolume_);
    for (const std::string& path : waiting.preloadedMusic) b->preloadMusic(path);
    for (const std::string& path : waiting.preloadedEffects) b->preloadEffect(path);
    if (!waiting.music.empty()) {
        b->playMusic(waiting.music, waiting.musicLoops, musicVolume_);
        if (waiting.musicPaused) b->pauseMusic();
    }
    // Effects keep the ids their callers already hold, so stopping or pausing by id still works
    // after the replay. One paused while waiting is started and paused at once, ready to be
    // resumed.
    for (const Waiting::Effect& e : waiting.effects) {
        if (b->playEffect(e.path, e.loop, effectsVolume_, e.id) && e.paused) b->pauseEffect(e.id);
    }
    return b;
}

// Also does nothing when init opened the device first, since openBackend sets opening_ to 0.
void AudioEngine::opened(unsigned attempt) {
    if (attempt != opening_) return;  // ended meanwhile
    openBackend();
}

// Opens the device on the calling thread instead of waiting for the worker, and replays the queue
// before returning. After a failure it returns false without another try.
bool AudioEngine::init() {
    if (!backend_ && !triedAndFailed_) openBackend();
    return backend_ != nullptr;
}

bool AudioEngine::isAvailable() const { return backend_ != nullptr; }

// Volumes, the listener and the id counter survive, so sounds after a reopening continue with the
// same settings and new ids.
void AudioEngine::end() {
    backend_.reset();
    triedAndFailed_ = false;
    opening_ = 0;
    waiting_ = Waiting();
}

AudioEngine::EffectId AudioEngine::nextEffectId() {
    const EffectId id = nextEffectId_++;
    // Keeps kInvalidEffect from being handed out as a real id when the counter wraps.
    if (nextEffectId_ == kInvalidEffect) nextEffectId_ = 1;
    return id;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    // The call may itself set opening_, so opening_ has to be tested after it.
    if (auto* b = backend(true)) b->preloadMusic(path);
    else if (opening_) waiting_.preloadedMusic.push_back(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    FrameTimers::Scope timer("music");
    if (auto* b = backend(true)) {
        b->playMusic(path, loop, musicVolume_);
    } else if (opening_) {
        // There is one slot for music: a later track replaces the one waiting.
        waiting_.music = path;
        waiting_.musicLoops = loop;
        waiting_.musicPaused = false;
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (auto* b = backend(false)) b->stopMusic(releaseData);
    // Without this, a track stopped while the device opens would start once it is open.
    waiting_.music.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    if (auto* b = backend(false)) b->pauseMusic();
    if (!waiting_.music.empty()) waiting_.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (auto* b = backend(false)) b->resumeMusic();
    waiting_.musicPaused = false;
}

void AudioEngine::rewindBackgroundMusic() {
    // A track still waiting starts from its beginning anyway.
    if (auto* b = backend(false)) b->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (backend_) return backend_->isMusicPlaying();
    // A waiting track counts as playing although nothing is heard yet.
    return !waiting_.music.empty() && !waiting_.musicPaused;
}

bool AudioEngine::isBackgroundMusicPaused() const {
    if (backend_) return backend_->isMusicPaused();
    return !waiting_.music.empty() && waiting_.musicPaused;
}

void AudioEngine::setBackgroundMusicVolume(float volume0to1) {
    // Kept even with no device; openBackend applies it later. A volume of 1.5 becomes 1.
    musicVolume_ = std::clamp(volume0to1, 0.0f, 1.0f);
    if (auto* b = backend(false)) b->setMusicVolume(musicVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const { return musicVolume_; }

void AudioEngine::setEffectListener(std::function<void(const std::string&)> listener) {
    effectListener_ = std::move(listener);
}

AudioEngine::EffectId AudioEngine::playEffect(const std::string& path, bool loop) {
    FrameTimers::Scope timer("sound effect");
    // Told of each request, even one that then fails or is not kept.
    if (effectListener_) effectListener_(path);
    if (auto* b = backend(true)) {
        const EffectId id = nextEffectId();
        return b->playEffect(path, loop, effectsVolume_, id) ? id : kInvalidEffect;
    }
    if (!opening_) return kInvalidEffect;
    // With 32 effects waiting, the 33rd is refused and the earlier ones stay.
    if (waiting_.effects.size() >= kMostWaitingEffects) {
        log("audio: the device is not open yet; %s is not kept", path.c_str());
        return kInvalidEffect;
    }
    Waiting::Effect effect;
    effect.path = path;
    effect.loop = loop;
    effect.id = nextEffectId();
    waiting_.effects.push_back(effect);
    return effect.id;
}

void AudioEngine::stopEffect(EffectId id) {
    if (auto* b = backend(false)) b->stopEffect(id);
    auto& effects = waiting_.effects;
    effects.erase(std::remove_if(effects.begin(), effects.end(), [id](const Waiting::Effect& e) { return e.id == id; }),
                  effects.end());
}

void AudioEngine::pauseEffect(EffectId id) {
    if (auto* b = backend(false)) b->pauseEffect(id);
    for (Waiting::Effect& e : waiting_.effects)
        if (e.id == id) e.paused = true;
}

void AudioEngine::resumeEffect(EffectId id) {
    if (auto* b = backend(false)) b->resumeEffect(id);
    for (Waiting::Effect& e : waiting_.effects)
        if (e.id == id) e.paused = false;
}

void AudioEngine::stopAllEffects() {
    if (auto* b = backend(false)) b->stopAllEffects();
    waiting_.effects.clear();
}

void AudioEngine::pauseAllEffects() {
    if (auto* b = backend(false)) b->pauseAllEffects();
    // Marks just the effects queued now; one asked for later starts unpaused.
    for (Waiting::Effect& e : waiting_.effects) e.paused = true;
}

void AudioEngine::resumeAllEffects() {
    if (auto* b = backend(false)) b->resumeAllEffects();
    for (Waiting::Effect& e : waiting_.effects) e.paused = false;
}

bool AudioEngine::isEffectPlaying(EffectId id) const {
    if (backend_) return backend_->isEffectPlaying(id);
    // A waiting effect counts as playing even when it is paused.
    for (const Waiting::Effect& e : waiting_.effects)
        if (e.id == id) return true;
    return false;
}

void AudioEngine::preloadEffect(const std::string& path) {
    FrameTimers::Scope timer("sound preload");
    if (auto* b = backend(true)) b->preloadEffect(path);
    else if (opening_) waiting_.preloadedEffects.push_back(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (auto* b = backend(false)) b->unloadEffect(path);
    // Both lists must lose the path, as replaying either a preload or a play would load the file
    // again.
    auto& preloaded = waiting_.preloadedEffects;
    preloaded.erase(std::remove(preloaded.begin(), preloaded.end(), path), preloaded.end());
    auto& effects = waiting_.effects;
    effects.erase(std::remove_if(effects.begin(), effects.end(), [&path](const Waiting::Effect& e) { return e.path == path; }),
                  effects.end());
}

void AudioEngine::setEffectsVolume(float volume0to1) {
    effectsVolume_ = std::clamp(volume0to1, 0.0f, 1.0f);
    if (auto* b = backend(false)) b->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getEffectsVolume() const { return effectsVolume_; }

}  // namespace lb
