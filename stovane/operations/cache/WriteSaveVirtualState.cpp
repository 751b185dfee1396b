#include "operations/cache/WriteSaveVirtualState.h"

#include "interface/CacheModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "transport/VirtualState.h"

namespace Operations {

namespace {

using namespace CacheOperations;

constexpr FilterRules RULES = {kinds(DeviceKind::ArrayController, DeviceKind::StorageSystem), true, true, true};

} // namespace

WriteSaveVirtualState::WriteSaveVirtualState()
    : WriteOperation(Interface::CacheMod::ArrayController::OPERATION_WRITE_SAVE_VIRTUAL_STATE, nullptr, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteSaveVirtualState::Visit(Core::Device* device)
{
    Core::OperationReturn result;
    publishCallResult(result, CacheMod::cacheModSaveVirtualState(tolkHandleOf(*device)));
    return result;
}

Common::shared_ptr<Core::Filter> WriteSaveVirtualState::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new CacheOperationFilter(RULES));
}

} // namespace Operations
