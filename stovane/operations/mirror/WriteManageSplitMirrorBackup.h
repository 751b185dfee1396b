#pragma once

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Acts on a split-mirror set from its primary array, or on an orphaned backup array, as its one
// argument ATTR_NAME_SPLIT_MIRROR_ACTION says: re-mirror joins each logical drive of the primary
// again with its partner in the backup, roll back joins the same pairs from the backup's side,
// and activate backup writes the backup's logical drives back without their link to the
// partner. The pairs are changed one after another; what was sent before a failure stays.
class WriteManageSplitMirrorBackup : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageSplitMirrorBackup();

    Core::OperationReturn visit(Schema::Array& array) override;
    // The actions the array offers: activate backup alone on an orphaned backup; re-mirror
    // (the default), roll back and activate backup on a primary whose backup is found; none
    // otherwise.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // The other array of the same controller whose logical drives pair one to one with the
    // array's (by ascending data offset, cross signatures, health, level and size, layout, and
    // the backup type on its side); empty when none does.
    Common::shared_ptr<Core::Device> findMatchingSplitArray(const Common::shared_ptr<Core::Device>& array) const;
    // The levels of a pair fit (both RAID 0, or with N-way mirroring enabled one RAID 0 and one
    // RAID 1 or 1+0) and their sizes per copy are equal.
    bool isSplitRaidAndSizeMatch(const Common::shared_ptr<Core::Device>& controller, const Common::shared_ptr<Core::Device>& first,
                                 const Common::shared_ptr<Core::Device>& second) const;
    // Sets the bit of each logical drive's number below the device; numbers past the map are
    // skipped.
    void markLogicalDriveNumbers(const Common::shared_ptr<Core::Device>& device, LogicalDriveMap& map) const;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
