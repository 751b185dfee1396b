#pragma once

#include "common/String.h"

namespace Operations {

// The firmware family of a controller model: one of the ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_
// texts for a known controller-name value (the generic controller's family is UNKNOWN), the
// empty text for any other name, the empty name included.
Common::string lookupFirmwareFamilyByControllerName(const Common::string& controllerName);

} // namespace Operations
