#include "common/PhysicalMemory.h"

#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/mman.h>

#include "platform/Host.h"

namespace Common {

namespace {

constexpr char memoryDevice[] = "/dev/mem";
constexpr std::uint64_t romAreaStart = 0xE0000;
constexpr std::uint64_t romAreaLast = 0xFFFFF;

bool readAt(Platform::HostIo& io, int fd, std::uint64_t address, void* buffer, std::uint32_t length)
{
    if (io.lseek(fd, static_cast<off_t>(address), SEEK_SET) < 0)
        return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::uint32_t done = 0;
    while (done < length) {
        const ssize_t got = io.read(fd, bytes + done, length - done);
        if (got <= 0)
            return false;
        done += static_cast<std::uint32_t>(got);
    }
    return true;
}

bool copyMapped(Platform::HostIo& io, int fd, std::uint64_t address, void* buffer, std::uint32_t length)
{
    const long page = io.pageSize();
    if (page <= 0)
        return false;
    const std::uint64_t pageOffset = address % static_cast<std::uint64_t>(page);
    const std::size_t mappedLength = static_cast<std::size_t>(pageOffset + length);
    void* mapping = io.mapPhysicalMemory(fd, mappedLength, PROT_READ, static_cast<off_t>(address - pageOffset));
    if (mapping == nullptr)
        return false;
    std::memcpy(buffer, static_cast<const unsigned char*>(mapping) + pageOffset, length);
    io.unmapMemory(mapping, mappedLength);
    return true;
}

} // namespace

bool readPhysicalMemory(const std::uint64_t* address, void* buffer, const std::uint32_t* length)
{
    if (address == nullptr || buffer == nullptr || length == nullptr || *length == 0)
        return false;
    const std::uint64_t first = *address;
    constexpr auto largestOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    if (first > largestOffset || *length - 1 > largestOffset - first)
        return false;
    const std::uint64_t last = first + (*length - 1);

    Platform::HostIo& io = Platform::host();
    const int fd = io.open(memoryDevice, O_RDONLY);
    if (fd < 0)
        return false;
    const bool inRomArea = first >= romAreaStart && last <= romAreaLast;
    const bool copied = inRomArea ? readAt(io, fd, first, buffer, *length) : copyMapped(io, fd, first, buffer, *length);
    io.close(fd);
    return copied;
}

} // namespace Common
