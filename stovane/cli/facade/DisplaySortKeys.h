#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/Device.h"

// The text keys by which the shell lists devices: grouped by controller, within it by array
// (the array, its logical drives, its data drives, its spares), then the unassigned drives,
// enclosure processors and expanders last. A spare that serves several arrays is listed
// under each of them in turn: the keys share a process-wide record of the placements
// handed out (an array number, ":" and the drive's name), which only clearSortKeyCache
// forgets. Used on the command thread only.

// The key of the device in the logical view, or grouped by storage enclosure in the
// physical view.
std::string getDeviceSortKey(Common::shared_ptr<Core::Device> device, bool physicalView);
// The device the device is listed under: for a spare, the first of its arrays under which
// it has not been placed yet; otherwise (and when every array has it) the device itself.
// With reset the working set of this sort is emptied first.
Common::shared_ptr<Core::Device> getDriveSortKey(Common::shared_ptr<Core::Device> device, bool reset);
// Records that the drive is listed under the owner, when the owner carries an array number.
void recordSparePlacement(Common::shared_ptr<Core::Device> drive, Common::shared_ptr<Core::Device> owner);
void clearSortKeyCache();
