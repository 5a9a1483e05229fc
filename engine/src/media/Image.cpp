/*
 * Decodes PNG, JPEG and TIFF data into four-byte RGBA pixels through SDL_image, and encodes pixels
 * back as PNG. The loading paths meet in decodePlain, which recognises the format by its first
 * bytes, reads the declared size with the small header parsers here and refuses a bad one before
 * SDL_image allocates anything. Image then keeps tightly packed rows that hasAlpha, pixelAt and
 * saveToFile index directly, while the detail functions hand the decoded surface itself to their
 * caller. The decoders have to be set up first: some entry points do it themselves, while
 * recodeAsPNG and decodePictureQuietly leave it to their callers.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "core/ResourceSurvey.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "sdl/SdlContext.h"
#include "work/PictureDecoding.h"

namespace lb {

namespace {

uint32_t be32(const uint8_t* p) {
    // Each byte is widened before its shift: a plain uint8_t promotes to int, where 0x80 << 24
    // does not fit. Bytes 00 00 02 80 give 640.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Reads the width and height a PNG declares in its header chunk.
bool pngSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    // The signature takes 8 bytes and the chunk's length 4, so its type stands at 12, the width at
    // 16 and the height at 20; 24 bytes are enough to read both.
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

// Walks the JPEG markers to the first frame header and reads its size.
bool jpegSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    // Starts after the two-byte start marker, which detectFormat has already matched.
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return false;
        const uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone, with no length after them; reading one would take the next
        // marker's bytes for a length and lose the place.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's, hence the step of 2 + len
        // below. A segment FF E0 00 10 at offset 2 has length 16, so the next marker is looked for
        // at 20. A length under 2 is impossible and ends the walk.
        const size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
        if (len < 2) return false;
        // C0 to CF are frame headers except for three in the range: C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic coding conditions).
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                         marker != 0xCC;
        if (sof) {
            if (i + 9 > n) return false;
            // One byte of sample precision follows the length, then the height comes before the
            // width.
            h = (uint32_t(d[i + 5]) << 8) | d[i + 6];
            w = (uint32_t(d[i + 7]) << 8) | d[i + 8];
            return true;
        }
        i += 2 + len;
    }
    // The data ended before a frame header, as it can when only the start of a file was read.
    return false;
}

// Reads the width and height in the first directory of a TIFF.
bool tiffSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 8) return false;
    // The caller has matched "II" or "MM", so the first letter settles the byte order for both
    // readers below.
    const bool little = d[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8
                      : uint32_t(d[at]) << 8 | uint32_t(d[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    const size_t ifd = u32(4);
    // The directory can lie anywhere after the 8-byte header. Its offset is checked before its
    // entry count is read.
    if (ifd < 8 || ifd + 2 > n) return false;
    const size_t count = u16(ifd);
    bool haveW = false, haveH = false;
    for (size_t i = 0; i < count; ++i) {
        // An entry is 12 bytes: tag, type, a four-byte count and a four-byte value. One that runs
        // past the data fails the whole read, even when both sizes were found before it.
        const size_t e = ifd + 2 + i * 12;
        if (e + 12 > n) return false;
        const uint32_t tag = u16(e), type = u16(e + 2);
        // Type 3 is a 16-bit value, stored in the first two bytes of the field. In a big-endian
        // file 640 is 02 80 00 00, which u32 would read as 41943040.
        const uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
        if (tag == 256) w = value, haveW = true;
        if (tag == 257) h = value, haveH = true;
    }
    return haveW && haveH;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A growing memory buffer behind an SDL_RWops (for encoders that write through one).
struct MemorySink {
    std::vector<uint8_t> bytes;
    size_t pos = 0;

    // encodePNG stores the sink's address in data1; these callbacks have no other way to reach it.
    static MemorySink& of(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }
    static Sint64 size(SDL_RWops* rw) { return Sint64(of(rw).bytes.size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        MemorySink& s = of(rw);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.pos)
                                                                             : Sint64(s.bytes.size());
        // Seeking past the end is allowed: the next write grows the buffer and the gap is filled
        // with zeros.
        if (base + offset < 0) return -1;
        s.pos = size_t(base + offset);
        return Sint64(s.pos);
    }
    // The sink is for writing only, so a read reports no data.
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* rw, const void* p, size_t size, size_t num) {
        MemorySink& s = of(rw);
        const size_t n = size * num;
        // Grows only by what reaches past the end; a write after seeking back overwrites. With 10
        // bytes held and pos at 8, writing 4 makes the size 12.
        if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
        if (n) std::memcpy(s.bytes.data() + s.pos, p, n);
        s.pos += n;
        return num;
    }
    static int close(SDL_RWops* rw) {
        // Frees only the SDL_RWops. The sink and its bytes belong to encodePNG, which reads them
        // after the close.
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

Image::Format Image::detectFormat(const uint8_t* d, size_t n) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Null data is Unknown, and each signature is compared only when enough bytes are there. The
    // TIFF test takes the number 42 in the byte order its two letters announce.
    if (!d) return Format::Unknown;
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return Format::PNG;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::JPEG;
    if (n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return Format::TIFF;
    return Format::Unknown;
}

bool Image::readFileDimensions(const std::string& path, int& width, int& height, size_t* fileBytes) {
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    detail::ResourceSurvey::File surveyed;
    // A file the survey knows as a picture is answered from there, without reading its header
    // again. Anything else falls through to the header read, and a path that resolves to nothing
    // fails.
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

bool Image::readDimensions(const uint8_t* data, size_t length, int& width, int& height) {
    const Format format = detectFormat(data, length);
    // The parsers write to locals because they can fail halfway, for instance a TIFF with a width
    // but no height; the caller's variables change only on success.
    uint32_t w = 0, h = 0;
    bool sized = false;
    if (format == Format::PNG) sized = pngSize(data, length, w, h);
    if (format == Format::JPEG) sized = jpegSize(data, length, w, h);
    if (format == Format::TIFF) sized = tiffSize(data, length, w, h);
    // A size above INT32_MAX would turn negative in the casts below. Zero does pass here, and
    // decodePlain refuses it.
    if (!sized || w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return false;
    width = int(w);
    height = int(h);
    return true;
}

namespace {

// Decodes a picture of at most maxSide pixels a side into a surface of 24- or 32-bit pixels
// (decodeRGBA: RGBA ones). Touches no engine object and does not log (it may run on a worker
// thread); the reason of a failure goes to why.
SurfacePtr decodePlain(const uint8_t* data, size_t length, int maxSide, Image::Format& format, std::string& why) {
    format = Image::detectFormat(data, length);
    if (format == Image::Format::Unknown) {
        why = "data is not a PNG, JPEG or TIFF picture";
        return nullptr;
    }
    // SDL_RWFromConstMem takes the length as an int.
    if (length > size_t(INT32_MAX)) {
        why = "picture data too long";
        return nullptr;
    }
    int w = 0, h = 0;
    if (!Image::readDimensions(data, length, w, h)) {
        why = "damaged picture header";
        return nullptr;
    }
    // Checked before decoding: a small file can declare a picture of gigabytes.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        why = "refusing a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return nullptr;
    }
    // Reads the caller's bytes in place, without a copy, so data has to stay valid until the
    // SDL_RWclose below.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* raw = nullptr;
    switch (format) {
        case Image::Format::PNG: raw = IMG_LoadPNG_RW(rw); break;
        case Image::Format::JPEG: raw = IMG_LoadJPG_RW(rw); break;
        case Image::Format::TIFF: raw = IMG_LoadTIF_RW(rw); break;
        default: break;
    }
    // The loaders leave the stream open, so it is closed here whether or not decoding succeeded.
    SDL_RWclose(rw);
    SurfacePtr decoded(raw);
    if (!decoded) {
        why = std::string("cannot decode the picture (") + IMG_GetError() + ")";
        return nullptr;
    }
    // Checked again on the surface, since callers size buffers from it and the first check knew
    // only what the header parsers here had read.
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > maxSide || decoded->h > maxSide) {
        why = "refusing a picture of " + std::to_string(decoded->w) + " x " + std::to_string(decoded->h) + " pixels";
        return nullptr;
    }
    // Pictures with a palette or a colour key become plain pixels here; others stay as decoded,
    // for one conversion straight into where they go.
    if (decoded->format->BytesPerPixel < 3 || SDL_HasColorKey(decoded.get())) {
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!decoded) why = std::string("cannot convert the picture (") + SDL_GetError() + ")";
    }
    return decoded;
}

SurfacePtr decodeRGBA(const uint8_t* data, size_t length, int maxSide, Image::Format& format, std::string& why) {
    SurfacePtr decoded = decodePlain(data, length, maxSide, format, why);
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness. A surface already in
    // that format is returned without another copy.
    if (!decoded || decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) why = std::string("cannot convert the picture (") + SDL_GetError() + ")";
    return rgba;
}

// Encodes a surface as PNG into memory, optionally without its alpha channel.
bool encodePNG(SDL_Surface* source, bool toRGB, std::vector<uint8_t>& out) {
    SurfacePtr converted;
    SDL_Surface* surface = source;
    if (toRGB) {
        // converted owns the RGB copy until the function returns; surface only points at it or at
        // the caller's source.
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
    // The last argument has SDL_image close mem, which runs MemorySink::close, so it is not closed
    // again here. sink outlives it on the stack.
    const int rc = IMG_SavePNG_RW(surface, mem, 1);
    if (rc != 0 || sink.bytes.empty()) return false;
    // out is replaced only once the encoding has succeeded.
    out = std::move(sink.bytes);
    return true;
}

}  // namespace

void Image::initDecoders() { detail::initImageDecoders(); }

bool Image::recodeAsPNG(const uint8_t* data, size_t length, int maxSide, bool toRGB, std::vector<uint8_t>& png,
                        std::string& why) {
    Format format = Format::Unknown;
    // Goes through RGBA even when toRGB is set; encodePNG then drops the alpha. The limit on the
    // sides is the caller's, not kMaxSide.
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
    SurfacePtr decoded = decodePlain(data, length, kMaxSide, format, why);
    if (!decoded) {
        log("Image: %s", why.c_str());
        return false;
    }
    // Converted once, straight into the image's own pixels.
    std::vector<uint8_t> pixels(size_t(decoded->w) * 4 * size_t(decoded->h));
    // The pixels of a surface that needs locking may be read only between these two calls, so it
    // is unlocked before rc is looked at.
    if (SDL_MUSTLOCK(decoded.get())) SDL_LockSurface(decoded.get());
    // The source rows may be padded to decoded->pitch; the destination's are exactly width * 4
    // bytes, the layout pixelAt and saveToFile count on.
    const int rc = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                                     decoded->pitch, SDL_PIXELFORMAT_RGBA32, pixels.data(), decoded->w * 4);
    if (SDL_MUSTLOCK(decoded.get())) SDL_UnlockSurface(decoded.get());
    if (rc != 0) {
        log("Image: cannot convert the picture (%s)", SDL_GetError());
        return false;
    }
    // The members change only after every step has succeeded, so a failed load leaves the image as
    // it was.
    width_ = decoded->w;
    height_ = decoded->h;
    format_ = format;
    pixels_ = std::move(pixels);
    return true;
}

namespace detail {

SDL_Surface* decodePicture(const uint8_t* data, size_t length, Image::Format& format) {
    initImageDecoders();
    std::string why;
    SurfacePtr decoded = decodePlain(data, length, Image::kMaxSide, format, why);
    if (!decoded) log("Image: %s", why.c_str());
    // The caller receives ownership and has to release the surface with SDL_FreeSurface; null
    // means failure, already logged.
    return decoded.release();
}

// Like decodePicture, but it neither logs nor sets up the decoders: the reason goes to why, and
// ownership of the surface to the caller.
SDL_Surface* decodePictureQuietly(const uint8_t* data, size_t length, std::string& why) {
    Image::Format format = Image::Format::Unknown;
    return decodePlain(data, length, Image::kMaxSide, format, why).release();
}

}  // namespace detail

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared().getFileData(path, bytes)) {
        // An unreadable file is reported through notifyMissing. One that is read but does not
        // decode gets two log lines, the reason from initWithImageData and then the path.
        FileUtils::shared().notifyMissing(path);
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("Image: cannot load %s", FileUtils::shared().fullPathForFilename(path).c_str());
        return false;
    }
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    // rgba has to hold width * height * 4 bytes with no padding between rows, 20000 for 100 x 50;
    // they are copied. Refused input leaves the image unchanged.
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    format_ = Format::Raw;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

bool Image::hasAlpha() const {
    // Looks at the actual alpha bytes, not at the source format, so a fully opaque RGBA picture
    // counts as having none. An opaque or empty image is scanned to its end and gives false.
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) return true;
    }
    return false;
}

uint32_t Image::pixelAt(int x, int y) const {
    // Outside the picture the result is 0, the same as for a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    // Red is in the top byte and alpha in the lowest: opaque red is 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Image::saveToFile(const std::string& path, bool toRGB) const {
    if (pixels_.empty() || path.empty()) return false;
    // A path that does not start with '/' is placed under the writable folder.
    const std::string full = path[0] == '/' ? path : FileUtils::shared().getWritablePath() + path;
    detail::initImageDecoders();
    // The surface borrows pixels_ without copying, and freeing it leaves them alone. The
    // const_cast is only for SDL's signature: encodePNG just reads the surface.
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
