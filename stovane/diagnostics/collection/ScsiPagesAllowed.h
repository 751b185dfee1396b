#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Diagnostics {

// Whether the drives behind this controller-level device take SCSI commands passed through:
// not behind two storage-system models, nor behind array controllers of one firmware family
// (a private attribute); a drive without such a device takes them.
bool scsiPagesAllowed(const Common::shared_ptr<Core::Device>& owner);

} // namespace Diagnostics
