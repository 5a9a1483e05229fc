#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "net/HttpTransport.h"
#include "net/curl/CurlLibrary.h"

namespace lb {
namespace detail {

namespace {

size_t appendBytes(char* data, size_t size, size_t count, void* out) {
    auto* bytes = static_cast<std::vector<char>*>(out);
    bytes->insert(bytes->end(), data, data + size * count);
    return size * count;
}

// The body, up to the job's limit: a shorter count than given makes curl stop with a write error.
size_t appendBody(char* data, size_t size, size_t count, void* out) {
    auto* job = static_cast<HttpJob*>(out);
    const size_t n = size * count;
    if (job->maxBodyBytes && job->body.size() + n > job->maxBodyBytes) {
        job->bodyTooLong = true;
        return 0;
    }
    job->body.insert(job->body.end(), data, data + n);
    return n;
}

// Called by curl about once a second and on every chunk; non-zero aborts the transfer.
int checkAbort(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

struct CurlDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct SlistDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};

}  // namespace

void performTransfer(HttpJob& job, const std::atomic<bool>& abort) {
    if (!hasWebScheme(job.url)) {
        job.error = "not an http or https address";
        return;
    }
    const char* why = nullptr;
    const CurlLibrary* lib = startedCurl(&why);
    if (!lib) {
        job.error = std::string("no HTTP: ") + why;
        return;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(lib->easyInit(), CurlDeleter{lib});
    if (!curl) {
        job.error = "cannot start a transfer";
        return;
    }
    CURL* c = curl.get();
    char errorText[CURL_ERROR_SIZE] = {0};

    std::unique_ptr<curl_slist, SlistDeleter> headers(nullptr, SlistDeleter{lib});
    for (const std::string& line : job.headers) {
        curl_slist* grown = lib->slistAppend(headers.get(), line.c_str());
        if (!grown) {
            job.error = "out of memory for the header lines";
            return;
        }
        headers.release();
        headers.reset(grown);
    }

    lib->easySetopt(c, CURLOPT_URL, job.url.c_str());
    lib->easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Worker threads must not have curl install signal handlers for its time-outs.
    lib->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(c, CURLOPT_CONNECTTIMEOUT, job.connectTimeoutSeconds);
    lib->easySetopt(c, CURLOPT_TIMEOUT, job.readTimeoutSeconds);
    // Addresses come from server answers: only ever speak HTTP(S), also after redirects, so
    // that no answer can make the client read a local file or talk another protocol.
    lib->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(c, CURLOPT_MAXREDIRS, 5L);
    lib->easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib->easySetopt(c, CURLOPT_WRITEFUNCTION, appendBody);
    lib->easySetopt(c, CURLOPT_WRITEDATA, &job);
    if (job.maxBodyBytes) {
        // A server that announces a longer body is refused before any of it is read.
        lib->easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBodyBytes));
    }
    lib->easySetopt(c, CURLOPT_HEADERFUNCTION, appendBytes);
    lib->easySetopt(c, CURLOPT_HEADERDATA, &job.header);
    lib->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(c, CURLOPT_XFERINFOFUNCTION, checkAbort);
    lib->easySetopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));

    switch (job.type) {
        case HttpRequest::Type::Get:
            lib->easySetopt(c, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::Post:
        case HttpRequest::Type::Put:
            if (job.type == HttpRequest::Type::Put) lib->easySetopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
            // Never null: a null body would make curl read the body from standard input.
            lib->easySetopt(c, CURLOPT_POSTFIELDS, job.data.empty() ? "" : job.data.data());
            lib->easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.data.size()));
            break;
        case HttpRequest::Type::Delete:
            lib->easySetopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }

    CURLcode result = lib->easyPerform(c);
    lib->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &job.code);
    if (result != CURLE_OK) {
        if (job.bodyTooLong || result == CURLE_FILESIZE_EXCEEDED) {
            job.body.clear();
            job.error = "answer larger than " + std::to_string(job.maxBodyBytes) + " bytes";
            return;
        }
        job.error = errorText[0] ? errorText : lib->easyStrerror(result);
        return;
    }
    job.succeeded = job.code >= 200 && job.code < 300;
    if (!job.succeeded) job.error = "HTTP status " + std::to_string(job.code);
}

}  // namespace detail
}  // namespace lb
