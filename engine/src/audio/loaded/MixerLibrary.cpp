// SDL_mixer loaded by name when sound is first needed.
#include "audio/MixerLibrary.h"

#include <mutex>
#include <string>

#include "loaded/SharedLibrary.h"

#ifndef LACEBLOOM_MIXER_SONAME
#define LACEBLOOM_MIXER_SONAME "libSDL2_mixer-2.0.so.0"
#endif

namespace lb::detail {

const MixerLibrary* mixerLibrary(const char** why) {
    static std::once_flag once;
    static MixerLibrary m;
    static bool loaded = false;
    static std::string problem;
    std::call_once(once, [] {
        static SharedLibrary library;
        std::string& p = problem;
        loaded = library.open(LACEBLOOM_MIXER_SONAME, p) && library.take(m.openAudioDevice, "Mix_OpenAudioDevice", p) &&
                 library.take(m.closeAudio, "Mix_CloseAudio", p) &&
                 library.take(m.allocateChannels, "Mix_AllocateChannels", p) &&
                 library.take(m.loadMUS, "Mix_LoadMUS", p) && library.take(m.freeMusic, "Mix_FreeMusic", p) &&
                 library.take(m.playMusic, "Mix_PlayMusic", p) && library.take(m.haltMusic, "Mix_HaltMusic", p) &&
                 library.take(m.pauseMusic, "Mix_PauseMusic", p) &&
                 library.take(m.resumeMusic, "Mix_ResumeMusic", p) &&
                 library.take(m.playingMusic, "Mix_PlayingMusic", p) &&
                 library.take(m.pausedMusic, "Mix_PausedMusic", p) &&
                 library.take(m.volumeMusic, "Mix_VolumeMusic", p) && library.take(m.loadWAV, "Mix_LoadWAV", p) &&
                 library.take(m.freeChunk, "Mix_FreeChunk", p) &&
                 library.take(m.playChannel, "Mix_PlayChannel", p) &&
                 library.take(m.haltChannel, "Mix_HaltChannel", p) && library.take(m.pause, "Mix_Pause", p) &&
                 library.take(m.resume, "Mix_Resume", p) && library.take(m.playing, "Mix_Playing", p) &&
                 library.take(m.volume, "Mix_Volume", p) && library.take(m.getChunk, "Mix_GetChunk", p);
    });
    if (!loaded && why) *why = problem.c_str();
    return loaded ? &m : nullptr;
}

}  // namespace lb::detail
