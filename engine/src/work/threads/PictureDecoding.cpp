// Pictures decoded by a few worker threads: jobs are taken in the order given; the main thread
// waits only for a picture it needs before its decoding is done.
#include "work/PictureDecoding.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <SDL_thread.h>

namespace lb::detail {

struct PictureDecoding::Job {
    std::vector<uint8_t> bytes;
    SDL_Surface* surface = nullptr;
    std::string why;
    bool done = false;
    bool taken = false;
    std::mutex mutex;
    std::condition_variable finished;
    ~Job() {
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {

class Decoders {
public:
    ~Decoders() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void submit(const PictureDecoding::Ticket& job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(job);
            // Threads start with the first pictures, up to a few (decoding is memory-bound
            // beyond that, and other work shares the machine).
            const size_t wanted = std::min<size_t>(
                queue_.size() + busy_, std::max(1u, std::min(3u, std::thread::hardware_concurrency())));
            while (threads_.size() < wanted) threads_.emplace_back([this] { loop(); });
        }
        wake_.notify_one();
    }

    // The job leaves the queue if no thread has it yet (the caller decodes it itself).
    bool withdraw(const PictureDecoding::Ticket& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find(queue_.begin(), queue_.end(), job);
        if (it == queue_.end()) return false;
        queue_.erase(it);
        return true;
    }

private:
    void loop() {
        for (;;) {
            PictureDecoding::Ticket job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
            }
            std::string why;
            SDL_Surface* surface = decodePictureQuietly(job->bytes.data(), job->bytes.size(), why);
            // A damaged picture leaves SDL's error text in this thread's storage, which only
            // this thread can free.
            SDL_TLSCleanup();
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                job->surface = surface;
                job->why = std::move(why);
                job->done = true;
                std::vector<uint8_t>().swap(job->bytes);
            }
            job->finished.notify_all();
            job.reset();
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<PictureDecoding::Ticket> queue_;
    std::vector<std::thread> threads_;
    size_t busy_ = 0;
    bool stopping_ = false;
};

Decoders& decoders() {
    static Decoders d;
    return d;
}

}  // namespace

PictureDecoding::Ticket PictureDecoding::start(std::vector<uint8_t> bytes) {
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    decoders().submit(job);
    return job;
}

bool PictureDecoding::ready(const Ticket& job) {
    if (!job) return true;
    std::lock_guard<std::mutex> lock(job->mutex);
    return job->done;
}

SDL_Surface* PictureDecoding::take(const Ticket& job, std::string& why) {
    if (!job) return nullptr;
    if (decoders().withdraw(job)) {
        // Not begun yet: decoding it here is quicker than waiting for a thread to get to it.
        SDL_Surface* surface = decodePictureQuietly(job->bytes.data(), job->bytes.size(), why);
        std::lock_guard<std::mutex> lock(job->mutex);
        job->done = job->taken = true;
        std::vector<uint8_t>().swap(job->bytes);
        return surface;
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done; });
    if (job->taken) return nullptr;
    job->taken = true;
    why = job->why;
    SDL_Surface* surface = job->surface;
    job->surface = nullptr;
    return surface;
}

}  // namespace lb::detail
