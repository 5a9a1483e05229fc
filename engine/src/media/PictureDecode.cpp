// Reading a picture's size from its header, and decoding it into plain pixels: code that
// touches no engine object and logs nothing, shared by lb::Image, the engine's workers and the
// browser's picture worker (a program of its own, which links this and SDL_image only).
#include "media/PictureDecode.h"

#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace lb {

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Reads the width and height a PNG declares in its header chunk.
bool pngSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

// Walks the JPEG markers to the first frame header and reads its size.
bool jpegSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return false;
        const uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
        if (len < 2) return false;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                         marker != 0xCC;
        if (sof) {
            if (i + 9 > n) return false;
            h = (uint32_t(d[i + 5]) << 8) | d[i + 6];
            w = (uint32_t(d[i + 7]) << 8) | d[i + 8];
            return true;
        }
        i += 2 + len;
    }
    return false;
}

// Reads the width and height in the first directory of a TIFF.
bool tiffSize(const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 8) return false;
    const bool little = d[0] == 'I';
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8
                      : uint32_t(d[at]) << 8 | uint32_t(d[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    const size_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > n) return false;
    const size_t count = u16(ifd);
    bool haveW = false, haveH = false;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + i * 12;
        if (e + 12 > n) return false;
        const uint32_t tag = u16(e), type = u16(e + 2);
        const uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
        if (tag == 256) w = value, haveW = true;
        if (tag == 257) h = value, haveH = true;
    }
    return haveW && haveH;
}

}  // namespace

Image::Format Image::detectFormat(const uint8_t* d, size_t n) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!d) return Format::Unknown;
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return Format::PNG;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::JPEG;
    if (n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return Format::TIFF;
    return Format::Unknown;
}

bool Image::readDimensions(const uint8_t* data, size_t length, int& width, int& height) {
    const Format format = detectFormat(data, length);
    uint32_t w = 0, h = 0;
    bool sized = false;
    if (format == Format::PNG) sized = pngSize(data, length, w, h);
    if (format == Format::JPEG) sized = jpegSize(data, length, w, h);
    if (format == Format::TIFF) sized = tiffSize(data, length, w, h);
    if (!sized || w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return false;
    width = int(w);
    height = int(h);
    return true;
}

namespace detail {

SDL_Surface* decodePlainPicture(const uint8_t* data, size_t length, int maxSide, Image::Format& format,
                                 std::string& why, uint32_t plainFormat) {
    format = Image::detectFormat(data, length);
    if (format == Image::Format::Unknown) {
        why = "data is not a PNG, JPEG or TIFF picture";
        return nullptr;
    }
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
    SDL_RWclose(rw);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> decoded(raw, SDL_FreeSurface);
    if (!decoded) {
        why = std::string("cannot decode the picture (") + IMG_GetError() + ")";
        return nullptr;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > maxSide || decoded->h > maxSide) {
        why = "refusing a picture of " + std::to_string(decoded->w) + " x " + std::to_string(decoded->h) + " pixels";
        return nullptr;
    }
    // Pictures with a palette or a colour key become plain pixels here; others stay as decoded,
    // for one conversion straight into where they go.
    if (decoded->format->BytesPerPixel < 3 || SDL_HasColorKey(decoded.get())) {
        // (Only a format that can say what is transparent will do.)
        if (SDL_BYTESPERPIXEL(plainFormat) != 4 || !SDL_ISPIXELFORMAT_ALPHA(plainFormat))
            plainFormat = SDL_PIXELFORMAT_RGBA32;
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), plainFormat, 0));
        if (!decoded) why = std::string("cannot convert the picture (") + SDL_GetError() + ")";
    }
    return decoded.release();
}

SDL_Surface* decodePictureQuietly(const uint8_t* data, size_t length, std::string& why, uint32_t plainFormat) {
    Image::Format format = Image::Format::Unknown;
    return decodePlainPicture(data, length, Image::kMaxSide, format, why, plainFormat);
}

}  // namespace detail

}  // namespace lb
