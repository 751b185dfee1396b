#include "operations/cache/WriteTransactionOptions.h"

#include "interface/CacheModNames.h"
#include "interface/MAVEModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "transport/VirtualState.h"

namespace Operations {

namespace {

namespace Names = Interface::CacheMod::ArrayController;
using namespace CacheOperations;

constexpr FilterRules RULES = {kinds(DeviceKind::ArrayController, DeviceKind::StorageSystem), true, true, false};

} // namespace

WriteTransactionOptions::WriteTransactionOptions()
    : WriteOperation(Names::OPERATION_WRITE_TRANSACTION_SETTINGS, nullptr, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteTransactionOptions::Visit(Core::Device* device)
{
    Core::OperationReturn result;
    if (!HasArgument(Names::ATTR_NAME_TRANSACTION_OPTION)) {
        publishArgumentStatus(result, Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                              Names::ATTR_NAME_TRANSACTION_OPTION);
        return result;
    }
    const Common::string option = GetArgumentValueFor(Names::ATTR_NAME_TRANSACTION_OPTION);
    const IMHandle handle = tolkHandleOf(*device);
    if (option == Names::ATTR_VALUE_TRANSACTION_OPTION_BEGIN_TRANSACTION)
        publishCallResult(result, CacheMod::cacheModBeginTransaction(handle));
    else if (option == Names::ATTR_VALUE_TRANSACTION_OPTION_ROLLBACK_TRANSACTION)
        publishCallResult(result, CacheMod::cacheModRollbackTransaction(handle));
    return result;
}

Common::shared_ptr<Core::Capability> WriteTransactionOptions::GetCapability(
    const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> option = stringClass(
        Names::ATTR_NAME_TRANSACTION_OPTION, Interface::MAVEMod::Capability::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    addInstance(option, Names::ATTR_VALUE_TRANSACTION_OPTION_BEGIN_TRANSACTION, false, false);
    std::uint32_t depth = 0;
    CacheMod::cacheModGetTransactionCount(tolkHandleOf(*device), &depth);
    if (depth != 0)
        addInstance(option, Names::ATTR_VALUE_TRANSACTION_OPTION_ROLLBACK_TRANSACTION, false, false);
    root->PublishCapability(option);
    return root;
}

Common::shared_ptr<Core::Filter> WriteTransactionOptions::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new CacheOperationFilter(RULES));
}

} // namespace Operations
