#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lb {

// Shows a message to the user. By default it is logged and kept (headless runs and tests read
// the list); the desktop program installs a real dialog.
void messageBox(const std::string& message, const std::string& title);
void setMessageBoxHandler(std::function<void(const std::string& message, const std::string& title)> handler);
struct ShownMessage {
    std::string message, title;
};
const std::vector<ShownMessage>& shownMessages();
void clearShownMessages();

}  // namespace lb
