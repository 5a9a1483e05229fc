#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The game-services client's saved answer: "ads.data" in the writable folder, with the packaged
// default answer "SampleJson.txt" standing in when there is none.
class FileOperation {
  public:
    // Longest server answer read (bytes): a real one is a few kilobytes; a longer one, live or
    // saved, would keep the game's thread parsing.
    static constexpr size_t kMaxAnswerBytes = 2 * 1024 * 1024;

    // Replaces "ads.data" with text. The file is written atomically, so a crash or a full disk
    // leaves the old answer rather than a torn one. False (and a log line) when it fails.
    static bool saveToFile(const std::string& text);
    // The whole of "ads.data" (when not longer than kMaxAnswerBytes), else the whole packaged "SampleJson.txt", else nothing.
    static std::optional<std::string> readFile();

    // Where "ads.data" lives.
    static std::string cachePath();
};
