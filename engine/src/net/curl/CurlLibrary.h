#pragma once

#include <curl/curl.h>

namespace lb::detail {

// The libcurl functions the transfers use, taken from the library when the first transfer
// starts (on its worker thread) rather than when the program starts: libcurl brings some thirty
// libraries of its own that nothing before the first request needs.
struct CurlLibrary {
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// Loads libcurl and starts it once per process (thread-safe: the first caller does it, the
// others wait for it); null when it cannot be loaded, `why` then says why (the same each time).
const CurlLibrary* curlLibrary(const char** why);

}  // namespace lb::detail
