// The writable folder natively: files on the disk, made durable with fsync.
#include "engine/WritableStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/FileUtils.h"

namespace lb::storage {

void open(const std::string& dir, std::function<void(bool kept)> ready) {
    const bool made = FileUtils::createDirectories(dir);
    if (ready) ready(made);
}

void commit(const std::string& path) {
    // The file's own data was synced before the rename; this makes the rename itself durable.
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool isCommitting() { return false; }

}  // namespace lb::storage
