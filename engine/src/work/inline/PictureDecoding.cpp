// Pictures where there are no threads (the browser build): kept as bytes when a screen is built
// and decoded on the calling thread when first drawn.
#include "work/PictureDecoding.h"

namespace lb::detail {

struct PictureDecoding::Job {
    std::vector<uint8_t> bytes;
    bool taken = false;
};

PictureDecoding::Ticket PictureDecoding::start(std::vector<uint8_t> bytes) {
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    return job;
}

bool PictureDecoding::ready(const Ticket& job) { return !job || job->taken; }

SDL_Surface* PictureDecoding::take(const Ticket& job, std::string& why) {
    if (!job || job->taken) return nullptr;
    job->taken = true;
    SDL_Surface* surface = decodePictureQuietly(job->bytes.data(), job->bytes.size(), why);
    std::vector<uint8_t>().swap(job->bytes);
    return surface;
}

}  // namespace lb::detail
