#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// The operating-system disk extents (partitions) of a logical drive.
class DiscoverDiskExtent
    : public DiscoverOperation<Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_DISK_EXTENTS,
                               Schema::VisitorLogicalDrive> {
public:
    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
};

}  // namespace Operations
