#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Filters that many operations apply, each a Core::Filter from the filters' pool.

// Available when the device is, or lies below, an array controller with the SAS features
// (for a device above its controllers, the first one below it).
class FilterSASControllerFeatures : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Every array controller at or below the device's owning controller must be discovered and
// in good status; a controller that is not present does not count against it.
class FilterControllerStatus : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Available when the first array controller at or below the device's owning controller
// supports the second version of selective presentation (or carries no name yet).
class FilterIsSSP2Controller : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Available when the storage system's controllers keep host modes.
class FilterIsHostModeController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Not available for a device without an array controller, or when any array controller at or
// below its owning controller runs as a plain host bus adapter.
class FilterControllerStatusHBAMode : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// The device carries the location attribute of a controller of this host.
bool isLocalController(const Core::Device& device);

// The answer of a filter that requires a local array controller: not applicable for any
// other, else the answer of the next filter.
Core::FilterReturn localControllerThen(const Common::shared_ptr<Core::Device>& device, Core::Filter& next);
Core::FilterReturn notApplicable();
Core::FilterReturn unavailable(const char* reason);

}  // namespace Operations
