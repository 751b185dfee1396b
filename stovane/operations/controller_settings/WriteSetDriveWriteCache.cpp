/*
 * Turns the drive write cache flag of a controller on or off and reports which setting is in
 * force. Both visits lead to applyDriveWriteCache, which validates the argument, reads the
 * parameter record, changes one bit in the read buffer and sends a copy of that buffer. The filter
 * and GetCapability work from the device's published attribute instead of the record, so they send
 * no command of their own here.
 */
#include "operations/controller_settings/WriteSetDriveWriteCache.h"

#include <cstring>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Cache = Interface::ConfigMod::ArrayController;
namespace Status = Interface::MAVEMod::OperationReturn;

// bDriveConfigurationFlags bit 0: the drives' own write cache is on.
constexpr std::uint8_t DRIVE_WRITE_CACHE_ON = 0x01;

// The shared filters run in order and the second is skipped once the first has refused, so the
// result carries the first refusal. The attribute is tested last.
class WriteSetDriveWriteCacheFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus status;
        FilterConfiguredController configured;
        if (!applySharedFilter(status, device, result) || !applySharedFilter(configured, device, result)) {
            return result;
        }
        if (!device->HasAttribute(Cache::ATTR_NAME_DRIVE_WRITE_CACHE)) {
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteSetDriveWriteCache::visit(Schema::StorageSystem& storageSystem)
{
    return applyDriveWriteCache(storageSystem);
}

Core::OperationReturn WriteSetDriveWriteCache::visit(Schema::ArrayController& controller)
{
    return applyDriveWriteCache(controller);
}

Core::OperationReturn WriteSetDriveWriteCache::applyDriveWriteCache(TOLKDevice& device)
{
    Core::OperationReturn result;
    const Common::string value = GetArgumentValueFor(Cache::ATTR_NAME_DRIVE_WRITE_CACHE);
    // An argument given with an empty value is reported as missing, not as invalid.
    if (value.empty()) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Cache::ATTR_NAME_DRIVE_WRITE_CACHE, result);
        return result;
    }
    // The value must equal one of the two names; the test below refuses the rest before any
    // command is sent.
    const bool enable = value == Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED;
    if (!enable && !(value == Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Cache::ATTR_NAME_DRIVE_WRITE_CACHE, result);
        return result;
    }
    SenseControllerCommand<SenseControllerParametersTrait> read;
    if (!executeWholeRead(read, device, result)) {
        return result;
    }
    // The structure is laid over the read buffer, so the assignment below changes the bytes that
    // are copied afterwards.
    auto& record = *reinterpret_cast<CONTROLLER_PARAMETERS*>(read.data());
    // Only bit 0 changes: 0x06 becomes 0x07 when enabling, and 0x07 becomes 0x06 when disabling.
    // The cast is there because the bit operators promote to int.
    record.bDriveConfigurationFlags = static_cast<std::uint8_t>(enable ? record.bDriveConfigurationFlags | DRIVE_WRITE_CACHE_ON
                                                                       : record.bDriveConfigurationFlags & ~DRIVE_WRITE_CACHE_ON);
    // Sizing the write by the read makes the full copy fit. The copy has to come after the flag
    // change, or the old setting would be sent back.
    SetControllerCommand<SetControllerParametersTrait> write(read.size());
    std::memcpy(write.data(), read.data(), read.size());
    executeCommand(write, device, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetDriveWriteCache::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    // A device without the attribute gives false here, which marks disabled as current; the filter
    // reports such a device as not applicable.
    const bool enabled = device->HasAttributeAndIs(Cache::ATTR_NAME_DRIVE_WRITE_CACHE, Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED);
    return capabilityRoot({closedChoiceClass(Cache::ATTR_NAME_DRIVE_WRITE_CACHE,
                                             {{Common::string(Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED), false, enabled},
                                              {Common::string(Cache::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED), true, !enabled}})});
}

WriteSetDriveWriteCache::WriteSetDriveWriteCache()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE, newFilter<WriteSetDriveWriteCacheFilter>)
{
}

}  // namespace Operations
