// The writable folder in a browser: an in-memory folder mounted on IndexedDB (IDBFS). Its files
// are loaded from the browser's storage before the game starts, and after every completed write
// the folder is copied back. A copy is one IndexedDB transaction: the tab closed half-way keeps
// the previous copy whole, and since files are renamed into place only once fully written, no
// copy ever holds half a file.
#include "engine/WritableStorage.h"

#include <emscripten/emscripten.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

std::string gDir;
bool gMounted = false;
std::function<void(bool)> gReady;
bool gCommitting = false;
bool gCommitAgain = false;

void startCommit() {
    gCommitting = true;
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.warn("lacebloom: saving the writable folder failed: " + err);
            Module["_lacebloom_storage_committed"](err ? 0 : 1);
        });
    });
    // clang-format on
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lacebloom_storage_loaded(int ok) {
    gMounted = ok != 0;
    if (!ok) lb::log("WritableStorage: the browser keeps no files; this visit's will be forgotten");
    std::function<void(bool)> ready;
    ready.swap(gReady);
    if (ready) ready(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void lacebloom_storage_committed(int ok) {
    gCommitting = false;
    // Writes came in during the copy: copy again, once for all of them. (A failed copy with
    // nothing new is tried again with the next write.)
    if (!ok) lb::log("WritableStorage: the browser did not keep the last changes");
    if (gCommitAgain) {
        gCommitAgain = false;
        startCommit();
    }
}

}  // extern "C"

namespace lb::storage {

void open(const std::string& dir, std::function<void(bool kept)> ready) {
    gDir = dir;
    if (!gDir.empty() && gDir.back() == '/') gDir.pop_back();
    if (gDir.empty() || !FileUtils::createDirectories(gDir)) {
        log("WritableStorage: cannot make the folder %s", dir.c_str());
        if (ready) ready(false);
        return;
    }
    gReady = std::move(ready);
    // clang-format off
    EM_ASM({
        var dir = UTF8ToString($0);
        var loaded = Module["_lacebloom_storage_loaded"];
        try {
            FS.mount(IDBFS, {}, dir);
        } catch (e) {
            console.warn("lacebloom: no persistent storage for " + dir + ": " + e);
            setTimeout(function() { loaded(0); }, 0);
            return;
        }
        FS.syncfs(true, function(err) {
            if (err) console.warn("lacebloom: reading the kept files failed: " + err);
            loaded(err ? 0 : 1);
        });
    }, gDir.c_str());
    // clang-format on
}

void commit(const std::string& path) {
    if (!gMounted) return;
    if (path.compare(0, gDir.size() + 1, gDir + "/") != 0) return;  // not in the kept folder
    if (gCommitting) {
        gCommitAgain = true;
        return;
    }
    startCommit();
}

bool isCommitting() { return gCommitting; }

}  // namespace lb::storage
