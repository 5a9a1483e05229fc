#include "net/curl/CurlLibrary.h"

#include <mutex>
#include <string>

#include "loaded/SharedLibrary.h"

#ifndef LACEBLOOM_CURL_SONAME
#define LACEBLOOM_CURL_SONAME "libcurl.so.4"
#endif

namespace lb::detail {

const CurlLibrary* curlLibrary(const char** why) {
    static std::once_flag once;
    static CurlLibrary library;
    static bool loaded = false;
    static std::string problem;
    std::call_once(once, [] {
        static SharedLibrary curl;
        decltype(&::curl_global_init) globalInit = nullptr;
        loaded = curl.open(LACEBLOOM_CURL_SONAME, problem) && curl.take(globalInit, "curl_global_init", problem) &&
                 curl.take(library.easyInit, "curl_easy_init", problem) &&
                 curl.take(library.easySetopt, "curl_easy_setopt", problem) &&
                 curl.take(library.easyPerform, "curl_easy_perform", problem) &&
                 curl.take(library.easyGetinfo, "curl_easy_getinfo", problem) &&
                 curl.take(library.easyCleanup, "curl_easy_cleanup", problem) &&
                 curl.take(library.easyStrerror, "curl_easy_strerror", problem) &&
                 curl.take(library.slistAppend, "curl_slist_append", problem) &&
                 curl.take(library.slistFreeAll, "curl_slist_free_all", problem);
        // Once for the process, before any transfer; never undone (transfers may run to its end).
        if (loaded && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            loaded = false;
            problem = "libcurl failed to start";
        }
    });
    if (!loaded && why) *why = problem.c_str();
    return loaded ? &library : nullptr;
}

}  // namespace lb::detail
