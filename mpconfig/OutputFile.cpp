#include "mpconfig/OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "mpconfig/RunTemporaries.h"

namespace Kelvat {

namespace {

constexpr char temporaryPrefix[] = ".kelvatOutput.";
constexpr int temporaryAttempts = 100;
// A new file gets what the standard stream-open call would give it: this, less the umask.
constexpr mode_t newFileMode = 0666;
constexpr mode_t permissionBits = 07777;

void printNotRegular(const std::string& target)
{
    std::fprintf(stderr, "ERROR: Could not write %s: it is not a regular file.\n", target.c_str());
}

// Makes the rename that put the file in place last; a folder that cannot be synced is no failure.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::refuses(const std::string& target)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return false;
    printNotRegular(target);
    return true;
}

OutputFile::Opened OutputFile::open(const std::string& target)
{
    discard();
    m_target = target;
    m_error = 0;
    m_refused = false;
    m_replaces = ::lstat(target.c_str(), &m_replaced) == 0;
    if (m_replaces && !S_ISREG(m_replaced.st_mode)) {
        m_refused = true;
        return Opened::notRegular;
    }
    if (!m_replaces && errno != ENOENT) {
        m_error = errno;
        return Opened::notCreated;
    }
    const std::string folder = RunTemporaries::folder_of(target);
    const RunTemporaries::SignalsHeld held;
    for (int attempt = 0; attempt < temporaryAttempts && m_fd < 0; ++attempt) {
        const std::string name = folder + "/" + temporaryPrefix + RunTemporaries::unpredictable_suffix();
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_temporary = name;
            RunTemporaries::add(name);
        } else if (errno != EEXIST) {
            m_error = errno;
            return Opened::notCreated;
        }
    }
    if (m_fd < 0) {
        m_error = EEXIST;
        return Opened::notCreated;
    }
    m_stream = ::fopencookie(this, "w", cookie_io_functions_t{nullptr, writeCookie, nullptr, closeCookie});
    if (m_stream == nullptr) {
        fail(errno);
        discard();
        return Opened::notCreated;
    }
    return Opened::yes;
}

ssize_t OutputFile::writeCookie(void* cookie, const char* data, std::size_t size)
{
    auto* const file = static_cast<OutputFile*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(file->m_fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            file->fail(written < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int OutputFile::closeCookie(void* cookie)
{
    auto* const file = static_cast<OutputFile*>(cookie);
    const int result = ::close(file->m_fd);
    if (result != 0)
        file->fail(errno);
    file->m_fd = -1;
    return result;
}

void OutputFile::fail(int error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

void OutputFile::settle()
{
    if (!m_replaces) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, newFileMode & ~mask);
        return;
    }
    // The owner first: a change of owner clears the set-id bits that the mode then restores.
    if (m_replaced.st_uid != ::geteuid() || m_replaced.st_gid != ::getegid())
        static_cast<void>(::fchown(m_fd, m_replaced.st_uid, m_replaced.st_gid));
    ::fchmod(m_fd, m_replaced.st_mode & permissionBits);
}

bool OutputFile::commit()
{
    if (m_stream == nullptr)
        return false;
    if (std::fflush(m_stream) != 0)
        fail(errno);
    // A file system that cannot sync (EINVAL) keeps what was written all the same.
    if (m_error == 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    if (m_error == 0)
        settle();
    std::FILE* const stream = m_stream;
    m_stream = nullptr;
    if (std::fclose(stream) != 0)
        fail(errno);
    const RunTemporaries::SignalsHeld held;
    if (m_error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail(errno);
    if (m_error != 0) {
        RunTemporaries::remove(m_temporary);
        m_temporary.clear();
        return false;
    }
    RunTemporaries::forget(m_temporary);
    m_temporary.clear();
    syncFolder(RunTemporaries::folder_of(m_target));
    return true;
}

void OutputFile::discard()
{
    if (m_stream != nullptr) {
        std::FILE* const stream = m_stream;
        m_stream = nullptr;
        std::fclose(stream);
    } else if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        RunTemporaries::remove(m_temporary);
        m_temporary.clear();
    }
}

void OutputFile::printFailure() const
{
    if (m_refused)
        printNotRegular(m_target);
    else
        std::fprintf(stderr, "ERROR: Could not write %s: %s\n", m_target.c_str(), std::strerror(m_error));
}

int write_output_file(const char* target, const std::function<int(std::FILE*)>& write)
{
    OutputFile output;
    switch (output.open(target)) {
    case OutputFile::Opened::notRegular:
        output.printFailure();
        return 1;
    case OutputFile::Opened::notCreated:
        std::fputs("Invalid output file name\n", stderr);
        return 1;
    case OutputFile::Opened::yes:
        break;
    }
    if (write(output.stream()) != 0) {
        output.discard();
        return 1;
    }
    if (!output.commit()) {
        output.printFailure();
        return 1;
    }
    return 0;
}

} // namespace Kelvat
