#pragma once

#include <jansson.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/FileWriter.h"

// The game-services client's saved answer: "ads.data" in the writable folder, with the packaged
// default answer "SampleJson.txt" standing in when there is none.
class FileOperation {
  public:
    // Longest server answer read (bytes): a real one is a few kilobytes; a longer one, live or
    // saved, would keep the game's thread parsing.
    static constexpr size_t kMaxAnswerBytes = 2 * 1024 * 1024;

    // A saved (or packaged) answer as read and parsed.
    struct Answer {
        std::optional<std::string> text;  // none: neither file could be read
        bool packaged = false;            // the text is the packaged default's
        std::shared_ptr<json_t> root;     // the parsed text; null when it is no JSON
        int errorLine = 0;                // where the parser stopped, when it did
        std::string errorText;
    };

    // Replaces "ads.data" with text, away from the game's thread (lb::FileWriter); readFile()
    // sees the new text at once. The file is written atomically, so a crash or a full disk
    // leaves the old answer rather than a torn one. A failure is logged; `done` (main thread)
    // is told whether the file was written.
    static void saveToFile(const std::string& text, lb::FileWriter::Done done = nullptr);
    // The whole of "ads.data" (when not longer than kMaxAnswerBytes), else the whole packaged "SampleJson.txt", else nothing.
    static std::optional<std::string> readFile();

    // Main thread: starts reading and parsing the answer on a worker (the loading screen does,
    // for a fall-back to it in a later frame).
    static void readAhead();
    // Main thread: what readFile() reads (and logs), parsed. The answer read ahead when the files
    // are still as they were then (no write of the game's since, the same "ads.data" on the
    // disk); else read and parsed here.
    static std::shared_ptr<const Answer> readAnswer();
    // Whether a reading ahead has finished on its worker (tests wait for it).
    static bool readAheadDone();
    // The text parsed (null: no text), as readAnswer() parses it.
    static Answer parse(const char* text);

    // Where "ads.data" lives.
    static std::string cachePath();
};
