// The browser's picture worker: a Web Worker (web/picture-decoder/) that decodes the pictures
// asked for ahead of a frame with the engine's own decoding code, so that the page's one thread
// is spared it. The page reads the file from its own file system and posts the bytes; the worker
// posts the pixels back, both transferred. An answer taken in before the frame that first draws
// the picture makes its decoding done (PictureDecoding::deliver); a later one is let go: that
// frame has decoded the picture itself, as without a worker. Nothing ever waits for the worker.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/em_js.h>

#include <memory>
#include <unordered_map>

#include "engine/FileWriter.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PictureWorker.h"
#include "work/PictureHandOff.h"

// The page's side of the worker's messages: {ready} in once its program runs (until then, and if
// it never does, nothing is offered to it); {id, bytes} out; {id, width, height, pitch, format,
// blend, pixels} or {id, refused} in; {drop: id} for a decoding no longer wanted.
// clang-format off
EM_JS(int, lacebloom_picture_worker_start, (const char* url), {
    if (typeof Worker === "undefined") return 0;
    var worker;
    try {
        worker = new Worker(UTF8ToString(url));
    } catch (e) {
        console.warn("lacebloom: no picture worker (" + e + "); pictures are decoded on the page");
        return 0;
    }
    worker.onmessage = function(e) {
        var a = e.data;
        if (a && a.ready === true) {
            Module["_lacebloom_picture_worker_ready"]();
            return;
        }
        if (!a || typeof a.id !== "number") return;
        if (!(a.pixels instanceof ArrayBuffer)) {
            Module["_lacebloom_picture_refused"](a.id);
            return;
        }
        var into = Module["_lacebloom_picture_arrived"](a.id, a.width | 0, a.height | 0, a.pitch | 0,
                                                        a.format | 0, a.blend | 0, a.pixels.byteLength);
        if (!into) return;
        HEAPU8.set(new Uint8Array(a.pixels), into);
        Module["_lacebloom_picture_filled"](a.id);
    };
    // A script or a WebAssembly that does not load, or a worker that fails: the page goes on
    // decoding its own pictures. (Handled here, the error is not reported as the page's.)
    worker.onerror = function(e) {
        if (e && e.preventDefault) e.preventDefault();
        console.warn("lacebloom: the picture worker stopped (" + ((e && e.message) || "it did not load") +
                     "); pictures are decoded on the page");
        worker.terminate();
        if (Module["lacebloomPictureWorker"] === worker) Module["lacebloomPictureWorker"] = null;
        Module["_lacebloom_picture_worker_lost"]();
    };
    Module["lacebloomPictureWorker"] = worker;
    return 1;
});

EM_JS(int, lacebloom_picture_worker_post, (int id, const char* path), {
    var worker = Module["lacebloomPictureWorker"];
    if (!worker) return 0;
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        return 0;  // decoded on the page, which reports why
    }
    // A fresh copy of the file, whole: its buffer goes to the worker.
    var buffer = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength ? bytes.buffer
                                                                                       : bytes.slice().buffer;
    worker.postMessage({id: id, bytes: buffer}, [buffer]);
    return 1;
});

EM_JS(void, lacebloom_picture_worker_drop, (int id), {
    var worker = Module["lacebloomPictureWorker"];
    if (worker) worker.postMessage({drop: id});
});
// clang-format on

namespace {

using lb::detail::PictureDecoding;

bool gRunning = false;  // started and not lost
bool gReady = false;    // its program runs: it is offered pictures
int gLastId = 0;
// Decodings handed to the worker and not answered yet. Weak: a decoding dropped meanwhile is
// gone, and its answer with it.
std::unordered_map<int, std::weak_ptr<PictureDecoding::Job>> gWaiting;
lb::PictureWorker::Counts gCounts;

// The answer being copied into a surface (between lacebloom_picture_arrived and _filled).
struct Filling {
    int id = 0;
    PictureDecoding::Ticket job;
    SDL_Surface* surface = nullptr;
    double startedMs = 0;
};
Filling gFilling;

void dropFilling() {
    if (gFilling.surface) SDL_FreeSurface(gFilling.surface);
    gFilling = Filling{};
}

// The decoding an answer is for, if it still wants one; forgotten either way.
PictureDecoding::Ticket claim(int id) {
    auto it = gWaiting.find(id);
    if (it == gWaiting.end()) return nullptr;
    PictureDecoding::Ticket job = it->second.lock();
    gWaiting.erase(it);
    if (!job || PictureDecoding::ready(job)) return nullptr;
    return job;
}

// A surface as the page's own decoder would have made it from the answer's numbers, or null
// when they do not describe a picture the decoder makes (24- or 32-bit pixels, at most
// Image::kMaxSide a side, rows `pitch` bytes apart, `bytes` in all, a plain blend mode).
SDL_Surface* surfaceFor(int width, int height, int pitch, uint32_t format, int blend, double bytes) {
    if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) return nullptr;
    if (width <= 0 || height <= 0 || width > lb::Image::kMaxSide || height > lb::Image::kMaxSide) return nullptr;
    if (SDL_ISPIXELFORMAT_INDEXED(format) || SDL_ISPIXELFORMAT_FOURCC(format)) return nullptr;
    const int bytesPerPixel = SDL_BYTESPERPIXEL(format);
    const int bits = SDL_BITSPERPIXEL(format);
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || bits < 24) return nullptr;
    const long long rowBytes = static_cast<long long>(width) * bytesPerPixel;
    if (pitch < rowBytes || pitch > rowBytes + 64) return nullptr;
    const long long size = static_cast<long long>(pitch) * height;
    if (bytes != static_cast<double>(size)) return nullptr;
    void* pixels = SDL_malloc(static_cast<size_t>(size));
    if (!pixels) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, bits, pitch, format);
    if (!surface) {
        SDL_free(pixels);
        return nullptr;
    }
    // The surface owns its pixels (freed with it), as those SDL_image decodes into do.
    surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    SDL_SetSurfaceBlendMode(surface, static_cast<SDL_BlendMode>(blend));
    return surface;
}

}  // namespace

extern "C" {

// The worker's answer for decoding `id` has come: where to copy its `bytes` of pixels, or null
// when no decoding wants them any more (or they are not a picture's).
EMSCRIPTEN_KEEPALIVE void* lacebloom_picture_arrived(int id, int width, int height, int pitch, unsigned format,
                                                     int blend, double bytes) {
    const double started = emscripten_get_now();
    dropFilling();
    PictureDecoding::Ticket job = claim(id);
    if (!job) {
        ++gCounts.late;
        return nullptr;
    }
    SDL_Surface* surface = surfaceFor(width, height, pitch, format, blend, bytes);
    if (!surface) {
        ++gCounts.refused;
        return nullptr;
    }
    gFilling = Filling{id, std::move(job), surface, started};
    return surface->pixels;
}

// The pixels of decoding `id` are in: it is done.
EMSCRIPTEN_KEEPALIVE void lacebloom_picture_filled(int id) {
    if (!gFilling.surface || gFilling.id != id) return;
    if (PictureDecoding::deliver(gFilling.job, gFilling.surface)) {
        gFilling.surface = nullptr;
        ++gCounts.delivered;
    } else {
        ++gCounts.late;
    }
    gCounts.takingInMs += emscripten_get_now() - gFilling.startedMs;
    dropFilling();
}

EMSCRIPTEN_KEEPALIVE void lacebloom_picture_refused(int id) {
    // The page decodes it when it is first drawn, and says why if it cannot.
    gWaiting.erase(id);
    ++gCounts.refused;
}

EMSCRIPTEN_KEEPALIVE void lacebloom_picture_worker_ready() { gReady = gRunning; }

EMSCRIPTEN_KEEPALIVE void lacebloom_picture_worker_lost() {
    if (!gRunning) return;
    gRunning = gReady = false;
    gWaiting.clear();
    lb::log("PictureWorker: the picture worker stopped; pictures are decoded on the page");
}

}  // extern "C"

namespace lb {

bool PictureWorker::start(const std::string& scriptUrl) {
    if (!gRunning && !scriptUrl.empty()) gRunning = lacebloom_picture_worker_start(scriptUrl.c_str()) != 0;
    return gRunning;
}

bool PictureWorker::running() { return gReady; }

PictureWorker::Counts PictureWorker::counts() { return gCounts; }

namespace detail {

int PictureHandOff::offer(const PictureDecoding::Ticket& ticket, const std::string& path) {
    // A file still being written is read from the writer's bytes, on the page.
    if (!gReady || !ticket || path.empty() || FileWriter::pendingBytes(path, nullptr)) return 0;
    const int id = ++gLastId;
    if (!lacebloom_picture_worker_post(id, path.c_str())) return 0;
    gWaiting[id] = ticket;
    ++gCounts.offered;
    return id;
}

void PictureHandOff::withdraw(int id) {
    if (gWaiting.erase(id) && gRunning) lacebloom_picture_worker_drop(id);
}

}  // namespace detail

}  // namespace lb
