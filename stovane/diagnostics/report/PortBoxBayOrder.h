#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

namespace QVYUDCOMMON {

using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

// True when the first device may stay in front of the second by port, box and bay. Not a
// strict order: a device without a port (or, on equal ports, without a box or bay) never
// moves past its neighbour.
bool lessByPortBoxBay(const Common::shared_ptr<Core::Device>& first, const Common::shared_ptr<Core::Device>& second);

// Exchange sort of the list with lessByPortBoxBay: n - 1 passes over neighbouring pairs, each
// pass one shorter, so that the result of the non-strict order is fixed.
void sortByPortBoxBay(DeviceList& devices);

} // namespace QVYUDCOMMON
