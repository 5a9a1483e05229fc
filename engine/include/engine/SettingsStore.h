#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lb {

// Small persistent key-value store in the writable folder. Values are kept as text, so any key
// can be read with any type (a missing key gives the default). flush() writes the whole store
// atomically: a crash during it leaves the old or the new file, never a torn one. A file that
// cannot be read is moved aside and the store starts empty.
class SettingsStore {
public:
    static SettingsStore& shared();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void removeKey(const std::string& key);

    // Hands the store as it is now to the file writer (FileWriter) and returns at once: one
    // atomic write of every value. A write the disk refuses is logged when it comes back, and
    // the store counts as unsaved again (written after the next change).
    void save();
    // Writes the store and waits for it (after every write handed in before); false (and a log
    // line) when the disk refused.
    bool flush();
    // Saves only if something changed since the last save (the director calls it after every
    // frame, so nothing set is lost for long).
    void flushIfDirty();
    // Runs `then` (main thread) once every save handed over so far has been written or
    // refused; at once when none is on its way. (What must not be told before it is kept.)
    void whenSaved(std::function<void()> then);
    bool isDirty() const { return dirty_; }

    // The file (default: "settings.txt" in the writable folder). Setting it re-reads the store.
    void setFilePath(const std::string& path);
    std::string filePath();
    // Forgets what is in memory and reads the file again (a new process, in tests).
    void reload();

private:
    SettingsStore() = default;
    void ensureLoaded();
    void load();
    void set(const std::string& key, const std::string& value);
    void handOver(bool* written);
    void saveCameBack(uint64_t save);

    std::map<std::string, std::string> values_;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool flushFailed_ = false;  // last write failed and nothing changed since
    uint64_t saves_ = 0;        // writes handed over: only the newest one's outcome counts
    uint64_t told_ = 0;         // the newest of them whose outcome came back
    std::vector<std::pair<uint64_t, std::function<void()>>> waiting_;  // whenSaved, by save
};

}  // namespace lb
