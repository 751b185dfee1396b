#pragma once

#include "core/Device.h"

namespace Operations {

// A controller of a redundant pair (it publishes its redundant state) that is neither the
// active nor the primary one; a controller outside a pair is not.
bool isStandbyOfRedundantPair(const Core::Device& controller);

}  // namespace Operations
