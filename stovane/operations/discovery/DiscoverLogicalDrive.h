#pragma once

#include "core/OperationReturn.h"
#include "interface/StorageModNames.h"
#include "operations/topology/DiscoverOperation.h"
#include "schema/Array.h"

namespace Operations {

// The logical drives of an array: from the volume records the array holds when the running
// re-enumeration started on the array itself, else from a fresh enumeration of the
// controller's local logical drives.
class DiscoverLogicalDrive
    : public DiscoverOperation<Interface::StorageMod::Array::OPERATION_DISCOVER_LOGICAL_DRIVES, Schema::VisitorArray> {
public:
    Core::OperationReturn visit(Schema::Array& array) override;
};

}  // namespace Operations
