#include "engine/FileWriter.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "core/ResourceSurvey.h"
#include "core/WriteStages.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "work/WriterThread.h"

namespace lb {
namespace {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

struct Write {
    std::string path;
    Bytes bytes;
    std::vector<FileWriter::Done> done;  // this write's and those of the writes it replaced
};

struct Finished {
    std::vector<FileWriter::Done> done;
    bool written;
};

class Writer {
public:
    static Writer& shared() {
        // Made after the director, so destroyed before it: the last writes' completions are
        // still posted to a living queue.
        Director::shared();
        static Writer writer;
        return writer;
    }

    Writer() {
        instance() = this;
        detail::WriterThread::watchForks(&Writer::beforeFork, &Writer::afterForkInParent, &Writer::afterForkInChild);
    }

    // The process is ending (a return from main, exit()): what is still in line is written
    // before the thread stops.
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_->notify_all();
        thread_.join();
        instance() = nullptr;
    }

    void write(const std::string& path, Bytes bytes, FileWriter::Done done) {
        detail::observeWrite(path, WriteStage::Queued);
        std::unique_lock<std::mutex> lock(mutex_);
        Write* waiting = coalesce_ ? waitingWriteOf(path) : nullptr;
        if (waiting) {
            waiting->bytes = std::move(bytes);
        } else {
            queue_.push_back(Write{path, std::move(bytes), {}});
            waiting = &queue_.back();
        }
        if (done) waiting->done.push_back(std::move(done));
        if (!started_) {
            started_ = true;
            threaded_ = thread_.start([this] { loop(); });
        }
        if (threaded_) {
            lock.unlock();
            wake_->notify_one();
            return;
        }
        while (!queue_.empty()) writeFirst(lock);
    }

    bool pendingBytes(const std::string& path, std::vector<uint8_t>* out) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Newest first: with coalescing off a file may be in line more than once.
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            if (it->path != path) continue;
            if (out) out->assign(it->bytes->begin(), it->bytes->end());
            return true;
        }
        if (!current_ || current_->path != path) return false;
        if (out) out->assign(current_->bytes->begin(), current_->bytes->end());
        return true;
    }

    void flush() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            idle_->wait(lock, [this] { return queue_.empty() && !current_; });
        }
        deliver();
    }

    size_t pendingCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size() + (current_ ? 1 : 0) + finished_.size();
    }

    void setCoalescing(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        coalesce_ = on;
    }

    // Main thread: tells the completions of the writes finished so far.
    void deliver() {
        std::vector<Finished> finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished.swap(finished_);
            deliveryPosted_ = false;
        }
        for (Finished& f : finished)
            for (FileWriter::Done& done : f.done)
                if (done) done(f.written);
    }

private:
    static Writer*& instance() {
        static Writer* writer = nullptr;
        return writer;
    }

    // Only a write that has not started can take newer bytes.
    Write* waitingWriteOf(const std::string& path) {
        for (Write& w : queue_)
            if (w.path == path) return &w;
        return nullptr;
    }

    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_->wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with everything written
            writeFirst(lock);
        }
    }

    // Writes the first in line with the lock released; its bytes answer reads until the file
    // is in place.
    void writeFirst(std::unique_lock<std::mutex>& lock) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        const std::string path = current_->path;
        const Bytes bytes = current_->bytes;
        lock.unlock();
        const bool written = FileUtils::writeFileAtomically(path, bytes->data(), bytes->size());
        lock.lock();
        finished_.push_back(Finished{std::move(current_->done), written});
        current_.reset();
        const bool post = !deliveryPosted_;
        deliveryPosted_ = true;
        idle_->notify_all();
        if (!post) return;
        lock.unlock();
        Director::shared().runOnMainThread([] {
            if (Writer* writer = instance()) writer->deliver();
        });
        lock.lock();
    }

    // fork(): the lock is held across it, so the child finds the line in a whole state. The
    // child has no writer thread and does not write its parent's files: it starts empty.
    static void beforeFork() {
        if (Writer* w = instance()) w->mutex_.lock();
    }
    static void afterForkInParent() {
        if (Writer* w = instance()) w->mutex_.unlock();
    }
    static void afterForkInChild() {
        Writer* w = instance();
        if (!w) return;
        w->thread_.forget();
        w->started_ = w->threaded_ = false;
        w->queue_.clear();
        w->current_.reset();
        w->finished_.clear();
        w->deliveryPosted_ = false;
        // A condition variable the parent's thread waited on is not one to wait on here.
        (void)w->wake_.release();
        (void)w->idle_.release();
        w->wake_.reset(new std::condition_variable);
        w->idle_.reset(new std::condition_variable);
        w->mutex_.unlock();
    }

    std::mutex mutex_;
    std::unique_ptr<std::condition_variable> wake_{new std::condition_variable};  // something to write
    std::unique_ptr<std::condition_variable> idle_{new std::condition_variable};  // a write finished
    std::deque<Write> queue_;
    std::optional<Write> current_;
    std::vector<Finished> finished_;
    detail::WriterThread thread_;
    bool started_ = false, threaded_ = false, stopping_ = false;
    bool coalesce_ = true;
    bool deliveryPosted_ = false;
};

}  // namespace

void FileWriter::write(const std::string& path, std::vector<uint8_t> bytes, Done done) {
    detail::ResourceSurvey::forget(path);
    Writer::shared().write(path, std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), std::move(done));
}

void FileWriter::write(const std::string& path, const std::string& text, Done done) {
    write(path, std::vector<uint8_t>(text.begin(), text.end()), std::move(done));
}

bool FileWriter::pendingBytes(const std::string& path, std::vector<uint8_t>* out) {
    return Writer::shared().pendingBytes(path, out);
}

void FileWriter::flush() { Writer::shared().flush(); }

size_t FileWriter::pendingCount() { return Writer::shared().pendingCount(); }

void FileWriter::setCoalescing(bool on) { Writer::shared().setCoalescing(on); }

}  // namespace lb
