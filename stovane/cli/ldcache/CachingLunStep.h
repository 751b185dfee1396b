#pragma once

#include "cli/ldcache/CachingVolumeRun.h"

// Gives the data logical drive that datald names a caching logical drive on the run's
// caching array: finds the drive among the controller's logical drives, checks the RAID
// level, the size and the two command limits against what the drive's operation describes
// (answering "?" for each), then performs the operation and prints the caching note. Every
// refusal, answer and failure sets the run's failure flag.
void runCachingLunStep(CachingVolumeRun& run);
