#include "cli/target/StorageSystemLocks.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "common/LockFileKey.h"
#include "platform/Host.h"
#include "transport/CacheReadingPoints.h"

namespace Target::StorageSystemLocks {

namespace {

constexpr const char DEFAULT_LOCK_DIRECTORY[] = "/var/lock";
constexpr const char STORAGE_SYSTEM_PREFIX[] = "stovane-storage-system-";
constexpr const char CONTROLLER_PREFIX[] = "stovane-controller-";
constexpr const char FILE_SUFFIX[] = ".lock";
constexpr mode_t LOCK_FILE_MODE = 0600;
// How often a lock that another process holds is tried again. The pause is the program's
// own, in real time, whatever host it runs on.
constexpr std::chrono::milliseconds RETRY_PAUSE{10};

std::chrono::milliseconds& currentWait()
{
    static std::chrono::milliseconds wait = DEFAULT_WAIT;
    return wait;
}

// A lock of this process; a process made by fork inherits the record but not the lock's
// ownership, and takes its own.
struct HeldLock {
    int fd;
    unsigned shares;
    pid_t owner;
};

using LockKey = std::pair<Kind, std::string>;

std::map<LockKey, HeldLock>& heldLocks()
{
    static std::map<LockKey, HeldLock> locks;
    return locks;
}

std::string lockDirectory()
{
    const char* named = Platform::host().getenv(Common::Synchronization::LOCK_FILES_DIR_VARIABLE);
    std::string directory = named != nullptr && *named != '\0' ? named : DEFAULT_LOCK_DIRECTORY;
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    return directory;
}

std::string hexadecimal(const std::string& text)
{
    std::string digits;
    for (const unsigned char c : text) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", c);
        digits += pair;
    }
    return digits;
}

Acquisition refused(int fd, Outcome outcome, int error)
{
    if (fd >= 0) {
        Platform::host().close(fd);
    }
    return {outcome, error};
}

// Takes the lock of the open file, trying again until the deadline while another process
// holds it.
Acquisition lockUntil(int fd, Clock::time_point deadline)
{
    Platform::HostIo& host = Platform::host();
    while (host.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            return refused(fd, Outcome::lockFileUnusable, error);
        }
        if (Clock::now() >= deadline) {
            return refused(fd, Outcome::heldElsewhere, 0);
        }
        std::this_thread::sleep_for(RETRY_PAUSE);
    }
    return {Outcome::held, 0};
}

} // namespace

void setWait(std::chrono::milliseconds wait) { currentWait() = wait; }

std::chrono::milliseconds wait() { return currentWait(); }

std::string waitText()
{
    const long long count = currentWait().count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

std::string lockFilePath(const std::string& identity, Kind kind)
{
    const char* prefix = kind == Kind::controller ? CONTROLLER_PREFIX : STORAGE_SYSTEM_PREFIX;
    return lockDirectory() + "/" + prefix + hexadecimal(identity) + FILE_SUFFIX;
}

Acquisition take(const std::string& identity, Kind kind, Clock::time_point deadline)
{
    const LockKey key{kind, identity};
    auto held = heldLocks().find(key);
    if (held != heldLocks().end() && held->second.owner == ::getpid()) {
        ++held->second.shares;
        return {Outcome::held, 0};
    }
    Platform::HostIo& host = Platform::host();
    if (held != heldLocks().end()) {
        host.close(held->second.fd);
        heldLocks().erase(held);
    }
    // The lock directory may be writable by others: a link planted at the lock file's name is
    // refused, so the program never creates or opens a file elsewhere as root, and a FIFO or
    // device there is neither waited on nor used.
    const int fd = host.open(lockFilePath(identity, kind).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, LOCK_FILE_MODE);
    if (fd < 0) {
        const int error = errno;
        if (error == EISDIR) {
            return refused(fd, Outcome::notRegularFile, 0);
        }
        return refused(fd, error == ELOOP ? Outcome::linkAtLockFile : Outcome::lockFileUnusable, error);
    }
    struct stat status {};
    if (host.fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return refused(fd, Outcome::notRegularFile, 0);
    }
    const Acquisition acquisition = lockUntil(fd, deadline);
    if (acquisition.outcome == Outcome::held) {
        heldLocks().emplace(key, HeldLock{fd, 1, ::getpid()});
        // Another process may have changed the hardware before the lock was had.
        CacheMod::cacheModStartReadingPoint();
    }
    return acquisition;
}

Acquisition take(const std::string& identity, Kind kind) { return take(identity, kind, Clock::now() + currentWait()); }

bool acquire(const std::string& identity, Kind kind) { return take(identity, kind).outcome == Outcome::held; }

void release(const std::string& identity, Kind kind)
{
    auto held = heldLocks().find(LockKey{kind, identity});
    if (held == heldLocks().end() || held->second.owner != ::getpid() || --held->second.shares > 0) {
        return;
    }
    Platform::HostIo& host = Platform::host();
    host.flock(held->second.fd, LOCK_UN);
    host.close(held->second.fd);
    heldLocks().erase(held);
}

} // namespace Target::StorageSystemLocks
