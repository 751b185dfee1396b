#include "operations/maintenance/WriteSetSpareMode.h"

#include <algorithm>
#include <cstddef>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMap.h"
#include "commands/TolkTraits.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/ShowViewNames.h"
#include "interface/SpareDriveNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/maintenance/SpareMapRecords.h"
#include "schema/Array.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using SenseParameters = SenseControllerCommand<SenseControllerParametersTrait>;
using SetParameters = SetControllerCommand<SetControllerParametersTrait>;

constexpr std::size_t DRIVE_CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags);
constexpr std::uint8_t PREDICTIVE_SPARE_REBUILD_BIT = 0x80;
constexpr std::uint32_t ROAMING = 1;

bool predictiveActivation(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                               Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool predictiveSupported(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                               Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE);
}

bool roamingSupported(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                                               Controller::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
}

bool isRaid0(const Core::Device& logicalDrive)
{
    return logicalDrive.HasAttributeAndIs(LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_0);
}

Devices raid0LogicalDrivesBelow(const DevicePtr& device)
{
    Devices drives;
    for (const DevicePtr& drive : logicalDrivesBelow(device)) {
        if (isRaid0(*drive)) {
            drives.push_back(drive);
        }
    }
    return drives;
}

// In predictive mode a RAID 0 logical drive may have spares: going back to legacy mode is
// refused while an array with an active spare holds one, and, with roaming spares, while one
// lies in an array whose spares roam.
const char* arrayRefusal(const DevicePtr& controller, const DevicePtr& array, bool predictive)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(array.get());
    if (predictive && schemaArray != nullptr && schemaArray->getActiveSpareDriveMap().count() != 0 &&
        !raid0LogicalDrivesBelow(array).empty()) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE;
    }
    if (predictive && roamingSupported(*controller)) {
        for (const DevicePtr& drive : raid0LogicalDrivesBelow(controller)) {
            const auto* parent = dynamic_cast<const Schema::Array*>(drive->GetParent().get());
            if (parent != nullptr && parent->getSpareRebuildMode() == ROAMING) {
                return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROAMING_SPARE_ARRAY_HAS_RAID_0_DRIVE;
            }
        }
    }
    if (array->HasAttributeAndIs(ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
    }
    return nullptr;
}

// Whether the mode can be changed now; the first test that refuses gives the reason.
class SpareModeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device || !predictiveSupported(*device)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        }
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        FilterConfiguredController configured;
        if (!applySharedFilter(configured, device, result)) {
            return result;
        }
        const bool predictive = predictiveActivation(*device);
        for (const DevicePtr& array : arraysBelow(device)) {
            if (const char* reason = arrayRefusal(device, array, predictive)) {
                return result.SetUnavailable(reason);
            }
        }
        return result;
    }
};

}  // namespace

WriteSetSpareMode::WriteSetSpareMode()
    : WriteOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE, newFilter<SpareModeFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteSetSpareMode::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const bool predictive = device && predictiveActivation(*device);
    return capabilityRoot({closedChoiceClass(Controller::ATTR_NAME_SPARE_MODE,
                                             {{Controller::ATTR_VALUE_SPARE_MODE_LEGACY, true, !predictive},
                                              {Controller::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD, false, predictive}})});
}

Core::OperationReturn WriteSetSpareMode::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(Controller::ATTR_NAME_SPARE_MODE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Controller::ATTR_NAME_SPARE_MODE, result);
        return result;
    }
    const Common::string mode = GetArgumentValueFor(Controller::ATTR_NAME_SPARE_MODE);
    const bool predictive = predictiveActivation(controller);
    if (mode == Controller::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD) {
        if (!predictive) {
            changeSpareMode(controller, result);
        }
    } else if (mode == Controller::ATTR_VALUE_SPARE_MODE_LEGACY) {
        if (predictive) {
            changeSpareMode(controller, result);
        }
    } else {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Controller::ATTR_NAME_SPARE_MODE, result);
    }
    return result;
}

void WriteSetSpareMode::changeSpareMode(Schema::ArrayController& controller, Core::OperationReturn& result)
{
    SenseParameters sense;
    if (!executeWholeRead(sense, controller, result)) {
        return;
    }
    CommandBuffer record = sense.buffer();
    if (record.size() <= DRIVE_CONFIGURATION_FLAGS) {
        SpareMapRecords::refuseRecord(result);
        return;
    }
    // The bit as the controller reported it is inverted, whatever the attribute said.
    record[DRIVE_CONFIGURATION_FLAGS] ^= PREDICTIVE_SPARE_REBUILD_BIT;
    clearRaid0SpareMaps(controller, result);
    if (!result.IsSuccess()) {
        return;
    }
    SetParameters set(static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), set.data());
    executeCommand(set, controller, result);
}

void WriteSetSpareMode::clearRaid0SpareMaps(Schema::ArrayController& controller, Core::OperationReturn& result)
{
    TOLKDevice& channel = controller;
    const PhysicalDriveMap noSpares(channel);
    for (const DevicePtr& array : arraysBelow(controller.GetSharedPtr())) {
        for (const DevicePtr& logical : logicalDrivesBelow(array)) {
            auto* logicalDrive = dynamic_cast<Schema::LogicalDrive*>(logical.get());
            if (logicalDrive == nullptr || !isRaid0(*logical) || !logical->HasAttribute(LogicalNames::ATTR_NAME_STATUS) ||
                logical->HasAttributeAndIs(LogicalNames::ATTR_NAME_STATUS, LogicalNames::ATTR_VALUE_STATUS_FAILED)) {
                continue;
            }
            SpareMapRecords::rewriteRecord(*logicalDrive, logicalDrive->getDriveNumber(), result, [&](CommandBuffer& record) {
                return SpareMapRecords::writeSpareMap(channel, record, noSpares);
            });
        }
    }
}

}  // namespace Operations
