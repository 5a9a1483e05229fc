// Stands in for the engine's HTTP client in the fuzzer: the parser starts icon downloads for
// every game it reads, and a fuzzer must not send made-up addresses to the network. Requests are
// dropped at once (their targets let go), as after shutdown().
#include <memory>

#include "engine/HttpClient.h"
#include "engine/Image.h"

namespace lb {
namespace detail {
class HttpTransport {};
}  // namespace detail

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    if (request) request->clearResponseCallback();
}

void HttpClient::shutdown() {}

// No response is ever delivered here, so pictures are never decoded; these keep the link
// independent of the image backend.
__attribute__((weak)) Image* Image::create() {
    return nullptr;
}
__attribute__((weak)) bool Image::initWithImageData(const uint8_t*, size_t) {
    return false;
}
__attribute__((weak)) bool Image::saveToFile(const std::string&, bool) const {
    return false;
}

}  // namespace lb
