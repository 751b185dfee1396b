#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cli/arrays/ArrayCommandTexts.h"
#include "cli/arrays/ArrayCommands.h"
#include "common/NumberParsing.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Arrays {

namespace {

namespace Capability = Interface::MAVEMod::Capability;
namespace Drive = Interface::StorageMod::PhysicalDrive;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
// A drive's size in the unit the comparison uses: mebibytes of 512-byte blocks.
constexpr double BLOCKS_PER_MEBIBYTE = 2048.0;

std::uint32_t countAttribute(const CapabilityPtr& capability, const char* name)
{
    return Common::toNumber<std::uint32_t>(Common::string(textOf(capability, name).c_str()));
}

double driveSize(const DevicePtr& drive)
{
    const std::string blocks = textOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS);
    return static_cast<double>(Common::toNumber<std::uint64_t>(Common::string(blocks.c_str()))) / BLOCKS_PER_MEBIBYTE;
}

bool isBeingRemoved(const DevicePtr& drive, const DevicePtr& root, const std::vector<std::string>& entries)
{
    const std::string id = textOf(drive, UNIQUE_ID);
    for (const std::string& entry : entries) {
        const DevicePtr named = resolveDriveEntry(root, entry);
        if (named && textOf(named, UNIQUE_ID) == id) {
            return true;
        }
    }
    return false;
}

} // namespace

bool checkShrinkDriveCount(const CapabilityPtr& driveCapability, std::uint16_t acceptedCount)
{
    const std::uint32_t count = acceptedCount;
    // A missing or zero increment sets no multiple to keep to.
    const std::uint32_t increment = countAttribute(driveCapability, Capability::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT);
    if (increment != 0 && count % increment != 0) {
        reportFailure(Text::INCREMENT_RULE + std::to_string(increment) + Text::FULL_STOP);
        return false;
    }
    const std::uint32_t maximum = countAttribute(driveCapability, Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM);
    if (count > maximum) {
        reportFailure(Text::MAXIMUM_RULE + std::to_string(maximum) + Text::DRIVE_COUNT_END);
        return false;
    }
    const std::uint32_t minimum = countAttribute(driveCapability, Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM);
    if (count < minimum) {
        reportFailure(Text::MINIMUM_RULE + std::to_string(minimum) + Text::DRIVE_COUNT_END);
        return false;
    }
    return true;
}

bool hasTooSmallSpare(const DevicePtr& array, const DevicePtr& searchRoot,
                      const std::vector<std::string>& acceptedEntries)
{
    double smallest = std::numeric_limits<double>::max();
    for (const DevicePtr& drive : associatedDevices(array, Interface::StorageMod::Array::ASSOCIATION_DATA_DRIVE)) {
        if (!isBeingRemoved(drive, searchRoot, acceptedEntries) && driveSize(drive) < smallest) {
            smallest = driveSize(drive);
        }
    }
    if (!array->HasAssociation(Interface::StorageMod::Array::ASSOCIATION_SPARE_DRIVE)) {
        return false;
    }
    for (const DevicePtr& spare : associatedDevices(array, Interface::StorageMod::Array::ASSOCIATION_SPARE_DRIVE)) {
        if (smallest > driveSize(spare)) {
            return true;
        }
    }
    return false;
}

} // namespace Arrays
