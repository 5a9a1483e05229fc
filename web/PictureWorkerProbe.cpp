// For the page's tests: a picture decoded by the picture worker, through the game's own way of
// asking for one, set beside the same file decoded on the page, byte for byte. Nothing in the
// game calls this.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/PictureWorker.h"
#include "sdl/SdlContext.h"
#include "work/PictureDecoding.h"

namespace {

using lb::detail::PictureDecoding;

struct Comparison {
    std::string path;
    PictureDecoding::Ticket ticket;
    std::string result;  // empty while the worker's answer has not come
};
Comparison gComparison;

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

std::string differs(const std::string& what) {
    std::string text;
    for (char c : what) text += c == '"' || c == '\\' ? '\'' : static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return "{\"state\":\"different\",\"why\":\"" + text + "\"}";
}

// The worker's surface against the page's own decoding of the same file.
std::string compare(SDL_Surface* fromWorker, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!lb::FileUtils::shared().getFileData(path, bytes)) return differs("the page cannot read the file");
    std::string why;
    SurfacePtr here(lb::detail::decodePictureQuietly(bytes.data(), bytes.size(), why), SDL_FreeSurface);
    if (!here) return differs("the page cannot decode it: " + why);
    SDL_Surface* a = fromWorker;
    SDL_Surface* b = here.get();
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "worker %dx%d pitch %d %s, page %dx%d pitch %d %s", a->w, a->h, a->pitch,
                  SDL_GetPixelFormatName(a->format->format), b->w, b->h, b->pitch,
                  SDL_GetPixelFormatName(b->format->format));
    if (a->w != b->w || a->h != b->h || a->pitch != b->pitch || a->format->format != b->format->format)
        return differs(numbers);
    SDL_BlendMode modeA = SDL_BLENDMODE_NONE, modeB = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(a, &modeA);
    SDL_GetSurfaceBlendMode(b, &modeB);
    if (modeA != modeB || SDL_HasColorKey(a) != SDL_HasColorKey(b)) return differs("blend mode or colour key");
    const size_t rowBytes = size_t(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        const uint8_t* rowA = static_cast<const uint8_t*>(a->pixels) + size_t(y) * size_t(a->pitch);
        const uint8_t* rowB = static_cast<const uint8_t*>(b->pixels) + size_t(y) * size_t(b->pitch);
        if (std::memcmp(rowA, rowB, rowBytes) != 0) return differs("pixels of row " + std::to_string(y));
    }
    char same[256];
    std::snprintf(same, sizeof same, "{\"state\":\"same\",\"width\":%d,\"height\":%d,\"pitch\":%d,\"format\":\"%s\"}",
                  a->w, a->h, a->pitch, SDL_GetPixelFormatName(a->format->format));
    return same;
}

}  // namespace

extern "C" {

// Asks for the picture at `path` as a texture does (handed to the picture worker). With
// `length` bytes, they are first written there (only under /tmp/: a picture the test made). 1
// when the worker was handed the decoding; 0 when it was not (then no answer will come).
EMSCRIPTEN_KEEPALIVE int lacebloom_compare_decodings(const char* path, const uint8_t* bytes, int length) {
    gComparison = Comparison{};
    if (!path || !*path) return 0;
    gComparison.path = path;
    if (bytes && length > 0) {
        if (gComparison.path.rfind("/tmp/", 0) != 0 || gComparison.path.find("..") != std::string::npos) return 0;
        std::FILE* f = std::fopen(path, "wb");
        if (!f) return 0;
        const bool written = std::fwrite(bytes, 1, size_t(length), f) == size_t(length);
        if (std::fclose(f) != 0 || !written) return 0;
    }
    lb::detail::initImageDecoders();
    const long before = lb::PictureWorker::counts().offered;
    gComparison.ticket = PictureDecoding::start(gComparison.path);
    return lb::PictureWorker::counts().offered > before ? 1 : 0;
}

// {"state": "waiting"} until the worker has answered; then "same" (with the picture's size,
// pitch and pixel format) or "different" (with why).
EMSCRIPTEN_KEEPALIVE const char* lacebloom_decoding_comparison() {
    if (gComparison.result.empty() && gComparison.ticket && PictureDecoding::ready(gComparison.ticket)) {
        std::string why;
        SurfacePtr fromWorker(PictureDecoding::take(gComparison.ticket, why), SDL_FreeSurface);
        gComparison.ticket.reset();
        gComparison.result = fromWorker ? compare(fromWorker.get(), gComparison.path)
                                        : differs("the worker's decoding failed: " + why);
    }
    static std::string out;
    if (gComparison.result.empty()) {
        const lb::PictureWorker::Counts c = lb::PictureWorker::counts();
        char waiting[160];
        std::snprintf(waiting, sizeof waiting,
                      "{\"state\":\"waiting\",\"running\":%s,\"offered\":%ld,\"delivered\":%ld,\"refused\":%ld}",
                      lb::PictureWorker::running() ? "true" : "false", c.offered, c.delivered, c.refused);
        out = waiting;
    } else {
        out = gComparison.result;
    }
    return out.c_str();
}

// What became of the pictures handed to the picture worker: {"running", "offered", "delivered",
// "late", "refused", "takingInMs"}.
EMSCRIPTEN_KEEPALIVE const char* lacebloom_picture_worker_counts() {
    const lb::PictureWorker::Counts c = lb::PictureWorker::counts();
    static char out[224];
    std::snprintf(out, sizeof out,
                  "{\"running\":%s,\"offered\":%ld,\"delivered\":%ld,\"late\":%ld,\"refused\":%ld,\"takingInMs\":%.3f}",
                  lb::PictureWorker::running() ? "true" : "false", c.offered, c.delivered, c.late, c.refused,
                  c.takingInMs);
    return out;
}

}  // extern "C"
