#pragma once

#include <cstdint>

#include "core/Device.h"
#include "core/OperationReturn.h"
#include "transport/TOLKDevice.h"

namespace Schema {

// Asks the information manager to withdraw the operating system's disk of a logical drive
// that is about to be deleted. The logical-drive class gives the real one.
class DiskWithdrawal {
public:
    virtual void withdraw(Core::Device& drive) = 0;
    virtual ~DiskWithdrawal() = default;
};

// Deletion of logical drives on their controller, with the SSD-cache pairs they take part
// in and the disk labels they carry.
namespace LogicalDriveDeletion {

// Deletes, on the controller, every logical drive at or below the device (a controller, an
// array or one logical drive). SSD-cache pairs are taken apart first (with the forced or the
// safe destroy); the labels of a drive whose data is reachable are invalidated before its
// configuration is deleted and written back when that deletion fails; the drives' disks
// are withdrawn on the way. Nested marks the runs this routine makes for the data arrays of
// a controller with a caching array. The result is the first failure: of a cache teardown,
// of a configuration deletion, of a nested run, or a failure status when a primary LUN was
// left undeleted or the cache partners are out of place (then nothing is sent).
Core::OperationReturn deleteLogicalDrives(Core::Device& device, bool forced, bool nested, DiskWithdrawal& withdrawal);

// Deletes one logical drive's configuration: reads its configuration record and writes it
// back with no drives assigned. A failed read sends no write.
Core::OperationReturn deleteConfiguration(Core::Device& drive);

// Sends the SSD-cache destroy for the cache pair the drive takes part in (action 2 when
// forced, else 3): for a primary LUN its cache logical drive is named, for a cache logical
// drive itself. A failure is published into the result. True only for a primary LUN; false,
// and nothing sent, for a drive outside any cache pair.
bool destroySSDCache(Core::Device& drive, bool forced, Core::OperationReturn& result);

}  // namespace LogicalDriveDeletion

}  // namespace Schema
