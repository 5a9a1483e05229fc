// SDL_mixer loaded by name when sound is first needed.
#include "audio/MixerLibrary.h"

#include <string>

#include "loaded/SharedLibrary.h"

#ifndef LACEBLOOM_MIXER_SONAME
// The build may define this name itself to load another file. The default carries the library's
// ABI number, the name under which Linux systems install it for running programs.
#define LACEBLOOM_MIXER_SONAME "libSDL2_mixer-2.0.so.0"
#endif

namespace lb::detail {

const MixerLibrary* mixerLibrary(const char** why) {
    return loadedOnce<MixerLibrary>(
        LACEBLOOM_MIXER_SONAME,
        [](SharedLibrary& l, MixerLibrary& m, std::string& p) {
            // The chain ends at the first take() that gives false, so one absent function fails
            // the whole table instead of leaving a null to be called later. A new member needs its
            // own take() here, and its name must be spelled exactly as exported: the compiler
            // cannot match the string to the member.
            return l.take(m.openAudioDevice, "Mix_OpenAudioDevice", p) && l.take(m.closeAudio, "Mix_CloseAudio", p) &&
                   l.take(m.allocateChannels, "Mix_AllocateChannels", p) && l.take(m.loadMUS, "Mix_LoadMUS", p) &&
                   l.take(m.freeMusic, "Mix_FreeMusic", p) && l.take(m.playMusic, "Mix_PlayMusic", p) &&
                   l.take(m.haltMusic, "Mix_HaltMusic", p) && l.take(m.pauseMusic, "Mix_PauseMusic", p) &&
                   l.take(m.resumeMusic, "Mix_ResumeMusic", p) && l.take(m.playingMusic, "Mix_PlayingMusic", p) &&
                   l.take(m.pausedMusic, "Mix_PausedMusic", p) && l.take(m.volumeMusic, "Mix_VolumeMusic", p) &&
                   l.take(m.loadWAV, "Mix_LoadWAV", p) && l.take(m.freeChunk, "Mix_FreeChunk", p) &&
                   l.take(m.playChannel, "Mix_PlayChannel", p) && l.take(m.haltChannel, "Mix_HaltChannel", p) &&
                   l.take(m.pause, "Mix_Pause", p) && l.take(m.resume, "Mix_Resume", p) &&
                   l.take(m.playing, "Mix_Playing", p) && l.take(m.volume, "Mix_Volume", p) &&
                   l.take(m.getChunk, "Mix_GetChunk", p);
        },
        why);
}

}  // namespace lb::detail
