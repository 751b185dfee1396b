#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "libtrsimgr/VTDRIVERS/ScsiAttachedVorkDriver.h"

// The Linux driver of the array controllers that the SCSI layer shows as storage array
// controllers of the maker's vendor id (the software-RAID controllers and those of the
// SCSI-attached driver): each is reached through its SCSI generic node /dev/sgN, found in
// sysfs, and a logical drive's node is the /dev/sd disk whose device identification page
// names the drive's identifier.
class DefaultLinuxVorkScsiSGDriver : public ScsiAttachedVorkDriver {
public:
    using ScsiAttachedVorkDriver::read;

    static const ScsiAttached::DriverTraits traits;

    explicit DefaultLinuxVorkScsiSGDriver(bool& ok);
    DefaultLinuxVorkScsiSGDriver(bool& ok, RequestChainNode::Sp next);

    // The host controllers (0x8000); any other type returns at once. Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    // The /dev/sd node whose identifier is the drive's, and the drive's identifiers; the
    // record stays as it came when no node matches, but for the flags of the disks that did not
    // answer (OperatingSystem::unansweredDiskFlags). Always 0.
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DRIVE_INFO* info) override;

    // The SCSI generic node numbers of the supported controllers; true when there is one.
    bool listOfScsiControllerDesignators(std::list<int>& out) const;
    // Whether the SCSI device is of the maker's vendor id and a storage array controller.
    bool isSupportedController(const std::string& entry) const;
    // The SCSI generic node number of a SCSI device; -1 when it has none.
    int DevSGIndexFromSCSIEntry(const std::string& entry) const;
    // The disk nodes /dev/sdX (partitions folded into their disk), sorted.
    void listOfSDNodes(std::list<std::string>& out) const;

private:
    // A disk as last asked for its identifier: empty when the request failed, with the flags of
    // a disk that did not answer (OperatingSystem::unansweredDiskFlags).
    struct AskedDisk {
        std::string node;
        std::string identifier;
        std::uint16_t unansweredFlags;
    };

    // The first disk whose identifier is `key`, empty when none; then `unanswered` gains the
    // flags of the disks that did not answer. The disk is picked from the identifiers every
    // disk gave when last asked and then asked again alone; when it no longer answers the key
    // (or none did), every disk is asked again. So each read asks one disk, not every disk
    // before its own.
    std::string diskOf(const std::string& key, std::uint16_t& unanswered) const;

    mutable std::mutex m_disksMutex;
    mutable bool m_disksAsked = false;
    mutable std::vector<AskedDisk> m_disks;
};

// 32 upper-case hexadecimal digits of the first identification descriptor of the disk's
// device identification page; empty when the disk does not answer.
std::string UniqueIdFrom(const char* node);
