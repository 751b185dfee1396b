/*
 * Passes a file name to the cache module's serialize calls and turns their answer into the
 * operation's result. Visit refuses a request without the name before it calls anything, then
 * chooses between the whole program and a single device by kind. GetCapability describes that one
 * argument, and the filter built from RULES decides where the operation is offered.
 */
#include "operations/cache/WriteCacheSerialization.h"

#include "interface/CacheModNames.h"
#include "interface/MAVEModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "transport/InformationManagerBinding.h"

namespace Operations {

namespace {

namespace Names = Interface::CacheMod::ArrayController;
using namespace CacheOperations;

// The three kinds give the bits 1, 2 and 4, so the mask is 7; a NonVantisController has bit 8, and
// 7 & 8 is 0, which makes it not applicable. The module must be on even at the root, but the root
// needs no cache state of its own.
constexpr FilterRules RULES = {kinds(DeviceKind::Root, DeviceKind::ArrayController, DeviceKind::StorageSystem),
                               true, false, false};

} // namespace

WriteCacheSerialization::WriteCacheSerialization()
    : WriteOperation(Names::OPERATION_WRITE_CACHE_SERIALIZATION, nullptr, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteCacheSerialization::Visit(Core::Device* device)
{
    Core::OperationReturn result;
    if (!HasArgument(Names::ATTR_NAME_FILE_NAME)) {
        publishArgumentStatus(result, Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                              Names::ATTR_NAME_FILE_NAME);
        return result;
    }
    const Common::string fileName = GetArgumentValueFor(Names::ATTR_NAME_FILE_NAME);
    // A storage system takes the single-device branch too, with the handle of its own access.
    const std::uint32_t answer = kindOf(*device) == DeviceKind::Root
                                     ? cacheModSerializeAll(fileName.c_str())
                                     : cacheModSerializeDevice(tolkHandleOf(*device), fileName.c_str());
    publishCallResult(result, answer);
    return result;
}

Common::shared_ptr<Core::Capability> WriteCacheSerialization::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> fileName =
        stringClass(Names::ATTR_NAME_FILE_NAME, Interface::MAVEMod::Capability::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    addInstance(fileName, "", true, false);
    root->PublishCapability(fileName);
    return root;
}

Common::shared_ptr<Core::Filter> WriteCacheSerialization::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new CacheOperationFilter(RULES));
}

} // namespace Operations
