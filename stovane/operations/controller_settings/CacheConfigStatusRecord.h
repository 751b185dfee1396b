#pragma once

#include "commands/DriveMap.h"
#include "commands/DriveMapTemplates.h"
#include "commands/TolkTransfer.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The logical drives the controller's cache serves, beside a working copy of the cache
// configuration status record: up to 32 logical drives the 4 bytes of dwCacheDisabledMap,
// above that an extended map at the offset that wOffsetToExtendedCacheDisabledMap holds. The
// record keeps the map inverted (a set bit is a drive whose cache is off).
using AcceleratorMap = LogicalDriveDriveMapTemplate2<CommandBuffer, 0u, 4u, 9u, 2u>;

// An empty map in the place the controller's logical-drive limit chooses in the record.
AcceleratorMap emptyAcceleratorMap(TOLKDevice& controller, const CommandBuffer& record);

// Stores a map of the drives whose cache is on into the working record (host order): the
// disable flag is set when no drive is left, the map goes in inverted, and the place the form
// does not use is emptied (the legacy form drops a stale extended-map offset, the extended form
// clears dwCacheDisabledMap). False, and the record left as it was, when an extended map does
// not lie inside the record.
bool storeEnabledMap(TOLKDevice& controller, CommandBuffer& record, const DriveMap& enabled);

// Adds to the map every logical drive below the device whose array accelerator is on, by its
// drive number; numbers outside the map are skipped. Bits already set stay set.
void collectAcceleratorEnabledLogicalDrives(const Common::shared_ptr<Core::Device>& device, DriveMap& map);

} // namespace Operations
