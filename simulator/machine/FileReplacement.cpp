/*
 * Replaces a file in one step, so that a reader finds either the old content or the new.
 * replaceFile writes a locked temporary copy in the same folder, gives it owner and mode, syncs it
 * and renames it over the name. writeFileBeneath first walks from a base folder to the file's
 * folder, making folders as needed, and then calls replaceFile. removeStaleTemporaries is a
 * separate call that clears copies left behind by killed writers, which it knows by their free
 * lock. Work below the base goes through open folder descriptors, not through full paths.
 */
#include "simulator/machine/FileReplacement.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Simulator {

namespace {

constexpr int temporaryAttempts = 16;
constexpr char temporaryInfix[] = ".tmp.";
constexpr std::size_t temporaryDigits = 16;
constexpr mode_t newFolderMode = 0755;
constexpr mode_t newFileMode = 0644;

// Reads errno, so it has to be called before another call can change it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes the whole text, going on after a short write and repeating one that a signal interrupted.
// An empty text succeeds without a write.
bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

constexpr char hexadecimalDigits[] = "0123456789abcdef";

// A name no one can guess beside the file's own: "<name>.tmp.<16 random hexadecimal digits>".
std::string temporaryName(const std::string& name)
{
    std::random_device random;
    std::string suffix;
    while (suffix.size() < temporaryDigits) {
        std::uint32_t bits = random();
        // Each draw gives four digits from its low 16 bits, so four draws make up the 16 digits.
        for (int d = 0; d < 4; ++d, bits >>= 4)
            suffix += hexadecimalDigits[bits & 0xF];
    }
    return name + temporaryInfix + suffix;
}

// Requires the prefix, the exact length and nothing but lower-case hexadecimal digits. For
// "a.json", neither "a.json.tmp.old" nor "a.json.tmp." with 15 digits matches, so such files are
// never taken for leftovers.
bool isTemporaryNameOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = name + temporaryInfix;
    return entry.size() == prefix.size() + temporaryDigits && entry.compare(0, prefix.size(), prefix) == 0 &&
           entry.find_first_not_of(hexadecimalDigits, prefix.size()) == std::string::npos;
}

// Makes the temporary file in the folder: exclusively, so that nothing planted under its
// name is followed or reused, readable by the owner only until it is complete. The writer
// holds a lock on it for as long as it lives, which tells it from a copy a killed writer left.
int createTemporary(int folder, const std::string& name, std::string& temporary)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        temporary = temporaryName(name);
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Closing and unlinking may change errno, so the reason for the failed lock is kept
            // for the caller's message.
            const int error = errno;
            ::close(fd);
            ::unlinkat(folder, temporary.c_str(), 0);
            errno = error;
            return -1;
        }
        // Only a name already in use is worth another try; any other failure is returned at once
        // as -1, with errno set.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Removes the temporary copy `entry` of the folder when it is a regular file whose lock no
// live writer holds.
void removeWhenStale(int folder, const std::string& entry)
{
    // O_NONBLOCK keeps the open from waiting when the name belongs to a FIFO, and O_NOFOLLOW makes
    // it fail on a link.
    const Descriptor copy(::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (copy.get() < 0 || ::fstat(copy.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::flock(copy.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    ::unlinkat(folder, entry.c_str(), 0);
}

// Gives the file the owner, group and permission bits of `like`. The owner comes first because a
// change of owner can clear the set-user-id and set-group-id bits, which fchmod then puts back.
// fchown is skipped when `like` already belongs to the process's effective user and group.
bool takeOwnerAndMode(int fd, const struct stat& like)
{
    if ((like.st_uid != ::geteuid() || like.st_gid != ::getegid()) && ::fchown(fd, like.st_uid, like.st_gid) != 0)
        return false;
    return ::fchmod(fd, like.st_mode & 07777) == 0;
}

// The folder `name` of the open folder `parent`, made when missing, never a link.
int openFolderIn(int parent, const std::string& name)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::openat(parent, name.c_str(), flags);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    // EEXIST means that someone else made the folder in the meantime, which is fine: the second
    // open then decides whether it is a real folder.
    if (::mkdirat(parent, name.c_str(), newFolderMode) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name.c_str(), flags);
}

} // namespace

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Takes over `fd` and closes the descriptor held before. Assigning the one already held would
// close it and keep a dead number.
Descriptor& Descriptor::operator=(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    return *this;
}

// Puts `bytes` under `name` in the open folder. On failure the old file stays as it was, `problem`
// says why, and a temporary copy that was made is unlinked.
bool replaceFile(int folder, const std::string& name, const std::string& bytes, const struct stat& like,
                 std::string& problem)
{
    std::string temporary;
    Descriptor file(createTemporary(folder, name, temporary));
    if (file.get() < 0) {
        problem = systemError("no temporary file can be made beside it");
        return false;
    }
    // The order matters: the content must be on disk before the rename, or a crash could leave the
    // name on an incomplete file. A failed step skips the ones after it.
    const bool written = writeAll(file.get(), bytes) && takeOwnerAndMode(file.get(), like) && ::fsync(file.get()) == 0;
    if (!written)
        problem = systemError("cannot be written");
    const int writeError = errno;
    // The copy stays open, and so held, until it has its name.
    if (written && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0) {
        ::fsync(folder);
        // The new file already has its name here, so the result of syncing the folder does not
        // alter the outcome.
        return true;
    }
    if (written)
        problem = systemError("cannot be replaced");
    // Picks the errno of the step that failed, the write or the rename, and sets it again after
    // the unlink, which may change it.
    const int failure = written ? errno : writeError;
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = failure;
    return false;
}

void removeStaleTemporaries(int folder, const std::string& name)
{
    // closedir closes the descriptor it was given, so a duplicate keeps the caller's folder open.
    // The duplicate shares its read position with the original, hence the rewind before reading.
    const int listed = ::dup(folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (entries == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    ::rewinddir(entries);
    // The names are gathered first, so that the folder does not change while it is being read.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(entries)) {
        if (isTemporaryNameOf(entry->d_name, name))
            stale.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& entry : stale)
        removeWhenStale(folder, entry);
}

bool writeFileBeneath(const std::string& base, const std::string& relative, const std::string& bytes,
                      std::string& problem)
{
    // Drops a leading root and resolves dots as text: "/a/../b" becomes "b", while "../b" keeps
    // its ".." in front and is refused. A path that ends in a slash has no file name and is
    // refused as well.
    const std::filesystem::path path = std::filesystem::path(relative).relative_path().lexically_normal();
    if (path.empty() || !path.has_filename() || *path.begin() == "..") {
        errno = EINVAL;
        problem = relative + " is no file beneath " + base;
        return false;
    }
    // The base itself may be a link; the folders below it may not, since openFolderIn does not
    // follow them.
    Descriptor folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const std::filesystem::path& part : path.parent_path()) {
        if (folder.get() < 0)
            break;
        // The next folder is opened through the current one before the assignment closes that one.
        // A failure stores -1, which ends the loop on its next pass.
        folder = openFolderIn(folder.get(), part.string());
    }
    if (folder.get() < 0) {
        problem = systemError("the folders of " + relative + " cannot be opened");
        return false;
    }
    const std::string name = path.filename().string();
    // A link at the name is replaced like a missing file, never followed.
    struct stat like {};
    if (::fstatat(folder.get(), name.c_str(), &like, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(like.st_mode)) {
        // A new file gets mode 0644 whatever the umask, because fchmod sets it later; an existing
        // regular file passes on its own owner and mode.
        like.st_mode = S_IFREG | newFileMode;
        like.st_uid = ::geteuid();
        like.st_gid = ::getegid();
    } else if (!S_ISREG(like.st_mode)) {
        errno = EINVAL;
        problem = relative + " is not a regular file";
        return false;
    }
    return replaceFile(folder.get(), name, bytes, like, problem);
}

} // namespace Simulator
