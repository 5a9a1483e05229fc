#include "work/PictureDecoding.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/FileWriter.h"
#include "engine/FrameTimers.h"
#include "media/LinearStretch.h"
#include "work/PictureHandOff.h"
#include "work/WorkerPool.h"

namespace lb::detail {

namespace {

// Whether a decoded picture is fully opaque once it is a texture: pictures without alpha are
// (they go up with full alpha). Empty for the formats the decoder does not hand out.
std::optional<bool> opaqueAsTexture(SDL_Surface* surface) {
    const uint32_t format = surface->format->format;
    if (SDL_ISPIXELFORMAT_INDEXED(format) || surface->format->BytesPerPixel < 3) return std::nullopt;
    if (!SDL_ISPIXELFORMAT_ALPHA(format)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return std::nullopt;
    const bool all = allOpaque(static_cast<const uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h, format);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return all;
}

}  // namespace

struct PictureDecoding::Job : WorkerTask {
    std::string path;
    uint32_t plainFormat = SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* surface = nullptr;
    std::string why;
    std::optional<bool> opaque;  // of the surface decoded here, as a texture holds it
    bool taken = false;  // main thread only
    int handedOff = 0;   // the picture worker's id of it (PictureHandOff), 0 when it has none

    ~Job() override {
        withdrawHandOff();
        if (surface) SDL_FreeSurface(surface);
    }

    // Decoded here, delivered or dropped: the picture worker need not (or no longer) decode it.
    // Only ever handed off where the engine has no threads, so this runs on the main thread.
    void withdrawHandOff() {
        if (!handedOff) return;
        PictureHandOff::withdraw(handedOff);
        handedOff = 0;
    }

protected:
    void run() override {
        if (surface) return;  // delivered: decoded outside the engine's workers
        std::vector<uint8_t> bytes;
        if (!readWhole(bytes)) {
            why = "cannot read the file";
            return;
        }
        surface = decodePictureQuietly(bytes.data(), bytes.size(), why, plainFormat);
        if (surface) opaque = opaqueAsTexture(surface);
    }

private:
    bool readWhole(std::vector<uint8_t>& bytes) const {
        // (The bytes of a write still on its way, else the file: the write leaves the line only
        // once the file is in place.)
        if (FileWriter::pendingBytes(path, &bytes)) return true;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        uint8_t buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
        const bool ok = !std::ferror(f);
        std::fclose(f);
        return ok;
    }
};

PictureDecoding::Ticket PictureDecoding::start(std::string fullPath, uint32_t plainFormat) {
    auto job = std::make_shared<Job>();
    job->path = std::move(fullPath);
    job->plainFormat = plainFormat;
    job->handedOff = PictureHandOff::offer(job, job->path);
    WorkerPool::submit(job, WorkerPool::Lane::Ahead);
    return job;
}

bool PictureDecoding::deliver(const Ticket& job, SDL_Surface* surface) {
    if (!job || !surface || job->taken || job->isDone() || job->surface) return false;
    job->surface = surface;
    job->runAndSignal();
    return true;
}

bool PictureDecoding::ready(const Ticket& job) { return !job || job->taken || job->isDone(); }

SDL_Surface* PictureDecoding::take(const Ticket& job, std::string& why, std::optional<bool>* opaque) {
    if (!job || job->taken) return nullptr;
    // Counted apart: how often the drawing found the picture decoded, decoded it itself or
    // waited for a worker.
    const auto start = std::chrono::steady_clock::now();
    const WorkerPool::Finished how = WorkerPool::finish(job);
    FrameTimers::add(how == WorkerPool::Finished::AlreadyDone ? "picture ready"
                     : how == WorkerPool::Finished::Waited  ? "picture waited for"
                                                            : "picture decoded at draw",
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    job->taken = true;
    job->withdrawHandOff();
    why = job->why;
    if (opaque) *opaque = job->surface ? job->opaque : std::nullopt;
    SDL_Surface* surface = job->surface;
    job->surface = nullptr;
    return surface;
}

void PictureDecoding::abandon(Ticket job) { WorkerPool::abandon(std::move(job)); }

std::shared_ptr<PictureDecoding::ScaledCopy> PictureDecoding::scale(Ticket ticket, const SDL_Rect& src, void* into,
                                                                     int pitch, int width, int height,
                                                                     const SDL_Rect& part) {
    auto copy = std::make_shared<ScaledCopy>();
    copy->decoding_ = std::move(ticket);
    copy->src_ = src;
    copy->into_ = into;
    copy->pitch_ = pitch;
    copy->width_ = width;
    copy->height_ = height;
    copy->part_ = part;
    WorkerPool::submit(copy, WorkerPool::Lane::Ahead);
    return copy;
}

// The rows of one scaled copy, taken a band at a time by whoever is free.
struct PictureDecoding::ScaledCopy::Bands {
    // Bands of about this many pixels: small enough to share out evenly, large enough that
    // taking one costs nothing.
    static constexpr long kPixelsABand = 128 * 1024;

    explicit Bands(const LinearStretch& s)
        : stretch(s),
          count(int(std::max<long>(1, std::min<long>(s.height(), long(s.width()) * s.height() / kPixelsABand)))),
          left(count) {}

    // Takes bands until none is left.
    void work() {
        for (int b; (b = next.fetch_add(1)) < count;) {
            stretch.rows(int(long(stretch.height()) * b / count), int(long(stretch.height()) * (b + 1) / count));
            if (left.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> lock(mutex);
                allDone.notify_all();
            }
        }
    }
    void waitForAll() {
        std::unique_lock<std::mutex> lock(mutex);
        allDone.wait(lock, [this] { return left.load() == 0; });
    }

    const LinearStretch stretch;
    const int count;
    std::atomic<int> next{0};
    std::atomic<int> left;
    std::mutex mutex;
    std::condition_variable allDone;
};

namespace {

// Workers called in to share a large copy: the pool has three threads at most, the copy's own
// among them.
constexpr int kHelpers = 2;

// A worker called in to take bands of a copy (none left by the time it starts: it does nothing).
class BandHelper : public WorkerTask {
public:
    explicit BandHelper(std::shared_ptr<PictureDecoding::ScaledCopy::Bands> bands) : bands_(std::move(bands)) {}

protected:
    void run() override { bands_->work(); }

private:
    std::shared_ptr<PictureDecoding::ScaledCopy::Bands> bands_;
};

}  // namespace

bool PictureDecoding::shareable(const SDL_Rect& src, int width, int height) {
    return LinearStretch::takes(src, width, height) && LinearStretch::matchesSdl();
}

void PictureDecoding::ScaledCopy::share(std::shared_ptr<Bands> bands) {
    std::lock_guard<std::mutex> lock(sharing_);
    bands_ = std::move(bands);
    settled_ = true;
    shared_.notify_all();
}

void PictureDecoding::ScaledCopy::helpWhileWaiting() {
    if (!begun_.load()) return;
    std::shared_ptr<Bands> bands;
    {
        std::unique_lock<std::mutex> lock(sharing_);
        shared_.wait(lock, [this] { return settled_; });
        bands = bands_;
    }
    if (bands) bands->work();
}

void PictureDecoding::ScaledCopy::run() {
    begun_ = true;
    // Whatever happens, the main thread does not wait for bands that will not come.
    struct Settle {
        ScaledCopy* copy;
        ~Settle() { copy->share(nullptr); }
    } settle{this};
    Ticket job = std::move(decoding_);
    decoding_.reset();
    if (!job || job->taken || !into_) {
        why = "nothing to scale";
        return;
    }
    // The decoding is done here if no worker has begun it, else waited for (the copy goes to
    // the same lane behind it, so it seldom waits long).
    WorkerPool::finish(job);
    job->taken = true;
    job->withdrawHandOff();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> decoded(job->surface, SDL_FreeSurface);
    job->surface = nullptr;
    if (!decoded) {
        why = job->why;
        return;
    }
    const int w = decoded->w, h = decoded->h;
    if (src_.x < 0 || src_.y < 0 || src_.w <= 0 || src_.h <= 0 || src_.x + src_.w > w || src_.y + src_.h > h) {
        why = "the part to scale is not inside the picture";
        return;
    }
    // The pixels as a texture of the picture would hold them, then scaled as the software
    // renderer scales a copy of that texture. ARGB8888 pixels (what palettes become for the
    // software renderer) are taken as they are; plain RGBA bytes are turned into ARGB8888 words
    // where they are; anything else is converted by SDL.
    SDL_Surface* argb = nullptr;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> converted(nullptr, SDL_FreeSurface);
    if (decoded->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(decoded.get())) {
        argb = decoded.get();
    } else if (decoded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(decoded.get())) {
        for (int y = 0; y < h; ++y) {
            uint8_t* row = static_cast<uint8_t*>(decoded->pixels) + size_t(y) * size_t(decoded->pitch);
            for (int x = 0; x < w; ++x) {
                uint8_t* p = row + size_t(x) * 4;
                const uint32_t word = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                std::memcpy(p, &word, 4);
            }
        }
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(decoded->pixels, w, h, 32, decoded->pitch,
                                                               SDL_PIXELFORMAT_ARGB8888);
        converted.reset(view);
        argb = view;
    } else {
        converted.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        argb = converted.get();
        decoded.reset();
    }
    if (!argb) {
        why = std::string("cannot convert the picture (") + SDL_GetError() + ")";
        return;
    }
    // (Found out already where it was decoded, for pictures decoded here.)
    opaque = job->opaque ? *job->opaque
                         : allOpaque(static_cast<const uint8_t*>(argb->pixels), argb->pitch, w, h, SDL_PIXELFORMAT_ARGB8888);
    const LinearStretch stretch(argb->pixels, argb->pitch, src_, width_, height_, part_, into_, pitch_);
    if (stretch.valid() && LinearStretch::matchesSdl()) {
        auto bands = std::make_shared<Bands>(stretch);
        if (bands->count > 1 && WorkerPool::hasThreads()) {
            share(bands);
            for (int i = 1; i < std::min(bands->count, kHelpers + 1); ++i)
                WorkerPool::submit(std::make_shared<BandHelper>(bands), WorkerPool::Lane::Ahead);
        }
        bands->work();
        bands->waitForAll();
        made = true;
        return;
    }
    // SDL's own, which makes all of it.
    if (part_.x != 0 || part_.y != 0 || part_.w != width_ || part_.h != height_) {
        why = "cannot scale a part of the picture alone here";
        return;
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> to(
        SDL_CreateRGBSurfaceWithFormatFrom(into_, width_, height_, 32, pitch_, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!to || SDL_SoftStretchLinear(argb, &src_, to.get(), nullptr) != 0) {
        why = std::string("cannot scale the picture (") + SDL_GetError() + ")";
        return;
    }
    made = true;
}

bool allOpaque(const uint8_t* pixels, int pitch, int width, int height, uint32_t format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, alpha = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &alpha) || bpp != 32 || alpha == 0)
        return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(pitch);
        uint32_t all = alpha;
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            all &= p;
        }
        if (all != alpha) return false;
    }
    return true;
}

void PictureDecoding::letGo(SDL_Surface* surface) {
    if (!surface) return;
    WorkerPool::submit([surface] { SDL_FreeSurface(surface); }, WorkerPool::Lane::Release);
}

}  // namespace lb::detail
