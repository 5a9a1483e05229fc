#pragma once

#include <SDL.h>

namespace lb::detail {

// The SDL rendering context textures are made in. A new context (the host re-created its
// surface) gets a new generation number, so textures know theirs is gone.
SDL_Renderer* currentSdlRenderer();
unsigned currentSdlGeneration();
void setCurrentSdlRenderer(SDL_Renderer* renderer);

// Initialises the SDL_image decoders once (PNG, JPEG, TIFF).
bool initImageDecoders();
// Initialises SDL_ttf once.
bool initTrueType();

}  // namespace lb::detail
