#include "mpconfig/RunTemporaries.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mpconfig/RunMark.h"
#include "mpconfig/StaleTemporaries.h"

namespace Kelvat::RunTemporaries {

namespace {

// Far more than one run makes at once: a copy of standard input, a capture folder with a log
// being written in it, an output file.
constexpr std::size_t maxEntries = 32;
constexpr std::size_t maxMarks = 8;
constexpr int markAttempts = 100;
constexpr std::size_t noMark = maxMarks;

// Plain records in fixed storage, so that a signal handler can walk them: `live` is set only
// once the rest is filled in.
struct Entry {
    std::atomic<bool> live{false};
    char path[PATH_MAX];
    dev_t device;
    ino_t inode;
    bool folder;
    Members members;
    std::size_t mark;
};

struct Mark {
    std::atomic<bool> live{false};
    char path[PATH_MAX];
    int fd;
    // The folder it marks.
    dev_t device;
    ino_t inode;
};

Entry entries[maxEntries];
Mark marks[maxMarks];

bool copyPath(char (&to)[PATH_MAX], const std::string& from)
{
    if (from.size() >= PATH_MAX)
        return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

// `folder`/`name` into `to`, without allocating; false when it does not fit.
bool join(char (&to)[PATH_MAX], const char* folder, const char* name)
{
    const std::size_t folderLength = std::strlen(folder);
    const std::size_t nameLength = std::strlen(name);
    if (folderLength + 1 + nameLength >= PATH_MAX)
        return false;
    std::memcpy(to, folder, folderLength);
    to[folderLength] = '/';
    std::memcpy(to + folderLength + 1, name, nameLength + 1);
    return true;
}

const char* nameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// Removes the entry's file, or its folder's members and then the folder.
int removeEntry(const Entry& entry)
{
    if (!entry.folder)
        return ::unlink(entry.path);
    for (Members member = entry.members; member != nullptr && *member != nullptr; ++member) {
        char at[PATH_MAX];
        if (join(at, entry.path, *member))
            ::unlink(at);
    }
    return ::rmdir(entry.path);
}

void dropMark(Mark& mark)
{
    ::unlink(mark.path);
    ::close(mark.fd);
    mark.live.store(false);
}

// Writes the mark's lines afresh; a mark with nothing left to name goes.
void rewriteMark(std::size_t index)
{
    if (index == noMark)
        return;
    std::string text;
    for (const Entry& entry : entries) {
        if (!entry.live.load() || entry.mark != index)
            continue;
        RunMarkEntry line{entry.folder, entry.device, entry.inode, nameOf(entry.path), {}};
        for (Members member = entry.members; member != nullptr && *member != nullptr; ++member)
            line.members.emplace_back(*member);
        text += run_mark_line(line);
    }
    Mark& mark = marks[index];
    if (text.empty()) {
        dropMark(mark);
        return;
    }
    if (::ftruncate(mark.fd, 0) == 0 && ::pwrite(mark.fd, text.data(), text.size(), 0) < 0)
        ::ftruncate(mark.fd, 0);
}

// True while `fd` is still the file named `path`: a run that takes a new mark for a dead
// run's may have removed it before its maker locked it.
bool stillNamed(int fd, const char* path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path, &named) == 0 && same_file(opened, named);
}

// The mark of `folder`, made (after removing what killed runs left there) when the run has none yet.
std::size_t markFor(const std::string& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return noMark;
    std::size_t free = noMark;
    for (std::size_t index = 0; index < maxMarks; ++index) {
        if (!marks[index].live.load()) {
            free = free == noMark ? index : free;
            continue;
        }
        if (marks[index].device == status.st_dev && marks[index].inode == status.st_ino)
            return index;
    }
    if (free == noMark)
        return noMark;
    sweep_stale_temporaries(folder);
    Mark& mark = marks[free];
    for (int attempt = 0; attempt < markAttempts; ++attempt) {
        if (!copyPath(mark.path, folder + "/" + runMarkPrefix + unpredictable_suffix()))
            return noMark;
        const int fd = ::open(mark.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return noMark;
        if (::flock(fd, LOCK_EX) != 0 || !stillNamed(fd, mark.path)) {
            ::close(fd);
            continue;
        }
        mark.fd = fd;
        mark.device = status.st_dev;
        mark.inode = status.st_ino;
        mark.live.store(true);
        return free;
    }
    return noMark;
}

Entry* entryOf(const std::string& path)
{
    for (Entry& entry : entries)
        if (entry.live.load() && path == entry.path)
            return &entry;
    return nullptr;
}

extern "C" void endBySignal(int number)
{
    remove_all();
    ::signal(number, SIG_DFL);
    sigset_t own;
    ::sigemptyset(&own);
    ::sigaddset(&own, number);
    ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
    ::raise(number);
    ::_exit(128 + number);
}

extern "C" void removeAllAtExit() { remove_all(); }

} // namespace

SignalsHeld::SignalsHeld()
{
    sigset_t held;
    ::sigemptyset(&held);
    ::sigaddset(&held, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &held, &m_previous);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_previous, nullptr); }

bool add(const std::string& path, Members members)
{
    const SignalsHeld held;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return false;
    for (Entry& entry : entries) {
        if (entry.live.load())
            continue;
        if (!copyPath(entry.path, path))
            return false;
        entry.device = status.st_dev;
        entry.inode = status.st_ino;
        entry.folder = S_ISDIR(status.st_mode);
        entry.members = members;
        entry.mark = markFor(folder_of(path));
        entry.live.store(true);
        rewriteMark(entry.mark);
        return true;
    }
    return false;
}

int remove(const std::string& path)
{
    const SignalsHeld held;
    Entry* const entry = entryOf(path);
    if (entry == nullptr)
        return ::unlink(path.c_str());
    const int result = removeEntry(*entry);
    const int error = errno;
    entry->live.store(false);
    rewriteMark(entry->mark);
    errno = error;
    return result;
}

void forget(const std::string& path)
{
    const SignalsHeld held;
    Entry* const entry = entryOf(path);
    if (entry == nullptr)
        return;
    entry->live.store(false);
    rewriteMark(entry->mark);
}

void remove_all()
{
    // Files first, then the marks, then the folders, which are empty by then.
    for (std::size_t index = maxEntries; index-- > 0;) {
        Entry& entry = entries[index];
        if (entry.live.load() && !entry.folder) {
            ::unlink(entry.path);
            entry.live.store(false);
        }
    }
    for (Mark& mark : marks)
        if (mark.live.load())
            dropMark(mark);
    for (std::size_t index = maxEntries; index-- > 0;) {
        Entry& entry = entries[index];
        if (entry.live.load()) {
            removeEntry(entry);
            entry.live.store(false);
        }
    }
}

void end_on_signals()
{
    ::signal(SIGINT, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = endBySignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaddset(&action.sa_mask, SIGTERM);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
    static const bool atExit = std::atexit(removeAllAtExit) == 0;
    static_cast<void>(atExit);
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string unpredictable_suffix()
{
    static std::random_device source;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", source(), source());
    return text;
}

} // namespace Kelvat::RunTemporaries
