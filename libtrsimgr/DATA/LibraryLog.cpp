#include "libtrsimgr/DATA/LibraryLog.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <streambuf>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "libtrsimgr/DATA/Clock.h"
#include "libtrsimgr/DATA/LibraryVersion.h"
#include "platform/Host.h"

namespace OperatingSystem {

namespace {

const char* const IMLOGFILE = "revevadlog.txt";
constexpr int appendFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// The log file may be used only when it is a regular file of the effective user, with one
// name, that neither the group nor others may write: a link or a file that someone else
// placed in the directory is never written to.
bool isAcceptableLogFile()
{
    Platform::HostIo& host = Platform::host();
    struct stat status {};
    if (host.lstat(IMLOGFILE, &status) != 0)
        return false;
    return S_ISREG(status.st_mode) && status.st_uid == host.geteuid() && status.st_nlink == 1
           && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int openLogFile(int extraFlags)
{
    if (!isAcceptableLogFile())
        return -1;
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(IMLOGFILE, appendFlags | extraFlags);
    if (fd >= 0 && !isAcceptableLogFile()) {
        host.close(fd);
        return -1;
    }
    return fd;
}

void writeAll(int fd, const std::string& text)
{
    Platform::HostIo& host = Platform::host();
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = host.write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += static_cast<std::size_t>(count);
    }
}

// "<heading>" with the ctime text of the current local time (which ends in its own line
// end) and a line end, or "<fallback>" and a line end when the clock cannot be read.
std::string timeBanner(const char* heading, const char* fallback)
{
    const std::int64_t seconds = clock().now();
    char text[32] = {};
    const std::time_t moment = static_cast<std::time_t>(seconds);
    if (seconds == -1 || ctime_r(&moment, text) == nullptr)
        return std::string(fallback) + "\n";
    return std::string(heading) + text + "\n";
}

std::string startBanner()
{
    std::string banner = timeBanner("----- IMLOG Created: ", "----- IMLOG Started ----- ");
    char version[12] = {};
    if (LibraryVersion::write(version, sizeof version))
        banner += std::string("RadiVuraziz Version: ") + version + "\n\n";
    return banner;
}

class LogFile {
public:
    LogFile() : m_fd(openLogFile(O_TRUNC))
    {
        if (m_fd >= 0)
            writeAll(m_fd, startBanner());
        std::atexit(endAtExit);
    }

    bool isOn() const { return m_fd >= 0; }

    void write(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fd >= 0)
            writeAll(m_fd, text);
    }

    static LogFile& instance()
    {
        static LogFile* const file = new LogFile;
        return *file;
    }

private:
    // The end banner goes to the file found by name at exit; the log then closes.
    static void endAtExit()
    {
        LogFile& file = instance();
        std::lock_guard<std::mutex> lock(file.m_mutex);
        const int fd = openLogFile(0);
        if (fd >= 0) {
            writeAll(fd, "\n\n" + timeBanner("----- IMLOG Ended: ", "----- IMLOG Ended ----- "));
            Platform::host().close(fd);
        }
        if (file.m_fd >= 0)
            Platform::host().close(file.m_fd);
        file.m_fd = -1;
    }

    std::mutex m_mutex;
    int m_fd;
};

// Collects what one thread writes and hands it to the file whole at each flush (std::endl).
class LineBuffer : public std::streambuf {
protected:
    int_type overflow(int_type character) override
    {
        if (!traits_type::eq_int_type(character, traits_type::eof()))
            m_pending.push_back(traits_type::to_char_type(character));
        return traits_type::not_eof(character);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pending.append(text, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        if (!m_pending.empty())
            LogFile::instance().write(m_pending);
        m_pending.clear();
        return 0;
    }

private:
    std::string m_pending;
};

class ThreadLogStream : public std::ostream {
public:
    ThreadLogStream() : std::ostream(nullptr)
    {
        rdbuf(&m_buffer);
        if (!LogFile::instance().isOn())
            setstate(std::ios::badbit);
    }
    ~ThreadLogStream() override { m_buffer.pubsync(); }

private:
    LineBuffer m_buffer;
};

} // namespace

std::ostream& OsInterface::log()
{
    LogFile::instance();
    thread_local ThreadLogStream stream;
    return stream;
}

LogLine::LogLine(int sourceLine) : m_stream(OsInterface::log())
{
    m_stream << "IMLOG*" << sourceLine << "*  ";
}

LogLine::~LogLine()
{
    m_stream << "    " << std::endl;
}

} // namespace OperatingSystem
