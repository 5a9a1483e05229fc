#pragma once

// The host services of the browser, in place of the phone's Java host. Every host method the
// game calls is registered in the in-process host registry and answered in JavaScript by
// window.lacebloomHost (web/host.js), which keeps the list of calls the page can read, the
// analytics, and providers a page may replace (a real web ad or analytics service):
//  - analytics kept in a list and logged to the console;
//  - links opened in a new tab that gets no hold on this page; store links as web store pages;
//  - the screenshot a PNG of the next drawn frame, which the browser downloads;
//  - share through the browser's share sheet where there is one; rate as the store's page, after
//    a short question of the page (the game also offers rating by itself); newsletter as a link;
//  - reachability from the browser's online state; no other package installed; not signed in
//    to a games account (reported as a failed sign-in at start, as on a phone without one);
//  - the reminder notification logged only;
//  - no ad network: every network's request is answered by a failure report, which reaches the
//    mediation service as a phone host's report would, so it falls through its lists.
// The host's reports reach the game at the start of the frame after they were made.
namespace web {

struct WebHostOptions {
    // ?offline=1: the network counts as unreachable whatever the browser says.
    bool offline = false;
};

// Registers every host method the game calls and the director's after-draw hook (where
// screenshots are taken and the host's reports collected).
void registerWebHost(const WebHostOptions& options = {});

}  // namespace web
