/*
 * Writes a file through a temporary one beside it and swaps it in by a rename. The constructor
 * checks the target and opens the temporary file, the caller writes through the descriptor and can
 * read the bytes back, and commit closes and renames. Two members carry the cleanup duty: m_fd is
 * the descriptor still to be closed and m_temporary the name still to be removed, and the
 * destructor acts on whichever is left.
 */
#include "cli/output/ReportFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Host.h"

namespace Output {

namespace {

// The mode a new file gets before the umask, as the C library's fopen gives it.
constexpr mode_t REPORT_FILE_MODE = 0666;
// Names of the temporary file tried before giving up.
constexpr int NAME_TRIES = 100;
constexpr char NAME_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t RANDOM_NAME_LENGTH = 12;
// The two dots of the temporary file's name around the target's name.
constexpr std::size_t TEMPORARY_NAME_DOTS = 2;
constexpr char LINK_REFUSED[] = "it is a symbolic link";
constexpr char NOT_REGULAR_REFUSED[] = "it is not a regular file";

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/report" the part before the slash is empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The target's name, cut so that the temporary file's name fits wherever the target's does.
std::string temporaryStem(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // With a NAME_MAX of 255 the stem keeps at most 241 bytes: a dot, the stem, a dot and 12
    // random characters then come to 255.
    return name.substr(0, NAME_MAX - RANDOM_NAME_LENGTH - TEMPORARY_NAME_DOTS);
}

std::string randomName()
{
    static std::random_device source;
    // Both bounds are inclusive and sizeof counts the terminating zero: 62 characters give a size
    // of 63 and a last index of 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof NAME_CHARACTERS - 2);
    std::string name;
    for (std::size_t i = 0; i < RANDOM_NAME_LENGTH; ++i) {
        name += NAME_CHARACTERS[pick(source)];
    }
    return name;
}

} // namespace

ReportFile::ReportFile(const std::string& path) : m_target(path)
{
    struct stat status {};
    // lstat describes a link itself, where stat would describe the file it leads to.
    if (Platform::host().lstat(m_target.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            m_refusal = Refusal::link;
            return;
        }
        if (!S_ISREG(status.st_mode)) {
            m_refusal = Refusal::notRegular;
            return;
        }
    } else if (errno != ENOENT) {
        // A missing target is fine, as the rename will create it; any other error ends the attempt
        // before a file is made.
        m_error = errno;
        return;
    }
    createTemporaryFile();
}

void ReportFile::createTemporaryFile()
{
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    const std::string stem = folderOf(m_target) + "/." + temporaryStem(m_target) + ".";
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        const std::string name = stem + randomName();
        m_fd = Platform::host().open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, REPORT_FILE_MODE);
        if (m_fd >= 0) {
            m_temporary = name;
            return;
        }
        m_error = errno;
        // Only a name already taken is worth another try; a missing folder or a denied permission
        // would fail the same way under a new name.
        if (errno != EEXIST) {
            return;
        }
    }
}

std::string ReportFile::failure() const
{
    switch (m_refusal) {
    case Refusal::link:
        return LINK_REFUSED;
    case Refusal::notRegular:
        return NOT_REGULAR_REFUSED;
    case Refusal::none:
        break;
    }
    // EIO stands in when no system error was stored, so the text never reads as success.
    return std::strerror(m_error != 0 ? m_error : EIO);
}

ReportFile::~ReportFile()
{
    if (m_fd >= 0) {
        Platform::host().close(m_fd);
    }
    if (!m_temporary.empty()) {
        Platform::host().unlink(m_temporary.c_str());
    }
}

bool ReportFile::readBack(std::string& bytes) const
{
    bytes.clear();
    // Reading moves the offset that writes use as well; a complete read leaves it at the end, so a
    // later write appends.
    if (m_fd < 0 || Platform::host().lseek(m_fd, 0, SEEK_SET) != 0) {
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = Platform::host().read(m_fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

bool ReportFile::commit()
{
    if (m_fd < 0) {
        return false;
    }
    const int fd = m_fd;
    // Forgotten before the close, so that the destructor cannot close the same number a second
    // time, even when this close fails.
    m_fd = -1;
    // The close comes first because it can still report a write error, and then the rename is
    // skipped. On failure m_temporary keeps its name, and the destructor removes the file.
    if (Platform::host().close(fd) != 0 || Platform::host().rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_error = errno;
        return false;
    }
    m_temporary.clear();
    return true;
}

} // namespace Output
