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
// clang-format off
EM_JS(int, lacebloom_fetch_address_is_valid, (const char* url), {
    try {
        new URL(UTF8ToString(url));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Closing a fetch that is still on its way frees it but leaves the browser's request running,
// whose handlers would later write into the freed memory: the request is stopped and its
// handlers dropped first.
EM_JS(void, lacebloom_fetch_stop, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr) return;
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    try { xhr.abort(); } catch (e) {}
});
// clang-format on

namespace lb {
namespace detail {

namespace {

class FetchTransport;

// Why the transport itself ended a transfer.
enum class Cut { None, ConnectTimeout, TooLong, Dropped };

// One transfer in flight. Owned by the transport; the fetch and its timers point at it.
struct Transfer {
    FetchTransport* owner = nullptr;
    std::shared_ptr<HttpJob> job;
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;
    long connectTimer = 0;
    long cutTimer = 0;
    Cut cut = Cut::None;
    // Set by the one closing a fetch still on its way (done() then runs inside that close).
    bool closing = false;
    // "Name", "value", ..., null: what emscripten_fetch wants; the texts live in `headerTexts`.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerPointers;

    void clearTimers() {
        if (connectTimer) emscripten_clear_timeout(connectTimer);
        if (cutTimer) emscripten_clear_timeout(cutTimer);
        connectTimer = cutTimer = 0;
    }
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

// Ends a fetch still on its way; its error handler runs at once (done(), which sees t->cut).
void stopAndClose(Transfer* t) {
    emscripten_fetch_t* fetch = t->fetch;
    if (!fetch) return;
    t->closing = true;
    lacebloom_fetch_stop(fetch->id);
    emscripten_fetch_close(fetch);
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
            t->cut = Cut::Dropped;
            t->clearTimers();
            stopAndClose(t);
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
        attr.onreadystatechange = &FetchTransport::stateChanged;
        attr.onprogress = &FetchTransport::progressed;
        // The whole transfer, as CURLOPT_TIMEOUT.
        attr.timeoutMSecs = j.readTimeoutSeconds > 0 ? static_cast<unsigned long>(j.readTimeoutSeconds) * 1000 : 0;
        attr.requestHeaders = t->headerPointers.data();
        if (j.type == HttpRequest::Type::Post || j.type == HttpRequest::Type::Put) {
            attr.requestData = j.data.empty() ? "" : j.data.data();
            attr.requestDataSize = j.data.size();
        }
        live_[t] = std::move(owned);
        // The connection, as CURLOPT_CONNECTTIMEOUT: a browser does not tell when it is
        // connected, so this is the time until the answer's headers.
        if (j.connectTimeoutSeconds > 0) {
            t->connectTimer = emscripten_set_timeout(&FetchTransport::connectTimedOut,
                                                     j.connectTimeoutSeconds * 1000.0, t);
        }
        t->startedMs = emscripten_get_now();
        // May call back at once (the browser refused to send): everything is in place by now.
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, j.url.c_str());
        if (!live_.count(t)) return;
        if (!fetch) {  // out of memory
            t->clearTimers();
            std::shared_ptr<HttpJob> failed = std::move(t->job);
            live_.erase(t);
            failed->error = "cannot start a transfer";
            finished_(std::move(failed));
            return;
        }
        t->fetch = fetch;
    }

private:
    static void stateChanged(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->connectTimer && fetch->readyState >= 2) {  // HEADERS_RECEIVED: connected
            emscripten_clear_timeout(t->connectTimer);
            t->connectTimer = 0;
        }
    }

    static void progressed(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        const size_t limit = t->job ? t->job->maxBodyBytes : 0;
        // Without streaming, dataOffset is the count of bytes loaded so far.
        if (!limit || t->cut != Cut::None || fetch->dataOffset <= limit) return;
        // Stopped from a timer: the browser's progress handler is still running here.
        t->cut = Cut::TooLong;
        t->cutTimer = emscripten_set_timeout(&FetchTransport::cutNow, 0, t);
    }

    static void connectTimedOut(void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->connectTimer = 0;
        if (t->cut != Cut::None) return;
        t->cut = Cut::ConnectTimeout;
        stopAndClose(t);
    }

    static void cutNow(void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->cutTimer = 0;
        stopAndClose(t);
    }

    static void done(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->cut == Cut::Dropped) return;
        FetchTransport* self = t->owner;
        t->clearTimers();
        HttpJob& j = *t->job;

        // 0: the browser gave no answer (refused, no network, another origin); 65535: aborted.
        const unsigned status = fetch->status;
        if (status != 0 && status != 0xffff) j.code = static_cast<long>(status);
        if (fetch->data && fetch->numBytes > 0) j.body.assign(fetch->data, fetch->data + fetch->numBytes);
        if (t->cut == Cut::None && j.maxBodyBytes && j.body.size() > j.maxBodyBytes) t->cut = Cut::TooLong;
        if (t->cut == Cut::None) {
            const size_t headerLength = emscripten_fetch_get_response_headers_length(fetch);
            if (headerLength > 0) {
                std::vector<char> headers(headerLength + 1);
                const size_t n = emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
                // The count includes the closing null.
                j.header.assign(headers.data(), headers.data() + std::min(n, headerLength) - (n > 0 ? 1 : 0));
            }
        }
        if (t->cut == Cut::ConnectTimeout) {
            j.error = "Connection timed out after " + std::to_string(j.connectTimeoutSeconds) + " seconds";
            j.code = 0;
            j.body.clear();
        } else if (t->cut == Cut::TooLong) {
            j.error = "answer larger than " + std::to_string(j.maxBodyBytes) + " bytes";
            j.bodyTooLong = true;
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

        // A fetch the transport cut is closed by whoever cut it (it is inside the close now);
        // one that finished by itself is closed here.
        std::shared_ptr<HttpJob> job = std::move(t->job);
        const bool closeHere = !t->closing;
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
