#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Available as soon as one array at or below the device can take a new data logical drive
// now; otherwise the reason of the last array tested, or no space when there is no array.
class FilterConfigureUnusedSpace : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Available when a new array can be made from the unassigned drives of the device's owning
// controller; not applicable to a remote controller.
class FilterConfigureUnassignedPhysicalDrive : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
