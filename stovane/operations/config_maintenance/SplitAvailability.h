#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/FilterReturn.h"

// The availability tests the operations that split a mirrored array share.
namespace Operations::Split {

// The array's status lets it split: OK or a spare too small; an initializing logical drive
// names itself. Both tests run, the later reason replacing the earlier.
void testArrayStatus(const Core::Device& array, Core::FilterReturn& result);

// Room on the controller for one new logical drive per logical drive of the array, the array
// saved, and then every logical drive healthy and of one mirroring kind, two-way or three-way.
void testRoomAndLevels(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result);

}  // namespace Operations::Split
