#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lb {

// The points a write passes, in order: handed to the file writer (FileWriter; on the thread that
// hands it in), then, for each atomic write, before anything is created, half of the data in
// the temporary file, all of it synced (not yet in place), renamed into place.
enum class WriteStage { Queued, Begin, HalfWritten, Synced, Renamed };
// Told of every stage of every write, on the thread where it happens (test programs stop the
// process there).
using WriteObserver = void (*)(const std::string& path, WriteStage stage);

// Where files are: the packaged resources (root, with the resource folder "Images" searched
// first) and the writable folder for the game's own files.
class FileUtils {
public:
    static FileUtils& shared();

    // Folder that holds the resource folder (the game's install or asset root). Once both are
    // set, a worker surveys the resource folder's files (and the sizes of its pictures), so
    // that resolving a name or loading a picture found there asks the disk nothing; the
    // packaged resources are taken not to change while the game runs, but whatever the game
    // writes is read from the disk again.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return root_; }
    // Sub-folder searched first ("Images").
    void setResourceDirectory(const std::string& dir);
    const std::string& getResourceDirectory() const { return resourceDir_; }

    // Resolves a resource path: absolute paths as they are; relative ones under
    // root/<resource folder>/ first, then under root/. When neither exists the first candidate
    // is returned (so messages name the expected place).
    std::string fullPathForFilename(const std::string& path) const;
    // A file with a write on its way (FileWriter) exists, and reads as that write's bytes.
    bool isFileExist(const std::string& path) const;
    // Whole file, resolved as above; false when it cannot be read or holds more than maxBytes.
    bool getFileData(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX) const;
    std::string getStringFromFile(const std::string& path) const;

    // The writable folder, ending in '/'. Default: $LACEBLOOM_WRITABLE_DIR, else
    // $XDG_DATA_HOME/lacebloom, else ~/.local/share/lacebloom. Created when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Writes a file atomically, now, on the calling thread: a new temporary file of a random
    // name beside it (created exclusively, never through a link), synced, then renamed over the
    // file; false on any failure, with the temporary file removed. Temporaries that a killed
    // process left beside the file are removed after a successful write. The game's own files
    // go through FileWriter instead, which does this away from the game's thread; this is for
    // files nothing else writes (a saved frame) and for the writer itself.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    // Null (the default) for none.
    static void setWriteObserver(WriteObserver observer);
    // Tests: where the temporary names' random part comes from (null: the system's source).
    static void setTemporarySuffixSourceForTesting(std::function<std::string()> source);
    static bool createDirectories(const std::string& dir);

    // Whether a missing resource is announced with a message box (off: only logged).
    void setPopupNotify(bool on) { popupNotify_ = on; }
    bool isPopupNotify() const { return popupNotify_; }
    // Reports a resource that could not be found or read (log, and a message box when on).
    void notifyMissing(const std::string& path) const;

private:
    FileUtils();
    void surveyResources() const;
    std::string root_;
    std::string resourceDir_;
    mutable std::string writable_;
    bool popupNotify_ = false;
};

}  // namespace lb
