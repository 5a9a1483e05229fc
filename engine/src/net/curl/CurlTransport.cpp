// HTTP natively: libcurl transfers on a few worker threads.
#include "net/HttpTransport.h"
#include "net/curl/CurlLibrary.h"
#include "net/curl/HttpWorkerPool.h"

namespace lb {
namespace detail {

namespace {

// Enough for the icon downloads of a start-up to overlap without one slow server holding up
// the rest.
constexpr size_t kWorkerThreads = 4;

class CurlTransport : public HttpTransport {
public:
    // libcurl itself is loaded and started by the first transfer, on its worker.
    explicit CurlTransport(Finished finished)
        : pool_(std::make_unique<HttpWorkerPool>(kWorkerThreads, std::move(finished))) {}
    ~CurlTransport() override {
        pool_.reset();  // aborts and joins the transfers before curl is stopped
        stopCurl();
    }
    void submit(std::shared_ptr<HttpJob> job) override { pool_->submit(std::move(job)); }

private:
    std::unique_ptr<HttpWorkerPool> pool_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::create(Finished finished) {
    return std::make_unique<CurlTransport>(std::move(finished));
}

}  // namespace detail
}  // namespace lb
