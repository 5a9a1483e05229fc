// No threads (the browser build): the file writer writes on the thread that hands a write in,
// and the standard output is the page's console.
#include "work/WriterThread.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

// The console costs the page a good part of a millisecond a message where a developer's tools
// are attached (a test's browser, a benchmark's): the lines logged in a frame wait in the page
// and go out as one message after it, when the browser next has a moment. Lines waiting when the
// program stops (an abort) still go out: they are the page's, not the program's.
// clang-format off
EM_JS(void, lacebloom_show_lines, (const char* lines, int length), {
    var text = UTF8ToString(lines, length);
    var log = Module["lacebloomLog"] || (Module["lacebloomLog"] = {waiting: [], due: false});
    log.waiting.push(text.charAt(text.length - 1) === "\n" ? text.slice(0, -1) : text);
    if (log.due) return;
    log.due = true;
    setTimeout(function() {
        log.due = false;
        var all = log.waiting.join("\n");
        log.waiting = [];
        out(all);
    }, 0);
});
// clang-format on

namespace lb::detail {

bool WriterThread::start(std::function<void()>) { return false; }
void WriterThread::join() {}
void WriterThread::forget() {}
void WriterThread::yieldToFrames() {}
void WriterThread::watchForks(void (*)(), void (*)(), void (*)()) {}

bool WriterThread::showOnPage(const char* lines, size_t length) {
    if (length == 0) return true;
    lacebloom_show_lines(lines, static_cast<int>(length));
    return true;
}

}  // namespace lb::detail
