// HTTP in a browser: the browser's own fetch (emscripten_fetch), asynchronous on the page's one
// thread. A transfer the browser refuses (another origin without CORS, no network) fails like any
// unreachable server.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "net/HttpTransport.h"

// The browser's XMLHttpRequest throws (instead of failing the request) on an address it cannot
// parse; such an address is refused before it gets there.
EM_JS(int, lacebloom_fetch_address_is_valid, (const char* url), {
    try {
        new URL(UTF8ToString(url));
        return 1;
    } catch (e) {
        return 0;
    }
});

namespace lb {
namespace detail {

namespace {

class FetchTransport;

// One transfer in flight. Owned by the transport; the fetch and its timer point at it.
struct Transfer {
    FetchTransport* owner = nullptr;
    std::shared_ptr<HttpJob> job;
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;
    long connectTimer = 0;
    bool connectTimedOut = false;
    // Set while the transport itself closes the fetch: no answer is due then.
    bool dropping = false;
    // "Name", "value", ..., null: what emscripten_fetch wants; the texts live in `headerTexts`.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerPointers;
};

const char* methodName(HttpRequest::Type type) {
    switch (type) {
        case HttpRequest::Type::Get: return "GET";
        case HttpRequest::Type::Post: return "POST";
        case HttpRequest::Type::Put: return "PUT";
        case HttpRequest::Type::Delete: return "DELETE";
    }
    return "GET";
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

class FetchTransport : public HttpTransport {
public:
    explicit FetchTransport(Finished finished) : finished_(std::move(finished)) {}

    ~FetchTransport() override {
        // Swapped out first: closing a fetch calls its error handler at once.
        std::map<Transfer*, std::unique_ptr<Transfer>> live;
        live.swap(live_);
        for (auto& entry : live) {
            Transfer* t = entry.first;
            t->dropping = true;
            if (t->connectTimer) emscripten_clear_timeout(t->connectTimer);
            if (t->fetch) emscripten_fetch_close(t->fetch);
        }
    }

    void submit(std::shared_ptr<HttpJob> job) override {
        if (!hasWebScheme(job->url)) {
            job->error = "not an http or https address";
            finished_(std::move(job));
            return;
        }
        if (!lacebloom_fetch_address_is_valid(job->url.c_str())) {
            job->error = "not a valid address";
            finished_(std::move(job));
            return;
        }
        auto owned = std::make_unique<Transfer>();
        Transfer* t = owned.get();
        t->owner = this;
        t->job = std::move(job);
        HttpJob& j = *t->job;

        // "Name:value" lines as the request gives them; a line without a name is not a header.
        for (const std::string& line : j.headers) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) continue;
            t->headerTexts.push_back(trim(line.substr(0, colon)));
            t->headerTexts.push_back(trim(line.substr(colon + 1)));
        }
        for (const std::string& text : t->headerTexts) t->headerPointers.push_back(text.c_str());
        t->headerPointers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, methodName(j.type), sizeof attr.requestMethod - 1);
        // REPLACE: straight to the network, never the fetch library's own IndexedDB cache.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.userData = t;
        attr.onsuccess = &FetchTransport::done;
        attr.onerror = &FetchTransport::done;
        attr.onreadystatechange = &FetchTransport::progressed;
        // The whole transfer, as CURLOPT_TIMEOUT.
        attr.timeoutMSecs = j.readTimeoutSeconds > 0 ? static_cast<unsigned long>(j.readTimeoutSeconds) * 1000 : 0;
        attr.requestHeaders = t->headerPointers.data();
        if (j.type == HttpRequest::Type::Post || j.type == HttpRequest::Type::Put) {
            attr.requestData = j.data.empty() ? "" : j.data.data();
            attr.requestDataSize = j.data.size();
        }
        live_[t] = std::move(owned);
        // The connection, as CURLOPT_CONNECTTIMEOUT: no answer's headers within that time.
        if (j.connectTimeoutSeconds > 0) {
            t->connectTimer = emscripten_set_timeout(&FetchTransport::connectTimeout,
                                                     j.connectTimeoutSeconds * 1000.0, t);
        }
        t->startedMs = emscripten_get_now();
        // May call back at once (the browser refused to send): everything is in place by now.
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, j.url.c_str());
        if (!live_.count(t)) return;
        if (!fetch) {  // out of memory
            if (t->connectTimer) emscripten_clear_timeout(t->connectTimer);
            std::shared_ptr<HttpJob> failed = std::move(t->job);
            live_.erase(t);
            failed->error = "cannot start a transfer";
            finished_(std::move(failed));
            return;
        }
        t->fetch = fetch;
    }

private:
    static void progressed(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->connectTimer && fetch->readyState >= 2) {  // HEADERS_RECEIVED: connected
            emscripten_clear_timeout(t->connectTimer);
            t->connectTimer = 0;
        }
    }

    static void connectTimeout(void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->connectTimer = 0;
        t->connectTimedOut = true;
        // Aborting calls done() with the fetch, which reports the failure.
        if (t->fetch) emscripten_fetch_close(t->fetch);
    }

    static void done(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->dropping) return;
        FetchTransport* self = t->owner;
        if (t->connectTimer) emscripten_clear_timeout(t->connectTimer);
        t->connectTimer = 0;
        HttpJob& j = *t->job;

        // 0: the browser gave no answer (refused, no network, another origin); 65535: aborted.
        const unsigned status = fetch->status;
        if (status != 0 && status != 0xffff) j.code = static_cast<long>(status);
        if (fetch->data && fetch->numBytes > 0)
            j.body.assign(fetch->data, fetch->data + fetch->numBytes);
        const size_t headerLength = emscripten_fetch_get_response_headers_length(fetch);
        if (headerLength > 0) {
            std::vector<char> headers(headerLength + 1);
            const size_t n = emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
            j.header.assign(headers.data(), headers.data() + std::min(n, headerLength));
        }
        if (t->connectTimedOut) {
            j.error = "Connection timed out after " + std::to_string(j.connectTimeoutSeconds) + " seconds";
            j.code = 0;
            j.body.clear();
        } else if (j.code == 0) {
            const double spentMs = emscripten_get_now() - t->startedMs;
            if (j.readTimeoutSeconds > 0 && spentMs >= j.readTimeoutSeconds * 1000.0 - 50)
                j.error = "Operation timed out after " + std::to_string(j.readTimeoutSeconds) + " seconds";
            else
                j.error = "the server could not be reached";
            j.body.clear();
        } else {
            j.succeeded = j.code >= 200 && j.code < 300;
            if (!j.succeeded) j.error = "HTTP status " + std::to_string(j.code);
        }

        // The fetch is closed here unless the one closing it is connectTimeout (which called
        // emscripten_fetch_close and is still inside it).
        std::shared_ptr<HttpJob> job = std::move(t->job);
        const bool closeHere = !t->connectTimedOut;
        self->live_.erase(t);  // t is gone from here on
        if (closeHere) emscripten_fetch_close(fetch);
        self->finished_(std::move(job));
    }

    Finished finished_;
    std::map<Transfer*, std::unique_ptr<Transfer>> live_;
};

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::create(Finished finished) {
    return std::make_unique<FetchTransport>(std::move(finished));
}

}  // namespace detail
}  // namespace lb
