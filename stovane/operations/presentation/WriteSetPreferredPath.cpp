#include "operations/presentation/WriteSetPreferredPath.h"

#include <cstddef>
#include <cstdint>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMapTemplates.h"
#include "commands/TolkTraits.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/ControllerRecordRewrite.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/StorageSystem.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Box = Interface::StorageMod::StorageSystem;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

using DevicePtr = Common::shared_ptr<Core::Device>;
// The LUN-ownership maps: the 32-bit field, or above 32 logical drives the byte string at the
// offset the 16-bit field holds.
using CurrentOwnership = LogicalDriveDriveMapTemplate2<REDUNDANT_CONTROLLER_PARAMETERS, 124u, 4u, 136u, 2u>;
using PreferredOwnership = LogicalDriveDriveMapTemplate2<REDUNDANT_CONTROLLER_PARAMETERS, 128u, 4u, 138u, 2u>;

constexpr const char* SLOT = Controller::ATTR_NAME_IO_SLOT;
constexpr const char SLOT_0[] = "0";
constexpr const char SLOT_1[] = "1";
constexpr std::size_t SLOT_CONTROL_FLAGS = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags);
// bSlotControlFlags: the active-active flags are in force.
constexpr std::uint8_t ACTIVE_ACTIVE_FLAGS_IN_FORCE = 0x80;

const char* pathReason(const DevicePtr& device)
{
    const DevicePtr owner = findOwningController(device);
    if (!owner || !hasType(*owner, Box::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    }
    const DevicePtr controller = findArrayController(device);
    if (controller && controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_ALTERNATE_Zoq_PREFERRED_PATH_ALGORITHM,
                                                           Controller::ATTR_VALUE_ALTERNATE_Zoq_PREFERRED_PATH_ALGORITHM_TRUE)) {
        return Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    }
    if (!owner->HasAttribute(Box::ATTR_NAME_REDUNDANCY_MODE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_CONTROLLER_NOT_REDUNDANT;
    }
    if (!owner->HasAttributeAndIs(Box::ATTR_NAME_REDUNDANCY_MODE, Box::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_REDUNDANCY_MODE_NOT_ASYMMETRICAL_ACTIVE_ACTIVE;
    }
    return nullptr;
}

class WriteSetPreferredPathFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        if (const char* reason = pathReason(device)) {
            result.SetUnavailable(reason);
        }
        return result;
    }
};

template <class Map>
void assign(Map& map, std::uint16_t number, bool slot1)
{
    if (slot1) {
        map.setDrive(number);
    } else {
        map.clearDrive(number);
    }
}

// The drive's bit in both maps, each in the form the controller's logical-drive limit
// chooses; a map whose place the record does not hold (an offset of 0 or past the record)
// refuses the change and nothing is written.
bool assignPath(TOLKDevice& channel, CommandBuffer& record, std::uint16_t number, bool slot1)
{
    CurrentOwnership current(channel, record);
    PreferredOwnership preferred(channel, record);
    if (current.loadFailed() || preferred.loadFailed()) {
        return false;
    }
    record[SLOT_CONTROL_FLAGS] |= ACTIVE_ACTIVE_FLAGS_IN_FORCE;
    assign(current, number, slot1);
    assign(preferred, number, slot1);
    return current.writeBack(record) && preferred.writeBack(record);
}

void refuse(Core::OperationReturn& result)
{
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(Status::ATTR_VALUE_STATUS_FAILURE)));
}

}  // namespace

WriteSetPreferredPath::WriteSetPreferredPath()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_PREFERRED_PATH, newFilter<WriteSetPreferredPathFilter>)
{
}

// Only the two slot texts are taken; anything else is refused before a command is sent.
Core::OperationReturn WriteSetPreferredPath::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(SLOT)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, SLOT, result);
        return result;
    }
    const Common::string slot = GetArgumentValueFor(SLOT);
    if (slot != SLOT_0 && slot != SLOT_1) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, SLOT, result);
        return result;
    }
    const std::uint16_t number = drive.getDriveNumber();
    TOLKDevice& channel = drive;
    bool placed = true;
    rewriteControllerRecord<SenseRedundantParameterTrait, SetRedundantParameterTrait>(
        drive, result, [&](CommandBuffer& record) { return placed = assignPath(channel, record, number, slot == SLOT_1); });
    if (!placed) {
        refuse(result);
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetPreferredPath::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    bool slot1 = false;
    if (device) {
        auto* storageSystem = dynamic_cast<Schema::StorageSystem*>(findOwningController(device).get());
        const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get());
        slot1 = storageSystem != nullptr && drive != nullptr && storageSystem->getPreferredPath().isDriveSet(drive->getDriveNumber());
    }
    return capabilityRoot({closedChoiceClass(SLOT, {{SLOT_0, !slot1, !slot1}, {SLOT_1, slot1, slot1}})});
}

}  // namespace Operations
