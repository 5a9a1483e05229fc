#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lb::detail {

// What the resource folder holds, learnt once on a worker as the game starts: every regular
// file in it (and its sub-folders), and for each picture the size its header declares. Building
// a screen then looks its files up here instead of asking the disk for each name and reading
// each picture's header on the game's thread.
//
// The packaged resources do not change while the game runs. A file the game writes itself (an
// atomic write, or one handed to the file writer) is forgotten from then on and read from the
// disk again; so is everything before the survey has finished, outside the folder, or not there
// when it was surveyed. Without worker threads (the browser build) nothing is surveyed.
// Files are answered for folder by folder as the survey goes, one folder a job in the workers'
// line of work in order, so work handed in meanwhile runs between two folders. Thread-safe.
class ResourceSurvey {
public:
    struct File {
        bool picture = false;  // a picture whose header declares an acceptable size
        int width = 0, height = 0;
        size_t bytes = 0;  // the file's length
    };

    // Starts surveying the folder (a resource root joined with its resource folder) unless it is
    // the one already surveyed or being surveyed; a survey of another folder is dropped.
    static void surveyFolder(const std::string& folder);
    // The file at the path (as FileUtils resolves it: the surveyed folder, '/', the name), when
    // the survey of the current folder has seen it and it has not been written since. Never
    // waits for the survey (false while it is adding files).
    static bool find(const std::string& fullPath, File* out = nullptr);
    // The file is being written: no longer answered from the survey.
    static void forget(const std::string& fullPath);

    // Tests: waits until the survey under way (if any) has finished.
    static void waitForTesting();
    // Tests: whether a survey is still under way.
    static bool surveyingForTesting();
    // Tests: how many folders the current survey had surveyed before this one (-1: not yet).
    static long turnForTesting(const std::string& folder);
};

// The start of a picture file, enough for its size (the whole file when the size comes later,
// as in a TIFF whose directory is at the end), or the bytes of a write of it still on its way.
// False when the file cannot be read. Touches no engine object: safe on a worker. With
// fileBytes: the whole file's length.
bool readPictureHeader(const std::string& fullPath, std::vector<uint8_t>& bytes, size_t* fileBytes = nullptr);

// The size a picture's header declares, when the data is a picture lb::Image accepts (a known
// format, a positive size of at most Image::kMaxSide a side).
bool acceptedPictureSize(const std::vector<uint8_t>& header, int& width, int& height);

}  // namespace lb::detail
