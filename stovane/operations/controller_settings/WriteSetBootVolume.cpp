/*
 * Decides where a boot volume can be set, lists the volumes to choose from and writes the choice
 * into the controller's parameter record. The write consults neither the filter nor the capability
 * tree, only its own arguments. GetCapability nests locationClass and volumeClass under each
 * precedence, while both visits go to setBootVolume, which checks the arguments, reads the record,
 * patches one identifier and sends the record back. The read must succeed before the write, since
 * the bytes that are not patched come from it.
 */
#include "operations/controller_settings/WriteSetBootVolume.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstring>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "interface/BootSettingNames.h"
#include "interface/BootVolumeNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace BootVolume = Interface::ConfigMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Logical = Interface::StorageMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The same name labels the volume choices in volumeClass and is looked up as an argument in
// setBootVolume, so a value picked from the tree is found by the write.
constexpr char UNIQUE_ID[] = "ATTR_NAME_UNIQUE_ID";
// Byte offsets into the raw command buffer, so that setBootVolume can choose the place by a
// number.
constexpr std::size_t PRIMARY_BOOT_LUN = offsetof(CONTROLLER_PARAMETERS, sPrimaryBootLUN);
constexpr std::size_t SECONDARY_BOOT_LUN = offsetof(CONTROLLER_PARAMETERS, sSecondaryBootLUN);
// Taken from the primary field but used for both places, so the two fields must keep the same
// size. isIdentifierText derives the text length from it as well: 2 * 16 = 32 digits.
constexpr std::size_t BOOT_LUN_BYTES = sizeof(CONTROLLER_PARAMETERS::sPrimaryBootLUN);

// The states of a volume that cannot boot.
constexpr std::array NOT_BOOTABLE{
    Logical::ATTR_VALUE_STATUS_FAILED,           Logical::ATTR_VALUE_STATUS_NOT_CONFIGURED,
    Logical::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED, Logical::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED,
    Logical::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE, Logical::ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT,
    Logical::ATTR_VALUE_STATUS_EJECTED,          Logical::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
};

Core::AttributeValue text(const char* value)
{
    return Core::AttributeValue(Common::string(value));
}

// Matches on the type attribute alone. The filter takes an empty list to mean that the device has
// nothing of that type below it.
Common::list<DevicePtr> devicesBelow(const DevicePtr& device, const char* type)
{
    Common::list<DevicePtr> found;
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(ATTR_NAME_TYPE, text(type)));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

// The result can be null, so the filter and GetCapability both test it before use.
DevicePtr controllerOf(const DevicePtr& device)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(ATTR_NAME_TYPE, text(Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool isTargetType(const Core::Device& device)
{
    return device.HasAttributeAndIs(ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
           device.HasAttributeAndIs(ATTR_NAME_TYPE, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
}

bool mayBoot(const Core::Device& volume)
{
    // A volume that reports no status is still offered. Only a status listed in NOT_BOOTABLE rules
    // a volume out, so a state that is not in the table counts as bootable.
    if (!volume.HasAttribute(Logical::ATTR_NAME_STATUS)) {
        return true;
    }
    const Common::string status = volume.GetValueFor(Logical::ATTR_NAME_STATUS);
    return std::none_of(NOT_BOOTABLE.begin(), NOT_BOOTABLE.end(), [&](const char* state) { return status == state; });
}

bool hasWorkingArray(const Common::list<DevicePtr>& arrays)
{
    // One working array is enough: of two arrays, one failed and one with another status, the
    // second makes this true. An array without a status does not count as working, unlike a volume
    // without one in mayBoot.
    return std::any_of(arrays.begin(), arrays.end(), [](const DevicePtr& array) {
        return array->HasAttribute(Interface::StorageMod::Array::ATTR_NAME_STATUS) &&
               !array->HasAttributeAndIs(Interface::StorageMod::Array::ATTR_NAME_STATUS, Logical::ATTR_VALUE_STATUS_FAILED);
    });
}

// The order of the tests decides which reason is reported, since all but the last return at once:
// shared status filter, remote location, controller traits, then what is configured below the
// device.
class WriteSetBootVolumeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const DevicePtr& device) override
    {
        Core::FilterReturn result;
        if (!isTargetType(*device)) {
            return result;
        }
        FilterControllerStatus status;
        if (!applySharedFilter(status, device, result)) {
            return result;
        }
        if (device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
            return result.SetUnavailable(ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        const DevicePtr controller = controllerOf(device);
        // The null test comes first, so the two attribute tests run only on a controller that was
        // found. A controller that does not report a primary boot volume is treated as not having
        // the setting.
        if (!controller || controller->HasAttributeAndIs(Controller::ATTR_NAME_BUS_TYPE, Controller::ATTR_VALUE_BUS_TYPE_FIBRE) ||
            !controller->HasAttribute(Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY)) {
            return result.SetUnavailable(ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        // A remote volume can be chosen without any local array, so finding one skips both array
        // tests below.
        if (!devicesBelow(device, Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME).empty()) {
            return result;
        }
        const Common::list<DevicePtr> arrays = devicesBelow(device, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
        // No arrays and no working arrays are told apart: an empty list means the controller is
        // not configured, whereas a list without a working array is a status problem.
        if (arrays.empty()) {
            return result.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
        }
        if (!hasWorkingArray(arrays)) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        }
        return result;
    }
};

// The range is closed, so the values published below the class are the complete choice. The action
// differs by caller: locationClass passes NONE, the other two pass ABSOLUTE.
CapabilityPtr choiceClass(const char* name, const char* action)
{
    return CapabilityPtr(new CapabilityClass(text(name), text(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                             text(Cap::ATTR_VALUE_CARDINALITY_SINGLE), text(action),
                                             text(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

// The two flags stand side by side with the same type, default first and current second; swapping
// them in a call would still compile.
CapabilityPtr instance(const Common::string& value, bool isDefault, bool isCurrent)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, isCurrent));
}

// The volumes of one kind that may boot, each marked current when it is the boot volume now.
CapabilityPtr volumeClass(const Common::list<DevicePtr>& volumes, const Common::string& current, bool skipCaching)
{
    CapabilityPtr identifiers = choiceClass(UNIQUE_ID, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    for (const DevicePtr& volume : volumes) {
        // Cache-type logical drives are left out only when skipCaching is set, which locationClass
        // does for the local list and not for the remote one.
        if (!mayBoot(*volume) ||
            (skipCaching && volume->HasAttributeAndIs(Logical::ATTR_NAME_LOGICAL_DRIVE_TYPE, Logical::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE))) {
            continue;
        }
        const Common::string identifier = volume->GetValueFor(Logical::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
        identifiers->PublishCapability(instance(identifier, false, identifier == current));
    }
    return identifiers;
}

CapabilityPtr locationClass(const DevicePtr& device, const Common::string& current)
{
    // For a device that is neither a controller nor a storage system both lists stay empty, yet
    // the two locations are still published, so the tree keeps its shape.
    Common::list<DevicePtr> logicalDrives;
    Common::list<DevicePtr> remoteVolumes;
    if (isTargetType(*device)) {
        logicalDrives = devicesBelow(device, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        remoteVolumes = devicesBelow(device, Interface::StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME);
    }
    // The location only groups the volumes. setBootVolume never reads it, as the identifier alone
    // names the volume.
    CapabilityPtr location = choiceClass(BootVolume::ATTR_NAME_VOLUME_LOCATION, Cap::ATTR_VALUE_ACTION_NONE);
    CapabilityPtr local = instance(Common::string(BootVolume::ATTR_VALUE_VOLUME_LOCATION_LOCAL), true, false);
    local->PublishCapability(volumeClass(logicalDrives, current, true));
    CapabilityPtr remote = instance(Common::string(BootVolume::ATTR_VALUE_VOLUME_LOCATION_REMOTE), false, false);
    remote->PublishCapability(volumeClass(remoteVolumes, current, false));
    location->PublishCapability(local);
    location->PublishCapability(remote);
    return location;
}

// A value of exactly 32 hexadecimal digits: the 16 bytes of one identifier.
bool isIdentifierText(const Common::string& value)
{
    // The length is compared first, so the digits are scanned only in a value of the right size;
    // 32 digits with a "0x" prefix make 34 characters and fail. The cast to unsigned char is
    // needed because isxdigit is undefined for negative char values.
    const char* digits = value.c_str();
    return value.size() == 2 * BOOT_LUN_BYTES &&
           std::all_of(digits, digits + value.size(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

WriteSetBootVolume::WriteSetBootVolume()
    : WriteOperation(BootVolume::OPERATION_WRITE_SET_BOOT_VOLUME, newFilter<WriteSetBootVolumeFilter>)
{
}

// Both visits pass on the concrete schema type, from which the template is instantiated once for
// each.
Core::OperationReturn WriteSetBootVolume::visit(Schema::ArrayController& controller)
{
    return setBootVolume(controller);
}

Core::OperationReturn WriteSetBootVolume::visit(Schema::StorageSystem& storageSystem)
{
    return setBootVolume(storageSystem);
}

// A value that names no 16-byte identifier, or a precedence that is neither primary nor
// secondary, is refused before anything is sent, so that no boot volume changes by mistake.
template <class Device>
Core::OperationReturn WriteSetBootVolume::setBootVolume(Device& device)
{
    Core::OperationReturn result;
    const Common::string argument(UNIQUE_ID);
    if (!HasArgument(argument)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, UNIQUE_ID, result);
        return result;
    }
    const Common::string identifier = GetArgumentValueFor(argument);
    if (!isIdentifierText(identifier)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UNIQUE_ID, result);
        return result;
    }
    const Common::string precedence(BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE);
    // Three cases follow from this flag: secondary given selects the secondary place, primary
    // given or no precedence at all selects the primary place, and any other value is refused
    // below.
    const bool secondary = HasArgumentAndIs(precedence, Common::string(BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY));
    if (HasArgument(precedence) && !secondary &&
        !HasArgumentAndIs(precedence, Common::string(BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY))) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, result);
        return result;
    }
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    // A failed read ends the operation here with the result the read was given, because without
    // the current record there is nothing complete to send back.
    if (!executeWholeRead(sense, device, result)) {
        return result;
    }
    SetControllerCommand<SetControllerParametersTrait> set;
    // The whole record is carried over so that the other settings keep their values. The smaller
    // of the two sizes bounds the copy, which keeps it inside both buffers.
    std::memcpy(set.data(), sense.data(), std::min(sense.size(), set.size()));
    const Common::string bytes = Common::hexToBinaryString(identifier);
    // This must follow the copy above, which would otherwise overwrite the new identifier. The
    // fixed length relies on isIdentifierText: 32 digits give the 16 bytes copied here. memcpy
    // also carries zero bytes, at which a string copy would stop.
    std::memcpy(set.data() + (secondary ? SECONDARY_BOOT_LUN : PRIMARY_BOOT_LUN), bytes.c_str(), BOOT_LUN_BYTES);
    executeCommand(set, device, result);
    return result;
}

CapabilityPtr WriteSetBootVolume::GetCapability(const DevicePtr& device)
{
    const DevicePtr controller = controllerOf(device);
    // Without a controller both current identifiers are empty strings, and the tree is still
    // built.
    const Common::string primary = controller ? controller->GetValueFor(Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY) : Common::string();
    const Common::string secondary =
        controller ? controller->GetValueFor(Controller::ATTR_NAME_BOOT_VOLUME_SECONDARY) : Common::string();
    CapabilityPtr precedence = choiceClass(BootVolume::ATTR_NAME_BOOT_VOLUME_PRECEDENCE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    CapabilityPtr first = instance(Common::string(BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_PRIMARY), true, false);
    // Both precedences list the same volumes; only the current mark differs, since each branch
    // compares against its own identifier. The mark sits on the volume, not on the precedence or
    // the location.
    first->PublishCapability(locationClass(device, primary));
    CapabilityPtr second = instance(Common::string(BootVolume::ATTR_VALUE_BOOT_VOLUME_PRECEDENCE_SECONDARY), false, false);
    second->PublishCapability(locationClass(device, secondary));
    precedence->PublishCapability(first);
    precedence->PublishCapability(second);
    CapabilityPtr root(new Core::Capability);
    root->PublishCapability(precedence);
    return root;
}

}  // namespace Operations
