#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Ref.h"

namespace lb {

namespace detail {
struct HttpJob;
class HttpTransport;
}

// Sends HTTP requests through the platform's transport (libcurl on worker threads; the browser's
// fetch on the web) and hands every response to its request's callback on the main thread,
// during a frame (Director::runOnMainThread). send() and the
// settings are for the main thread; the workers never touch engine objects.
class HttpClient {
public:
    static HttpClient& shared();

    // Queues a request; its callback runs on the main thread once it completes or fails.
    void send(HttpRequest* request);

    // Seconds allowed for connecting (CURLOPT_CONNECTTIMEOUT); applies to requests sent after.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    // Seconds allowed for the whole transfer once sent (default 60); applies to requests sent
    // after.
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }

    // Error text of the response most recently handed to a callback.
    const std::string& getErrorBuffer() const { return lastError_; }
    // Requests sent whose callback has not run yet.
    size_t getPendingCount() const { return inFlight_.size(); }

    // Aborts transfers in flight, drops queued ones (their callbacks never run, their targets
    // are let go) and stops the transport (joins its workers). The client can be used again afterwards.
    void shutdown();
    ~HttpClient();

private:
    HttpClient();
    void deliver(uint64_t id, const std::shared_ptr<detail::HttpJob>& job);

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    std::string lastError_;
    // Main thread only: requests sent and not yet answered, by id.
    uint64_t nextId_ = 1;
    std::map<uint64_t, Ref<HttpRequest>> inFlight_;
    // What carries the transfers (natively worker threads and their queue, the only state shared
    // across threads).
    std::unique_ptr<detail::HttpTransport> transport_;
};

}  // namespace lb
