#pragma once

#include <string>

// The locks that keep two instances of the program on one machine from configuring one
// storage system at the same time: an exclusive lock on a file of the lock directory (the
// directory ZAMXE_LOCK_FILES_DIR names, else /var/lock), one file per storage system. The
// system drops a lock when its process ends, however it ends. Within the process the shares
// of one storage system nest: it is locked while any share is held. Main thread only.
namespace StorageSystemLocks {

// How a request for the lock ended: held, or why not.
enum class Outcome {
    held,
    heldElsewhere,
    // A link lies at the lock file's name; it is never followed.
    linkAtLockFile,
    // The lock file could not be opened or created (its errno is kept).
    lockFileUnusable,
};

struct Acquisition {
    Outcome outcome;
    // The errno of a lock file that could not be used; 0 otherwise.
    int error;
};

// Takes a share of the lock of the storage system with this identity (its unique id);
// takes nothing unless the outcome is held.
Acquisition take(const std::string& identity);
// True when `take` holds the lock.
bool acquire(const std::string& identity);
// Gives back one share; the last share unlocks.
void release(const std::string& identity);
// The lock file of the identity: the identity in hexadecimal, so no text of the device
// chooses where the file lies.
std::string lockFilePath(const std::string& identity);

} // namespace StorageSystemLocks
