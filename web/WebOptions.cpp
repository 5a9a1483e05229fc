/*
 * Turns the page address's query into a WebOptions and decides which server addresses are
 * acceptable. parseWebOptions() cuts the query into pairs, decodes each name and value, then hands
 * the value to the small parsers above it, which write their result only on success, so a refused
 * value leaves the option alone. isAllowedServer() is a separate check: the parser does not call
 * it, so a parsed server has passed only a test of its scheme. Nothing here keeps state between
 * calls.
 */
#include "WebOptions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace web {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes a whole decimal number within low..high, both included. A number too big for long is
// clamped by strtol to the type's limit, which the range test then refuses.
bool parseCount(const std::string& v, long low, long high, long& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // `*end` is non-zero when text is left over, so "12x" is refused.
    if (*end || n < low || n > high) return false;
    out = n;
    return true;
}

// "1", "true", "yes", "on" and a bare name are on; "0", "false", "no", "off" off.
bool parseSwitch(const std::string& v, bool& out) {
    if (v.empty() || v == "1" || v == "true" || v == "yes" || v == "on") {
        out = true;
        return true;
    }
    if (v == "0" || v == "false" || v == "no" || v == "off") {
        out = false;
        return true;
    }
    return false;
}

std::string lower(std::string s) {
    // tolower() is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool isAllowedServer(const std::string& url, const std::string& pageOrigin) {
    const std::string u = lower(url);
    size_t start;
    if (u.rfind("http://", 0) == 0) start = 7;
    else if (u.rfind("https://", 0) == 0) start = 8;
    else return false;
    const size_t end = u.find_first_of("/?#\\", start);
    const std::string authority = u.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "http://127.0.0.1@elsewhere" names elsewhere.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host;
    // An IPv6 host holds colons itself, so it is cut at its bracket; only a port may follow, and
    // "[::1].example" is refused.
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return false;
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    // The port has been cut off by now, so this machine is accepted on any port.
    if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return true;
    // Scheme, host and port must all equal the page's origin; an unknown (empty) origin matches
    // nothing.
    return !pageOrigin.empty() && u.substr(0, start + authority.size()) == lower(pageOrigin);
}

std::string decodeQueryComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // A malformed or cut-off escape such as "%4" falls through and is kept as it stands.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, 'A'.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

WebOptions parseWebOptions(const std::string& query, std::vector<std::string>& problems) {
    WebOptions o;
    size_t pos = !query.empty() && query[0] == '?' ? 1 : 0;
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) amp = query.size();
        const std::string pair = query.substr(pos, amp - pos);
        // Steps past the '&'; after the last pair this is size + 1, which ends the loop.
        pos = amp + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Decoded only after the split, so an escaped "%26" or "%3D" stays part of its name or
        // value.
        const std::string name = decodeQueryComponent(pair.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : decodeQueryComponent(pair.substr(eq + 1));
        long n = 0;
        bool ok = true;
        if (name == "autoplay") {
            ok = parseSwitch(value, o.autoplay);
        } else if (name == "offline") {
            ok = parseSwitch(value, o.offline);
        } else if (name == "picture-worker") {
            ok = parseSwitch(value, o.pictureWorker);
        } else if (name == "autoplay-makeovers") {
            ok = parseCount(value, 1, 100000, n);
            if (ok) o.autoplayMakeovers = static_cast<int>(n);
        } else if (name == "autoplay-speed") {
            ok = parseCount(value, 1, 100, n);
            if (ok) o.autoplaySpeed = static_cast<int>(n);
        } else if (name == "days-later") {
            ok = parseCount(value, 0, 36500, n);
            if (ok) o.daysLater = static_cast<int>(n);
        } else if (name == "fixed-dt") {
            char* end = nullptr;
            const double dt = std::strtod(value.c_str(), &end);
            // Zero is refused although it is the default: real time is had by leaving the option
            // out.
            ok = !value.empty() && !*end && std::isfinite(dt) && dt > 0 && dt <= 1;
            if (ok) o.fixedDt = dt;
        } else if (name == "server") {
            // Only a web address: the game sends its requests under it.
            ok = value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0;
            if (ok) o.server = value;
        } else {
            // Skips the report below, which is for known names only.
            continue;
        }
        if (!ok) problems.push_back(name + ": cannot use \"" + value + "\"");
    }
    return o;
}

}  // namespace web
