#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace Operations {

// The canonical product id of an enclosure-side device: the one id of its family for a
// product id the system knows, its own product id otherwise, the empty text without one.
// Calls from any thread are taken one at a time.
Common::string getCanonicalProductId(const Common::shared_ptr<Core::Device>& device);

} // namespace Operations
