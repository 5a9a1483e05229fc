#include "net/curl/CurlLibrary.h"

#include <string>

#include "loaded/SharedLibrary.h"

#ifndef LACEBLOOM_CURL_SONAME
#define LACEBLOOM_CURL_SONAME "libcurl.so.4"
#endif

namespace lb::detail {

const CurlLibrary* curlLibrary(const char** why) {
    return loadedOnce<CurlLibrary>(
        LACEBLOOM_CURL_SONAME,
        [](SharedLibrary& curl, CurlLibrary& t, std::string& p) {
            decltype(&::curl_global_init) globalInit = nullptr;
            if (!(curl.take(globalInit, "curl_global_init", p) && curl.take(t.easyInit, "curl_easy_init", p) &&
                  curl.take(t.easySetopt, "curl_easy_setopt", p) && curl.take(t.easyPerform, "curl_easy_perform", p) &&
                  curl.take(t.easyGetinfo, "curl_easy_getinfo", p) && curl.take(t.easyCleanup, "curl_easy_cleanup", p) &&
                  curl.take(t.easyStrerror, "curl_easy_strerror", p) &&
                  curl.take(t.slistAppend, "curl_slist_append", p) &&
                  curl.take(t.slistFreeAll, "curl_slist_free_all", p)))
                return false;
            // Once for the process, before any transfer; never undone (transfers may run to its end).
            if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
                p = "libcurl failed to start";
                return false;
            }
            return true;
        },
        why);
}

}  // namespace lb::detail
