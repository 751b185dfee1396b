#pragma once

#include "transport/SCSIDevice.h"

#include <cstdint>

// Sends TEST UNIT READY (an object of its own) until one succeeds, at most `maxPolls` times,
// pausing `pauseMilliseconds` between two polls; true when the device became ready. The
// outcome of the polls is not recorded in the caller's status.
bool pollUntilReady(SCSIDevice* device, std::uint32_t maxPolls, std::uint32_t pauseMilliseconds);
