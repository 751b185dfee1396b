#include "cli/output/ReportFile.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Host.h"

namespace Output {

namespace {

// The mode a new file gets before the umask, as the C library's fopen gives it.
constexpr mode_t REPORT_FILE_MODE = 0666;
// As the kernel's limit on the links of one path.
constexpr int MAX_LINKS = 40;
// Names of the temporary file tried before giving up.
constexpr int NAME_TRIES = 100;
constexpr char NAME_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t RANDOM_NAME_LENGTH = 12;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isLink(const std::string& path)
{
    struct stat status {};
    return Platform::host().lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The path of the file that the links at the path lead to; false when a link cannot be read
// or the chain is too long.
bool followLinks(std::string& path)
{
    for (int links = 0; isLink(path); ++links) {
        char target[4096];
        const ssize_t length = Platform::host().readlink(path.c_str(), target, sizeof target);
        if (links == MAX_LINKS || length <= 0 || static_cast<std::size_t>(length) == sizeof target) {
            return false;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return true;
}

bool isThereAndNotRegular(const std::string& path)
{
    struct stat status {};
    return Platform::host().stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::string randomName()
{
    static std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof NAME_CHARACTERS - 2);
    std::string name;
    for (std::size_t i = 0; i < RANDOM_NAME_LENGTH; ++i) {
        name += NAME_CHARACTERS[pick(source)];
    }
    return name;
}

} // namespace

ReportFile::ReportFile(const std::string& path, bool noFollow) : m_target(path)
{
    if (isLink(m_target) && (noFollow || !followLinks(m_target))) {
        return;
    }
    if (isThereAndNotRegular(m_target)) {
        m_notRegular = true;
        return;
    }
    createTemporaryFile();
}

void ReportFile::createTemporaryFile()
{
    const std::string stem = folderOf(m_target) + "/." + nameOf(m_target) + ".";
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        const std::string name = stem + randomName();
        m_fd = Platform::host().open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, REPORT_FILE_MODE);
        if (m_fd >= 0) {
            m_temporary = name;
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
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
    m_fd = -1;
    if (Platform::host().close(fd) != 0 || Platform::host().rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        return false;
    }
    m_temporary.clear();
    return true;
}

} // namespace Output
