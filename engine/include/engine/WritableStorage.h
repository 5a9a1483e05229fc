#pragma once

#include <functional>
#include <string>

// Where the writable folder's files live between runs. Natively that is the disk itself; in a
// browser the folder is in memory and copied to the browser's persistent storage.
namespace lb::storage {

// Makes the folder ready before anything in it is read: creates it natively; in a browser mounts
// it on persistent storage and fills it with what was kept there. `ready` runs once that is done
// (natively at once, in a browser later from its event loop), with false when the files cannot be
// kept beyond this run (the game still works, it only forgets).
void open(const std::string& dir, std::function<void(bool kept)> ready);

// A file was completely written and renamed into place: makes that last. Natively the folder
// entry is synced; in a browser the folder is copied to persistent storage, which replaces what
// was kept there in one transaction (a tab closed half-way keeps the old state whole).
void commit(const std::string& path);

// True while a copy to persistent storage is still on its way (always false natively).
bool isCommitting();

}  // namespace lb::storage
