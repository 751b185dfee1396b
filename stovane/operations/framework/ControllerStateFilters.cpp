#include "operations/framework/ControllerStateFilters.h"

#include <cstdint>

#include "interface/CacheModNames.h"
#include "schema/OwningController.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/VirtualState.h"

namespace Operations {

Core::FilterReturn FilterIsVirtualStateCacheEmpty::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    const auto* channel = dynamic_cast<const ConcreteTOLKDevice*>(owner.get());
    if (channel == nullptr) {
        return result;
    }
    std::uint16_t unsaved = 0;
    if (CacheMod::cacheModGetUnsavedCommandCount(channel->getHandle(), &unsaved) == 0 && unsaved != 0) {
        result.SetUnavailable(
            Interface::CacheMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_HAS_UNSAVED_COMMANDS);
    }
    return result;
}

}  // namespace Operations
