#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/FilterReturn.h"

namespace Operations {

// The tests both performance-monitoring operations make of an array controller, in order:
// a remote controller and one without an owning controller are not applicable, an owning
// controller without logical drives is not configured. Answers whether the controller stays
// available; otherwise the result carries the one reason.
bool performanceMonitoringApplies(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& result);

} // namespace Operations
