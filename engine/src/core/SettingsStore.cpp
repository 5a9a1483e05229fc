/*
 * Keeps settings as strings in memory and stores them in one text file: a magic line, a line per
 * setting with key and value parted by a tab, and a closing line with their count. The file is
 * read on first use; after that, getters and setters work on the map alone and changes mark it
 * dirty. A save hands the whole map to FileWriter, whose callback records success or failure and
 * releases the functions waiting in whenSaved. Saves are numbered, so the result of an older one
 * cannot overrule a newer one.
 */
#include "engine/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"

namespace lb {
namespace {

const char* const kMagic = "lacebloom-settings 1";

// Leaves no raw tab or line break in keys and values, so in the file the first tab of a line ends
// the key and a newline ends the line. A tab inside a value becomes a backslash and a t.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the text is refused, as it is for
        // an unknown escape.
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false;
        }
    }
    return true;
}

// Parses the whole file; false when it is not a complete store.
bool parse(const std::string& text, std::map<std::string, std::string>& values) {
    values.clear();
    size_t pos = 0;
    auto nextLine = [&](std::string& line) {
        if (pos >= text.size()) return false;
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return false;  // every line ends in a newline
        line = text.substr(pos, nl - pos);
        pos = nl + 1;
        return true;
    };
    std::string line;
    if (!nextLine(line) || line != kMagic) return false;
    while (nextLine(line)) {
        if (line.rfind("end\t", 0) == 0) {
            char* endp = nullptr;
            unsigned long count = std::strtoul(line.c_str() + 4, &endp, 10);
            // The count must equal the number of distinct keys read, with nothing after it on the
            // line or in the file. Two settings need a closing count of 2; a file cut off earlier
            // is refused.
            return endp && *endp == '\0' && count == values.size() && pos == text.size();
        }
        size_t tab = line.find('\t');
        if (tab == std::string::npos) return false;
        std::string key, value;
        if (!unescape(line.substr(0, tab), key) || !unescape(line.substr(tab + 1), value)) return false;
        values[key] = value;
    }
    return false;  // no end line: torn or foreign file
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::filePath() {
    if (path_.empty()) path_ = FileUtils::shared().getWritablePath() + "settings.txt";
    return path_;
}

void SettingsStore::setFilePath(const std::string& path) {
    path_ = path;
    reload();
}

// Values changed but not yet handed over for saving are dropped, and the file is read again at
// once.
void SettingsStore::reload() {
    values_.clear();
    dirty_ = false;
    loaded_ = false;
    ensureLoaded();
}

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    // Set before loading, so a missing or unreadable file is not tried again on each access.
    loaded_ = true;
    load();
}

void SettingsStore::load() {
    std::string path = filePath();
    // (A save still on its way reads as what it will write.)
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared().getFileData(path, bytes)) return;  // first start
    const std::string text(bytes.begin(), bytes.end());
    if (parse(text, values_)) return;
    // A failed parse may already have stored the entries before the bad line; none of them are
    // kept.
    values_.clear();
    // Moving the file aside keeps its contents from being overwritten by the next save.
    std::string aside = path + ".unreadable-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        logProblem("Settings file %s could not be read; moved to %s, starting empty", path.c_str(), aside.c_str());
    else
        logProblem("Settings file %s could not be read; starting empty", path.c_str());
}

bool SettingsStore::hasKey(const std::string& key) {
    ensureLoaded();
    return values_.count(key) != 0;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The default is for missing keys only: a stored value other than "true" reads as false.
    return it->second == "true";
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A stored value that does not start with a number gives 0, not the default.
    return std::atoi(it->second.c_str());
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return std::atof(it->second.c_str());
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::set(const std::string& key, const std::string& value) {
    ensureLoaded();
    auto it = values_.find(key);
    // Setting an equal value leaves the store clean and does not allow a retry after a failed
    // write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
    flushFailed_ = false;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { set(key, value ? "true" : "false"); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { set(key, std::to_string(value)); }
void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    char buf[64];
    // 17 significant digits are enough for a double to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    set(key, buf);
}
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void SettingsStore::removeKey(const std::string& key) {
    ensureLoaded();
    if (values_.erase(key)) dirty_ = true;
}

void SettingsStore::handOver(bool* written) {
    ensureLoaded();
    std::string text = std::string(kMagic) + "\n";
    for (const auto& kv : values_) text += escape(kv.first) + "\t" + escape(kv.second) + "\n";
    text += "end\t" + std::to_string(values_.size()) + "\n";
    const std::string path = filePath();
    FileUtils::createDirectories(path.substr(0, path.find_last_of('/')));
    // Cleared at the hand-over, not when the result arrives, so that a change made while the write
    // is under way marks the store dirty again.
    dirty_ = false;
    const uint64_t save = ++saves_;
    FileWriter::write(path, text, [this, save, path, written](bool ok) {
        if (written) *written = ok;
        if (ok) {
            if (save == saves_) flushFailed_ = false;
        } else {
            logProblem("Settings could not be written to %s", path.c_str());
            // A newer save on its way (or done) holds these values and more: that one decides.
            if (save == saves_ && path == path_) {
                // Marks the values unsaved again, while flushFailed_ holds flushIfDirty back until
                // set stores a different value. The path test above leaves the flags alone when
                // the store has since moved to another file.
                dirty_ = true;
                flushFailed_ = true;
            }
        }
        // Reported after a failure as well, so waiting functions learn that the save is over, not
        // that it succeeded.
        saveCameBack(save);
    });
}

// Each save holds the whole map, so a result also settles the saves before it: a function waiting
// for save 3 runs when save 4 reports first.
void SettingsStore::saveCameBack(uint64_t save) {
    if (save > told_) told_ = save;
    // Collected before any is called, because a function may call whenSaved and change waiting_
    // during the walk.
    std::vector<std::function<void()>> ready;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->first > told_) {
            ++it;
            continue;
        }
        ready.push_back(std::move(it->second));
        it = waiting_.erase(it);
    }
    for (auto& then : ready) then();
}

void SettingsStore::whenSaved(std::function<void()> then) {
    if (!then) return;
    // With no save outstanding the function runs immediately, even if there are unsaved changes;
    // nothing is saved from here.
    if (told_ >= saves_) {
        then();
        return;
    }
    waiting_.emplace_back(saves_, std::move(then));
}

void SettingsStore::save() { handOver(nullptr); }

// Writes even when nothing has changed. The callback fills the local variable through its pointer,
// so it has to run before this method returns; FileWriter::flush is called for that.
bool SettingsStore::flush() {
    bool written = false;
    handOver(&written);
    FileWriter::flush();
    return written;
}

void SettingsStore::flushIfDirty() {
    // A disk that refused stays refused for a while: try again only after the next change.
    if (dirty_ && !flushFailed_) save();
}

}  // namespace lb
