#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lb {

// The game's own files written away from its thread. A write hands over a copy of the bytes and
// returns at once; one writer writes them in the order they came, each atomically
// (FileUtils::writeFileAtomically). A newer write of a file whose earlier write has not started
// yet takes that write's place in the line, so a file changed every frame is written once per
// turn of the writer, not once per change. Where the platform has no threads (the browser
// build) the write happens at once instead; everything else is the same.
//
// Reads through FileUtils see a file's newest bytes while its write is on its way, so the game
// never reads back older data than it wrote.
class FileWriter {
public:
    // Told on the main thread, from the director's queue (or from flush()), once the file is in
    // place (true) or the write failed (false, with the old file untouched).
    using Done = std::function<void(bool written)>;

    // Main thread. `bytes` is the file's whole new content.
    static void write(const std::string& path, std::vector<uint8_t> bytes, Done done = nullptr);
    static void write(const std::string& path, const std::string& text, Done done = nullptr);

    // Any thread. The bytes of the newest write of `path` (as handed to write()) that has not
    // finished yet; false when there is none.
    static bool pendingBytes(const std::string& path, std::vector<uint8_t>* out);

    // Main thread. Waits until every write handed in so far has finished, then tells their
    // completions (the host's pause and quit call this: nothing handed in is lost on a normal
    // exit).
    static void flush();

    // Writes handed in whose completions have not been told yet (a write replaced by a newer
    // one counts no more).
    static size_t pendingCount();

    // Whether a newer write replaces a waiting one of the same file (on by default). Off, every
    // write handed in is written, which lets a test name each one.
    static void setCoalescing(bool on);
};

}  // namespace lb
