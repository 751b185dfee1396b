#include "operations/controller_settings/WriteFlushDisableCache.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/ControllerSettingFilters.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ControllerStateFilters.h"

namespace Operations {

namespace {

namespace Settings = Interface::ConfigMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

constexpr std::uint16_t DISABLE_CACHE = 1;

class FlushDisableCacheFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsVirtualStateCacheEmpty virtualState;
        if (!applySharedFilter(virtualState, device, result)) {
            return result;
        }
        if (device->GetValueFor(Controller::ATTR_NAME_CACHE_BOARD_PRESENT) != Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT);
        } else if (isStandbyOfRedundantPair(*device)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ACTIVE_OR_PRIMARY_ARRAY_CONTROLLER);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteFlushDisableCache::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (!HasArgument(Settings::ATTR_NAME_CACHE_FLAG)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Settings::ATTR_NAME_CACHE_FLAG, result);
        return result;
    }
    SetControllerCommand<FlushDisableCacheTrait> command;
    FLUSH_DISABLE_CACHE& payload = *reinterpret_cast<FLUSH_DISABLE_CACHE*>(command.data());
    if (GetArgumentValueFor(Settings::ATTR_NAME_CACHE_FLAG) == Settings::ATTR_VALUE_CACHE_FLAG_DISABLE) {
        payload.wDisableFlag = DISABLE_CACHE;
    }
    executeCommand(command, controller, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlushDisableCache::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    return capabilityRoot({closedChoiceClass(Settings::ATTR_NAME_CACHE_FLAG,
                                             {{Common::string(Settings::ATTR_VALUE_CACHE_FLAG_DISABLE)},
                                              {Common::string(Settings::ATTR_VALUE_CACHE_FLAG_FLUSH), true}})});
}

WriteFlushDisableCache::WriteFlushDisableCache()
    : WriteOperation(Settings::OPERATION_WRITE_FLUSH_DISABLE_CACHE, newFilter<FlushDisableCacheFilter>)
{
}

}  // namespace Operations
