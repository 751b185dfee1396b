#pragma once

#include "core/Filter.h"

namespace Diagnostics {

// Available when the first array controller at or below the device (the device itself
// first, then its descendants depth first) is of the small drive-map kind.
class FilterSmallDrivemapController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Available when the first array controller at or below the device supports the extended
// drive maps, reached through offset fields.
class FilterExtendedDrivemapController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

} // namespace Diagnostics
