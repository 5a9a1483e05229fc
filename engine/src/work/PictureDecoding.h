#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "media/PictureDecode.h"
#include "work/WorkerPool.h"

namespace lb::detail {

// Pictures read and decoded away from the frame that asks for them, on the workers' lane for
// work a coming frame needs. start() returns at once; take() gives the decoded surface, waiting
// for it if need be (or decoding it there when no worker has begun). Without threads take()
// reads and decodes on the calling thread, so the work still leaves the frame that built the
// screen for the first one that draws the picture.
class PictureDecoding {
public:
    struct Job;
    using Ticket = std::shared_ptr<Job>;

    // A picture's part scaled smoothly to another size, as SDL's software renderer scales a
    // copy (SDL_SoftStretchLinear on its ARGB8888 pixels), by a worker once the picture is
    // decoded. Its results are the main thread's to read after WorkerPool::finish().
    //
    // A large copy's rows are shared out in bands: other workers are called in, and the main
    // thread, waiting for the copy, can take bands too (helpWhileWaiting).
    class ScaledCopy : public WorkerTask {
    public:
        bool made = false;    // the pixels are in place
        bool opaque = false;  // every pixel of the whole picture is fully opaque
        std::string why;      // why not, when not made

        // Main thread, about to wait for the copy (WorkerPool::finish): once a worker has begun
        // it, scales bands of it here until none is left. Returns at once otherwise (the copy
        // not begun is then made by finish()).
        void helpWhileWaiting();

        struct Bands;  // (the copy's own)

    protected:
        void run() override;

    private:
        void share(std::shared_ptr<Bands> bands);

        friend class PictureDecoding;
        Ticket decoding_;
        SDL_Rect src_{0, 0, 0, 0};
        void* into_ = nullptr;
        int pitch_ = 0, width_ = 0, height_ = 0;
        SDL_Rect part_{0, 0, 0, 0};

        std::atomic<bool> begun_{false};
        std::mutex sharing_;
        std::condition_variable shared_;
        bool settled_ = false;          // set once there are bands to take, or none will come
        std::shared_ptr<Bands> bands_;  // the bands, once the picture is decoded
    };

    // Main thread. The file (a resolved path) is read by the decoder; a picture with a palette
    // or a colour key is decoded into `plainFormat` (decodePlainPicture). The decoders must have
    // been started (initImageDecoders).
    static Ticket start(std::string fullPath, uint32_t plainFormat = SDL_PIXELFORMAT_RGBA32);
    // Main thread. The decoded surface (the caller frees it, best with letGo), or null with the
    // reason in why. A ticket is taken once. `opaque`, when asked for, says whether every pixel
    // is fully opaque as a texture holds it, where the decoder found out (read on the worker,
    // while the pixels are fresh); empty where it did not (a picture decoded elsewhere).
    static SDL_Surface* take(const Ticket& ticket, std::string& why, std::optional<bool>* opaque = nullptr);
    // Whether the decoding has finished (take() would not wait).
    static bool ready(const Ticket& ticket);
    // Main thread: a decoding no longer wanted. It is dropped if not begun; else its picture is
    // freed on a worker.
    static void abandon(Ticket ticket);
    // Main thread: the picture of a decoding not yet finished, decoded elsewhere (the browser's
    // picture worker: PictureHandOff); the ticket is then done and take() gives this surface.
    // False (the surface stays the caller's) when the ticket is finished already.
    static bool deliver(const Ticket& ticket, SDL_Surface* surface);
    // Main thread: frees the surface on a worker (at once where there are none).
    static void letGo(SDL_Surface* surface);
    // Main thread: the ticket's picture, once decoded, has its `src` part scaled to width x
    // height ARGB8888 pixels on a worker, of which the `part` rectangle is written at `into`
    // (rows `pitch` bytes apart). A part short of the whole only where shareable() says. The
    // ticket is used up. `into` must stay valid until the copy is finished (WorkerPool::finish).
    static std::shared_ptr<ScaledCopy> scale(Ticket ticket, const SDL_Rect& src, void* into, int pitch,
                                             int width, int height, const SDL_Rect& part);
    // Whether a copy of `src` at width x height is scaled here by bands, so that a part of it
    // can be made alone.
    static bool shareable(const SDL_Rect& src, int width, int height);
};

// Whether every pixel of width x height 32-bit pixels of the format (rows `pitch` bytes apart)
// has full alpha.
bool allOpaque(const uint8_t* pixels, int pitch, int width, int height, uint32_t format);

}  // namespace lb::detail
