#include "work/PictureDecoding.h"

#include <chrono>
#include <cstdio>

#include "engine/FileWriter.h"
#include "engine/FrameTimers.h"
#include "work/WorkerPool.h"

namespace lb::detail {

struct PictureDecoding::Job : WorkerTask {
    std::string path;
    SDL_Surface* surface = nullptr;
    std::string why;
    bool taken = false;  // main thread only

    ~Job() override {
        if (surface) SDL_FreeSurface(surface);
    }

protected:
    void run() override {
        std::vector<uint8_t> bytes;
        if (!readWhole(bytes)) {
            why = "cannot read the file";
            return;
        }
        surface = decodePictureQuietly(bytes.data(), bytes.size(), why);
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

PictureDecoding::Ticket PictureDecoding::start(std::string fullPath) {
    auto job = std::make_shared<Job>();
    job->path = std::move(fullPath);
    WorkerPool::submit(job, WorkerPool::Lane::Ahead);
    return job;
}

bool PictureDecoding::ready(const Ticket& job) { return !job || job->taken || job->isDone(); }

SDL_Surface* PictureDecoding::take(const Ticket& job, std::string& why) {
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
    why = job->why;
    SDL_Surface* surface = job->surface;
    job->surface = nullptr;
    return surface;
}

void PictureDecoding::abandon(Ticket job) { WorkerPool::abandon(std::move(job)); }

void PictureDecoding::letGo(SDL_Surface* surface) {
    if (!surface) return;
    WorkerPool::submit([surface] { SDL_FreeSurface(surface); }, WorkerPool::Lane::Release);
}

}  // namespace lb::detail
