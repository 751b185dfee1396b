#pragma once

#include "simulator/devices/EmulatedDevices.h"

namespace Simulator {

// One ioctl on a node of the adapters: a controller's SCSI generic node (SG_IO to the
// controller, every other request as on its array-controller node), a plain adapter's drive
// through its disk node (SG_IO, SCSI_IOCTL_GET_IDLUN, the block-device ioctls) or its SCSI
// generic node (SG_IO, SCSI_IOCTL_GET_IDLUN), a CSMI control node. 0, or the negated errno.
int adapterIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument);

} // namespace Simulator
