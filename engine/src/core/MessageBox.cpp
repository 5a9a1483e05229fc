/*
 * Logs each message, adds it to a list that grows until clearShownMessages empties it, then passes
 * it to the handler if one is set.
 */
#include "engine/MessageBox.h"

#include "engine/Log.h"

namespace lb {
namespace {
std::function<void(const std::string&, const std::string&)>& handler() {
    static std::function<void(const std::string&, const std::string&)> h;
    return h;
}
std::vector<ShownMessage>& shown() {
    static std::vector<ShownMessage> s;
    return s;
}
}  // namespace

void messageBox(const std::string& message, const std::string& title) {
    log("MessageBox: %s: %s", title.c_str(), message.c_str());
    // Recorded before the handler runs, so the handler already finds its message in
    // shownMessages().
    shown().push_back({message, title});
    if (handler()) handler()(message, title);
}

void setMessageBoxHandler(std::function<void(const std::string&, const std::string&)> h) {
    handler() = std::move(h);
}

const std::vector<ShownMessage>& shownMessages() { return shown(); }
void clearShownMessages() { shown().clear(); }

}  // namespace lb
