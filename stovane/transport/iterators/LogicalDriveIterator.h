#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <cstdint>
#include <map>
#include <string>

// The logical drives below one controller handle, each with what the discoveries need: the
// controller's number for it, whether the operating system uses it, its device node and its
// identifiers. LogicalDriveIterator lists them all; LocalLogicalDriveIterator and
// RemoteLogicalDriveIterator the controller's own and the external ones.
class LogicalDriveIterator : public IMHandleIterator {
public:
    struct _LOGICAL_DRIVE_INFO {
        std::uint16_t volumeNumber = 0;
        std::uint8_t inUse = 0;
        // No disk found, and a disk the library asked in its search did not answer (timed out,
        // or answered short of its identifier): the drive may have a disk after all.
        bool diskUnanswered = false;
        bool diskTimedOut = false;
        bool diskCutShort = false;
        // The driver named the disk by the drive's place, not by its identifier.
        bool diskNamedByPlace = false;
        std::string accessName;         // the operating-system device node
        std::string uniqueId;           // VPD page 0x83 identifier, 32 hexadecimal digits
        std::string enclosureProductId; // 16 characters as they stand, NULs included
        std::string enclosureWWID;      // 16 hexadecimal digits
        std::string busId;              // the four address texts stay empty
        std::string targetId;
        std::string lunId;
        std::string diskId;
        bool isRemote = false;
    };

    explicit LogicalDriveIterator(const IMHandle& parent);
    virtual ~LogicalDriveIterator() = default;

    // Whether the drive belongs in this iterator.
    virtual bool accept(const ReveVad::REVEVAD_DRIVE_INFO& drive) const;

    // For a handle that was not listed a default record is inserted and returned.
    _LOGICAL_DRIVE_INFO& getInfo(const IMHandle& handle);
    const std::uint16_t& getVolumeNumber(const IMHandle& handle);
    const std::uint8_t& getInUse(const IMHandle& handle);
    const bool& getDiskUnanswered(const IMHandle& handle);
    const bool& getDiskTimedOut(const IMHandle& handle);
    const bool& getDiskCutShort(const IMHandle& handle);
    const bool& getDiskNamedByPlace(const IMHandle& handle);
    const std::string& getAccessName(const IMHandle& handle);
    const std::string& getUniqueId(const IMHandle& handle);
    const std::string& getEnclosureProductId(const IMHandle& handle);
    const std::string& getEnclosureWWID(const IMHandle& handle);
    const std::string& getBusId(const IMHandle& handle);
    const std::string& getTargetId(const IMHandle& handle);
    const std::string& getLunId(const IMHandle& handle);
    const std::string& getDiskId(const IMHandle& handle);
    const bool& getIsRemote(const IMHandle& handle);

protected:
    // For the derived iterators, which walk in their own constructors so that their accept
    // is the one asked.
    LogicalDriveIterator() = default;

    // The walk below the parent: a probe at index 0 falls back to all logical drives
    // (0x8003) when the parent has none of the requested type. The initialisation status
    // when the library is not ready, else 3.
    std::uint32_t enumerate(const IMHandle& parent, std::uint32_t objectType);
    void addLogicalDrive(const IMHandle& handle);

private:
    std::map<IMHandle, _LOGICAL_DRIVE_INFO> m_drives;
};

class LocalLogicalDriveIterator : public LogicalDriveIterator {
public:
    explicit LocalLogicalDriveIterator(const IMHandle& parent);
    bool accept(const ReveVad::REVEVAD_DRIVE_INFO& drive) const override;
};

class RemoteLogicalDriveIterator : public LogicalDriveIterator {
public:
    explicit RemoteLogicalDriveIterator(const IMHandle& parent);
    bool accept(const ReveVad::REVEVAD_DRIVE_INFO& drive) const override;
};
