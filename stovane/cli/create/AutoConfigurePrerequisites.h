#pragma once

#include "cli/facade/DeviceQueries.h"

// What the automatic configuration of a controller asks of it before anything is sent: no
// logical drive yet, and between one and six unassigned physical drives, all of one type and
// one size. A controller that falls short is refused with a message that names the arrays or
// drives in the way, and the answer is empty; otherwise it is those unassigned drives.
Facade::DeviceQueries::DeviceList autoConfigurationDrives(const Facade::DeviceQueries::DevicePtr& controller);
