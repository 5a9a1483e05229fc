#include "engine/HttpClient.h"

#include <curl/curl.h>

#include "engine/Director.h"
#include "net/HttpJob.h"
#include "net/HttpWorkerPool.h"

namespace lb {

namespace {
// Enough for the icon downloads of a start-up to overlap without one slow server holding up
// the rest.
constexpr size_t kWorkerThreads = 4;
}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Made first so that they outlive this client: answers are handed over through the director,
    // and dropping requests at exit releases objects.
    Director::shared();
    AutoreleasePool::shared();
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    shutdown();
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto job = std::make_shared<detail::HttpJob>();
    job->id = nextId_++;
    job->type = request->getRequestType();
    job->url = request->getUrl();
    job->headers = request->getHeaders();
    job->data = request->getRequestData();
    job->connectTimeoutSeconds = connectTimeout_;
    job->readTimeoutSeconds = readTimeout_;
    inFlight_[job->id] = request;

    if (!pool_) {
        pool_ = std::make_unique<detail::HttpWorkerPool>(
            kWorkerThreads, [this](std::shared_ptr<detail::HttpJob> done) {
                Director::shared().runOnMainThread([this, done] { deliver(done->id, done); });
            });
    }
    pool_->submit(std::move(job));
}

void HttpClient::deliver(uint64_t id, const std::shared_ptr<detail::HttpJob>& job) {
    auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return;  // dropped by shutdown()
    Ref<HttpRequest> request = found->second;
    inFlight_.erase(found);

    Ref<HttpResponse> response = HttpResponse::create(request);
    response->setSucceed(job->succeeded);
    response->setResponseCode(job->code);
    response->setResponseData(std::move(job->body));
    response->setResponseHeader(std::move(job->header));
    response->setErrorBuffer(job->error);
    lastError_ = job->error;

    // Taken off the request first: the callback may send the same request again with a new one.
    Ref<Object> target = request->getTarget();
    HttpRequest::Callback callback = request->getCallback();
    request->clearResponseCallback();
    if (callback) callback(this, response);
}

void HttpClient::shutdown() {
    pool_.reset();
    // Swapped out first: a target let go here may send a new request from its destructor.
    std::map<uint64_t, Ref<HttpRequest>> dropped;
    dropped.swap(inFlight_);
}

}  // namespace lb
