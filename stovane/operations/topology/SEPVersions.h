#pragma once

#include "schema/SEP.h"

namespace Operations {

// For the enclosure models that report them, the firmware versions of the enclosure's
// subcomponents, read from the enclosure processor itself. A read that fails only leaves
// versions out.
void publishSubcomponentVersions(Schema::SEP& sep);

}  // namespace Operations
