#pragma once

#include "core/Device.h"
#include "operations/framework/UnreadInformation.h"

namespace Operations {

// Takes into a logical drive how the search for its operating-system disk went. A search that
// could not ask every disk (unanswered; timedOut when a disk timed out, cutShort when one
// answered short of its identifier) leaves the drive a mark for the device identification (SCSI
// INQUIRY), and takes away that the operating system does not use it: that the drive has no disk, and so no mount points and no user, is not known, and
// what relies on the drive being unused refuses it as it refuses a drive in use. A search that
// asked every disk leaves no mark. A disk the driver names by the drive's place rests on no
// reply of the drive's identifier.
struct DiskSearch {
    bool unanswered = false;
    bool timedOut = false;
    bool namedByPlace = false;
    bool cutShort = false; // with unanswered: a disk answered short of its identifier
};

void noteDiskSearch(Core::Device& drive, const DiskSearch& search);
// Whether the drive's disk is named by the drive's place rather than found by its identifier.
bool isDiskNamedByPlace(const Core::Device& drive);
// Takes into a logical drive that its identification (Identify Logical Drive) was not read:
// where the host found the drive's disk by the identifier of that reply, which disk it is, its
// name and whether the operating system uses it are not known, as after a search that could not
// ask every disk. A disk the driver names by the drive's place stays.
void noteIdentificationUnread(Core::Device& drive);
// The reads that leave the drive's disk unknown (its name, mount points and use): the search
// that could not ask every disk, and the identification not read of a drive whose disk is found
// by its identifier. Empty when the disk is known.
UnreadReads unknownDiskReadsOf(const Core::Device& drive);

}  // namespace Operations
