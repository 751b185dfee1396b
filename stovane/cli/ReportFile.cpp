#include "cli/ReportFile.h"

#include <cerrno>

#include <fcntl.h>

#include "platform/Host.h"

namespace {

// The mode a new file gets before the umask, as the C library's fopen gives it.
constexpr mode_t REPORT_FILE_MODE = 0666;

bool writeAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = Platform::host().write(fd, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

ReportFile::ReportFile(const std::string& path, bool noFollow)
    : m_fd(Platform::host().open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0),
                                 REPORT_FILE_MODE))
{
}

ReportFile::~ReportFile()
{
    if (m_fd >= 0) {
        Platform::host().close(m_fd);
    }
}

bool ReportFile::writeAndClose(const char* bytes, std::size_t count)
{
    if (m_fd < 0) {
        return false;
    }
    const bool written = writeAll(m_fd, bytes, count);
    const int fd = m_fd;
    m_fd = -1;
    const bool closed = Platform::host().close(fd) == 0;
    return written && closed;
}
