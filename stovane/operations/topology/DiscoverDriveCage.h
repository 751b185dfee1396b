#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/StorageEnclosure.h"

namespace Operations {

// Divides a storage enclosure into its drive cages, one per bus and box address the enclosure
// answered on, each with the drive bitmap of its bus.
class DiscoverDriveCage
    : public DiscoverOperation<Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES,
                               Schema::VisitorStorageEnclosure> {
public:
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
};

}  // namespace Operations
