#pragma once

#include <curl/curl.h>

namespace lb::detail {

// The libcurl functions the transfers use, taken from the library when the first transfer
// starts (on its worker thread) rather than when the program starts: libcurl brings some thirty
// libraries of its own that nothing before the first request needs.
struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_global_cleanup) globalCleanup = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// Loads libcurl (once per process) and starts it unless it is started (any thread: the first
// caller does it, the others wait for it); null when it cannot be loaded or started, `why` then
// says why.
const CurlLibrary* startedCurl(const char** why);
// Undoes the start once no transfer runs any more (the transport's end), as libcurl asks; the
// next transfer starts it again.
void stopCurl();

}  // namespace lb::detail
