#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Ref.h"

struct SDL_Texture;
struct SDL_Surface;

namespace lb {

class Image;
namespace detail {
class PixelsToCome;
}

// Pixels on the drawing device. A texture of P pixels is P / content scale factor points.
// A texture made from a file knows its size at once (from the file's header) while its pixels
// are decoded away from the frame; they are uploaded when first drawn.
// A texture made from a file can be loaded again from it after the rendering context was
// re-created; one made from pixels in memory keeps a copy of them for that. Like everything
// that draws, textures belong to the main thread.
class Texture2D : public Object {
public:
    // Null when there is no rendering context or the upload fails (logged).
    static Texture2D* createWithImage(Image* image);
    // Loads and decodes the resource; null when that fails. Prefer TextureCache::addImage.
    static Texture2D* createWithFile(const std::string& path);
    // A texture of the given size whose pixels a worker is making (text, say): they are taken,
    // waiting for them if need be, when first drawn. Null for an empty size.
    static Texture2D* createWithPixelsToCome(std::shared_ptr<detail::PixelsToCome> pixels, int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // Size in points (pixels / content scale factor).
    Size getContentSize() const;
    // Where the pixels came from: the resolved file path, or empty for textures made in memory.
    const std::string& getPath() const { return path_; }

    // Smooth (linear) or blocky (nearest) scaling.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return antiAlias_; }

    // Uploads the pixels again (from the file, or from the kept copy) into the current rendering
    // context. Returns false when the source cannot be read any more.
    bool reload();

    // The device texture in the current rendering context, re-created on demand when the
    // context changed since it was made; null when there is none.
    SDL_Texture* getSDLTexture();
    // Changes (to a number never used before in the process) whenever the pixels are uploaded.
    unsigned long getUploadSerial() const { return uploadSerial_; }
    // The renderer draws the picture only from copies it scaled once: its own pixels go, to be
    // loaded again from the file the first time it is drawn otherwise (and then kept). Only for
    // pictures from files; false when they stay.
    bool releasePixelsForCopies();
    // Whether the file's pixels are still being decoded (not yet uploaded).
    bool isDecoding() const { return decoding_ != nullptr; }
    // For the renderer that makes its scaled copy straight from the pixels being decoded: the
    // decoding (a detail::PictureDecoding ticket), handed over; the picture's own pixels are
    // then never uploaded, as after releasePixelsForCopies, and the upload serial is a new one,
    // the copy's. Null (nothing changes) when there is no such decoding for this context.
    std::shared_ptr<void> handDecodingToCopy();
    // The copy from the handed-over pixels is made: whether they were all opaque.
    void copyMade(bool opaque);
    // It could not be made (why, logged): the picture draws as one that failed to load.
    void copyFailed(const std::string& why);

    // True when every pixel is fully opaque (known once the pixels were uploaded); such a
    // picture is drawn at full opacity without blending.
    bool isOpaque() const { return opaque_; }

protected:
    Texture2D() = default;
    bool initWithImage(Image* image, const std::string& path);
    bool initWithFile(const std::string& path);
    bool upload(Image* image);
    // Decodes the file's bytes and uploads them; false when they cannot be read or decoded.
    bool uploadFile(const std::string& path);
    // `opaque`: whether every pixel is fully opaque, where that is known already (else the
    // pixels are read to find out).
    bool uploadPixels(const void* pixels, int pitch, uint32_t format, int width, int height,
                      std::optional<bool> opaque = std::nullopt);
    bool uploadSurface(SDL_Surface* surface, std::optional<bool> opaque = std::nullopt);
    // A file's pixels still being decoded away from the frame: uploaded on first use.
    void finishDecoding();
    // A decoding no longer wanted: dropped, or its picture let go on a worker.
    void abandonDecoding();
    // Pixels made by a worker: kept (for a reload) and uploaded. False when there are none.
    bool finishPixelsToCome();
    void destroyDeviceTexture();

private:
    SDL_Texture* texture_ = nullptr;
    unsigned contextGeneration_ = 0;
    unsigned long uploadSerial_ = 0;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    bool antiAlias_ = true;
    bool opaque_ = false;
    bool released_ = false;    // pixels let go for the renderer's scaled copies
    bool keepPixels_ = false;  // needed again once: never let go again
    std::string path_;
    Ref<Image> kept_;  // for textures not backed by a file
    std::shared_ptr<void> decoding_;
    std::shared_ptr<detail::PixelsToCome> toCome_;
};

}  // namespace lb
