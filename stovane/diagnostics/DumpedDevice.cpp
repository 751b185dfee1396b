#include "diagnostics/DumpedDevice.h"

#include "schema/OwningController.h"

namespace Operations {

Common::shared_ptr<Core::Device> owningControllerOf(TOLKDevice& device)
{
    const auto* node = dynamic_cast<const Core::Device*>(&device);
    if (node == nullptr) {
        return Common::shared_ptr<Core::Device>();
    }
    return Schema::findOwningController(node->GetSharedPtr());
}

} // namespace Operations
