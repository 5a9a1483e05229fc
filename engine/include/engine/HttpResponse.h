#pragma once

#include <string>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace lb {

// What came back for one HttpRequest: status code, success, body bytes, response header bytes
// and an error text. Handed to the request's callback on the main thread.
class HttpResponse : public Object {
public:
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_; }
    // True when the transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return succeeded_; }
    // HTTP status code; 0 when no answer arrived (refused, timed out, aborted).
    long getResponseCode() const { return code_; }
    // The body exactly as received (empty when nothing arrived).
    const std::vector<char>& getResponseData() const { return body_; }
    // The raw response header lines as received.
    const std::vector<char>& getResponseHeader() const { return header_; }
    // Why it failed (empty on success).
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool ok) { succeeded_ = ok; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::vector<char> body) { body_ = std::move(body); }
    void setResponseHeader(std::vector<char> header) { header_ = std::move(header); }
    void setErrorBuffer(const std::string& text) { error_ = text; }

private:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    Ref<HttpRequest> request_;
    bool succeeded_ = false;
    long code_ = 0;
    std::vector<char> body_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace lb
