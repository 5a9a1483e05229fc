/*
 * Turns encoded pictures into tightly packed RGBA pixels, four bytes each, and turns such pixels
 * back into PNG. Loading a file reads its bytes and hands them to the in-memory loader, which
 * decodes to a surface and converts that into the image's own buffer. Saving runs the other way,
 * through a surface laid over the buffer and a PNG encoder that writes to memory. The in-memory
 * loader and the saver set up the decoders themselves before using them.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "core/ResourceSurvey.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "media/PictureDecode.h"
#include "sdl/SdlContext.h"

namespace lb {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A growing memory buffer behind an SDL_RWops (for encoders that write through one).
struct MemorySink {
    std::vector<uint8_t> bytes;
    // May lie beyond the end of bytes after a seek; the next write then grows the buffer and the
    // gap is filled with zeros.
    size_t pos = 0;

    // Valid only once encodePNG has put the sink's address in data1, so that must happen before
    // the stream is used.
    static MemorySink& of(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }
    static Sint64 size(SDL_RWops* rw) { return Sint64(of(rw).bytes.size()); }
    // Any whence other than RW_SEEK_SET and RW_SEEK_CUR counts from the end: with 100 bytes held,
    // an offset of -4 gives position 96. A target before the start returns -1 and leaves the
    // position alone.
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemorySink& s = of(rw);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.pos)
                                                                             : Sint64(s.bytes.size());
        if (base + offset < 0) return -1;
        s.pos = size_t(base + offset);
        return Sint64(s.pos);
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    // Overwrites in place and grows only for what passes the end: 8 bytes written at position 96
    // of 100 leave 104. The result counts items, not bytes, as SDL expects.
    static size_t write(SDL_RWops* rw, const void* p, size_t size, size_t num) {
        MemorySink& s = of(rw);
        const size_t n = size * num;
        if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
        if (n) std::memcpy(s.bytes.data() + s.pos, p, n);
        s.pos += n;
        return num;
    }
    // Frees only the stream object. The sink belongs to encodePNG, so its bytes outlive the close.
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};

}  // namespace

Image* Image::create() { return autoreleased(new Image(), true); }

Image* Image::createWithFile(const std::string& path) {
    Image* image = new Image();
    return autoreleased(image, image->initWithImageFile(path));
}

// A picture already in the survey is answered from there, without reading the file; otherwise only
// its header is read, not its pixels decoded.
bool Image::readFileDimensions(const std::string& path, int& width, int& height, size_t* fileBytes) {
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    detail::ResourceSurvey::File surveyed;
    if (!full.empty() && detail::ResourceSurvey::find(full, &surveyed) && surveyed.picture) {
        width = surveyed.width;
        height = surveyed.height;
        if (fileBytes) *fileBytes = surveyed.bytes;
        return true;
    }
    std::vector<uint8_t> header;
    return !full.empty() && detail::readPictureHeader(full, header, fileBytes) &&
           detail::acceptedPictureSize(header, width, height);
}

namespace {

// A surface already in RGBA byte order is returned as it is, saving a second copy. Null means
// failure, with the reason in why.
SurfacePtr decodeRGBA(const uint8_t* data, size_t length, int maxSide, Image::Format& format, std::string& why) {
    SurfacePtr decoded(detail::decodePlainPicture(data, length, maxSide, format, why));
    if (!decoded || decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) why = std::string("cannot convert the picture (") + SDL_GetError() + ")";
    return rgba;
}

// Encodes a surface as PNG into memory, optionally without its alpha channel.
bool encodePNG(SDL_Surface* source, bool toRGB, std::vector<uint8_t>& out) {
    // Owns the RGB copy until encoding ends; the source stays the caller's.
    SurfacePtr converted;
    SDL_Surface* surface = source;
    if (toRGB) {
        converted.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0));
        if (!converted) return false;
        surface = converted.get();
    }
    MemorySink sink;
    SDL_RWops* mem = SDL_AllocRW();
    if (!mem) return false;
    mem->type = SDL_RWOPS_UNKNOWN;
    mem->size = MemorySink::size;
    mem->seek = MemorySink::seek;
    mem->read = MemorySink::read;
    mem->write = MemorySink::write;
    mem->close = MemorySink::close;
    mem->hidden.unknown.data1 = &sink;
    // The final 1 makes SDL_image close the stream, which frees mem through MemorySink::close, so
    // mem must not be used afterwards.
    const int rc = IMG_SavePNG_RW(surface, mem, 1);
    if (rc != 0 || sink.bytes.empty()) return false;
    out = std::move(sink.bytes);
    return true;
}

}  // namespace

void Image::initDecoders() { detail::initImageDecoders(); }

bool Image::recodeAsPNG(const uint8_t* data, size_t length, int maxSide, bool toRGB, std::vector<uint8_t>& png,
                        std::string& why) {
    Format format = Format::Unknown;
    SurfacePtr rgba = decodeRGBA(data, length, maxSide, format, why);
    if (!rgba) return false;
    if (!encodePNG(rgba.get(), toRGB, png)) {
        why = std::string("cannot encode the picture (") + IMG_GetError() + ")";
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    detail::initImageDecoders();
    Format format = Format::Unknown;
    std::string why;
    SurfacePtr decoded(detail::decodePlainPicture(data, length, kMaxSide, format, why));
    if (!decoded) {
        log("Image: %s", why.c_str());
        return false;
    }
    // Converted once, straight into the image's own pixels.
    std::vector<uint8_t> pixels(size_t(decoded->w) * 4 * size_t(decoded->h));
    // Some surfaces, such as RLE-encoded ones, have readable pixels only while locked.
    if (SDL_MUSTLOCK(decoded.get())) SDL_LockSurface(decoded.get());
    // Source rows are stepped by the surface's pitch, which may include padding; the target has
    // none, so a picture 10 wide takes 40 bytes a row.
    const int rc = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                                     decoded->pitch, SDL_PIXELFORMAT_RGBA32, pixels.data(), decoded->w * 4);
    if (SDL_MUSTLOCK(decoded.get())) SDL_UnlockSurface(decoded.get());
    if (rc != 0) {
        log("Image: cannot convert the picture (%s)", SDL_GetError());
        return false;
    }
    // Set only after decoding and conversion have succeeded, so a failed load leaves the earlier
    // picture whole.
    width_ = decoded->w;
    height_ = decoded->h;
    format_ = format;
    pixels_ = std::move(pixels);
    return true;
}

namespace detail {

SDL_Surface* decodePicture(const uint8_t* data, size_t length, Image::Format& format, uint32_t plainFormat) {
    initImageDecoders();
    std::string why;
    SurfacePtr decoded(decodePlainPicture(data, length, Image::kMaxSide, format, why, plainFormat));
    if (!decoded) log("Image: %s", why.c_str());
    // Ownership passes to the caller, who must free the surface; null after a logged failure.
    return decoded.release();
}

}  // namespace detail

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared().getFileData(path, bytes)) {
        FileUtils::shared().notifyMissing(path);
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        // The data loader knows only bytes, so the file is named here.
        log("Image: cannot load %s", FileUtils::shared().fullPathForFilename(path).c_str());
        return false;
    }
    return true;
}

// Copies width * height * 4 bytes, so the caller must supply rows without padding: 2 by 3 pixels
// need 24 bytes.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    format_ = Format::Raw;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

bool Image::hasAlpha() const {
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) return true;
    }
    return false;
}

// Packs red into the highest byte and alpha into the lowest, so opaque red is 0xFF0000FF. In an
// image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. Outside the image the result is 0,
// the same as a fully transparent black pixel.
uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Image::saveToFile(const std::string& path, bool toRGB) const {
    if (pixels_.empty() || path.empty()) return false;
    const std::string full = path[0] == '/' ? path : FileUtils::shared().getWritablePath() + path;
    detail::initImageDecoders();
    // The surface borrows pixels_ instead of copying, so the buffer must stay unchanged while it
    // exists. SDL takes a non-const pointer, but encoding only reads.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels_.data()), width_, height_, 32, width_ * 4,
        SDL_PIXELFORMAT_RGBA32));
    if (!surface) return false;
    // Encode into memory, then write the file in one atomic step.
    std::vector<uint8_t> png;
    if (!encodePNG(surface.get(), toRGB, png)) {
        log("Image: cannot encode %s (%s)", full.c_str(), IMG_GetError());
        return false;
    }
    if (!FileUtils::writeFileAtomically(full, png.data(), png.size())) {
        logProblem("Image: cannot write %s", full.c_str());
        return false;
    }
    return true;
}

}  // namespace lb
