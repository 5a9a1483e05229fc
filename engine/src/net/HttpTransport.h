#pragma once

#include <functional>
#include <memory>

#include "net/HttpJob.h"

namespace lb {
namespace detail {

// What carries HTTP transfers on this platform (libcurl on worker threads natively, the
// browser's fetch on the web). HttpClient copies each request into a job, submits it, and is
// told when it is done; which thread tells it depends on the transport, so the client always
// hands the answer over to the main thread itself.
class HttpTransport {
public:
    using Finished = std::function<void(std::shared_ptr<HttpJob>)>;

    // The platform's transport; finished runs once for every job that completes or fails.
    static std::unique_ptr<HttpTransport> create(Finished finished);

    // Aborts transfers in flight and drops queued ones: finished is not called for them, and not
    // at all once the destructor has returned.
    virtual ~HttpTransport() = default;

    virtual void submit(std::shared_ptr<HttpJob> job) = 0;
};

// True for an address that names its scheme as http:// or https:// (any letter case): nothing
// else is ever sent, whatever an answer from a server asks for.
bool hasWebScheme(const std::string& url);

}  // namespace detail
}  // namespace lb
