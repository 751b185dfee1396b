#pragma once

#include "cli/facade/CMFacade.h"
#include "cli/ldcache/CachingVolumeRun.h"

// Makes the controller's caching array from the drives the command names, or adopts the
// existing one when the controller no longer offers the creation and the drives are exactly
// that array's drives. Answers "?" for drives and drivetype from the operation's description
// of the drive types it accepts. On success the caching array becomes the run's caching
// array and the target counts as an array; every refusal and failure is reported and sets
// the run's failure flag, except an operation that is not offered on a controller without a
// caching array, which is reported and ends the command without a caching logical drive.
void runCachingArrayStep(CachingVolumeRun& run, const CMFacade::DeviceList& drives);
