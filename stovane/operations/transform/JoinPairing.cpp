/*
 * Orders, compares and classifies logical drives for a join, and writes the joined drives into a
 * raw configuration record. The ordering and the yes-or-no questions read device attributes and
 * change nothing. Only placeDriveMap writes, and it works on a copy of the record's fixed part
 * until the record has passed its size checks. The functions share no state, so a caller may use
 * them in whatever order it needs.
 */
#include "operations/transform/JoinPairing.h"

#include <algorithm>
#include <cstring>

#include "payload_layouts/LogicalDriveLayouts.h"

#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"

namespace Operations::Join {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// One bit stands for one drive, so 128 drives fill exactly the 16 bytes below; the two constants
// must change together.
constexpr std::uint32_t DIRECT_MAP_DRIVES = 128;
constexpr std::size_t DIRECT_MAP_BYTES = 16;

std::uint32_t offsetOf(const Core::Device& drive)
{
    return Common::toNumber<unsigned int>(drive.GetValueFor(DriveNames::ATTR_NAME_DATA_OFFSET));
}

bool raidIs(const Core::Device& drive, const char* raid)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, raid);
}

}  // namespace

DriveList drivesByOffset(const DevicePtr& array)
{
    const auto found = logicalDrivesBelow(array);
    DriveList drives(found.begin(), found.end());
    // Offsets are compared as numbers, because as text 1024 would sort before 512. The sort needs
    // random access, hence the copy into a vector.
    std::stable_sort(drives.begin(), drives.end(),
                     [](const DevicePtr& left, const DevicePtr& right) { return offsetOf(*left) < offsetOf(*right); });
    return drives;
}

bool signaturesPair(const Core::Device& first, const Core::Device& second)
{
    return first.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE) == second.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE_OTHER) &&
           first.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE_OTHER) == second.GetValueFor(DriveNames::ATTR_NAME_SIGNATURE);
}

bool nWayMirroring(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_NWAY_MIRRORING_SUPPORTED,
                                               Controller::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
}

bool isRaid0(const Core::Device& logicalDrive)
{
    return raidIs(logicalDrive, DriveNames::ATTR_VALUE_RAID_0);
}

bool isMirrored(const Core::Device& logicalDrive)
{
    return raidIs(logicalDrive, DriveNames::ATTR_VALUE_RAID_1) || raidIs(logicalDrive, DriveNames::ATTR_VALUE_RAID_10);
}

// Writes the combined drives into the record's drive map: the direct bytes on a controller of
// at most 128 drives, else the extended area the record names. A map shorter than its place
// leaves the rest clear; an extended area outside the record refuses the pair.
bool placeDriveMap(std::vector<std::uint8_t>& record, const PhysicalDriveMap& combined, std::uint32_t physicalDriveLimit)
{
    LOGICAL_DRIVE_CONFIG fields{};
    if (record.size() < sizeof fields)
        return false;
    // The fixed part is copied out and back with memcpy because the record is a plain byte vector
    // with no alignment promised for the structure.
    std::memcpy(&fields, record.data(), sizeof fields);
    fields.dwDriveAssignmentMap = 0;
    std::memset(fields.pbBigDriveAssignmentMap, 0, sizeof fields.pbBigDriveAssignmentMap);
    const std::vector<std::uint8_t>& bits = combined.bytes();
    if (physicalDriveLimit <= DIRECT_MAP_DRIVES) {
        std::copy_n(bits.begin(), std::min(bits.size(), DIRECT_MAP_BYTES), fields.pbBigDriveAssignmentMap);
        std::memcpy(record.data(), &fields, sizeof fields);
        return true;
    }
    // Rounds up to whole bytes: a limit of 256 drives takes 32 bytes, and 129 takes 17.
    const std::size_t length = (physicalDriveLimit + 7) / 8;
    const std::size_t offset = fields.wOffsetToExtendedDriveAssignmentMap;
    // The area must start behind the fixed part, so the fill below cannot overwrite fields just
    // stored, and must end within the record. The check comes before the first write, which keeps
    // a refused record unchanged.
    if (offset < sizeof fields || offset + length > record.size())
        return false;
    std::memcpy(record.data(), &fields, sizeof fields);
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset), length, 0);
    std::copy_n(bits.begin(), std::min(bits.size(), length), record.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

}  // namespace Operations::Join
