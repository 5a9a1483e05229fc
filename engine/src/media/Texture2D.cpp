#include "engine/Texture2D.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ResourceSurvey.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/FrameTimers.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "sdl/SdlContext.h"
#include "work/PictureDecoding.h"
#include "work/WorkerPool.h"

namespace lb {

Texture2D* Texture2D::createWithImage(Image* image) {
    Texture2D* texture = new Texture2D();
    return autoreleased(texture, texture->initWithImage(image, std::string()));
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
    Texture2D* texture = new Texture2D();
    return autoreleased(texture, texture->initWithFile(path));
}


// The size is given up front, so layout can use it before any pixels exist. The job is completed
// by the first getSDLTexture with a renderer, or by reload.
Texture2D* Texture2D::createWithPixelsToCome(std::shared_ptr<detail::PixelsToCome> pixels, int width, int height) {
    Texture2D* texture = new Texture2D();
    const bool ok = pixels && width > 0 && height > 0;
    if (ok) {
        texture->pixelsWide_ = width;
        texture->pixelsHigh_ = height;
        texture->toCome_ = std::move(pixels);
        texture->contextGeneration_ = detail::currentSdlGeneration();
    }
    return autoreleased(texture, ok);
}

bool Texture2D::finishPixelsToCome() {
    // Taken off the member first, so a job that failed is not finished a second time.
    std::shared_ptr<detail::PixelsToCome> pixels = std::move(toCome_);
    toCome_.reset();
    {
        // Counted apart: how often the drawing found them ready, made them itself or waited.
        const auto start = std::chrono::steady_clock::now();
        const auto how = detail::WorkerPool::finish(pixels);
        FrameTimers::add(how == detail::WorkerPool::Finished::AlreadyDone ? "pixels ready"
                         : how == detail::WorkerPool::Finished::Waited  ? "pixels waited for"
                                                                        : "pixels made at draw",
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!pixels->problem.empty()) log("%s", pixels->problem.c_str());
    // Four bytes a pixel: a 10 x 10 picture needs exactly 400, and any other count is treated as a
    // failed job.
    if (pixels->rgba.size() != size_t(pixels->width) * size_t(pixels->height) * 4) return false;
    Image* image = Image::create();
    if (!image->initWithRawData(pixels->rgba.data(), pixels->width, pixels->height)) return false;
    // There is no file to go back to, so the image stays in memory for uploads to later contexts.
    kept_ = image;
    pixels.reset();
    if (!detail::currentSdlRenderer()) return true;
    return upload(image);
}

bool Texture2D::initWithFile(const std::string& path) {
    FrameTimers::Scope timer("picture file");
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    // Only the size is needed here: known from the survey of the resources, else read from the
    // header. A worker reads and decodes the rest.
    int w = 0, h = 0;
    detail::ResourceSurvey::File surveyed;
    if (path.empty() || !detail::ResourceSurvey::find(full, &surveyed) || !surveyed.picture) {
        FrameTimers::Scope headerTimer("picture header read");
        std::vector<uint8_t> header;
        if (path.empty() || !detail::readPictureHeader(full, header)) {
            FileUtils::shared().notifyMissing(path);
            return false;
        }
        // A picture that declares no size, or too big a one, is refused here as lb::Image refuses it.
        if (!detail::acceptedPictureSize(header, w, h)) {
            log("Image: cannot load %s (not a picture, a damaged header, or too big)", full.c_str());
            return false;
        }
    } else {
        w = surveyed.width;
        h = surveyed.height;
    }
    path_ = full;
    pixelsWide_ = w;
    pixelsHigh_ = h;
    // Without a rendering context yet (update-only runs) nothing is decoded until first use.
    if (!detail::currentSdlRenderer()) return true;
    detail::initImageDecoders();
    decoding_ = detail::PictureDecoding::start(full, detail::decodedPictureFormat());
    contextGeneration_ = detail::currentSdlGeneration();
    return true;
}

void Texture2D::finishDecoding() {
    FrameTimers::Scope timer("picture first drawn");
    auto job = std::static_pointer_cast<detail::PictureDecoding::Job>(decoding_);
    decoding_.reset();
    std::string why;
    std::optional<bool> opaque;  // found out by the worker that decoded it
    SDL_Surface* decoded = detail::PictureDecoding::take(job, why, &opaque);
    if (!decoded) {
        log("Image: cannot load %s (%s)", path_.c_str(), why.c_str());
        destroyDeviceTexture();
        contextGeneration_ = detail::currentSdlGeneration();
        return;
    }
    uploadSurface(decoded, opaque);
    detail::PictureDecoding::letGo(decoded);
}

// Drops pending work of either kind. Only the destructor can get here with toCome_ set, since
// reload and getSDLTexture finish it or return before they call this.
void Texture2D::abandonDecoding() {
    if (toCome_) detail::WorkerPool::abandon(std::move(toCome_));
    toCome_.reset();
    if (!decoding_) return;
    auto job = std::static_pointer_cast<detail::PictureDecoding::Job>(decoding_);
    decoding_.reset();
    detail::PictureDecoding::abandon(std::move(job));
}

Texture2D::~Texture2D() {
    FrameTimers::Scope timer("picture free");
    abandonDecoding();
    destroyDeviceTexture();
}

bool Texture2D::initWithImage(Image* image, const std::string& path) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    path_ = path;
    pixelsWide_ = image->getWidth();
    pixelsHigh_ = image->getHeight();
    // With a path the pixels can be read from the file again; without one this image is their only
    // source, and reload needs it.
    if (path_.empty()) kept_ = image;
    // Without a rendering context yet (update-only runs) the upload waits for first use.
    if (detail::currentSdlRenderer()) return upload(image);
    return true;
}

Size Texture2D::getContentSize() const {
    const float factor = Director::shared().getContentScaleFactor();
    const float f = factor > 0 ? factor : 1;
    // 200 pixels at a factor of 2 are 100 points; a factor of zero or less counts as 1.
    return Size(pixelsWide_ / f, pixelsHigh_ / f);
}

void Texture2D::destroyDeviceTexture() {
    // A texture of an earlier context went away with that context.
    // Draws of it the renderer still holds, and the frame being drawn, may still use it: it goes
    // once the frame has been shown.
    if (texture_ && contextGeneration_ == detail::currentSdlGeneration()) detail::destroyTextureLater(texture_);
    texture_ = nullptr;
}

bool Texture2D::upload(Image* image) {
    return uploadPixels(image->getData(), image->getWidth() * 4, SDL_PIXELFORMAT_RGBA32,
                        image->getWidth(), image->getHeight());
}

namespace {
// A new serial marks new pixels. getSDLTexture puts the old one back after loading the same pixels
// again.
unsigned long nextUploadSerial() {
    static unsigned long serial = 0;
    return ++serial;
}

bool offers(const SDL_RendererInfo& info, uint32_t format) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}
}  // namespace

bool Texture2D::uploadPixels(const void* pixels, int pitch, uint32_t format, int width,
                             int height, std::optional<bool> knownOpaque) {
    FrameTimers::Scope timer("picture upload");
    destroyDeviceTexture();
    SDL_Renderer* renderer = detail::currentSdlRenderer();
    contextGeneration_ = detail::currentSdlGeneration();
    if (!renderer) return false;
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    const bool software = known && info.name && std::strcmp(info.name, "software") == 0;
    // The software renderer's fast blitters want ARGB8888, and it hands out the texture's own
    // pixels to write into: converted there directly. A GPU takes decoded RGBA bytes as they
    // are (on llvmpipe five times faster than ARGB8888, which it swizzles on the way in), so
    // those go up unconverted; other formats are converted once and uploaded.
    const bool asTheyAre = !software && known && (format == SDL_PIXELFORMAT_RGBA32 ||
                                                  format == detail::kTextureFormat) &&
                           offers(info, format);
    const uint32_t textureFormat = asTheyAre ? format : detail::kTextureFormat;
    const int access = software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = detail::takeRetiredTexture(renderer, textureFormat, access, width, height);
    if (!t) t = SDL_CreateTexture(renderer, textureFormat, access, width, height);
    if (!t) {
        log("Texture2D: cannot create a %d x %d texture (%s)", width, height, SDL_GetError());
        return false;
    }
    bool ok = false;
    bool opaque = false;
    // Read from the pixels as the texture holds them, unless the caller knows already.
    auto opaqueOf = [knownOpaque, width, height](const void* at, int atPitch, uint32_t atFormat) {
        return knownOpaque ? *knownOpaque
                           : detail::allOpaque(static_cast<const uint8_t*>(at), atPitch, width, height, atFormat);
    };
    if (software) {
        void* into = nullptr;
        int intoPitch = 0;
        if (SDL_LockTexture(t, nullptr, &into, &intoPitch) == 0) {
            ok = SDL_ConvertPixels(width, height, format, pixels, pitch, textureFormat, into,
                                   intoPitch) == 0;
            if (ok) opaque = opaqueOf(into, intoPitch, textureFormat);
            SDL_UnlockTexture(t);
        }
    } else if (asTheyAre) {
        ok = SDL_UpdateTexture(t, nullptr, pixels, pitch) == 0;
        if (ok) opaque = opaqueOf(pixels, pitch, format);
    } else {
        std::vector<uint8_t> converted(size_t(width) * 4 * size_t(height));
        ok = SDL_ConvertPixels(width, height, format, pixels, pitch, textureFormat,
                               converted.data(), width * 4) == 0 &&
             SDL_UpdateTexture(t, nullptr, converted.data(), width * 4) == 0;
        if (ok) opaque = opaqueOf(converted.data(), width * 4, textureFormat);
    }
    if (!ok) {
        log("Texture2D: cannot upload pixels (%s)", SDL_GetError());
        SDL_DestroyTexture(t);
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, antiAlias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture_ = t;
    opaque_ = opaque;
    uploadSerial_ = nextUploadSerial();
    pixelsWide_ = width;
    pixelsHigh_ = height;
    return true;
}

bool Texture2D::uploadSurface(SDL_Surface* decoded, std::optional<bool> opaque) {
    if (SDL_MUSTLOCK(decoded)) SDL_LockSurface(decoded);
    const bool ok = uploadPixels(decoded->pixels, decoded->pitch, decoded->format->format,
                                 decoded->w, decoded->h, opaque);
    if (SDL_MUSTLOCK(decoded)) SDL_UnlockSurface(decoded);
    return ok;
}

bool Texture2D::uploadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    Image::Format format = Image::Format::Unknown;
    SDL_Surface* decoded = nullptr;
    if (path.empty() || !FileUtils::shared().getFileData(path, bytes) ||
        !(decoded = detail::decodePicture(bytes.data(), bytes.size(), format, detail::decodedPictureFormat())))
        return false;
    const bool ok = uploadSurface(decoded);
    SDL_FreeSurface(decoded);
    return ok;
}

// Brings the pixels back from the first source there is: a pending job, the kept image, then the
// file.
bool Texture2D::reload() {
    if (toCome_) return finishPixelsToCome();
    abandonDecoding();  // a decoding under way is overtaken
    released_ = false;
    if (kept_) return upload(kept_);
    if (!uploadFile(path_)) {
        log("Texture2D: cannot reload %s", path_.c_str());
        // The old texture may still be there if the file could not be read. It goes too, so a
        // failed reload shows nothing rather than the earlier picture.
        destroyDeviceTexture();
        contextGeneration_ = detail::currentSdlGeneration();
        return false;
    }
    return true;
}

// Returns the texture to draw with, and may block while pending work is completed. Null means that
// there is no renderer yet or that the pixels could not be had.
SDL_Texture* Texture2D::getSDLTexture() {
    const unsigned generation = detail::currentSdlGeneration();
    if (toCome_) {
        // Leaves the job in place, to be finished once there is a renderer.
        if (!detail::currentSdlRenderer()) return nullptr;
        finishPixelsToCome();
        return texture_;
    }
    if (decoding_) {
        if (contextGeneration_ == generation) {
            finishDecoding();
            return texture_;
        }
        abandonDecoding();  // started for a context that is gone: loaded again below
    }
    if (contextGeneration_ != generation) {
        // Made before this context existed: upload again (once; a failure is not retried).
        if (!detail::currentSdlRenderer()) return nullptr;
        reload();
    } else if (released_) {
        // The same pixels again: the renderer's copies of them stay good.
        released_ = false;
        // From now on releasePixelsForCopies refuses, so a picture that is needed itself is not
        // dropped and loaded again in turns.
        keepPixels_ = true;
        const unsigned long serial = uploadSerial_;
        if (uploadFile(path_)) uploadSerial_ = serial;
        else log("Texture2D: cannot load %s again", path_.c_str());
    }
    return texture_;
}

// Gives up the device texture while copies of its pixels serve instead. Only a texture that can be
// read from its file again qualifies, so one with a kept image, no path or a decoding under way is
// refused.
bool Texture2D::releasePixelsForCopies() {
    if (keepPixels_ || released_ || path_.empty() || kept_ || decoding_ || !texture_ ||
        contextGeneration_ != detail::currentSdlGeneration())
        return false;
    // The texture is destroyed right here, not after the frame as in destroyDeviceTexture, so
    // draws still held must go out first.
    detail::flushHeldDrawing();
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    released_ = true;
    return true;
}

// Hands the running decoding to the caller, so this texture gets no upload of its own. It then
// counts as released, and getSDLTexture loads the file if the texture itself is wanted after all.
std::shared_ptr<void> Texture2D::handDecodingToCopy() {
    if (!decoding_ || keepPixels_ || path_.empty() || kept_ || contextGeneration_ != detail::currentSdlGeneration())
        return nullptr;
    std::shared_ptr<void> decoding = std::move(decoding_);
    decoding_.reset();
    destroyDeviceTexture();
    released_ = true;
    // uploadPixels, which normally gives the serial, does not run on this path.
    uploadSerial_ = nextUploadSerial();
    return decoding;
}

// Sets what uploadPixels would otherwise have found out from the pixels.
void Texture2D::copyMade(bool opaque) { opaque_ = opaque; }

void Texture2D::copyFailed(const std::string& why) {
    log("Image: cannot load %s (%s)", path_.c_str(), why.c_str());
    // No longer released, so getSDLTexture returns null instead of reading the bad file again.
    released_ = false;
    destroyDeviceTexture();
    contextGeneration_ = detail::currentSdlGeneration();
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    // Without a live texture the flag alone is enough: the next upload applies it.
    if (texture_ && contextGeneration_ == detail::currentSdlGeneration()) {
        detail::flushHeldDrawing();  // held draws keep the sampling they were asked with
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    if (texture_ && contextGeneration_ == detail::currentSdlGeneration()) {
        // Draws already held were asked for with the smooth sampling and must go out before it
        // changes.
        detail::flushHeldDrawing();
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
}

}  // namespace lb
