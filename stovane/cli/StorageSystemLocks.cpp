#include "cli/StorageSystemLocks.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

#include "common/LockFileKey.h"
#include "platform/Host.h"

namespace StorageSystemLocks {

namespace {

constexpr const char DEFAULT_LOCK_DIRECTORY[] = "/var/lock";
constexpr const char FILE_PREFIX[] = "stovane-storage-system-";
constexpr const char FILE_SUFFIX[] = ".lock";
constexpr mode_t LOCK_FILE_MODE = 0600;

// A lock of this process; a process made by fork inherits the record but not the lock's
// ownership, and takes its own.
struct HeldLock {
    int fd;
    unsigned shares;
    pid_t owner;
};

std::map<std::string, HeldLock>& heldLocks()
{
    static std::map<std::string, HeldLock> locks;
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

} // namespace

std::string lockFilePath(const std::string& identity)
{
    return lockDirectory() + "/" + FILE_PREFIX + hexadecimal(identity) + FILE_SUFFIX;
}

Acquisition take(const std::string& identity)
{
    auto held = heldLocks().find(identity);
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
    // refused, so the program never creates or opens a file elsewhere as root.
    const int fd = host.open(lockFilePath(identity).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, LOCK_FILE_MODE);
    if (fd < 0) {
        const int error = errno;
        return {error == ELOOP ? Outcome::linkAtLockFile : Outcome::lockFileUnusable, error};
    }
    if (host.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        host.close(fd);
        return {error == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::lockFileUnusable,
                error == EWOULDBLOCK ? 0 : error};
    }
    heldLocks().emplace(identity, HeldLock{fd, 1, ::getpid()});
    return {Outcome::held, 0};
}

bool acquire(const std::string& identity) { return take(identity).outcome == Outcome::held; }

void release(const std::string& identity)
{
    auto held = heldLocks().find(identity);
    if (held == heldLocks().end() || held->second.owner != ::getpid() || --held->second.shares > 0) {
        return;
    }
    Platform::HostIo& host = Platform::host();
    host.flock(held->second.fd, LOCK_UN);
    host.close(held->second.fd);
    heldLocks().erase(held);
}

} // namespace StorageSystemLocks
