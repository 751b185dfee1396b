#pragma once

#include <chrono>
#include <string>

// The locks that keep two instances of the program on one machine from configuring one
// storage system, or one controller outside a storage system, at the same time: an exclusive
// lock on a file of the lock directory (the directory ZAMXE_LOCK_FILES_DIR names, else
// /var/lock), one file per storage system or controller. A lock another process holds is
// waited for a bounded time. The system drops a lock when its process ends, however it ends.
// Within the process the shares of one lock nest: it is locked while any share is held. Main
// thread only.
namespace Target::StorageSystemLocks {

using Clock = std::chrono::steady_clock;

// What a lock file guards.
enum class Kind { storageSystem, controller };

// How long a request waits for a lock that another process holds.
inline constexpr std::chrono::milliseconds DEFAULT_WAIT{5000};

// The wait of later requests; tests shorten it (a zero wait tries once).
void setWait(std::chrono::milliseconds wait);
std::chrono::milliseconds wait();
// The wait as the messages give it: "5 s", "250 ms".
std::string waitText();

// How a request for the lock ended: held, or why not.
enum class Outcome {
    held,
    heldElsewhere,
    // A link lies at the lock file's name; it is never followed.
    linkAtLockFile,
    // Something other than a regular file (a FIFO, a device, a folder) lies at its name.
    notRegularFile,
    // The lock file could not be opened or created (its errno is kept).
    lockFileUnusable,
};

struct Acquisition {
    Outcome outcome;
    // The errno of a lock file that could not be used; 0 otherwise.
    int error;
};

// Takes a share of the lock of the storage system or controller with this identity (its
// unique id), waiting for another process's lock until the deadline; takes nothing unless
// the outcome is held.
Acquisition take(const std::string& identity, Kind kind, Clock::time_point deadline);
// As above, waiting the set wait.
Acquisition take(const std::string& identity, Kind kind = Kind::storageSystem);
// True when `take` holds the lock.
bool acquire(const std::string& identity, Kind kind = Kind::storageSystem);
// Gives back one share; the last share unlocks.
void release(const std::string& identity, Kind kind = Kind::storageSystem);
// The lock file of the identity: the identity in hexadecimal, so no text of the device
// chooses where the file lies.
std::string lockFilePath(const std::string& identity, Kind kind = Kind::storageSystem);

} // namespace Target::StorageSystemLocks
