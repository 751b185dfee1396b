#include "mpconfig/HostFileService.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/Host.h"

namespace Kelvat {

namespace {

// A file a write mode creates gets what the standard stream-open call would give it.
constexpr mode_t newFileMode = 0666;

// The open flags of a stream mode, as the standard stream-open call takes them.
int flagsOf(std::string_view mode)
{
    const bool update = mode.find('+') != std::string_view::npos;
    switch (mode[0]) {
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return update ? O_RDWR : O_RDONLY;
    }
}

bool isRegular(int fd)
{
    struct stat status {};
    return Platform::host().fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

HostFileService::~HostFileService() { closeAll(); }

std::string HostFileService::nameWithin(const char* field, std::size_t fieldSize)
{
    return std::string(field, ::strnlen(field, fieldSize));
}

bool HostFileService::isValidMode(std::string_view mode)
{
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return false;
    const std::string_view rest = mode.substr(1);
    return rest.empty() || rest == "b" || rest == "+" || rest == "b+" || rest == "+b";
}

std::uint32_t HostFileService::open(const std::string& name, std::string_view mode)
{
    if (name.empty() || !isValidMode(mode))
        return 0;
    for (std::size_t index = 0; index < capacity; ++index) {
        File& file = m_files[index];
        if (file.fd >= 0)
            continue;
        // What is there already must be a regular file: a FIFO or a device is not even opened.
        struct stat status {};
        if (Platform::host().stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return 0;
        // Opened without waiting, and checked again, in case the name changed meanwhile.
        const int fd = Platform::host().open(name.c_str(), flagsOf(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, newFileMode);
        if (fd < 0)
            return 0;
        if (!isRegular(fd)) {
            Platform::host().close(fd);
            return 0;
        }
        file = File{fd, false, false, name};
        return static_cast<std::uint32_t>(index + 1);
    }
    return 0;
}

HostFileService::File* HostFileService::fileOf(std::uint32_t handle)
{
    if (handle == 0 || handle > capacity || m_files[handle - 1].fd < 0)
        return nullptr;
    return &m_files[handle - 1];
}

const HostFileService::File* HostFileService::fileOf(std::uint32_t handle) const
{
    return const_cast<HostFileService*>(this)->fileOf(handle);
}

bool HostFileService::holds(std::uint32_t handle) const { return fileOf(handle) != nullptr; }

bool HostFileService::atEnd(std::uint32_t handle) const
{
    const File* const file = fileOf(handle);
    return file != nullptr && file->atEnd;
}

std::size_t HostFileService::read(std::uint32_t handle, void* buffer, std::size_t size)
{
    File* const file = fileOf(handle);
    if (file == nullptr)
        return 0;
    auto* const bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = Platform::host().read(file->fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return 0;
        if (got == 0) {
            file->atEnd = true;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t HostFileService::write(std::uint32_t handle, const void* data, std::size_t size)
{
    File* const file = fileOf(handle);
    if (file == nullptr)
        return 0;
    const auto* const bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = Platform::host().write(file->fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed(*file, written < 0 ? errno : EIO);
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

bool HostFileService::close(std::uint32_t handle)
{
    File* const file = fileOf(handle);
    if (file == nullptr)
        return false;
    closeFile(*file);
    return true;
}

bool HostFileService::closeAll()
{
    for (File& file : m_files)
        if (file.fd >= 0)
            closeFile(file);
    return !m_failed;
}

void HostFileService::closeFile(File& file)
{
    if (Platform::host().close(file.fd) != 0)
        failed(file, errno);
    file = File{};
}

// Told once for each file, however many of the board's writes fail after the first.
void HostFileService::failed(File& file, int error)
{
    if (!file.failed)
        std::fprintf(stderr, "ERROR: Could not write the host file %s: %s\n", file.name.c_str(), std::strerror(error));
    file.failed = true;
    m_failed = true;
}

} // namespace Kelvat
