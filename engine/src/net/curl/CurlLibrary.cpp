/*
 * Fills a table of libcurl functions at run time and pairs libcurl's global start with its global
 * cleanup. startedCurl() gets the table first and then starts the library under gStartLock, so
 * concurrent workers start it once. stopCurl() undoes only the start, which lets a later
 * startedCurl() start it again.
 */
#include "net/curl/CurlLibrary.h"

#include <mutex>
#include <string>

#include "loaded/SharedLibrary.h"

#ifndef LACEBLOOM_CURL_SONAME
#define LACEBLOOM_CURL_SONAME "libcurl.so.4"
#endif

namespace lb::detail {

namespace {

const CurlLibrary* loadedCurl(const char** why) {
    return loadedOnce<CurlLibrary>(
        LACEBLOOM_CURL_SONAME,
        [](SharedLibrary& curl, CurlLibrary& t, std::string& p) {
            // The chain stops at the first function that cannot be taken, so success means the
            // whole table is filled.
            return curl.take(t.globalInit, "curl_global_init", p) &&
                   curl.take(t.globalCleanup, "curl_global_cleanup", p) &&
                   curl.take(t.easyInit, "curl_easy_init", p) && curl.take(t.easySetopt, "curl_easy_setopt", p) &&
                   curl.take(t.easyPerform, "curl_easy_perform", p) &&
                   curl.take(t.easyGetinfo, "curl_easy_getinfo", p) &&
                   curl.take(t.easyCleanup, "curl_easy_cleanup", p) &&
                   curl.take(t.easyStrerror, "curl_easy_strerror", p) &&
                   curl.take(t.slistAppend, "curl_slist_append", p) &&
                   curl.take(t.slistFreeAll, "curl_slist_free_all", p);
        },
        why);
}

std::mutex gStartLock;
// Guarded by gStartLock; true from a successful globalInit until stopCurl().
bool gStarted = false;

}  // namespace

const CurlLibrary* startedCurl(const char** why) {
    const CurlLibrary* curl = loadedCurl(why);
    if (!curl) return nullptr;
    std::lock_guard<std::mutex> lock(gStartLock);
    if (!gStarted) {
        // A failed start leaves gStarted false, so the next caller tries again.
        if (curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            if (why) *why = "libcurl failed to start";
            return nullptr;
        }
        gStarted = true;
    }
    return curl;
}

void stopCurl() {
    std::lock_guard<std::mutex> lock(gStartLock);
    if (!gStarted) return;
    gStarted = false;
    if (const CurlLibrary* curl = loadedCurl(nullptr)) curl->globalCleanup();
}

}  // namespace lb::detail
