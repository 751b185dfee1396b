#include "simulator/machine/MachineStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"

namespace Simulator {

namespace {

// Holds the advisory lock of the machine file for one change. The lock lives on a file of
// its own beside the machine file, because the rename that replaces the machine file
// would leave a lock on the old one behind.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : m_fd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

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

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

MachineStore::MachineStore(std::string path) : m_path(std::move(path)) {}

std::string MachineStore::folder() const
{
    const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool MachineStore::identity(FileIdentity& result) const
{
    struct stat status {};
    if (::stat(m_path.c_str(), &status) != 0)
        return false;
    result = {status.st_dev, status.st_ino, static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec,
              status.st_size};
    return true;
}

bool MachineStore::reread(std::string& message)
{
    FileIdentity now;
    if (!identity(now)) {
        message = "machine file " + m_path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    MachineReadResult result = readMachineFile(m_path);
    if (!result.ok) {
        message = result.message;
        return false;
    }
    m_machine = std::move(result.machine);
    m_read = now;
    ++m_generation;
    return true;
}

bool MachineStore::load(std::string& message)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    return reread(message);
}

void MachineStore::rereadWhenChanged()
{
    FileIdentity now;
    std::string ignored;
    if (identity(now) && !(now == m_read))
        reread(ignored);
}

const Machine& MachineStore::machine()
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (m_checkScopes == 0)
        rereadWhenChanged();
    return m_machine;
}

MachineStore::CheckOnce::CheckOnce(MachineStore& store) : m_store(store)
{
    const std::lock_guard<std::recursive_mutex> hold(m_store.m_mutex);
    if (m_store.m_checkScopes++ == 0)
        m_store.rereadWhenChanged();
}

MachineStore::CheckOnce::~CheckOnce()
{
    const std::lock_guard<std::recursive_mutex> hold(m_store.m_mutex);
    --m_store.m_checkScopes;
}

bool MachineStore::write(const Machine& machine)
{
    const std::string temporary = m_path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, writeMachine(machine)) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), m_path.c_str()) != 0) {
        const int failure = written ? errno : error;
        ::unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    syncFolder(folder());
    return true;
}

bool MachineStore::update(const std::function<bool(Machine&)>& change)
{
    const std::lock_guard<std::recursive_mutex> hold(m_mutex);
    const FileLock lock(m_path);
    std::string message;
    if (!lock.held() || !reread(message)) {
        errno = errno != 0 ? errno : EIO;
        return false;
    }
    Machine changed = m_machine;
    if (!change(changed))
        return true;
    if (!write(changed))
        return false;
    m_machine = std::move(changed);
    identity(m_read);
    ++m_generation;
    return true;
}

} // namespace Simulator
