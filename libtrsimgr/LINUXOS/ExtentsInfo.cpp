#include "libtrsimgr/LINUXOS/ExtentsInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <mntent.h>

#include "libtrsimgr/DATA/ReveVadMutex.h"
#include "platform/Host.h"

namespace {

constexpr const char* mountTables[] = {"/etc/mtab", "/etc/fstab"};
constexpr const char* partitionedFamilies[] = {"/dev/tvork", "/dev/ukv", "/dev/sd", "/dev/sg"};
constexpr const char* numberedPartitionFamilies[] = {"/dev/sd", "/dev/sg"};
constexpr unsigned partitionsTried = 16;
constexpr int defaultSectorSize = 512;
constexpr std::size_t mountEntryRoom = 4096;

// Held while the mount tables are read.
ReveVadMutex& sDriveExtentMutex()
{
    static ReveVadMutex* const mutex = new ReveVadMutex;
    return *mutex;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

template <std::size_t N>
bool containsAny(const std::string& text, const char* const (&parts)[N])
{
    return std::any_of(std::begin(parts), std::end(parts), [&](const char* part) { return contains(text, part); });
}

template <std::size_t N>
void copyText(char (&field)[N], const std::string& text)
{
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

} // namespace

LinuxExtentsInfoProvider::LinuxExtentsInfoProvider()
{
    ReveVadLock lock(sDriveExtentMutex());
    for (const char* path : mountTables) {
        std::FILE* table = Platform::host().fopen(path, "r");
        if (table == nullptr)
            continue;
        mntent entry{};
        std::string room(mountEntryRoom, '\0');
        while (getmntent_r(table, &entry, room.data(), static_cast<int>(room.size())) != nullptr)
            m_mounts.emplace(entry.mnt_fsname, entry.mnt_dir);
        std::fclose(table);
    }
}

bool LinuxExtentsInfoProvider::isExistent(const std::string& path)
{
    if (path.empty())
        return false;
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    host.close(fd);
    return true;
}

void LinuxExtentsInfoProvider::GetPartitionNames(const std::string& device, std::vector<std::string>& names) const
{
    if (!containsAny(device, partitionedFamilies))
        return;
    if (isExistent(device))
        names.push_back(device);
    const bool numbered = containsAny(device, numberedPartitionFamilies);
    for (unsigned n = 0; n < partitionsTried; ++n) {
        const std::string number = std::to_string(n);
        if (n != 0 && numbered && isExistent(device + number))
            names.push_back(device + number);
        if (isExistent(device + "p" + number))
            names.push_back(device + "p" + number);
    }
}

void LinuxExtentsInfoProvider::GetMountPoints(const std::string& device, std::set<std::string>& mountPoints) const
{
    for (const auto& [name, mountPoint] : m_mounts) {
        if (name == device)
            mountPoints.insert(mountPoint);
    }
}

int LinuxExtentsInfoProvider::extentSizeInBytes(int descriptor, std::uint64_t& size)
{
    return Platform::host().ioctl(descriptor, BLKGETSIZE64, &size);
}

int LinuxExtentsInfoProvider::extentSizeInBlocks(int descriptor, std::uint32_t& blocks)
{
    unsigned long count = 0;
    const int result = Platform::host().ioctl(descriptor, BLKGETSIZE, &count);
    if (result == 0)
        blocks = static_cast<std::uint32_t>(count);
    return result;
}

int LinuxExtentsInfoProvider::blockSizeFrom(int descriptor, int& sectorSize)
{
    const int result = Platform::host().ioctl(descriptor, BLKSSZGET, &sectorSize);
    if (result != 0 && (errno == EINVAL || errno == EBADRQC))
        sectorSize = defaultSectorSize;
    return result;
}

bool LinuxExtentsInfoProvider::isExtentStartOffsetComplete(int descriptor, std::uint64_t& startSector)
{
    hd_geometry geometry{};
    if (Platform::host().ioctl(descriptor, HDIO_GETGEO, &geometry) != 0)
        return false;
    startSector = geometry.start;
    return true;
}

bool LinuxExtentsInfoProvider::GetBlockDeviceSize(const std::string& device, unsigned long long& start,
                                                  unsigned long long& size)
{
    Platform::HostIo& host = Platform::host();
    const int fd = host.open(device.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    size = 0;
    std::uint64_t bytes = 0;
    std::uint32_t blocks = 0;
    const bool inBytes = extentSizeInBytes(fd, bytes) == 0;
    const bool inBlocks = !inBytes && extentSizeInBlocks(fd, blocks) == 0;
    int sectorSize = 0;
    bool found = inBytes || inBlocks;
    if (found && blockSizeFrom(fd, sectorSize) != 0 && sectorSize != defaultSectorSize)
        found = false;
    if (found) {
        size = inBytes ? bytes : static_cast<unsigned long long>(blocks) * static_cast<unsigned>(sectorSize);
        std::uint64_t startSector = 0;
        found = isExtentStartOffsetComplete(fd, startSector);
        if (found)
            start = startSector * static_cast<unsigned>(sectorSize);
    }
    host.close(fd);
    return found;
}

void LinuxExtentsInfoProvider::BuildExtentList(const std::string& device, std::vector<ExtentInfo_struct>& extents) const
{
    std::vector<std::string> names;
    GetPartitionNames(device, names);
    std::uint32_t number = 0;
    for (const std::string& name : names) {
        std::set<std::string> mountPoints;
        GetMountPoints(name, mountPoints);
        for (const std::string& mountPoint : mountPoints) {
            ExtentInfo_struct extent{};
            extent.extentNumber = number++;
            copyText(extent.deviceName, name);
            copyText(extent.mountPoint, mountPoint);
            unsigned long long start = 0;
            unsigned long long size = 0;
            GetBlockDeviceSize(name, start, size);
            extent.startingOffset = start;
            extent.size = size;
            extents.push_back(extent);
        }
    }
}
