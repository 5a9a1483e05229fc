#pragma once

#include <string>
#include <unordered_map>

#include "engine/FileUtils.h"

namespace lb::detail {

// Names resolved to files in the resource folders, remembered for the folders they were
// resolved in (resources do not move while the game runs). Main thread.
class ResolvedNames {
public:
    // The file remembered for the name; null when there is none for the current folders.
    const std::string* find(const std::string& name) {
        FileUtils& files = FileUtils::shared();
        const std::string folders = files.getResourceRoot() + '\n' + files.getResourceDirectory();
        if (folders != folders_) {
            files_.clear();
            folders_ = folders;
        }
        auto it = files_.find(name);
        return it == files_.end() ? nullptr : &it->second;
    }
    // Only files found are remembered: one missing now is looked for again next time.
    void remember(const std::string& name, const std::string& file) { files_[name] = file; }

private:
    std::unordered_map<std::string, std::string> files_;
    std::string folders_;
};

}  // namespace lb::detail
