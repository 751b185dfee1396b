#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// The mirror groups of a RAID 1, 10, 1 ADM or 10 ADM logical drive, from the controller's
// mirror drive pair information.
class DiscoverMirrorGroup
    : public DiscoverOperation<Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS,
                               Schema::VisitorLogicalDrive> {
public:
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
};

// The parity groups of a RAID 50 or 60 logical drive, from the same information.
class DiscoverParityGroup
    : public DiscoverOperation<Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS,
                               Schema::VisitorLogicalDrive> {
public:
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
};

}  // namespace Operations
