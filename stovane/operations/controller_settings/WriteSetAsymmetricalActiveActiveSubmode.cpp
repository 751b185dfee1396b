#include "operations/controller_settings/WriteSetAsymmetricalActiveActiveSubmode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/ControllerRecordRewrite.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace {

namespace Box = Interface::StorageMod::StorageSystem;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

constexpr const char* SUBMODE = Box::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE;
constexpr std::size_t SLOT_CONTROL_FLAGS = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, bSlotControlFlags);
constexpr std::size_t MORE_SLOT_CONTROL_FLAGS = offsetof(REDUNDANT_CONTROLLER_PARAMETERS, wMoreSlotControlFlags);
// bSlotControlFlags: the active-active flags are in force.
constexpr std::uint8_t ACTIVE_ACTIVE_FLAGS_IN_FORCE = 0x80;
// wMoreSlotControlFlags: ownership changes are explicit.
constexpr std::uint16_t EXPLICIT_OWNERSHIP_CHANGES = 0x0001;

class WriteSetAsymmetricalActiveActiveSubmodeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        FilterConfiguredController configured;
        if (!applySharedFilter(configured, device, result)) {
            return result;
        }
        if (!device->HasAttribute(SUBMODE)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_REDUNDANCY_MODE_NOT_ASYMMETRICAL_ACTIVE_ACTIVE);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteSetAsymmetricalActiveActiveSubmode::visit(Schema::StorageSystem& storageSystem)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(SUBMODE)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, SUBMODE, result);
        return result;
    }
    const Common::string submode = GetArgumentValueFor(SUBMODE);
    const bool explicitChanges = submode == Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT;
    if (!explicitChanges && submode != Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, SUBMODE, result);
        return result;
    }
    // The copy holds at least the record's 512 bytes: the sizing of the read believes no
    // reported length below that (nor one past the largest transfer).
    rewriteControllerRecord<SenseRedundantParameterTrait, SetRedundantParameterTrait>(
        storageSystem, result, [explicitChanges](CommandBuffer& record) {
            record[SLOT_CONTROL_FLAGS] |= ACTIVE_ACTIVE_FLAGS_IN_FORCE;
            std::uint16_t flags = 0;
            std::memcpy(&flags, record.data() + MORE_SLOT_CONTROL_FLAGS, sizeof flags);
            flags = explicitChanges ? static_cast<std::uint16_t>(flags | EXPLICIT_OWNERSHIP_CHANGES)
                                    : static_cast<std::uint16_t>(flags & ~EXPLICIT_OWNERSHIP_CHANGES);
            std::memcpy(record.data() + MORE_SLOT_CONTROL_FLAGS, &flags, sizeof flags);
        });
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetAsymmetricalActiveActiveSubmode::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const Common::string current = device ? device->GetValueFor(SUBMODE) : Common::string();
    const Common::string explicitText(Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT);
    const Common::string implicitText(Box::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT);
    return capabilityRoot({closedChoiceClass(SUBMODE, {{explicitText, false, current == explicitText},
                                                       {implicitText, true, current == implicitText}})});
}

WriteSetAsymmetricalActiveActiveSubmode::WriteSetAsymmetricalActiveActiveSubmode()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_SET_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, newFilter<WriteSetAsymmetricalActiveActiveSubmodeFilter>)
{
}

}  // namespace Operations
