#include <cctype>
#include <cstring>
#include <string>

#include "net/HttpTransport.h"

namespace lb {
namespace detail {

// curl would guess "http://" for an address without a scheme and look its first part up as a
// host; a browser would take it as a path on the page's own server.
bool hasWebScheme(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace detail
}  // namespace lb
