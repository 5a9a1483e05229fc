#include "engine/Texture2D.h"

#include <SDL.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "sdl/SdlContext.h"

namespace lb {

Texture2D* Texture2D::createWithImage(Image* image) {
    Texture2D* texture = new Texture2D();
    return autoreleased(texture, texture->initWithImage(image, std::string()));
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
    Image* image = Image::createWithFile(path);
    if (!image) return nullptr;
    Texture2D* texture = new Texture2D();
    return autoreleased(texture,
                        texture->initWithImage(image, FileUtils::shared().fullPathForFilename(path)));
}

Texture2D::~Texture2D() { destroyDeviceTexture(); }

bool Texture2D::initWithImage(Image* image, const std::string& path) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    path_ = path;
    pixelsWide_ = image->getWidth();
    pixelsHigh_ = image->getHeight();
    if (path_.empty()) kept_ = image;
    // Without a rendering context yet (update-only runs) the upload waits for first use.
    if (detail::currentSdlRenderer()) return upload(image);
    return true;
}

Size Texture2D::getContentSize() const {
    const float factor = Director::shared().getContentScaleFactor();
    const float f = factor > 0 ? factor : 1;
    return Size(pixelsWide_ / f, pixelsHigh_ / f);
}

void Texture2D::destroyDeviceTexture() {
    // A texture of an earlier context went away with that context.
    if (texture_ && contextGeneration_ == detail::currentSdlGeneration()) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
}

bool Texture2D::upload(Image* image) {
    destroyDeviceTexture();
    SDL_Renderer* renderer = detail::currentSdlRenderer();
    contextGeneration_ = detail::currentSdlGeneration();
    if (!renderer) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image->getWidth(), image->getHeight());
    if (!t) {
        log("Texture2D: cannot create a %d x %d texture (%s)", image->getWidth(),
            image->getHeight(), SDL_GetError());
        return false;
    }
    if (SDL_UpdateTexture(t, nullptr, image->getData(), image->getWidth() * 4) != 0) {
        log("Texture2D: cannot upload pixels (%s)", SDL_GetError());
        SDL_DestroyTexture(t);
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, antiAlias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture_ = t;
    static unsigned long serial = 0;
    uploadSerial_ = ++serial;
    pixelsWide_ = image->getWidth();
    pixelsHigh_ = image->getHeight();
    return true;
}

bool Texture2D::reload() {
    Image* image = kept_;
    if (!image) {
        image = Image::create();
        std::vector<uint8_t> bytes;
        if (path_.empty() || !FileUtils::shared().getFileData(path_, bytes) ||
            !image->initWithImageData(bytes.data(), bytes.size())) {
            log("Texture2D: cannot reload %s", path_.c_str());
            destroyDeviceTexture();
            contextGeneration_ = detail::currentSdlGeneration();
            return false;
        }
    }
    return upload(image);
}

SDL_Texture* Texture2D::getSDLTexture() {
    const unsigned generation = detail::currentSdlGeneration();
    if (contextGeneration_ != generation) {
        // Made before this context existed: upload again (once; a failure is not retried).
        if (!detail::currentSdlRenderer()) return nullptr;
        reload();
    }
    return texture_;
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    if (texture_ && contextGeneration_ == detail::currentSdlGeneration())
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    if (texture_ && contextGeneration_ == detail::currentSdlGeneration())
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

}  // namespace lb
