#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Available when the device's owning controller holds a configuration: it reports at least
// one logical drive and at least one of its physical drives is OK. A device without an
// owning controller has no configuration.
class FilterConfiguredController : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
