#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Returns a controller's settings (an array controller or a storage system) to their
// defaults by performing, in a fixed order, each settings operation the controller offers:
// the active-active submode, the drives' write cache (disabled), selective presentation
// (disabled), the controller parameters, the advanced controller parameters, and the spare
// mode. The first of the first five that fails ends the run with its result, which also
// names that operation; the spare mode's result is not looked at. Nothing is rolled back.
// A controller whose information discovery could not all read (its own, or that of an array
// controller it holds) is refused with a failure and nothing run: the defaults come from what
// those reads show.
Core::OperationReturn restoreDefaultControllerSettings(const Common::shared_ptr<Core::Device>& controller);

// Whether the controller's own answer, its identify reply read whole through the channel,
// counts no more configured logical drives than those about to go: only then does a
// deletion leave it without configuration. A failed or short read fails the result.
bool controllerHoldsOnly(TOLKDevice& channel, std::uint32_t logicalDrives, Core::OperationReturn& result);

}  // namespace Operations
