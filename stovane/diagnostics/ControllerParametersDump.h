#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// "CONTROLLER_PARAMETERS": the controller's settings page, read through the device's command
// interface and appended below the parent as one structure record (its error record when the
// read fails), with the meaning of its configuration flags, elevator sorting, forced transfer
// mode and width, rebuild and expand priorities, automatic drive slamming, device path
// selection and drive configuration flags. The configuration-utility password never leaves
// the reply: its member is published with an empty value. Reports no failure.
void dumpControllerParameters(TOLKDevice& device, const DumpRecord& parent);

} // namespace Diagnostics
