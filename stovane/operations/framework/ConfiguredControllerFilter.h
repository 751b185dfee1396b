#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Available when the device's owning controller holds a configuration: it reports at least
// one logical drive and at least one of its physical drives is OK. Otherwise unavailable as
// a controller that is not configured; so is a device without an owning controller.
class FilterConfiguredController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
