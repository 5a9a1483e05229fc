#pragma once

#include <cstddef>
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

    // Replaces "ads.data" with text, away from the game's thread (lb::FileWriter); readFile()
    // sees the new text at once. The file is written atomically, so a crash or a full disk
    // leaves the old answer rather than a torn one. A failure is logged; `done` (main thread)
    // is told whether the file was written.
    static void saveToFile(const std::string& text, lb::FileWriter::Done done = nullptr);
    // The whole of "ads.data" (when not longer than kMaxAnswerBytes), else the whole packaged "SampleJson.txt", else nothing.
    static std::optional<std::string> readFile();

    // Where "ads.data" lives.
    static std::string cachePath();
};
