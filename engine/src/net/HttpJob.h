#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/HttpRequest.h"

namespace lb {
namespace detail {

// Everything a worker needs for one transfer, copied from the HttpRequest on the main thread,
// and what the transfer produced. Plain data: workers never touch engine objects.
struct HttpJob {
    uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> data;
    long connectTimeoutSeconds = 0;
    long readTimeoutSeconds = 0;
    size_t maxBodyBytes = 0;  // 0: no limit

    bool succeeded = false;
    long code = 0;
    std::vector<char> body;
    bool bodyTooLong = false;
    std::vector<char> header;
    std::string error;
};

// Runs one transfer with libcurl, filling the job's results; gives up early once abort is set.
void performTransfer(HttpJob& job, const std::atomic<bool>& abort);

}  // namespace detail
}  // namespace lb
