#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// Some per-drive arrays of the controller's replies are indexed by a legacy drive index that
// packs the drives seven to a port: index / 7 is the port, index % 7 the drive on it. The
// device number is port x drives-per-port + drive, modulo 65536, with the drives per port of
// the array controller serving the device's owning controller (the owner itself, or the first
// array controller below it). Without such a controller, or without its drives-per-port
// attribute, the index is the device number; a drives-per-port text without digits reads as 0.
std::uint16_t driveIndexToDeviceNumber(const std::uint16_t& index, Common::shared_ptr<Core::Device> device);

// The association of the physical drive that the drive index stands for.
AttributeMap makePhysicalDriveAssociationFromDriveIndex(const std::uint16_t& index,
                                                        Common::shared_ptr<Core::Device> device);

} // namespace Diagnostics
