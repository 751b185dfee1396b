#pragma once

#include "core/Filter.h"

namespace Operations {

// Available on a device whose storage system takes host modes: a Bramolen SAS controller, an
// Oram Talven storage system, or a Trivane EL controller with firmware 2.15 or later.
// Otherwise unavailable: host modes not supported.
class FilterIsHostModeController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

} // namespace Operations
