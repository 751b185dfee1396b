#include "operations/control/WriteBusRescanType.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "schema/BusRescanSetting.h"
#include "transport/InformationManagerBinding.h"

namespace Operations {

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Cap = Interface::MAVEMod::Capability;

// The information manager's option that switches rescans during discovery.
constexpr std::uint32_t DISCOVERY_RESCAN_OPTION = 1;
constexpr std::uint32_t OPTION_READ = 0;
constexpr std::uint32_t OPTION_WRITE = 1;
constexpr std::uint32_t OPTION_SUCCESS = 0;

// Each policy with the two switches it sets.
struct Policy {
    const char* value;
    bool afterConfiguration;
    bool duringDiscovery;
};

constexpr Policy POLICIES[] = {
    {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, true, true},
    {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, false, false},
    {Root::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, true, false},
};

const Policy* policyNamed(const Common::string& value)
{
    for (const Policy& policy : POLICIES) {
        if (value == policy.value)
            return &policy;
    }
    return nullptr;
}

} // namespace

WriteBusRescanType::WriteBusRescanType()
    : WriteOperation(Root::OPERATION_WRITE_BUS_RESCAN_TYPE, nullptr, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteBusRescanType::visit(Schema::ModRoot&)
{
    Core::OperationReturn result;
    if (!HasArgument(Root::ATTR_NAME_BUS_RESCAN_TYPE)) {
        CacheOperations::publishArgumentStatus(result, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                               Root::ATTR_NAME_BUS_RESCAN_TYPE);
        return result;
    }
    const Policy* policy = policyNamed(GetArgumentValueFor(Root::ATTR_NAME_BUS_RESCAN_TYPE));
    if (policy == nullptr) {
        CacheOperations::publishArgumentStatus(result, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                               Root::ATTR_NAME_BUS_RESCAN_TYPE);
        return result;
    }
    BusRescanSetting::setRescanAfterConfigurationEnabled(policy->afterConfiguration);
    if (isDiscoveryRescanEnabled() != policy->duringDiscovery)
        setDiscoveryRescanEnabled(policy->duringDiscovery);
    return result;
}

Common::shared_ptr<Core::Capability> WriteBusRescanType::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    const bool discovery = isDiscoveryRescanEnabled();
    const bool configuration = isRescanAfterConfigurationEnabled();
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> policies =
        CacheOperations::stringClass(Root::ATTR_NAME_BUS_RESCAN_TYPE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    root->PublishCapability(policies);
    CacheOperations::addInstance(policies, Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, false,
                                 !configuration && !discovery);
    CacheOperations::addInstance(policies, Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, true,
                                 configuration && discovery);
    CacheOperations::addInstance(policies, Root::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, false,
                                 configuration && !discovery);
    return root;
}

bool WriteBusRescanType::isRescanAfterConfigurationEnabled()
{
    return BusRescanSetting::isRescanAfterConfigurationEnabled();
}

bool WriteBusRescanType::isDiscoveryRescanEnabled()
{
    std::uint32_t value = 1;
    if (callReveVadOption(DISCOVERY_RESCAN_OPTION, &value, OPTION_READ) != OPTION_SUCCESS)
        return true;
    return value == 1;
}

bool WriteBusRescanType::setDiscoveryRescanEnabled(bool enabled)
{
    std::uint32_t value = enabled ? 1 : 0;
    return callReveVadOption(DISCOVERY_RESCAN_OPTION, &value, OPTION_WRITE) == OPTION_SUCCESS;
}

} // namespace Operations
