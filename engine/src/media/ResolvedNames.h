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
        // (Compared as they are: a look-up allocates nothing once the name is known.)
        FileUtils& files = FileUtils::shared();
        if (files.getResourceRoot() != root_ || files.getResourceDirectory() != dir_) {
            files_.clear();
            root_ = files.getResourceRoot();
            dir_ = files.getResourceDirectory();
        }
        auto it = files_.find(name);
        return it == files_.end() ? nullptr : &it->second;
    }
    // Only files found are remembered: one missing now is looked for again next time.
    void remember(const std::string& name, const std::string& file) { files_[name] = file; }

private:
    std::unordered_map<std::string, std::string> files_;
    std::string root_, dir_;
};

}  // namespace lb::detail
