#pragma once

#include <string>

// The host services of the desktop program, answering the game's host calls in-process:
//  - analytics (start, screen views, events) appended as JSON lines to a file;
//  - the screenshot saved as a PNG of the next drawn frame in the user's pictures folder;
//  - share, newsletter, rate, the notification, links, the ad networks and Chartboost written to
//    the log (nothing is ever handed to a shell or another program);
//  - the network reachable (status 2) unless offline; not signed in to the games service; no
//    other package installed.
namespace desktop {

struct DesktopHostOptions {
    // --offline: the network counts as unreachable.
    bool offline = false;
    // JSON-lines file of the analytics; empty: "analytics.jsonl" in the writable folder.
    std::string analyticsPath;
    // Where screenshots go; empty: defaultPicturesFolder().
    std::string picturesFolder;
};

// Registers every desktop host method in the in-process host registry (and the director's
// after-draw hook, where screenshots are taken).
void registerDesktopHost(const DesktopHostOptions& options = {});

// $XDG_PICTURES_DIR, else ~/Pictures (the current folder without a home), with "/Lacebloom".
std::string defaultPicturesFolder();

// The file name a screenshot named `name` gets: letters, digits, '-', '_' and '.' kept, other
// characters replaced by '_', no leading dot, ".png" added; "screenshot.png" for an empty name.
std::string screenshotFileName(const std::string& name);

}  // namespace desktop
