#pragma once

#include <functional>
#include <string>

// The host services of the desktop program, answering the game's host calls in-process:
//  - analytics (start, screen views, events) appended as JSON lines to a file;
//  - the screenshot saved as a PNG of the next drawn frame in the user's pictures folder;
//  - links (store pages, the privacy page), rating and the publisher's other games opened in
//    the user's browser as https addresses, when links are switched on (never through a shell;
//    only http and https addresses are opened, store links become their web pages);
//  - share, newsletter, the notification, the ad networks and Chartboost written to the log;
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
    // Whether links open in the browser (a person at the window); otherwise they are only
    // logged (headless, scripted and autoplayed runs).
    bool openLinks = false;
    // Opens one http or https address; empty: SDL's URL opener.
    std::function<bool(const std::string&)> linkOpener;
};

// The address a browser can open for a link the game asks to open: http and https addresses
// as they are, the store's "market://details?..." and "market://search?..." as their Google
// Play web pages; empty for anything else (other schemes, blanks or control characters).
std::string webLink(const std::string& link);

// Registers every desktop host method in the in-process host registry (and the director's
// after-draw hook, where screenshots are taken).
void registerDesktopHost(const DesktopHostOptions& options = {});

// $XDG_PICTURES_DIR, else ~/Pictures (the current folder without a home), with "/Lacebloom".
std::string defaultPicturesFolder();

// The file name a screenshot named `name` gets: letters, digits, '-', '_' and '.' kept, other
// characters replaced by '_', no leading dot, ".png" added; "screenshot.png" for an empty name.
std::string screenshotFileName(const std::string& name);

}  // namespace desktop
