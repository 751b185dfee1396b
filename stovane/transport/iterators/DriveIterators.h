#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/IMHandle.h"
#include "transport/iterators/IMHandleIterator.h"

#include <cstdint>
#include <map>

// A drive's index on its controller, as the controller's commands address it.
struct DriveIndexRecord {
    std::uint32_t driveIndex = 0;
};

// The drives of one object type below a controller handle (an array controller, or the
// remote controller of a storage system), each with its index. The walk first asks the
// library to rediscover the array-controller and Fibre Channel classes.
template <std::uint32_t ObjectType>
class DriveIndexIterator : public IMHandleIterator {
public:
    explicit DriveIndexIterator(const IMHandle& parent);

    // For a handle that was not listed a record with index 0 is inserted and returned.
    DriveIndexRecord& getInfo(const IMHandle& handle);

private:
    std::map<IMHandle, DriveIndexRecord> m_records;
};

class PhysicalDriveIterator : public DriveIndexIterator<ReveVad::ObjectType::physicalDisk> {
public:
    using _PHYSICAL_DRIVE_INFO = DriveIndexRecord;
    using DriveIndexIterator::DriveIndexIterator;
};

class TapeDriveIterator : public DriveIndexIterator<ReveVad::ObjectType::tape> {
public:
    using _TAPE_DRIVE_INFO = DriveIndexRecord;
    using DriveIndexIterator::DriveIndexIterator;
};
