#pragma once

#include "core/Device.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// Association key maps: the keys under which the diagnostic report finds the device that a
// record speaks of.

// The physical drive of that device number.
AttributeMap makePhysicalDriveAssociation(std::uint16_t deviceNumber);
// The logical drive of that number.
AttributeMap makeLogicalDriveAssociation(std::uint16_t driveNumber);
// The device by its unique id (the empty text when it has none).
AttributeMap makeDeviceAssociation(const Core::Device& device);

} // namespace Diagnostics
