#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace lb {

class HttpClient;
class HttpResponse;

// One HTTP request: method, address, extra header lines, body, a tag, and what to call on the
// main thread when it completes. The request keeps its callback's target alive until then.
class HttpRequest : public Object {
public:
    enum class Type { Get, Post, Put, Delete };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // Free text handed back with the response (which request this was).
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Extra header lines, each a whole "Name:value" line, sent in this order.
    void setHeaders(const std::vector<std::string>& lines) { headers_ = lines; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // Body of a POST or PUT.
    void setRequestData(const char* data, size_t size) { data_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return data_; }
    // Largest answer body accepted, in bytes (0: no limit). A longer one is cut off during the
    // transfer and the request fails.
    void setMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }
    size_t getMaxResponseBytes() const { return maxResponseBytes_; }

    // Calls (target->*method)(client, response) on the main thread; the target is retained
    // until the request completes.
    template <class T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of<Object, T>::value, "the target must be an lb::Object");
        target_ = target;
        callback_ = [target, method](HttpClient* client, HttpResponse* response) {
            (target->*method)(client, response);
        };
    }
    // Calls fn on the main thread; keepAlive (optional) is retained until the request completes.
    void setResponseCallback(Callback fn, Object* keepAlive = nullptr) {
        target_ = keepAlive;
        callback_ = std::move(fn);
    }
    Object* getTarget() const { return target_; }
    const Callback& getCallback() const { return callback_; }
    // Drops the callback and lets go of its target (the client does this once it has called).
    void clearResponseCallback() {
        callback_ = nullptr;
        target_ = nullptr;
    }

private:
    HttpRequest() = default;

    Type type_ = Type::Get;
    std::string url_;
    std::string tag_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    size_t maxResponseBytes_ = 0;
    Ref<Object> target_;
    Callback callback_;
};

}  // namespace lb
