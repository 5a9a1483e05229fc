#include "engine/HttpClient.h"

#include "engine/Director.h"
#include "net/HttpJob.h"
#include "net/HttpTransport.h"

namespace lb {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Made first so that they outlive this client: answers are handed over through the director,
    // and dropping requests at exit releases objects.
    Director::shared();
    AutoreleasePool::shared();
}

HttpClient::~HttpClient() { shutdown(); }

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
    job->maxBodyBytes = request->getMaxResponseBytes();
    inFlight_[job->id] = request;

    if (!transport_) {
        // The transport may finish on any thread: the answer is always handed over to the main
        // thread, during a frame.
        transport_ = detail::HttpTransport::create([this](std::shared_ptr<detail::HttpJob> done) {
            Director::shared().runOnMainThread([this, done] { deliver(done->id, done); });
        });
    }
    transport_->submit(std::move(job));
}

void HttpClient::deliver(uint64_t id, const std::shared_ptr<detail::HttpJob>& job) {
    auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return;  // dropped by shutdown()
    Ref<HttpRequest> request = found->second;
    inFlight_.erase(found);

    // Every transport stops reading at the limit; what one still handed over is refused here.
    if (job->maxBodyBytes && job->body.size() > job->maxBodyBytes) {
        job->body.clear();
        job->succeeded = false;
        job->error = "answer larger than " + std::to_string(job->maxBodyBytes) + " bytes";
    }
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
    transport_.reset();
    // Swapped out first: a target let go here may send a new request from its destructor.
    std::map<uint64_t, Ref<HttpRequest>> dropped;
    dropped.swap(inFlight_);
}

}  // namespace lb
