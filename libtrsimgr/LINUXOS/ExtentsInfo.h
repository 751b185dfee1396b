#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The disk extents of a block device: the device itself and its partition nodes, each with
// every mount point the mount tables record for it, its starting offset on the disk and its
// size. One provider serves one discovery: it reads the mount tables when it is made.
class LinuxExtentsInfoProvider {
public:
    struct ExtentInfo_struct {
        std::uint32_t extentNumber;
        char deviceName[80]; // not terminated when 80 long
        char mountPoint[80]; // not terminated when 80 long
        std::uint64_t startingOffset; // bytes
        std::uint64_t size;           // bytes
    };

    // Reads "/etc/mtab", then "/etc/fstab" (a table that does not open is skipped).
    LinuxExtentsInfoProvider();

    // Appends one extent per mount point of the device and of each of its partitions,
    // numbered from 0.
    void BuildExtentList(const std::string& device, std::vector<ExtentInfo_struct>& extents) const;
    // Appends the device and its partition nodes 1 to 15 that exist, for names of the
    // array-controller and SCSI disk families only.
    void GetPartitionNames(const std::string& device, std::vector<std::string>& names) const;
    // Adds every mount point recorded for exactly this device name.
    void GetMountPoints(const std::string& device, std::set<std::string>& mountPoints) const;
    // The device's size and its starting offset on its disk, in bytes: true when both were
    // found (the size may be found alone).
    static bool GetBlockDeviceSize(const std::string& device, unsigned long long& start, unsigned long long& size);
    // Whether the path opens read-only without blocking.
    static bool isExistent(const std::string& path);

    // The block-device ioctls on an open descriptor; each answers the ioctl's result.
    static int extentSizeInBytes(int descriptor, std::uint64_t& size);
    static int extentSizeInBlocks(int descriptor, std::uint32_t& blocks);
    // A driver that rejects the request (EINVAL, EBADRQC) gets 512.
    static int blockSizeFrom(int descriptor, int& sectorSize);
    // The partition's first sector on its disk; false when the geometry is not given.
    static bool isExtentStartOffsetComplete(int descriptor, std::uint64_t& startSector);

private:
    std::multimap<std::string, std::string> m_mounts; // device name to mount point
};
