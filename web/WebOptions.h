#pragma once

#include <string>
#include <vector>

// The browser program's options, read from the page address's query (the desktop program's
// flags of the same names): ?autoplay=1&fixed-dt=0.0166&offline=1&server=URL&days-later=N,
// plus autoplay-makeovers=N, autoplay-speed=N and picture-worker=0 (pictures decoded on the
// page's own thread only, as where Web Workers cannot run).
namespace web {

struct WebOptions {
    bool autoplay = false;
    int autoplayMakeovers = 1;
    int autoplaySpeed = 1;
    double fixedDt = 0;  // 0: real time
    bool offline = false;
    std::string server;  // empty: the game's own
    int daysLater = 0;
    bool pictureWorker = true;
};

// Parses a query ("?a=1&b=2", the "?" optional). Unknown names are ignored (a page may carry
// its own); a known name with a value it cannot take leaves that option as it was and adds a
// line to `problems`.
WebOptions parseWebOptions(const std::string& query, std::vector<std::string>& problems);

// Whether ?server= may name this address: a page address anyone can send must not make the game
// take its promotions and links from a stranger's server. Allowed are this machine (127.0.0.1,
// localhost, [::1]: development and tests) and the page's own origin ("http://host:port").
bool isAllowedServer(const std::string& url, const std::string& pageOrigin);

// "%41+b" → "A b".
std::string decodeQueryComponent(const std::string& text);

}  // namespace web
