#pragma once

#include <SDL_mixer.h>

namespace lb::detail {

// The SDL_mixer functions the audio engine calls. Natively they are taken from the library
// when sound is first needed, not when the program starts: SDL_mixer brings its decoders and
// sound servers, some thirty libraries, that nothing before the first sound uses. The browser
// build links them in (a build-time choice: audio/loaded or audio/linked).
struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadMUS) loadMUS = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&::Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_LoadWAV) loadWAV = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_PlayChannel) playChannel = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_GetChunk) getChunk = nullptr;
};

// SDL_mixer, loaded once per process (thread-safe: the first caller loads it, the others wait);
// null when it cannot be loaded, and then `why` says why (the same text every time).
const MixerLibrary* mixerLibrary(const char** why);

}  // namespace lb::detail
