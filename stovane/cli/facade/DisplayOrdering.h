#pragma once

#include "cli/facade/DeviceHandleList.h"

namespace Facade {

// Puts devices into display order by their display sort keys: controllers by name and serial
// number, then within a controller the devices under their arrays (logical view) or their
// enclosures (physical view). Equal keys keep their order. The spare-pairing lists are left
// as a fresh keying of the devices up to the last-placed one leaves them.
void sortDevicesForDisplay(DeviceHandleList& devices, bool physicalView);

} // namespace Facade
