#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "operations/framework/SharedFilters.h"

// The two controller-state filters that most configuration changes apply first. Both work
// from the device's owning controller, so they answer for a controller, an array, a logical
// drive or a drive alike. FilterControllerStatus (every array controller at or below the
// owning controller discovered and OK, or marked not present) comes with SharedFilters.h.
namespace Operations {

// Not available while the owning controller's virtual state holds configuration commands
// that have not been saved. Whatever cannot be told (no owning controller, one without
// controller commands, a device the command cache does not hold, the virtual state off)
// leaves the operation available.
class FilterIsVirtualStateCacheEmpty : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
