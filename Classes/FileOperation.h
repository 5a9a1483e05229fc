#pragma once

#include <optional>
#include <string>

// The game-services client's saved answer: "ads.data" in the writable folder, with the packaged
// default answer "SampleJson.txt" standing in when there is none.
class FileOperation {
  public:
    // Replaces "ads.data" with text. The file is written atomically, so a crash or a full disk
    // leaves the old answer rather than a torn one. False (and a log line) when it fails.
    static bool saveToFile(const std::string& text);
    // The whole of "ads.data", else the whole packaged "SampleJson.txt", else nothing.
    static std::optional<std::string> readFile();

    // Where "ads.data" lives.
    static std::string cachePath();
};
