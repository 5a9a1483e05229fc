// SDL_mixer linked into the program (the browser build has no libraries to load).
#include "audio/MixerLibrary.h"

namespace lb::detail {

// `why` is ignored: with the functions linked in there is nothing to fail, so the result is never
// null and the caller's text is left as it was.
const MixerLibrary* mixerLibrary(const char**) {
    static const MixerLibrary m = [] {
        // Members start out null, so a function added to MixerLibrary has to be assigned here as
        // well; otherwise a call through it would go to a null pointer.
        MixerLibrary t;
        t.openAudioDevice = &::Mix_OpenAudioDevice;
        t.closeAudio = &::Mix_CloseAudio;
        t.allocateChannels = &::Mix_AllocateChannels;
        t.loadMUS = &::Mix_LoadMUS;
        t.freeMusic = &::Mix_FreeMusic;
        t.playMusic = &::Mix_PlayMusic;
        t.haltMusic = &::Mix_HaltMusic;
        t.pauseMusic = &::Mix_PauseMusic;
        t.resumeMusic = &::Mix_ResumeMusic;
        t.playingMusic = &::Mix_PlayingMusic;
        t.pausedMusic = &::Mix_PausedMusic;
        t.volumeMusic = &::Mix_VolumeMusic;
        t.loadWAV = &::Mix_LoadWAV;
        t.freeChunk = &::Mix_FreeChunk;
        t.playChannel = &::Mix_PlayChannel;
        t.haltChannel = &::Mix_HaltChannel;
        t.pause = &::Mix_Pause;
        t.resume = &::Mix_Resume;
        t.playing = &::Mix_Playing;
        t.volume = &::Mix_Volume;
        t.getChunk = &::Mix_GetChunk;
        return t;
    }();
    return &m;
}

}  // namespace lb::detail
