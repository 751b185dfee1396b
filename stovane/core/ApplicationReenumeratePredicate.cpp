/*
 * Answers what a re-enumeration walk asks about a device: whether to run a discovery, read it,
 * descend into it, publish a write operation or prune its children. The answers come from the
 * device's type text, for discoveries also from the operation name and, on logical drives, the
 * RAID text. The first predicate refuses a few named discoveries and lets the rest through; the
 * second admits a few device types and refuses the rest, going back to the first for logical
 * drives. The one flag is set at construction, so the order of the questions does not matter.
 */
#include "core/ApplicationReenumeratePredicate.h"

#include <algorithm>
#include <array>

#include "core/DeviceAttributeText.h"
#include "interface/StorageModNames.h"

namespace {

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace Array = Interface::StorageMod::Array;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace StorageEnclosure = Interface::StorageMod::StorageEnclosure;
namespace StorageSystem = Interface::StorageMod::StorageSystem;

// RAID levels whose logical drives have mirror groups, and those with parity groups.
constexpr std::array<const char*, 4> MIRRORED_RAID_LEVELS = {
    LogicalDrive::ATTR_VALUE_RAID_1, LogicalDrive::ATTR_VALUE_RAID_1ADM, LogicalDrive::ATTR_VALUE_RAID_10ADM,
    LogicalDrive::ATTR_VALUE_RAID_10};
// A RAID text in neither table has both group discoveries refused, so a new level with groups
// needs an entry here or above.
constexpr std::array<const char*, 2> PARITY_GROUP_RAID_LEVELS = {LogicalDrive::ATTR_VALUE_RAID_50,
                                                                 LogicalDrive::ATTR_VALUE_RAID_60};

// The discoveries that the logical configuration keeps on controllers and storage systems.
constexpr std::array<const char*, 2> LOGICAL_CONTROLLER_DISCOVERIES = {ArrayController::OPERATION_DISCOVER_ARRAYS,
                                                                       StorageSystem::OPERATION_DISCOVER_INITIATORS};

template <std::size_t N>
bool IsOneOf(const Common::string& text, const std::array<const char*, N>& values)
{
    return std::any_of(values.begin(), values.end(), [&text](const char* value) { return text == value; });
}

// Only the two group discoveries depend on the RAID level. For a drive at ATTR_VALUE_RAID_50 the
// parity-group discovery is accepted and the mirror-group discovery refused; any other operation
// is accepted whatever the level.
bool LogicalDriveDiscovery(const Common::shared_ptr<Core::Device>& drive, const Common::string& operation)
{
    const Common::string raid = Core::DeviceAttributeText(drive, LogicalDrive::ATTR_NAME_RAID);
    if (operation == LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS) {
        return IsOneOf(raid, MIRRORED_RAID_LEVELS);
    }
    if (operation == LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS) {
        return IsOneOf(raid, PARITY_GROUP_RAID_LEVELS);
    }
    return true;
}

bool IsController(const Common::string& type)
{
    return type == ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || type == StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
}

// Shared by the read, recurse and write-publishing answers below, so that the three agree on which
// devices belong to the logical configuration.
bool IsLogicalConfigurationDevice(const Common::shared_ptr<Core::Device>& device)
{
    const Common::string type = Core::DeviceTypeText(device);
    return IsController(type) || type == Array::ATTR_VALUE_TYPE_ARRAY || type == LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}

}  // namespace

ApplicationReenumeratePredicate::ApplicationReenumeratePredicate(bool sepDiscoveryDisabled)
    : m_SEPDiscoveryDisabled(sepDiscoveryDisabled)
{
}

bool ApplicationReenumeratePredicate::ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device,
                                                             Common::string operation)
{
    const Common::string type = Core::DeviceTypeText(device);
    if (type == LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        return LogicalDriveDiscovery(device, operation);
    }
    if (type == ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        return operation != ArrayController::OPERATION_DISCOVER_SEPS &&
               operation != ArrayController::OPERATION_DISCOVER_EXPANDERS;
    }
    // The flag governs the SEP discovery of enclosures alone; on array controllers that discovery
    // is refused above whatever the flag says.
    if (type == StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) {
        if (operation == StorageEnclosure::OPERATION_DISCOVER_SEPS) {
            return !m_SEPDiscoveryDisabled;
        }
        return operation != StorageEnclosure::OPERATION_DISCOVER_EXPANDERS;
    }
    // Types without a rule of their own, storage systems and arrays among them, run whatever
    // discovery is asked about.
    return true;
}

bool ApplicationReenumeratePredicate::DeferOperations()
{
    return true;
}

// The flag's value has no effect in this class: the base rules are consulted for logical drives
// only, and the flag is read in the enclosure branch.
LogicalReenumeratePredicate2::LogicalReenumeratePredicate2() : ApplicationReenumeratePredicate(false) {}

bool LogicalReenumeratePredicate2::ShouldPerformDiscovery(Common::shared_ptr<Core::Device> device,
                                                          Common::string operation)
{
    const Common::string type = Core::DeviceTypeText(device);
    if (IsController(type)) {
        return IsOneOf(operation, LOGICAL_CONTROLLER_DISCOVERIES);
    }
    if (type == LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        // The class name in the call is needed: an unqualified call would be dispatched back to
        // this override and recurse without end.
        return ApplicationReenumeratePredicate::ShouldPerformDiscovery(device, operation);
    }
    // Arrays run whatever discovery is asked about, while a type not handled so far, such as a
    // storage enclosure, runs none.
    return type == Array::ATTR_VALUE_TYPE_ARRAY;
}

bool LogicalReenumeratePredicate2::ShouldPerformRead(Common::shared_ptr<Core::Device> device, Common::string)
{
    return IsLogicalConfigurationDevice(device);
}

bool LogicalReenumeratePredicate2::ShouldRecurse(Common::shared_ptr<Core::Device> device)
{
    return IsLogicalConfigurationDevice(device);
}

bool LogicalReenumeratePredicate2::ShouldPublishWriteOperation(Common::shared_ptr<Core::Device> device,
                                                               Common::string)
{
    // Goes through the virtual ShouldRecurse, so a subclass that changes where the walk descends
    // changes this answer with it.
    return ShouldRecurse(device);
}

// Narrower than ShouldRecurse: controllers and storage systems are descended into but keep their
// children, since children outside the logical configuration are not rediscovered by this
// predicate.
bool LogicalReenumeratePredicate2::ShouldPruneChildren(Common::shared_ptr<Core::Device> device)
{
    const Common::string type = Core::DeviceTypeText(device);
    return type == Array::ATTR_VALUE_TYPE_ARRAY || type == LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}
