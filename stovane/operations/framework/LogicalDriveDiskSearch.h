#pragma once

#include "core/Device.h"

namespace Operations {

// Takes into a logical drive how the search for its operating-system disk went. A search that
// could not ask every disk (unanswered; timedOut when a disk timed out) leaves the drive a mark
// for the device identification (SCSI INQUIRY), and takes away that the operating system does
// not use it: that the drive has no disk, and so no mount points and no user, is not known, and
// what relies on the drive being unused refuses it as it refuses a drive in use. A search that
// asked every disk leaves no mark.
void noteDiskSearch(Core::Device& drive, bool unanswered, bool timedOut);

}  // namespace Operations
