#include "WebOptions.h"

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

bool parseCount(const std::string& v, long low, long high, long& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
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

}  // namespace

std::string decodeQueryComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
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
        pos = amp + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string name = decodeQueryComponent(pair.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : decodeQueryComponent(pair.substr(eq + 1));
        long n = 0;
        bool ok = true;
        if (name == "autoplay") {
            ok = parseSwitch(value, o.autoplay);
        } else if (name == "offline") {
            ok = parseSwitch(value, o.offline);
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
            ok = !value.empty() && !*end && std::isfinite(dt) && dt > 0 && dt <= 1;
            if (ok) o.fixedDt = dt;
        } else if (name == "server") {
            // Only a web address: the game sends its requests under it.
            ok = value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0;
            if (ok) o.server = value;
        } else {
            continue;
        }
        if (!ok) problems.push_back(name + ": cannot use \"" + value + "\"");
    }
    return o;
}

}  // namespace web
